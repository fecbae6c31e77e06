#pragma once

#include <cstdint>
#include <set>
#include <string>

// The chat's only entry point. Interim: the calls the application and the
// dialogs make, and the local user's record; the chat issue replaces it.
class QVChatManager {
public:
    // The local chat user. Saved with the save data, all but the channel.
    struct UserInfo {
        UserInfo();

        // Hash of the nick name; 0 until one is chosen.
        std::uint32_t identifier = 0;
        // 0 = none.
        int channel = 0;
        int grade = 0;
        // Hash of the worn costume.
        std::uint32_t avatar = 0;
        bool chatOn = true;
        // "Anonymous" and four random digits until a nick name is chosen.
        std::string name;
        std::set<int> banList;
    };

    static void OnApplicationPause(bool paused);
    static void Finalize();
    // Interim: does nothing but count; the chat issue closes its window here.
    static void HideChatDialog();
    // One record for the whole process, made on first use.
    static UserInfo& GetUserInfo();
    // What the interim class was told last (tests).
    static bool isPausedForTesting();
    static int finalizeCountForTesting();
    static int hideChatDialogCountForTesting();
};
