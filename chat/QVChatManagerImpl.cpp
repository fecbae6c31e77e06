/*
 * Runs one chat session: it holds the queue, the connection component, the user record, the shown
 * lines and the sent messages awaiting their echo. Initialize makes the queue and the component;
 * Finalize takes both down and may be repeated. Socket events enter through the handlers that
 * Connect registers. A received chat line goes through the queue, from which update takes it,
 * files it in the list and tells the window and the ticker. Local lines, such as command answers,
 * skip the queue and reach the window only. Outgoing text is checked for commands and repeats
 * before the component gets it.
 */
#include "QVChatManagerImpl.h"

#include <cctype>
#include <cstdio>
#include <limits>

#include "DataManager.h"
#include "JsonManager.h"
#include "QVChatCompo.h"
#include "QVGameProperty.h"
#include "StringUtil.h"
#include "UIMessageQueue.h"
#include "Utils.h"
#include "engine/base/Log.h"
#include "strutil.h"
#include "engine/base/Random.h"
#include "engine/base/Scheduler.h"
#include "engine/scene/Director.h"

using Impl = QVChatManager::QVChatManagerImpl;
using ChatItem = QVChatManager::ChatItem;

namespace {

constexpr const char* kTag = "QVChatManager";
constexpr const char* kChatOnProperty = "prop_setting_chat_on";
// RegisterHandlers walks these three tables both to add and to remove handlers, so an event listed
// here is covered in both directions.
constexpr const char* kConnEvents[] = {"open", "close", "error", "ping", "pong"};
constexpr const char* kChatEvents[] = {"echo", "chat"};
constexpr const char* kRoomEvents[] = {"join", "left", "members", "moveRoom"};
// Received texts are cut before a line is made.
constexpr std::size_t kMaxMsgBytes = 1024;
constexpr std::size_t kMaxNameBytes = 64;
// Enough for any 32-bit number in decimal: the longest, -2147483648, takes 11 bytes.
constexpr std::size_t kMaxIdentifierBytes = 16;
// Local lines built from downloaded format texts.
constexpr std::size_t kMaxLocalBytes = 1023;

// Cut to at most max bytes without splitting a UTF-8 sequence.
std::string cutText(const std::string& text, std::size_t max) {
    if (text.size() <= max) return text;
    // The byte at max is the first one dropped. If it continues a sequence, the cut moves back to
    // that sequence's lead byte, which goes too: with max 4, "abc" plus a three-byte character
    // gives "abc".
    std::size_t end = max;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

// Leading white space, one optional sign, then digits; 0 without digits.
// Saturates at the 64-bit range.
std::int64_t decimalPrefix(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    std::int64_t value = 0;
    const std::int64_t limit = std::numeric_limits<std::int64_t>::max();
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const int digit = text[i] - '0';
        // Tests before multiplying, so the signed value never overflows. At 922337203685477580 a
        // further 7 still fits exactly, while an 8 gives the limit; once there, more digits leave
        // it unchanged.
        value = value > (limit - digit) / 10 ? limit : value * 10 + digit;
    }
    return negative ? -value : value;
}

// The same 32 bits whether a server sends them signed or unsigned.
std::uint32_t wrapped32(const std::string& text) { return static_cast<std::uint32_t>(decimalPrefix(text)); }

// The texts may spell line breaks and tabs as a backslash and a letter; both are turned into the
// real characters here, before any formatting.
std::string localized(const char* key) {
    const std::string text = strutil::replaceAll(DataManager::sharedManager()->getLocalizedString(key), "\\n", "\n");
    return strutil::replaceAll(text, "\\t", "\t");
}

// Pads with zeros but does not cut: 7 gives "0007" and 12345 stays "12345". The buffer holds any
// 32-bit int.
std::string fourDigits(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d", value);
    return text;
}

engine::Scheduler* scheduler() { return engine::Director::getInstance()->getScheduler(); }

}  // namespace

// Only copies the user record; the queue, the component and the per-frame update wait for
// Initialize.
Impl::QVChatManagerImpl(const UserInfo& user) : mUser(user) {}

