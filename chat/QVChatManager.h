#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {
class Node;
}
class ChatDialogDelegate;
class DialogNickNameDelegate;

// The chat's only entry point: static operations over one manager, made by
// Initialize and destroyed by Finalize; without one every call is harmless
// and answers false, 0 or an empty record. Rendering thread only, but for
// SendMessageToUIThread. Interim: the chat bar, the window and the nick-name
// dialog are not built yet; their operations only tell the call listener
// what they were asked.
class QVChatManager {
public:
    // Hears the calls the interim manager takes no action on yet, so that
    // they can be watched.
    // Hears the screen operations, which take no action yet, so that they
    // can be watched.
    class CallListener {
    public:
        virtual void onAddChatBar(engine::Node* parent, float x, float y, float yOffset, int type) = 0;
        virtual void onRemoveChatBar() = 0;
        virtual void onHideChatDialog() = 0;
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

    // The forbidden-word index (SlangInfo.h).
    class SlangInfo;
    // The connection component, its per-connection record and the manager
    // (QVChatCompo.h, EventThread.h, QVChatManagerImpl.h).
    class QVChatCompo;
    class EventThread;
    class QVChatManagerImpl;
    // The queue the watchdogs and the received-chat handler post into; the
    // manager drains one entry a frame (UIMessageQueue.h).
    class UIMessageQueue;

    // The chat's limits and join labels.
    struct ChatSettings {
        int maxChannel = 9999;
        int maxUser = 100;
        // Bit 0 lets received user messages through.
        int flags = 1;
        // Seconds a ticker line stays.
        double fadeTime = 0;
        std::string appName = "qvgame";
        std::string domain = "korea";
    };

    // One chat line.
    struct ChatItem {
        enum ChatItemType {
            CHAT_ITEM_USER = 1,
            CHAT_ITEM_NOTICE = 2,
            CHAT_ITEM_SYSTEM = 3,
            CHAT_ITEM_WELCOME = 4,
            CHAT_ITEM_CHANNEL = 5,
        };
        ChatItem(ChatItemType itemType, const std::string& itemText) : text(itemText), type(itemType) {}

        std::string name;
        // Decimal text of the sender's identifier.
        std::string identifier;
        std::string text;
        ChatItemType type;
        int grade = 0;
        int avatar = 0;
    };

    enum QVCHAT_UI_MSG {
        QVCHAT_UI_MSG_CONNECT = 0,
        QVCHAT_UI_MSG_CHAT_ITEM = 1,
        QVCHAT_UI_MSG_JOIN_FAILED = 2,
        QVCHAT_UI_MSG_INVALID_CHANNEL = 3,
        QVCHAT_UI_MSG_PONG_TIMEOUT = 4,
    };

    // One queue entry; it owns the item until it is handled.
    struct UIMessage {
        QVCHAT_UI_MSG msg;
        ChatItem* item;
    };

    enum ChatDelegateMsgType {
        CHAT_MSG_CHANNEL = 0,
        CHAT_MSG_ITEM = 1,
        CHAT_MSG_JOIN_FAILED = 2,
    };

    // The chat window and the ticker listen through this.
    class QVChatManagerDelegate {
    public:
        virtual void OnChatMessage(ChatDelegateMsgType type, unsigned long index, ChatItem* item) {
            (void)type;
            (void)index;
            (void)item;
        }
        // Refresh whatever shows the connection state.
        virtual void CheckAvailable() {}
        // Clear the ticker.
        virtual void ClearChatBar() {}

    protected:
        ~QVChatManagerDelegate() = default;
    };

    enum ChatDialogType { CHAT_DIALOG_HALF = 1, CHAT_DIALOG_FULL = 2 };
    enum ChatBarType { CHAT_BAR_DEFAULT = 1 };

    enum InvokeType {
        INVOKE_CLOSE_TIMEOUT = 0,
        INVOKE_CONNECTING_TIMEOUT = 1,
        INVOKE_DELAY_CONNECT = 2,
        INVOKE_JOINING = 3,
    };

