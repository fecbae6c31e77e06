#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {
class Node;
}
class ChatDialogDelegate;
class DialogNickNameDelegate;

// The chat's only entry point. Interim: the calls the application and the
// dialogs make, the local user's record, and the play screen's chat bar and
// window calls, which only tell the call listener what they were asked; the
// full chat manager replaces it.
class QVChatManager {
public:
    // Hears the calls the interim manager takes no action on yet, so that
    // they can be watched.
    class CallListener {
    public:
        virtual void onApplicationPause(bool paused) = 0;
        virtual void onFinalize() = 0;
        virtual void onAddChatBar(engine::Node* parent, float x, float y, float yOffset, int type) = 0;
        virtual void onRemoveChatBar() = 0;
        virtual void onHideChatDialog() = 0;
        virtual void onInitialize(int /*maxChannel*/, int /*maxUser*/, const std::string& /*appName*/,
                                  const std::string& /*domain*/, double /*fadeTime*/) {}
        virtual void onChatOn(bool /*on*/) {}
        virtual void onSendSystemMessage(const std::string& /*text*/) {}
        virtual void onSetProperties(int /*maxChannel*/, int /*maxUser*/, const std::string& /*appName*/,
                                     const std::string& /*domain*/, double /*fadeTime*/) {}
        virtual void onSetUserGrade(int /*grade*/, int /*avatar*/) {}
        virtual void onShowChatDialog(ChatDialogDelegate* /*chatListener*/, DialogNickNameDelegate* /*nickListener*/,
                                      const engine::Size& /*layerSize*/, float /*top*/, float /*bottom*/,
                                      int /*type*/) {}
        virtual void onBackBtn() {}
        virtual void onResetNickDialog() {}

    protected:
        ~CallListener() = default;
    };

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

    // The forbidden-word index: words bucketed by their first byte, matched
    // byte for byte.
    class SlangInfo {
    public:
        virtual ~SlangInfo() = default;
        // Adds every non-empty key; true when the index holds a word after.
        bool LoadSlangs(const std::map<std::string, std::string>& table);
        // Whether a loaded word occurs in the text.
        bool FindSlang(std::string text);
        bool IsEmpty() const { return mSlangs.empty(); }

    private:
        std::map<std::uint32_t, std::vector<std::string>> mSlangs;
    };

    // Interim, as the manager answers before it has connected: the settings
    // go to the call listener only.
    static void Initialize(int maxChannel, int maxUser, const std::string& appName, const std::string& domain,
                           double fadeTime);
    // Sets the record's name and its identifier (the name's hash).
    static void UpdateUserName(const std::string& name);
    // Stores the switch (no connection yet) and tells the call listener.
    static void ChatOn(bool on);
    // The user record's switch.
    static bool IsChatOn();
    // One index for the process, empty until something loads it.
    static SlangInfo& GetSlangList();

    // Interim: these five only tell the call listener.
    static void OnApplicationPause(bool paused);
    static void Finalize();
    static void AddChatBar(engine::Node* parent, float x, float y, float yOffset, int type);
    static void RemoveChatBar();
    // The full manager closes its window here.
    static void HideChatDialog();
    // Interim: only tells the call listener; nothing is sent.
    static void SendSystemMessage(const std::string& text);
    // Neither the nick-name dialog nor the chat window is ever up here: the
    // call is told to the call listener and answers false.
    static bool OnBackBtn();

    // Interim, as the manager answers before it has connected; each call is
    // told to the call listener. The settings are kept; the grade and the
    // avatar go into the user record.
    static void SetProperties(int maxChannel, int maxUser, const std::string& appName, const std::string& domain,
                              double fadeTime);
    static void SetUserGrade(int grade, int avatar);
    // Opens nothing yet and answers false.
    static bool ShowChatDialog(ChatDialogDelegate* chatListener, DialogNickNameDelegate* nickListener,
                               const engine::Size& layerSize, float top, float bottom, int type);
    static void ResetNickDialog();
    // No window is ever up here.
    static engine::Node* GetChatDialog() { return nullptr; }
    static int GetChatDialogTag() { return kChatDialogTag; }
    static int GetNickNameDialogTag() { return kNickNameDialogTag; }
    static constexpr int kChatDialogTag = 14999;
    static constexpr int kNickNameDialogTag = 14998;
    // One record for the whole process, made on first use.
    static UserInfo& GetUserInfo();

    // Replaces the call listener; null for none. Rendering thread only.
    static void setCallListener(CallListener* listener);
    static CallListener* getCallListener();
};