// The scheduler and the registered handlers hold a bare pointer to this object, so both must let
// go of it before it is destroyed.
Impl::~QVChatManagerImpl() { Finalize(); }

void Impl::Initialize(const std::string& url, int maxChannel, int maxUser, const std::string& appName,
                      const std::string& domain, double fadeTime) {
    // A second Initialize starts from nothing: the earlier queue, component and scheduled update
    // go first, or they would be left behind when the members are overwritten.
    Finalize();
    mQueue = std::make_shared<UIMessageQueue>();
    // SendMessageToUIThread posts to the published queue, so it is put in place before the
    // component exists.
    QVChatManager::StoreQueue(mQueue);
    mCompo = QVChatCompo::Create(url);
    mCompo->SetSlangList(&mSlangs);
    Reset();
    SetProperties(maxChannel, maxUser, appName, domain, fadeTime);
    scheduler()->scheduleUpdate(this);
}

void Impl::Finalize() {
    // Later posts (a watchdog still asleep) are freed unread.
    if (mQueue) {
        mQueue->Close();
        std::shared_ptr<UIMessageQueue> installed = QVChatManager::LoadQueue();
        // Withdraws the published queue only while it is still this manager's own, so a queue
        // stored by another manager stays in place.
        if (installed == mQueue) QVChatManager::StoreQueue(nullptr);
        mQueue.reset();
    }
    scheduler()->unscheduleUpdate(this);
    if (mCompo) {
        // Handlers go before the disconnect, so events it raises do not call into a manager that
        // is being taken down. The component is released last, after its threads had their bounded
        // wait and its pending invokes were cancelled.
        RegisterHandlers(false);
        mCompo->Disconnect();
        mCompo->TerminateThreads(2000);
        mCompo->CancelInvokes();
        mCompo->release();
        mCompo = nullptr;
    }
}

void Impl::Reset() {
    ResetFlags();
    mErrorCount = 0;
}

void Impl::update(float) {
    if (!mQueue) return;
    QVCHAT_UI_MSG msg;
    std::unique_ptr<ChatItem> item;
    // Neither variable is read unless Take reports an entry. One entry a frame spreads a burst of
    // lines over several frames, in place of handling it in one.
    if (mQueue->Take(msg, item)) OnMessageByUIThread(msg, std::move(item));
}

void Impl::OnMessageByUIThread(QVCHAT_UI_MSG msg, std::unique_ptr<ChatItem> item) {
    switch (msg) {
    case QVCHAT_UI_MSG_CONNECT:
        Connect();
        break;
    case QVCHAT_UI_MSG_CHAT_ITEM: {
        if (!item) break;
        // The bare pointer is taken first because PushChatItem empties `item` when it accepts the
        // line. From then on the list owns it and the pointer stays good for the two calls below.
        ChatItem* line = item.get();
        const int position = PushChatItem(item);
        if (position < 0) break;  // a banned sender: freed with `item`
        if (mDialogDelegate)
            mDialogDelegate->OnChatMessage(CHAT_MSG_ITEM, static_cast<unsigned long>(position), line);
        if (mFloatingBarDelegate)
            mFloatingBarDelegate->OnChatMessage(CHAT_MSG_ITEM, static_cast<unsigned long>(position), line);
        break;
    }
    case QVCHAT_UI_MSG_JOIN_FAILED:
        if (mDialogDelegate) {
            mDialogDelegate->OnChatMessage(CHAT_MSG_JOIN_FAILED, 0, nullptr);
            mDialogDelegate->CheckAvailable();
        }
        break;
    case QVCHAT_UI_MSG_INVALID_CHANNEL:
        break;
    case QVCHAT_UI_MSG_PONG_TIMEOUT:
        // The queue carries the timeout from the watchdog to this thread, so the component is
        // acted on here and not from the watchdog itself.
        if (mCompo) mCompo->TriggerTimeout(mCompo->GetCurrentClient());
        break;
    }
}

// ---- settings and user ----

void Impl::SetProperties(int maxChannel, int maxUser, const std::string& appName, const std::string& domain,
                         double fadeTime) {
    mSettings.maxChannel = maxChannel;
    mSettings.maxUser = maxUser;
    mSettings.appName = appName;
    mSettings.domain = domain;
    mSettings.fadeTime = fadeTime;
}

