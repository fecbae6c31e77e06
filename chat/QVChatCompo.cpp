/*
 * Opens the chat's socket.io connection, sends the join, room and chat events over it, and has it
 * replaced after it dies. Connect makes a client and a record for it and starts two detached
 * watchdogs, which turn what they notice into queue messages. Scheduler invokes time the
 * handshake, a requested close, the delayed reconnect and the join. Component and record each have
 * an atomic flags word; the former value returned by a change decides which of two racing paths
 * acts. A record leaves the table when its second watchdog ends.
 */
#include "QVChatCompo.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdio>
#include <cstring>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "SlangInfo.h"
#include "UIMessageQueue.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"
#include "engine/net/SocketIo.h"
#include "engine/scene/Director.h"

using engine::SocketIoClient;
using Record = QVChatManager::EventThread;
using Compo = QVChatManager::QVChatCompo;

namespace {

constexpr const char* kTag = "QVChatCompo";
// Reconnect delay in time units. onError doubles it while it is at most kDelayCap, so repeated
// failures give 2, 4, 8, 16, 32, 64 and then stay at 64: the cap is tested before the doubling.
constexpr int kDelayFirst = 2;
constexpr int kDelayCap = 59;
std::atomic<int> g_timeUnitMs{1000};

void logLine(const std::string& text) { engine::logText(engine::LogLevel::Debug, kTag, "[QVChatCompo] " + text); }

// Both watchdogs end here; the second to end takes the record out of the table.
void endWatchdog(const std::shared_ptr<Compo::Shared>& shared, const std::shared_ptr<Record>& record,
                 Event& ack, std::uint32_t endedBit) {
    // The ended bit goes up before the ack. terminateRecord resets the ack and then tests the bit,
    // so when its reset wipes out this ack it sees the bit and skips the wait.
    record->SetFlags(endedBit);
    ack.Set();
    // SetFlags answers the former word: the first watchdog to get here finds the bit clear and
    // leaves the entry, the second finds it set and removes it.
    if (record->SetFlags(Record::THREAD_ONE_EXITED) & Record::THREAD_ONE_EXITED) {
        std::lock_guard<std::mutex> lock(shared->tableMutex);
        auto it = shared->records.find(record->client.get());
        if (it != shared->records.end() && it->second == record) shared->records.erase(it);
    }
}

// Reconnect watchdog, working in two steps: while its dead client is still current it raises
// COMPO_RECONNECT_DUE, and once that client is no longer current it leaves the loop and posts the
// connect request. It does not look at THREAD_CLOSING; a cleared THREAD_ACTIVE ends it without a
// request.
void runSocketThd(std::shared_ptr<Compo::Shared> shared, std::shared_ptr<Record> record) {
    logLine("Thread Starting");
    bool retired = false;
    while (record->HasFlags(Record::THREAD_ACTIVE)) {
        record->runGate.Wait(-1);
        record->runDelay.Wait(shared->reconnectDelay.load() * shared->timeUnitMs);
        SocketIoClient* current = shared->current.load();
        if (record->client.get() != current) {
            retired = true;
            break;
        }
        if (record->client->isOpen()) continue;
        if (shared->current.load() != current) continue;
        if (shared->flags.load() & Compo::COMPO_RECONNECT_DUE) continue;
        // A handshake under way is not a dead connection, so nothing is raised while the current
        // record has THREAD_CONNECTING.
        if (!shared->IsTryingConnect()) shared->flags.fetch_or(Compo::COMPO_RECONNECT_DUE);
    }
    if (retired && record->HasFlags(Record::THREAD_ACTIVE) && (shared->flags.load() & Compo::COMPO_RECONNECT_DUE)) {
        logLine("Trying to connect");
        shared->Post(QVChatManager::QVCHAT_UI_MSG_CONNECT);
        shared->flags.fetch_and(~static_cast<std::uint32_t>(Compo::COMPO_RECONNECT_DUE));
    }
    endWatchdog(shared, record, record->runExitAck, Record::THREAD_RUN_ENDED);
}

// Pong watchdog. OnPing opens pongGate and OnPong shuts it, so that the clock is checked while an
// answer is due. With the limit of 10 units and a ping at unit 100, unit 110 is still in time and
// 111 is overdue.
void updateSocketThd(std::shared_ptr<Compo::Shared> shared, std::shared_ptr<Record> record) {
    while (!record->HasFlags(Record::THREAD_CLOSING)) {
        record->pongGate.Wait(-1);
        record->pongDelay.Wait(shared->pongCheckIntervalMs);
        if (shared->NowUnits() - shared->lastPingTime.load() > shared->timeOut &&
            record->client.get() == shared->current.load()) {
            shared->Post(QVChatManager::QVCHAT_UI_MSG_PONG_TIMEOUT);
            // Shut after posting, so that one missed answer is not posted again at the next check.
            record->pongGate.Reset();
        }
    }
    endWatchdog(shared, record, record->pongExitAck, Record::THREAD_PONG_ENDED);
}

// Wakes both watchdogs and tells them to end; each wait only bounds how long
// the caller blocks.
void terminateRecord(Record& record, int ms) {
    record.SetFlags(Record::THREAD_CLOSING);
    record.runGate.Set();
    record.runExitAck.Reset();
    record.runDelay.Set();
    // ms bounds each of the two waits, so with 100 one record can hold the caller for about 200
    // ms. A watchdog may still be running afterwards.
    if (!record.HasFlags(Record::THREAD_RUN_ENDED)) record.runExitAck.Wait(ms);
    record.pongGate.Set();
    record.pongExitAck.Reset();
    record.pongDelay.Set();
    if (!record.HasFlags(Record::THREAD_PONG_ENDED)) record.pongExitAck.Wait(ms);
}

bool startWatchdog(void (*body)(std::shared_ptr<Compo::Shared>, std::shared_ptr<Record>),
                   const std::shared_ptr<Compo::Shared>& shared, const std::shared_ptr<Record>& record) {
    // The thread gets its own copies of both pointers, so the shared block and the record live
    // until the watchdog returns. std::thread throws std::system_error when no thread can be
    // started.
    try {
        std::thread(body, shared, record).detach();
        return true;
    } catch (const std::system_error& error) {
        engine::log(engine::LogLevel::Error, kTag, "[QVChatCompo] cannot start a watchdog: %s", error.what());
        return false;
    }
}

// The bits are written as a signed number: 4294967295 becomes "-1".
std::string decimal(std::uint32_t bits) { return std::to_string(static_cast<std::int32_t>(bits)); }

// Pads to at least four characters: 7 gives 0007, 12345 stays 12345.
std::string fourDigits(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d", value);
    return text;
}

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

// A string ends at its first zero byte, as everywhere on the wire.
void put(Writer& writer, const std::string& text) {
    writer.String(text.c_str(), static_cast<rapidjson::SizeType>(std::strlen(text.c_str())));
}

void pair(Writer& writer, const char* key, const std::string& value) {
    put(writer, key);
    put(writer, value);
}

engine::Scheduler* scheduler() { return engine::Director::getInstance()->getScheduler(); }


}  // namespace

