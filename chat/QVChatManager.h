#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace engine {
class Node;
}

// The chat's only entry point. Interim: the calls the application and the
// dialogs make, the local user's record, and the play screen's chat bar and
// window calls, which only record what they were asked; the full chat manager
// replaces it.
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
    // Recorded as "AddChatBar(x,y,yOffset,type)" (numbers as %g).
    static void AddChatBar(engine::Node* parent, float x, float y, float yOffset, int type);
    static void RemoveChatBar();
    // Interim: counts and records; the full manager closes its window here.
    static void HideChatDialog();
    // Neither the nick-name dialog nor the chat window is ever up here.
    static bool OnBackBtn();
    // One record for the whole process, made on first use.
    static UserInfo& GetUserInfo();

    // What the interim class was told (tests).
    static bool isPausedForTesting();
    static int finalizeCountForTesting();
    static int hideChatDialogCountForTesting();
    static const std::vector<std::string>& callsForTesting();
    static void clearCallsForTesting();
};