    // Posts to the manager's queue from any thread; dropped (and freed) when
    // there is no manager or it is finalizing.
    static void SendMessageToUIThread(QVCHAT_UI_MSG msg);
    static void SendMessageToUIThread(ChatItem* item);

    // Makes the manager the first time (seeding the C library's generator
    // first, every time) for the configured chat server.
    static void Initialize(int maxChannel, int maxUser, const std::string& appName, const std::string& domain,
                           double fadeTime);
    // Closes the connection, waits a bounded time for its watchdogs, and
    // destroys the manager; its user record becomes the process-wide one.
    static void Finalize();
    static bool Connect();
    static void Disconnect();
    // True: the watchdogs wait; false: they go on and the window refreshes.
    static void OnApplicationPause(bool paused);
    static void SetProperties(int maxChannel, int maxUser, const std::string& appName, const std::string& domain,
                              double fadeTime);
    static void SetUserGrade(int grade, unsigned avatar);
    static void SetUserGrade(int grade);
    // Sets the record's name and its identifier (the name's hash), no reconnect.
    static void UpdateUserName(const std::string& name);
    // Renames and joins again under the new name.
    static void ResetUserName(const std::string& name);
    static void AddBanUser(int id);
    static void RemoveBanUser(int id);
    static void ResetBanUser();
    static void JoinChannel(int channel);
    static void MoveRoom(int channel);
    static void SendInstantMessage(const std::string& text);
    // Connects first when needed, even with the chat switched off.
    static void SendSystemMessage(const std::string& text);
    static void VerifyingConnection();
    // Connects unless open / disconnects; stores the switch.
    static void ChatOn(bool on);
    // False without a manager.
    static bool IsChatOn();
    static bool IsOpen();
    static bool IsEnable();
    static int GetCurrnetChannel();
    // The manager's, or one record for the whole process before Initialize
    // and after Finalize.
    static UserInfo& GetUserInfo();
    static ChatSettings& GetChatSettings();
    static const std::vector<std::unique_ptr<ChatItem>>& GetChatList();
    // The manager's index, or an empty one.
    static SlangInfo& GetSlangList();
    // The manager, or null.
    static QVChatManagerImpl* GetChatManager();

    // ---- the screens (interim) ----
    static void AddChatBar(engine::Node* parent, float x, float y, float yOffset, int type);
    static void RemoveChatBar();
    static void ShowChatBar() {}
    static void HideChatBar() {}
    // The full manager closes its window here.
    static void HideChatDialog();
    // Neither the nick-name dialog nor the chat window is ever up here: the
    // call is told to the call listener and answers false.
    static bool OnBackBtn();
    // Opens nothing yet and answers false.
    static bool ShowChatDialog(ChatDialogDelegate* chatListener, DialogNickNameDelegate* nickListener,
                               const engine::Size& layerSize, float top, float bottom, int type);
    static void ResetNickDialog();
    // No window or dialog is ever up here.
    static engine::Node* GetChatDialog() { return nullptr; }
    static engine::Node* GetNickNameDialog() { return nullptr; }
    static void CancelMenuTouches(engine::Node*) {}
    static int GetChatDialogTag() { return kChatDialogTag; }
    static int GetNickNameDialogTag() { return kNickNameDialogTag; }
    static constexpr int kChatDialogTag = 14999;
    static constexpr int kNickNameDialogTag = 14998;

    // Replaces the call listener; null for none. Rendering thread only.
    static void setCallListener(CallListener* listener);
    static CallListener* getCallListener();

private:
    friend struct QVChatManagerTestAccess;
    // The manager's queue, swapped atomically so a watchdog never posts into
    // a freed one.
    static std::shared_ptr<UIMessageQueue> LoadQueue();
    static void StoreQueue(std::shared_ptr<UIMessageQueue> queue);
    friend class QVChatManagerImpl;
    friend class QVChatCompo;
};

// Callers of GetSlangList use the index itself.
#include "SlangInfo.h"