// ---- shared block ----

std::int64_t Compo::Shared::NowUnits() const { return engine::Clock::millis() / timeUnitMs; }

// Hands out a shared reference, so the record stays valid after a watchdog has removed it from the
// table. The mutex is not recursive: do not call this with tableMutex held.
std::shared_ptr<Record> Compo::Shared::Find(SocketIoClient* client) {
    if (!client) return nullptr;
    std::lock_guard<std::mutex> lock(tableMutex);
    auto it = records.find(client);
    return it == records.end() ? nullptr : it->second;
}

// Runs on the watchdog threads, so it goes by the atomic address and not by mCurrent, which
// belongs to the rendering thread.
bool Compo::Shared::IsTryingConnect() {
    std::shared_ptr<Record> record = Find(current.load());
    return record && record->client && record->HasFlags(Record::THREAD_CONNECTING);
}

void Compo::Shared::Post(QVCHAT_UI_MSG msg) {
    if (queue) queue->Post(msg, nullptr);
}

// ---- component ----

void Compo::SetTimeUnitMs(int ms) { g_timeUnitMs.store(ms > 0 ? ms : 1000); }
int Compo::GetTimeUnitMs() { return g_timeUnitMs.load(); }

Compo* Compo::Create(const std::string& url) { return new QVChatCompo(url); }

Compo::QVChatCompo(const std::string& url) : mShared(std::make_shared<Shared>()), mURL(url) {
    mShared->queue = QVChatManager::LoadQueue();
    mShared->timeUnitMs = g_timeUnitMs.load();
    mShared->pongCheckIntervalMs = mShared->timeUnitMs / 10;
}