void Impl::SetUserGrade(int grade, unsigned avatar) {
    mUser.grade = grade;
    mUser.avatar = avatar;
}

// Name and identifier must change together: the ban command compares hashes of typed names with
// this identifier to keep users from banning themselves.
void Impl::UpdateUserName(const std::string& name) {
    mUser.name = name;
    mUser.identifier = static_cast<std::uint32_t>(StringUtil::GetHashCode(name));
}

bool Impl::IsConnected() { return mCompo && mCompo->IsConnected(); }
bool Impl::IsSocketOpened() { return mCompo && mCompo->IsSocketOpened(); }

void Impl::Close() {
    if (mCompo) mCompo->Close();
}

void Impl::TerminateThreads() {
    if (mCompo) mCompo->TerminateThreads(2000);
}

// ---- connection ----

void Impl::RegisterHandlers(bool on) {
    if (!mCompo) return;
    // The handlers are registered under this object as the owner, which is what Off uses to find
    // them again. Each closure captures the bare `this`, so none may outlive the manager.
    auto add = [&](const char* event, void (Impl::*handler)(engine::SocketIoClient*, const std::string&,
                                                              const std::string&)) {
        if (on)
            mCompo->On(event, this, [this, handler](engine::SocketIoClient* c, const std::string& e,
                                                   const std::string& d) { (this->*handler)(c, e, d); });
        else
            mCompo->Off(event, this);
    };
    for (const char* event : kConnEvents) add(event, &Impl::onConnEvent);
    for (const char* event : kChatEvents) add(event, &Impl::onChatEvent);
    for (const char* event : kRoomEvents) add(event, &Impl::onRoomEvent);
}

// False without a component or when the component refuses; flags, error count and handlers are
// then left as they were.
bool Impl::Connect() {
    if (!mCompo || !mCompo->Connect()) return false;
    Reset();
    RegisterHandlers(true);
    // The forbidden words are loaded on the first successful connect and kept for later ones; the
    // table is asked for again only while the index is empty.
    if (mSlangs.IsEmpty()) mSlangs.LoadSlangs(DataManager::sharedManager()->getForbiddenStringTable());
    return true;
}

// With the handlers off, later events of this connection no longer reach onConnEvent, so code that
// needs the window to show the new state calls CheckAvailable itself, as VerifyingConnection does.
// Connect puts the handlers back.
void Impl::Disconnect() {
    if (!mCompo) return;
    RegisterHandlers(false);
    mCompo->Disconnect();
}

void Impl::ChatOn(bool on) {
    if (on && !IsSocketOpened()) Connect();
    else if (!on && (IsSocketOpened() || IsConnected())) Disconnect();
    // The switch is stored whatever came of the connection attempt: it records the user's choice,
    // not the connection state.
    QVGameProperty::sharedInstance()->setBool(kChatOnProperty, on);
    mUser.chatOn = on;
}

void Impl::OnApplicationPause(bool paused) {
    if (!mCompo) return;
    if (paused) {
        mCompo->SuspendSocketThd();
    } else {
        mCompo->ResumeSocketThd();
        if (mDialogDelegate) mDialogDelegate->CheckAvailable();
    }
}

// Connected and socket open are separate states. Connected with no socket and no attempt running
// is torn down before the component makes its own check; an open socket without a connection is
// only dropped, and a new connection waits for a later call; with neither, it connects at once.
void Impl::VerifyingConnection() {
    if (!mCompo) return;
    if (mCompo->IsConnected()) {
        if (!mCompo->IsSocketOpened() && !mCompo->IsTryingConnect()) Disconnect();
        mCompo->VerifyingConnection();
    } else if (mCompo->IsSocketOpened()) {
        Disconnect();
    } else {
        Connect();
    }
    if (mDialogDelegate) mDialogDelegate->CheckAvailable();
}

void Impl::JoinChannel(int) {
    if (mCompo) mCompo->JoinChannel(mSettings, mUser);
}

