#pragma once

#include <cstdint>
#include <deque>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "DialogNickNameDelegate.h"
#include "QVBaseObject.h"
#include "QVChatManager.h"
#include "SlangInfo.h"
#include "engine/base/Object.h"

namespace engine {
class Node;
class SocketIoClient;
}  // namespace engine

// The chat manager: settings, the local user, the chat list and what is done
// with received and sent messages, over one connection component. Rendering
// thread only; the watchdogs reach it through its queue, drained one entry a
// frame.
class QVChatManager::QVChatManagerImpl : public engine::Object, public QVBaseObject, public DialogNickNameDelegate {
public:
    static constexpr std::size_t kMaxChatItems = 20;
    // Own messages kept until their echo; the oldest goes beyond this.
    static constexpr std::size_t kMaxPending = 64;

    // The user record starts as a copy of the given one.
    explicit QVChatManagerImpl(const UserInfo& user);
    ~QVChatManagerImpl() override;

    void Initialize(const std::string& url, int maxChannel, int maxUser, const std::string& appName,
                    const std::string& domain, double fadeTime);
    // Closes the queue first, stops the per-frame call and the connection,
    // waiting a bounded time for each watchdog.
    void Finalize();
    // The per-frame callback: one queued entry.
    void update(float dt) override;

    void onDialogClicked(engine::Node*, int) override {}
    void onDialogClose(engine::Node*) override {}
    void UpdateNickName(const std::string& name) override { ResetUserName(name); }

    void SetDialogDelegate(QVChatManagerDelegate* delegate) {
        if (delegate) mDialogDelegate = delegate;
    }
    void SetFloatingBarDelegate(QVChatManagerDelegate* delegate) {
        if (delegate) mFloatingBarDelegate = delegate;
    }
    QVChatManagerDelegate* GetDialogDelegate() const { return mDialogDelegate; }
    QVChatManagerDelegate* GetFloatingBarDelegate() const { return mFloatingBarDelegate; }
    void ClearDialogDelegate() { mDialogDelegate = nullptr; }
    void ClearFloatingBarDelegate() { mFloatingBarDelegate = nullptr; }
    void SetBaseCaller(engine::Node* node) { mBaseCaller = node; }
    void ResetBaseCaller() { mBaseCaller = nullptr; }
    engine::Node* GetBaseCaller() const { return mBaseCaller; }

    void SetProperties(int maxChannel, int maxUser, const std::string& appName, const std::string& domain,
                       double fadeTime);
    void SetUserGrade(int grade, unsigned avatar);
    void SetUserGrade(int grade) { mUser.grade = grade; }
    void UpdateUserName(const std::string& name);
    bool IsChatOn() const { return mUser.chatOn; }
    bool IsConnected();
    bool IsSocketOpened();
    void Close();
    void TerminateThreads();

    bool Connect();
    void Disconnect();
    void ChatOn(bool on);
    void OnApplicationPause(bool paused);
    void VerifyingConnection();
    void JoinChannel(int unused = 0);
    void MoveRoom(int channel);
    void SendInstantMessage(const std::string& text);
    void SendSystemMessage(const std::string& text);
    void ResetUserName(const std::string& name);

    // Position 0..19, or -1 for a banned sender's line (left with the caller).
    int PushChatItem(std::unique_ptr<ChatItem>& item);
    void ClearChatList();
    void SetChannel(int channel);
    void ResetChannel();

    void onConnEvent(engine::SocketIoClient* client, const std::string& event, const std::string& data);
    void onChatEvent(engine::SocketIoClient* client, const std::string& event, const std::string& data);
    void onRoomEvent(engine::SocketIoClient* client, const std::string& event, const std::string& data);

    void OnMessageByUIThread(QVCHAT_UI_MSG msg, std::unique_ptr<ChatItem> item);

    UserInfo& GetUserInfo() { return mUser; }
    ChatSettings& GetChatSettings() { return mSettings; }
    SlangInfo& GetSlangList() { return mSlangs; }
    const std::vector<std::unique_ptr<ChatItem>>& GetChatList() const { return mChatList; }
    QVChatCompo* GetCompo() const { return mCompo; }
    const std::shared_ptr<UIMessageQueue>& GetQueue() const { return mQueue; }
    std::size_t PendingCount() const { return mPending.size(); }
    bool IsPending(std::uint32_t id) const { return mPending.count(id) != 0; }
    int GetErrorCount() const { return mErrorCount; }

    // Whether the text is a command, and whether it repeats recent ones.
    static bool IsCommand(const std::string& text);
    bool CheckRepeatMessage(const std::string& text);

private:
    void Reset();
    void RegisterHandlers(bool on);
    void ParseCommand(const std::string& text);
    void PushWelcomeChannelMessage();
    void PushAnnouncement();
    void PushLocalLine(const std::string& text, ChatItem::ChatItemType type);
    void OnReceiveChat(const std::string& data);
    void OnReceiveJoin(const std::string& data);
    void OnReceiveMembers(const std::string& data);
    void FinishJoinAnswer();
    void KeepPending(std::uint32_t id, std::unique_ptr<ChatItem> item);
    void FreePending(std::uint32_t id);

    int mErrorCount = 0;
    ChatSettings mSettings;
    UserInfo mUser;
    SlangInfo mSlangs;
    std::vector<std::unique_ptr<ChatItem>> mChatList;
    std::list<std::string> mRecentTexts;
    std::map<std::uint32_t, std::unique_ptr<ChatItem>> mPending;
    std::deque<std::uint32_t> mPendingOrder;
    std::shared_ptr<UIMessageQueue> mQueue;
    QVChatCompo* mCompo = nullptr;
    QVChatManagerDelegate* mDialogDelegate = nullptr;
    QVChatManagerDelegate* mFloatingBarDelegate = nullptr;
    engine::Node* mBaseCaller = nullptr;
};