Compo::~QVChatCompo() {
    CancelInvokes();
    // Comes before the table is emptied, because Disconnect finds the record there to clear
    // THREAD_ACTIVE and wake the watchdogs.
    Disconnect();
    // Nothing may reach this component once it is gone.
    std::vector<std::shared_ptr<SocketIoClient>> clients;
    {
        std::lock_guard<std::mutex> lock(mShared->tableMutex);
        for (auto& entry : mShared->records) clients.push_back(entry.second->client);
        mShared->records.clear();
    }
    if (mCurrent) clients.push_back(mCurrent);
    for (auto& client : clients) client->detach();
    mCurrent.reset();
    mShared->current.store(nullptr);
}

// Null without a current client, and also once both watchdogs have ended and the record has left
// the table.
std::shared_ptr<Record> Compo::CurrentRecord() { return mShared->Find(mCurrent.get()); }

std::size_t Compo::RecordCount() {
    std::lock_guard<std::mutex> lock(mShared->tableMutex);
    return mShared->records.size();
}

// False when the current handshake is still under way or no client could be made; the existing
// connection is then left as it was. True means that an attempt has begun, not that it succeeded.
bool Compo::Connect() {
    std::shared_ptr<Record> current = CurrentRecord();
    if (current && current->HasFlags(Record::THREAD_CONNECTING)) return false;
    std::shared_ptr<SocketIoClient> client = engine::SocketIo::connect(mURL, this);
    if (!client) return false;
    for (const char* event : {"open", "close", "error"})
        client->on(event, this, [this](SocketIoClient* c, const std::string& e, const std::string& d) {
            onConnEvent(c, e, d);
        });
    Reset();
    logLine("Connecting");
    FireInvoke(INVOKE_CONNECTING_TIMEOUT, static_cast<double>(mShared->timeOut));
    TerminateThreads(100);
    mShared->lastPingTime.store(mShared->NowUnits());
    mCurrent = client;
    // Published before the watchdogs start; one that ran earlier would find its client not current
    // and retire.
    mShared->current.store(client.get());

    auto record = std::make_shared<Record>(client);
    // Both bits are set before the record is shared: without THREAD_ACTIVE the reconnect watchdog
    // would end at its first test.
    record->SetFlags(Record::THREAD_ACTIVE | Record::THREAD_CONNECTING);
    {
        std::lock_guard<std::mutex> lock(mShared->tableMutex);
        mShared->records[client.get()] = record;
    }
    // A watchdog that could not start is ended by hand, since the record leaves the table only at
    // the second ending.
    if (!startWatchdog(runSocketThd, mShared, record)) endWatchdog(mShared, record, record->runExitAck, Record::THREAD_RUN_ENDED);
    if (!startWatchdog(updateSocketThd, mShared, record))
        endWatchdog(mShared, record, record->pongExitAck, Record::THREAD_PONG_ENDED);
    return true;
}

void Compo::Close() { Close(mCurrent.get()); }

// Closes one client but wakes the watchdogs of all records. THREAD_ACTIVE stays set, so unlike
// Disconnect this leaves a reconnect possible.
void Compo::Close(SocketIoClient* client) {
    std::shared_ptr<Record> record = mShared->Find(client);
    if (!record || !record->client) return;
    record->SetFlags(Record::THREAD_CLOSING);
    // A fresh time keeps the pong watchdog, woken below, from reporting a timeout on a connection
    // being closed.
    mShared->lastPingTime.store(mShared->NowUnits());
    record->client->disconnect();
    TerminateThreads(100);
}

// THREAD_ACTIVE is cleared before Close wakes the watchdogs, so the reconnect watchdog leaves
// without posting a connect request.
void Compo::Disconnect() {
    if (!mCurrent) return;
    if (std::shared_ptr<Record> record = CurrentRecord())
        record->ClearFlags(Record::THREAD_ACTIVE | Record::THREAD_CONNECTING);
    Close();
}

void Compo::Forget(SocketIoClient* client) {
    if (client && client == mCurrent.get()) {
        mShared->current.store(nullptr);
        mCurrent.reset();
    }
}

// Forget comes after the waits: woken while its client is still current, the reconnect watchdog
// can raise COMPO_RECONNECT_DUE, and the loss of the current address then lets it post.
void Compo::TerminateThread(SocketIoClient* client, int ms) {
    std::shared_ptr<Record> record = mShared->Find(client);
    if (!record) return;
    terminateRecord(*record, ms);
    Forget(client);
}