void Impl::MoveRoom(int channel) {
    // Connection first, since this may drop or open it; the move is then handed to the component
    // in whatever state results.
    VerifyingConnection();
    if (mCompo) mCompo->MoveRoom(channel);
}

void Impl::ResetUserName(const std::string& name) {
    UpdateUserName(name);
    // Without a connection the new name is simply stored and used by the next join.
    if (!mCompo || !mCompo->IsConnected()) return;
    if (mCompo->IsSocketOpened()) {
        // The reconnect request is set before the disconnect, so it is already in place when the
        // connection goes down.
        mCompo->SetReconnect();
        Disconnect();
    }
    ClearChatList();
    // No channel until the next join answer sets one through SetChannel.
    mUser.channel = 0;
}

// ---- received events ----

void Impl::onConnEvent(engine::SocketIoClient*, const std::string& event, const std::string&) {
    if (event == "open") {
        mErrorCount = 0;
        JoinChannel();
    } else if (event == "close") {
        if (mDialogDelegate) mDialogDelegate->CheckAvailable();
    } else if (event == "error") {
        // Counts errors since the last open. The first five raise the count from 0 to 5; the sixth
        // finds 5 > 4, clears the ticker and gives the connection up.
        if (mErrorCount > 4) {
            if (mFloatingBarDelegate) mFloatingBarDelegate->ClearChatBar();
            Disconnect();
        } else {
            ++mErrorCount;
        }
    } else if (event == "ping") {
        if (mCompo) mCompo->OnPing();
    } else if (event == "pong") {
        if (mCompo) mCompo->OnPong();
    }
}

void Impl::onChatEvent(engine::SocketIoClient*, const std::string& event, const std::string& data) {
    if (event == "chat") OnReceiveChat(data);
}

void Impl::onRoomEvent(engine::SocketIoClient*, const std::string& event, const std::string& data) {
    if (event == "join") OnReceiveJoin(data);
    else if (event == "members") OnReceiveMembers(data);
}

void Impl::OnReceiveChat(const std::string& data) {
    std::string msg;
    // A message needs a text, metadata and a type; if one is missing or empty, it is dropped
    // without a line.
    if (!JsonManager::ParseKey("msg", data, msg) || msg.empty()) return;
    // An object, or a string holding one: either way its text.
    std::string metadata;
    if (!JsonManager::ParseKey("metadata", data, metadata) || metadata.empty()) return;
    std::string msgType;
    std::string msgId;
    JsonManager::ParseKey("msgType", metadata, msgType);
    JsonManager::ParseKey("msgId", metadata, msgId);
    if (msgType.empty()) return;
    msg = cutText(msg, kMaxMsgBytes);

    std::unique_ptr<ChatItem> line;
    if (msgType == "system") {
        line = std::make_unique<ChatItem>(ChatItem::CHAT_ITEM_SYSTEM, msg);
    } else if (msgType == "notice") {
        line = std::make_unique<ChatItem>(ChatItem::CHAT_ITEM_NOTICE, msg);
    } else if (msgType == "channel") {
        line = std::make_unique<ChatItem>(ChatItem::CHAT_ITEM_CHANNEL, msg);
        line->grade = 0;
    } else if (msgType == "user" && !msgId.empty() && (mSettings.flags & 1)) {
        line = std::make_unique<ChatItem>(ChatItem::CHAT_ITEM_USER, msg);
        // Name and identifier come from the message itself, avatar and grade from its metadata. A
        // missing key leaves its string empty, which wrapped32 reads as 0.
        std::string identifier, name, avatar, grade;
        JsonManager::ParseKey("identifier", data, identifier);
        JsonManager::ParseKey("name", data, name);
        JsonManager::ParseKey("avatar", metadata, avatar);
        JsonManager::ParseKey("userGrade", metadata, grade);
        line->identifier = cutText(identifier, kMaxIdentifierBytes);
        line->name = cutText(name, kMaxNameBytes);
        line->avatar = static_cast<std::int32_t>(wrapped32(avatar));
        line->grade = static_cast<std::int32_t>(wrapped32(grade));
    } else {
        return;
    }
    // Worked out before release() below empties `line`. A user line under the local name counts as
    // the echo of a sent message, but only while some message is pending.
    const bool ownEcho = line->type == ChatItem::CHAT_ITEM_USER && line->name == mUser.name && !mPending.empty();
    QVChatManager::SendMessageToUIThread(line.release());
    if (ownEcho) FreePending(wrapped32(msgId));
}

