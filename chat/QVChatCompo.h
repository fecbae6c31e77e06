#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "EventThread.h"
#include "QVChatManager.h"
#include "SocketBase.h"
#include "engine/base/Object.h"
#include "engine/net/SocketIoClient.h"
#include "engine/net/SocketIoListener.h"

// The chat's socket.io connections. One record per client opened and not yet
// retired, each watched by two detached threads: the reconnect watchdog asks
// for a new connection after a growing delay once the current one is dead,
// the pong watchdog asks for a connection to be closed when a heartbeat
// answer is overdue. They reach the game only through the manager's queue and
// share with the component only the block below, never the component itself,
// so a watchdog may outlive it. Everything else runs on the rendering thread.
class QVChatManager::QVChatCompo : public engine::SocketIoListener, public SocketBase, public engine::Object {
public:
    enum : std::uint32_t {
        COMPO_JOINING = 0x100,
        COMPO_JOIN_HALF = 0x200,
        COMPO_RECONNECT_REQUESTED = 0x1000,
        COMPO_RECONNECT_DUE = 0x4000,
    };

    // What the watchdogs share with the component.
    struct Shared {
        std::atomic<std::uint32_t> flags{0};
        // Address of the current client; compared, never followed.
        std::atomic<engine::SocketIoClient*> current{nullptr};
        // In time units (a second outside tests).
        std::atomic<int> reconnectDelay{2};
        // Whole time units of the clock.
        std::atomic<std::int64_t> lastPingTime{0};
        int timeUnitMs = 1000;
        // In time units: the pong limit.
        std::int64_t timeOut = 10;
        // A tenth of a unit: the pong watchdog's check.
        int pongCheckIntervalMs = 100;
        // The manager's queue as it was when the component was made: a
        // watchdog that outlives the chat posts into that closed queue, never
        // into a later manager's.
        std::shared_ptr<UIMessageQueue> queue;
        std::mutex tableMutex;
        std::map<engine::SocketIoClient*, std::shared_ptr<EventThread>> records;

        std::int64_t NowUnits() const;
        std::shared_ptr<EventThread> Find(engine::SocketIoClient* client);
        bool IsTryingConnect();
        void Post(QVCHAT_UI_MSG msg);
    };

    // Retained by the caller (one reference). A pending invoke holds it too:
    // CancelInvokes before the last release.
    static QVChatCompo* Create(const std::string& url);
    ~QVChatCompo() override;

    bool Connect();
    void Close();
    void Close(engine::SocketIoClient* client);
    void Disconnect();
    void TerminateThread(engine::SocketIoClient* client, int ms);
    void TerminateThreads(int ms);
    void SetReconnect();
    void Closed(engine::SocketIoClient* client);
    void SuspendSocketThd();
    void ResumeSocketThd();
    bool IsConnected();
    bool IsSocketOpened();
    bool IsTryingConnect();
    void VerifyingConnection();
    void Reset();

    void On(const std::string& event, const void* target, engine::SocketIoHandler handler);
    void Off(const std::string& event, const void* target);
    void Emit(const std::string& event, const std::string& jsonText);

    void JoinChannel(const ChatSettings& settings, const UserInfo& user, int unused = 0);
    void MoveRoom(int channel);
    void SendSystemMessage(const UserInfo& user, const std::string& text);
    // Masks the text and sends it; true only when it went out (an empty text,
    // one that masks to nothing, or a connection not in use send nothing).
    bool SendInstantMessage(const UserInfo& user, const std::string& text, std::uint32_t msgId);
    void OnPing();
    void OnPong();
    void TriggerTimeout(engine::SocketIoClient* client);

    void FireInvoke(InvokeType type, double seconds);
    void CancelInvoke(InvokeType type);
    void CancelInvokes();

    void onMessage(engine::SocketIoClient* client, const std::string& text) override;
    void onClose(engine::SocketIoClient* client) override;
    void onError(engine::SocketIoClient* client, const std::string& text) override;
    virtual void onOpen(engine::SocketIoClient* client);
    void onConnEvent(engine::SocketIoClient* client, const std::string& event, const std::string& data);

    // The bodies of the sent events, compact JSON with every value a string.
    static std::string JoinBody(const ChatSettings& settings, const UserInfo& user);
    static std::string MoveRoomBody(int channel);
    static std::string UserChatBody(const UserInfo& user, const std::string& maskedText, std::uint32_t msgId);
    static std::string SystemChatBody(const UserInfo& user, const std::string& text);

    std::uint32_t GetFlags() const { return mShared->flags.load(); }
    void SetFlags(std::uint32_t bits) { mShared->flags.fetch_or(bits); }
    void ClearFlags(std::uint32_t bits) { mShared->flags.fetch_and(~bits); }
    int GetReconnectDelay() const { return mShared->reconnectDelay.load(); }
    engine::SocketIoClient* GetCurrentClient() const { return mCurrent.get(); }
    const std::string& GetURL() const { return mURL; }
    std::size_t RecordCount();
    // The index outgoing messages are masked with (not owned; the chat's
    // own when unset).
    void SetSlangList(SlangInfo* slangs) { mSlangs = slangs; }

    // ms per time unit of the watchdog sleeps and the pong limit: 1000, and
    // smaller in tests. Read when a component is created.
    static void SetTimeUnitMs(int ms);
    static int GetTimeUnitMs();

private:
    explicit QVChatCompo(const std::string& url);

    static const char* InvokeKey(InvokeType type);
    void InvokeCloseTimeout(float);
    void InvokeConnectingTimeout(float);
    void InvokeDelayConnect(float);
    void InvokeJoining(float);
    std::shared_ptr<EventThread> CurrentRecord();
    void Forget(engine::SocketIoClient* client);

    std::shared_ptr<Shared> mShared;
    std::int64_t mJoinTimeOut = 10;
    const std::string mURL;
    std::shared_ptr<engine::SocketIoClient> mCurrent;
    SlangInfo* mSlangs = nullptr;
};