void Compo::TerminateThreads(int ms) {
    // Works on a copy of the table. The watchdogs take tableMutex themselves, in IsTryingConnect
    // and on ending, so waiting for them with it held would stall them.
    std::vector<std::shared_ptr<Record>> records;
    {
        std::lock_guard<std::mutex> lock(mShared->tableMutex);
        for (auto& entry : mShared->records) records.push_back(entry.second);
    }
    for (auto& record : records) terminateRecord(*record, ms);
}

// Asks for a reconnect after the close. Closed and InvokeCloseTimeout both take the request bit
// with fetch_and, so the first to come acts and the other finds it gone; the 1 second timer covers
// a close that is not reported in time.
void Compo::SetReconnect() {
    SetFlags(COMPO_RECONNECT_REQUESTED);
    CancelInvoke(INVOKE_CLOSE_TIMEOUT);
    FireInvoke(INVOKE_CLOSE_TIMEOUT, 1.0);
}

void Compo::Closed(SocketIoClient* client) {
    std::shared_ptr<Record> record = mShared->Find(client);
    if (record && record->client) {
        // A client already replaced must not ask for another connection; the current one keeps
        // THREAD_ACTIVE and may.
        if (client != mCurrent.get()) record->ClearFlags(Record::THREAD_ACTIVE);
        TerminateThread(client, 100);
    }
    if (mShared->flags.fetch_and(~static_cast<std::uint32_t>(COMPO_RECONNECT_REQUESTED)) & COMPO_RECONNECT_REQUESTED) {
        CancelInvoke(INVOKE_DELAY_CONNECT);
        FireInvoke(INVOKE_DELAY_CONNECT, 0.1);
    }
}

// Shutting the gate stops the watchdog at its next turn, not in a delay already begun.
// terminateRecord opens it again, so a suspended watchdog can still end.
void Compo::SuspendSocketThd() {
    if (std::shared_ptr<Record> record = CurrentRecord()) record->runGate.Reset();
}

void Compo::ResumeSocketThd() {
    if (std::shared_ptr<Record> record = CurrentRecord()) record->runGate.Set();
}

// Connect sets THREAD_ACTIVE before the handshake, so this is true while still connecting;
// IsSocketOpened asks the client itself.
bool Compo::IsConnected() {
    std::shared_ptr<Record> record = CurrentRecord();
    return record && record->HasFlags(Record::THREAD_ACTIVE);
}

bool Compo::IsSocketOpened() {
    std::shared_ptr<Record> record = CurrentRecord();
    return record && record->client && record->client->isOpen();
}

bool Compo::IsTryingConnect() {
    std::shared_ptr<Record> record = CurrentRecord();
    return record && record->client && record->HasFlags(Record::THREAD_CONNECTING);
}

void Compo::VerifyingConnection() {
    if (IsConnected() && IsSocketOpened()) mShared->reconnectDelay.store(kDelayFirst);
}

// Clears the join and reconnect bits alike but not reconnectDelay, so a delay grown by failures
// outlasts the next Connect.
void Compo::Reset() { mShared->flags.fetch_and(0u); }

// The handler goes to the current client alone, so it has to be registered again after a new
// Connect.
void Compo::On(const std::string& event, const void* target, engine::SocketIoHandler handler) {
    std::shared_ptr<Record> record = CurrentRecord();
    if (record && record->client) record->client->on(event, target, std::move(handler));
}

void Compo::Off(const std::string& event, const void* target) {
    std::shared_ptr<Record> record = CurrentRecord();
    if (record && record->client) record->client->off(event, target);
}

void Compo::Emit(const std::string& event, const std::string& jsonText) {
    std::shared_ptr<Record> record = CurrentRecord();
    if (record && record->client && record->HasFlags(Record::THREAD_ACTIVE)) record->client->emit(event, jsonText);
}

void Compo::JoinChannel(const ChatSettings& settings, const UserInfo& user, int) {
    std::shared_ptr<Record> record = CurrentRecord();
    if (!record || !record->client) return;
    Emit("join", JoinBody(settings, user));
    // Unless COMPO_JOINING is cleared within mJoinTimeOut, 10 seconds, InvokeJoining posts
    // JOIN_FAILED. Cancelling first restarts the count for a repeated join.
    SetFlags(COMPO_JOINING);
    ClearFlags(COMPO_JOIN_HALF);
    CancelInvoke(INVOKE_JOINING);
    FireInvoke(INVOKE_JOINING, static_cast<double>(mJoinTimeOut));
}