void Impl::OnReceiveJoin(const std::string& data) {
    // A join answer counts only while a join is under way; a late or repeated one after completion
    // is ignored.
    if (!mCompo || !(mCompo->GetFlags() & QVChatCompo::COMPO_JOINING)) return;
    std::string room;
    if (!JsonManager::ParseKey("room", data, room) || room.empty()) return;
    std::vector<std::string> pieces;
    StringUtil::Split(room, "::", pieces);
    // The channel is the last piece of the room name: "a::b::12" gives 12, and a last piece
    // without digits gives 0.
    const std::int64_t channel = pieces.empty() ? 0 : decimalPrefix(pieces.back());
    // Checked as 64 bits, before the cast to int: 4294967297 would otherwise wrap to 1 and pass.
    // Both 0 and maxChannel itself are accepted.
    if (channel < 0 || channel > mSettings.maxChannel) {
        ResetChannel();
        mCompo->Close();
        mCompo->ClearFlags(QVChatCompo::COMPO_JOINING | QVChatCompo::COMPO_JOIN_HALF);
        if (mDialogDelegate) mDialogDelegate->CheckAvailable();
        return;
    }
    SetChannel(static_cast<int>(channel));
    FinishJoinAnswer();
}

void Impl::OnReceiveMembers(const std::string& data) {
    if (!mCompo || !(mCompo->GetFlags() & QVChatCompo::COMPO_JOINING)) return;
    std::vector<std::string> members;
    if (!JsonManager::ParseKey("members", data, members) || members.empty()) return;
    // A full room passes: with maxUser 100, 100 members are accepted and 101 refused. A negative
    // limit is taken as 0, since the plain cast would turn it into a huge one.
    if (members.size() > static_cast<std::size_t>(mSettings.maxUser < 0 ? 0 : mSettings.maxUser)) {
        ResetChannel();
        mCompo->Close();
        mCompo->ClearFlags(QVChatCompo::COMPO_JOINING | QVChatCompo::COMPO_JOIN_HALF);
        return;
    }
    if (mDialogDelegate) mDialogDelegate->CheckAvailable();
    FinishJoinAnswer();
}

// The second of the two answers completes the join.
void Impl::FinishJoinAnswer() {
    // Join and members may come in either order. The first sets COMPO_JOIN_HALF; the second finds
    // it, clears both flags and shows the welcome. OnReceiveJoin stores the channel before coming
    // here, so the welcome has the right number in both orders.
    if (mCompo->GetFlags() & QVChatCompo::COMPO_JOIN_HALF) {
        mCompo->ClearFlags(QVChatCompo::COMPO_JOINING | QVChatCompo::COMPO_JOIN_HALF);
        PushWelcomeChannelMessage();
    } else {
        mCompo->SetFlags(QVChatCompo::COMPO_JOIN_HALF);
    }
}

// ---- the chat list ----

int Impl::PushChatItem(std::unique_ptr<ChatItem>& item) {
    // Returns the line's index, or -1 for a banned sender. The caller's pointer is emptied only on
    // success; a refused line stays with the caller. Lines of other types, or without an
    // identifier, are not checked.
    if (item->type == ChatItem::CHAT_ITEM_USER && !item->identifier.empty()) {
        // The ban list holds signed hashes, so the text is brought to the same form: "4294967295"
        // and "-1" both become -1.
        const int id = static_cast<std::int32_t>(wrapped32(item->identifier));
        if (id != 0 && mUser.banList.count(id)) return -1;
    }
    // Dropping the oldest line moves the others down by one and frees it, so an index or item
    // pointer given to a listener earlier holds only until then.
    if (mChatList.size() >= kMaxChatItems) mChatList.erase(mChatList.begin());
    mChatList.push_back(std::move(item));
    return static_cast<int>(mChatList.size() - 1);
}

void Impl::ClearChatList() { mChatList.clear(); }

