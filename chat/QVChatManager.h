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
class ChatDialog;
class ChatDialogDelegate;
class ChatFloatingBar;
class DialogNickName;
class DialogNickNameDelegate;

// The chat's only entry point: static operations over one manager, made by
// Initialize and destroyed by Finalize; without one every call is harmless
// and answers false, 0 or an empty record; and over the three screen
// singletons (the chat window, the nick-name dialog and the ticker), which
// belong to the screens they are added to and are only forgotten here.
// Rendering thread only, but for SendMessageToUIThread.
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

    // ---- the screens ----
    // Rebuilds the ticker and adds it to the screen (x moves right on screens
    // narrower than the design).
    static void AddChatBar(engine::Node* parent, int x, int y0, int yOffset, int type);
    static void RemoveChatBar();
    static void ShowChatBar();
    static void HideChatBar();
    // Closes the window when it is open; the ticker shows again in any case.
    static void HideChatDialog();
    // The nick-name dialog closes, else the window; false when neither was
    // open and the screen handles the key itself.
    static bool OnBackBtn();
    // The nick-name dialog while no nick name exists, else the window; true
    // only when one was added to the screen (which then gives up its touches).
    static bool ShowChatDialog(ChatDialogDelegate* chatHost, DialogNickNameDelegate* nickHost,
                               const engine::Size& layerSize, float top, float bottom, int type);
    static void ResetNickDialog();
    static ChatDialog* GetChatDialog();
    static DialogNickName* GetNickNameDialog();
    static void CancelMenuTouches(engine::Node* node);
    static int GetChatDialogTag() { return kChatDialogTag; }
    static int GetNickNameDialogTag() { return kNickNameDialogTag; }
    static constexpr int kChatDialogTag = 14999;
    static constexpr int kNickNameDialogTag = 14998;

private:
    friend struct QVChatManagerTestAccess;
    // The manager's queue, swapped atomically so a watchdog never posts into
    // a freed one.
    static std::shared_ptr<UIMessageQueue> LoadQueue();
    static void StoreQueue(std::shared_ptr<UIMessageQueue> queue);
    friend class QVChatManagerImpl;
    friend class QVChatCompo;
    // A screen singleton that goes with its screen is forgotten, and stops
    // being the manager's listener, as it is destroyed.
    static void RegisterLoaders();
    static void Forget(ChatDialog* dialog);
    static void Forget(DialogNickName* dialog);
    static void Forget(ChatFloatingBar* bar);
    friend class ChatDialog;
    friend class DialogNickName;
    friend class ChatFloatingBar;
};

// Callers of GetSlangList use the index itself.
#include "SlangInfo.h"