void Compo::MoveRoom(int channel) {
    std::shared_ptr<Record> record = CurrentRecord();
    if (!record || !record->client) return;
    Emit("moveRoom", MoveRoomBody(channel));
    SetFlags(COMPO_JOINING);
    ClearFlags(COMPO_JOIN_HALF);
    CancelInvoke(INVOKE_JOINING);
    FireInvoke(INVOKE_JOINING, static_cast<double>(mJoinTimeOut));
}

void Compo::SendSystemMessage(const UserInfo& user, const std::string& text) {
    if (text.empty()) return;
    Emit("chat", SystemChatBody(user, text));
}

bool Compo::SendInstantMessage(const UserInfo& user, const std::string& text, std::uint32_t msgId) {
    if (text.empty() || !IsConnected()) return false;
    const std::string masked = (mSlangs ? *mSlangs : QVChatManager::GetSlangList()).MaskMessage(text);
    // Separators only, or nothing before byte 2048: there is no message.
    if (masked.empty()) return false;
    Emit("chat", UserChatBody(user, masked, msgId));
    return true;
}

void Compo::OnPing() {
    std::shared_ptr<Record> record = CurrentRecord();
    if (!record) return;
    // Time first, gate second: a watchdog let through earlier would measure from the previous ping
    // and could report a timeout at once.
    mShared->lastPingTime.store(mShared->NowUnits());
    record->pongGate.Set();
    record->SetFlags(Record::THREAD_PONG_PENDING);
}

// Shutting the gate stops the checks until the next ping. Clearing the bit makes TriggerTimeout
// skip the close for a timeout already queued.
void Compo::OnPong() {
    std::shared_ptr<Record> record = CurrentRecord();
    if (!record) return;
    record->pongGate.Reset();
    record->ClearFlags(Record::THREAD_PONG_PENDING);
}

void Compo::TriggerTimeout(SocketIoClient* client) {
    std::shared_ptr<Record> record = mShared->Find(client);
    if (!record || !record->client) return;
    if (record->HasFlags(Record::THREAD_PONG_PENDING)) {
        if (record->client->isOpen()) Close(client);
        record->ClearFlags(Record::THREAD_PONG_PENDING);
    }
    record->pongGate.Reset();
}

// ---- listener and handler ----

void Compo::onConnEvent(SocketIoClient* client, const std::string& event, const std::string& data) {
    engine::logText(engine::LogLevel::Debug, kTag, "[QVChatCompo] onConnEvent: " + event + " " + data);
    // Close and error events are just logged here; onClose and onError do the work for them.
    if (event != "open") return;
    mShared->reconnectDelay.store(kDelayFirst);
    ClearFlags(COMPO_RECONNECT_DUE);
    if (std::shared_ptr<Record> record = mShared->Find(client)) record->ClearFlags(Record::THREAD_CONNECTING);
    CancelInvoke(INVOKE_CONNECTING_TIMEOUT);
    onOpen(client);
}

void Compo::onOpen(SocketIoClient*) {
    logLine("SocketIO opened: " + mURL);
    mShared->reconnectDelay.store(kDelayFirst);
    ClearFlags(COMPO_RECONNECT_DUE);
}

void Compo::onError(SocketIoClient* client, const std::string& text) {
    logLine("SocketIO error: " + text);
    const int delay = mShared->reconnectDelay.load();
    if (delay <= kDelayCap) mShared->reconnectDelay.store(delay * 2);
    std::shared_ptr<Record> record = mShared->Find(client);
    if (!record) return;
    // Cleared before TerminateThread wakes the reconnect watchdog, which raises
    // COMPO_RECONNECT_DUE only when no handshake is under way.
    record->ClearFlags(Record::THREAD_CONNECTING);
    ClearFlags(COMPO_RECONNECT_DUE);
    if (record->client.get() != mCurrent.get()) record->ClearFlags(Record::THREAD_ACTIVE);
    TerminateThread(client, 100);
}

void Compo::onClose(SocketIoClient* client) {
    logLine("SocketIO connection closed: " + mURL);
    Closed(client);
}

void Compo::onMessage(SocketIoClient*, const std::string& text) { logLine("SocketIO onMessage: " + text); }

// ---- invokes ----

const char* Compo::InvokeKey(InvokeType type) {
    switch (type) {
    case INVOKE_CLOSE_TIMEOUT:
        return "INVOKE_CLOSE_TIMEOUT";
    case INVOKE_CONNECTING_TIMEOUT:
        return "INVOKE_CONNECTING_TIMEOUT";
    case INVOKE_DELAY_CONNECT:
        return "INVOKE_DELAY_CONNECT";
    case INVOKE_JOINING:
        return "INVOKE_JOINING";
    }
    return nullptr;
}