void Impl::SetChannel(int channel) {
    engine::log(engine::LogLevel::Debug, kTag, "[QVChatManager] joined channel %d", channel);
    mUser.channel = channel;
    if (mDialogDelegate) mDialogDelegate->OnChatMessage(CHAT_MSG_CHANNEL, static_cast<unsigned long>(channel), nullptr);
}

// The ticker is cleared along with the channel, so lines of the channel just left do not stay on
// screen.
void Impl::ResetChannel() {
    mUser.channel = 0;
    if (mFloatingBarDelegate) mFloatingBarDelegate->ClearChatBar();
}

// Runs on the manager's own thread, so the line is filed at once without the queue. The ticker is
// not told.
void Impl::PushLocalLine(const std::string& text, ChatItem::ChatItemType type) {
    auto line = std::make_unique<ChatItem>(type, text);
    ChatItem* kept = line.get();
    const int position = PushChatItem(line);
    if (position >= 0 && mDialogDelegate)
        mDialogDelegate->OnChatMessage(CHAT_MSG_ITEM, static_cast<unsigned long>(position), kept);
}

void Impl::PushWelcomeChannelMessage() {
    // A downloaded text: formatted only as far as it holds one string conversion.
    const std::string text = Utils::formatLocalized(localized("str.chat.msg.channel.welcome"), fourDigits(mUser.channel));
    PushLocalLine(cutText(text, kMaxLocalBytes), ChatItem::CHAT_ITEM_WELCOME);
    if (mDialogDelegate)
        mDialogDelegate->OnChatMessage(CHAT_MSG_CHANNEL, static_cast<unsigned long>(mUser.channel), nullptr);
}

// Shown in place of a message that CheckRepeatMessage turned down; the number in the text is the
// limit that applied.
void Impl::PushAnnouncement() {
    const int count = DataManager::sharedManager()->getProhibitRepeatSayingCount();
    const std::string text = Utils::formatLocalized(localized("str.chat.notice.no.repeat"), count);
    PushLocalLine(cutText(text, kMaxLocalBytes), ChatItem::CHAT_ITEM_SYSTEM);
}

// ---- sending ----

bool Impl::IsCommand(const std::string& text) {
    // Leading blanks do not hide a command: "  /b bob" counts as one.
    const std::string bare = StringUtil::TrimString(text, " \t\r\n");
    return !bare.empty() && bare[0] == '/';
}

// True when at least `count` recent texts resemble this one. A text resembles it when over 70% of
// the words occur somewhere in it, even inside longer words: 3 of 4 is enough, 2 of 3 is not. With
// a count of 3, the same text goes out three times and the fourth is refused.
bool Impl::CheckRepeatMessage(const std::string& text) {
    const int count = DataManager::sharedManager()->getProhibitRepeatSayingCount();
    if (count <= 0) return false;  // the guard is off
    std::vector<std::string> words;
    StringUtil::Split(text, " :;,.\t\r\n", words);
    if (words.empty()) return false;
    int similar = 0;
    for (const std::string& recent : mRecentTexts) {
        int found = 0;
        for (const std::string& word : words)
            if (recent.find(word) != std::string::npos) ++found;
        if (static_cast<float>(found) / static_cast<float>(words.size()) > 0.7f) ++similar;
    }
    return similar >= count;
}