// One-shot callbacks on the scheduler with the component as their target.
void Compo::FireInvoke(InvokeType type, double seconds) {
    const char* key = InvokeKey(type);
    if (!key) return;
    // The callback holds a plain this, so CancelInvokes has to run before the component goes.
    // CancelInvoke finds it by the same key and target.
    scheduler()->schedule(
        [this, type](float dt) {
            switch (type) {
            case INVOKE_CLOSE_TIMEOUT:
                InvokeCloseTimeout(dt);
                break;
            case INVOKE_CONNECTING_TIMEOUT:
                InvokeConnectingTimeout(dt);
                break;
            case INVOKE_DELAY_CONNECT:
                InvokeDelayConnect(dt);
                break;
            case INVOKE_JOINING:
                InvokeJoining(dt);
                break;
            }
        },
        this, static_cast<float>(seconds), 0, 0.f, key);
}

void Compo::CancelInvoke(InvokeType type) {
    if (const char* key = InvokeKey(type)) scheduler()->unschedule(key, this);
}

void Compo::CancelInvokes() {
    // A new InvokeType has to be added here too, or it stays scheduled after the cancel.
    for (InvokeType type : {INVOKE_CLOSE_TIMEOUT, INVOKE_CONNECTING_TIMEOUT, INVOKE_DELAY_CONNECT, INVOKE_JOINING})
        CancelInvoke(type);
}

void Compo::InvokeCloseTimeout(float) {
    if (mShared->flags.fetch_and(~static_cast<std::uint32_t>(COMPO_RECONNECT_REQUESTED)) & COMPO_RECONNECT_REQUESTED)
        mShared->Post(QVCHAT_UI_MSG_CONNECT);
}

void Compo::InvokeConnectingTimeout(float) {
    std::shared_ptr<Record> record = CurrentRecord();
    // ClearFlags answers the former word, so a failure is posted only if the handshake was still
    // pending. With the bit gone, Connect can be tried again.
    if (record && (record->ClearFlags(Record::THREAD_CONNECTING) & Record::THREAD_CONNECTING))
        mShared->Post(QVCHAT_UI_MSG_JOIN_FAILED);
}

void Compo::InvokeDelayConnect(float) { mShared->Post(QVCHAT_UI_MSG_CONNECT); }

void Compo::InvokeJoining(float) {
    if (mShared->flags.fetch_and(~static_cast<std::uint32_t>(COMPO_JOINING | COMPO_JOIN_HALF)) & COMPO_JOINING)
        mShared->Post(QVCHAT_UI_MSG_JOIN_FAILED);
}

// ---- bodies ----

std::string Compo::JoinBody(const ChatSettings& settings, const UserInfo& user) {
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    writer.StartObject();
    pair(writer, "appName", settings.appName);
    pair(writer, "domain", settings.domain);
    pair(writer, "identifier", decimal(user.identifier));
    pair(writer, "name", user.name);
    writer.EndObject();
    return buffer.GetString();
}

std::string Compo::MoveRoomBody(int channel) {
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    writer.StartObject();
    pair(writer, "room", fourDigits(channel));
    writer.EndObject();
    return buffer.GetString();
}

// Expects text that is already masked. Text hi, grade 3, id 5 and avatar 2 give
// {"msg":"hi","metadata":{"userGrade":"3","msgType":"user","msgId":"5","avatar":"2"}}.
std::string Compo::UserChatBody(const UserInfo& user, const std::string& maskedText, std::uint32_t msgId) {
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    writer.StartObject();
    pair(writer, "msg", maskedText);
    put(writer, "metadata");
    writer.StartObject();
    pair(writer, "userGrade", std::to_string(user.grade));
    pair(writer, "msgType", "user");
    pair(writer, "msgId", decimal(msgId));
    pair(writer, "avatar", decimal(user.avatar));
    writer.EndObject();
    writer.EndObject();
    return buffer.GetString();
}

// Differs from a user's message by its type, a fixed msgId of "0" and the lack of an avatar.
std::string Compo::SystemChatBody(const UserInfo& user, const std::string& text) {
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    writer.StartObject();
    pair(writer, "msg", text);
    put(writer, "metadata");
    writer.StartObject();
    pair(writer, "userGrade", std::to_string(user.grade));
    pair(writer, "msgType", "system");
    pair(writer, "msgId", "0");
    writer.EndObject();
    writer.EndObject();
    return buffer.GetString();
}