void Impl::ParseCommand(const std::string& text) {
    std::vector<std::string> tokens;
    StringUtil::Split(text, " \t\r\n", tokens);
    // A command without a name after it is dropped silently, with no answer line.
    if (tokens.size() < 2) return;
    std::size_t at = 0;
    while (at < tokens.size() && tokens[at][0] != '/') ++at;
    if (at == tokens.size()) return;
    // Only ASCII letters are raised, which leaves the bytes of UTF-8 characters intact. Commands
    // match by substring, so "/b" and "/ban" both hold "/B"; the ban test comes first.
    std::string command = tokens[at];
    for (char& c : command)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    auto holds = [&](const char* word) { return command.find(word) != std::string::npos; };

    if (holds("/B") || holds("/\xEC\xB0\xA8")) {
        std::string result = DataManager::sharedManager()->getLocalizedString("str.chat.command.ban");
        bool taken = false;
        for (std::size_t i = at + 1; i < tokens.size(); ++i) {
            // Names are banned by hash, the same one UpdateUserName uses for identifiers, so a
            // user need not be present. The user's own name is skipped, and no answer appears if
            // nothing else was named.
            const int hash = StringUtil::GetHashCode(tokens[i]);
            if (static_cast<std::uint32_t>(hash) == mUser.identifier) continue;
            mUser.banList.insert(hash);
            result += tokens[i] + " ";
            taken = true;
        }
        if (taken) PushLocalLine(result, ChatItem::CHAT_ITEM_SYSTEM);
    } else if (holds("/U") || holds("/\xED\x95\xB4")) {
        std::string result = DataManager::sharedManager()->getLocalizedString("str.chat.command.unban");
        bool taken = false;
        for (std::size_t i = at + 1; i < tokens.size(); ++i) {
            // A name that is not on the list is left out of the answer; if none was, no line is
            // shown.
            if (mUser.banList.erase(StringUtil::GetHashCode(tokens[i])) == 0) continue;
            result += tokens[i] + " ";
            taken = true;
        }
        if (taken) PushLocalLine(result, ChatItem::CHAT_ITEM_SYSTEM);
    } else {
        PushLocalLine(DataManager::sharedManager()->getLocalizedString("str.chat.command.invalid"),
                      ChatItem::CHAT_ITEM_SYSTEM);
    }
}

void Impl::SendInstantMessage(const std::string& text) {
    // Commands come before the component check, so banning and unbanning work offline and the
    // command text is not sent.
    if (IsCommand(text)) {
        ParseCommand(text);
        return;
    }
    if (!mCompo) return;
    if (CheckRepeatMessage(text)) {
        PushAnnouncement();
        return;
    }
    // This method shows no line itself: the user's own text appears when the server sends it back
    // and OnReceiveChat queues it. The copy made here only waits in mPending for that echo.
    auto kept = std::make_unique<ChatItem>(ChatItem::CHAT_ITEM_USER, text);
    kept->identifier = std::to_string(static_cast<std::int32_t>(mUser.identifier));
    kept->name = mUser.name;
    kept->avatar = static_cast<std::int32_t>(mUser.avatar);
    std::uint32_t id = engine::Random::next32();
    while (mPending.count(id)) id = engine::Random::next32();
    // Kept only when it went out: an unsent message is never echoed.
    if (mCompo->SendInstantMessage(mUser, text, id)) KeepPending(id, std::move(kept));

    // Keeps twice as many texts as the limit, so a count of 3 looks back over six. The loop also
    // shortens the history when the configured count has gone down. Refused texts returned above
    // and are not recorded.
    const int count = DataManager::sharedManager()->getProhibitRepeatSayingCount();
    if (count > 0) {
        while (mRecentTexts.size() >= static_cast<std::size_t>(count) * 2) mRecentTexts.pop_front();
        mRecentTexts.push_back(text);
    }
}

// mPending and mPendingOrder hold the same ids, the second in sending order. The caller picks an
// id not yet pending, so none is listed twice. Beyond kMaxPending the oldest goes, which bounds
// messages whose echo never comes.
void Impl::KeepPending(std::uint32_t id, std::unique_ptr<ChatItem> item) {
    mPending[id] = std::move(item);
    mPendingOrder.push_back(id);
    while (mPending.size() > kMaxPending) {
        mPending.erase(mPendingOrder.front());
        mPendingOrder.pop_front();
    }
}

void Impl::FreePending(std::uint32_t id) {
    // An id that is not pending is ignored: its message may have been pushed out already or never
    // sent from here.
    if (mPending.erase(id) == 0) return;
    for (auto it = mPendingOrder.begin(); it != mPendingOrder.end(); ++it)
        if (*it == id) {
            mPendingOrder.erase(it);
            break;
        }
}

void Impl::SendSystemMessage(const std::string& text) {
    // May open or drop the connection before the text is handed over, so a system message can
    // itself start a connection.
    VerifyingConnection();
    if (mCompo) mCompo->SendSystemMessage(mUser, text);
}
