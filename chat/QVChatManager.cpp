/*
 * Gives the game one static entry to the chat. It keeps the single manager, the queue that other
 * threads post into, and pointers to the open chat dialog, nickname dialog and floating bar. Calls
 * pass to the manager between Initialize and Finalize; outside that span they do nothing, answer
 * false or zero, or use a user record kept for the whole process. The screen functions build their
 * nodes from layout files and link them to the manager, and the Forget overloads drop those links
 * when a screen goes.
 */
#include "QVChatManager.h"

#include <cstdlib>

#include "BuilderLoader.h"
#include "ChatDialog.h"
#include "ChatDialogCell.h"
#include "ChatFloatingBar.h"
#include "ChatPacketBuilder.h"
#include "DataManager.h"
#include "ChatDialogDelegate.h"
#include "DialogNickName.h"
#include "DialogNickNameDelegate.h"
#include "StringUtil.h"
#include "GameBuildSettings.h"
#include "QVChatCompo.h"
#include "QVChatManagerImpl.h"
#include "UIMessageQueue.h"
#include "Utils.h"
#include "engine/base/Random.h"
#include "engine/net/SocketIo.h"
#include "engine/scene/Director.h"

namespace {
// Set by Initialize and released by Finalize. It is a plain pointer without a lock, so other
// threads go through g_queue instead.
QVChatManager::QVChatManagerImpl* g_manager = nullptr;
// Touched only through atomic_load and atomic_store in LoadQueue and StoreQueue; a thread that has
// loaded it keeps that queue alive while posting.
std::shared_ptr<QVChatManager::UIMessageQueue> g_queue;
// The screen singletons; their screens own them.
ChatDialog* g_chatDialog = nullptr;
DialogNickName* g_nickNameDialog = nullptr;
ChatFloatingBar* g_chatBar = nullptr;

// The record before the manager exists and after it has gone.
QVChatManager::UserInfo& processUser() {
    // Built on first use, so the random name from UserInfo's constructor is drawn then and not
    // during static initialization.
    static QVChatManager::UserInfo info;
    return info;
}

std::string chatURL() {
    // A variable that is set but empty counts as unset.
    const char* host = std::getenv("TUMBLEROO_CHAT_HOST");
    const std::string chosen = host && *host ? host : GameBuildSettings::kChatHost;
    return "ws://" + chosen + "/socket.io/?transport=websocket";
}
}  // namespace

// Four padded digits: a remainder of 42 gives Anonymous0042. Two users can draw the same name.
QVChatManager::UserInfo::UserInfo()
    : name(Utils::stringFormat("Anonymous%04u", static_cast<unsigned>(engine::Random::next32() % 10000u))) {}

// ---- queue ----

std::shared_ptr<QVChatManager::UIMessageQueue> QVChatManager::LoadQueue() { return std::atomic_load(&g_queue); }

void QVChatManager::StoreQueue(std::shared_ptr<UIMessageQueue> queue) { std::atomic_store(&g_queue, std::move(queue)); }

void QVChatManager::SendMessageToUIThread(QVCHAT_UI_MSG msg) {
    if (std::shared_ptr<UIMessageQueue> queue = LoadQueue()) queue->Post(msg, nullptr);
}

// Takes ownership of the item at once. With a queue, release hands it over; without one, the
// unique_ptr deletes it on return.
void QVChatManager::SendMessageToUIThread(ChatItem* item) {
    std::unique_ptr<ChatItem> owned(item);
    if (std::shared_ptr<UIMessageQueue> queue = LoadQueue()) queue->Post(QVCHAT_UI_MSG_CHAT_ITEM, owned.release());
}

// ---- lifetime ----

void QVChatManager::Initialize(int maxChannel, int maxUser, const std::string& appName, const std::string& domain,
                               double fadeTime) {
    engine::Random::randSeed(engine::Random::next32());
    RegisterLoaders();
    // A repeated call stops here, so the running manager and its settings stay as they are.
    if (g_manager) return;
    engine::SocketIo::setPacketBuilder(ChatPacketBuilder::shared());
    g_manager = new QVChatManagerImpl(processUser());
    g_manager->Initialize(chatURL(), maxChannel, maxUser, appName, domain, fadeTime);
}

void QVChatManager::Finalize() {
    if (!g_manager) return;
    QVChatManagerImpl* manager = g_manager;
    // Cleared first, so that calls made back into these functions during the teardown take the
    // path without a manager.
    g_manager = nullptr;
    // An open nick-name dialog no longer reports to the manager.
    if (g_nickNameDialog) g_nickNameDialog->SetManagerDelegate(nullptr);
    manager->Finalize();
    // A save after this stores the same user.
    processUser() = manager->GetUserInfo();
    manager->release();
}

QVChatManager::QVChatManagerImpl* QVChatManager::GetChatManager() { return g_manager; }

bool QVChatManager::Connect() { return g_manager && g_manager->Connect(); }

void QVChatManager::Disconnect() {
    if (g_manager) g_manager->Disconnect();
}

void QVChatManager::OnApplicationPause(bool paused) {
    if (g_manager) g_manager->OnApplicationPause(paused);
}

// ---- settings and user ----

void QVChatManager::SetProperties(int maxChannel, int maxUser, const std::string& appName, const std::string& domain,
                                  double fadeTime) {
    if (g_manager) g_manager->SetProperties(maxChannel, maxUser, appName, domain, fadeTime);
}

void QVChatManager::SetUserGrade(int grade, unsigned avatar) {
    if (g_manager) g_manager->SetUserGrade(grade, avatar);
}

void QVChatManager::SetUserGrade(int grade) {
    if (g_manager) g_manager->SetUserGrade(grade);
}

// The identifier is the hash of the name, so the two have to change together. ShowChatDialog takes
// an identifier of 0 to mean that a nickname must be asked for first.
void QVChatManager::UpdateUserName(const std::string& name) {
    if (g_manager) {
        g_manager->UpdateUserName(name);
        return;
    }
    // Before the chat is set up the title still re-filters the saved name.
    UserInfo& info = processUser();
    info.name = name;
    info.identifier = static_cast<std::uint32_t>(StringUtil::GetHashCode(name));
}

void QVChatManager::ResetUserName(const std::string& name) {
    if (g_manager) g_manager->ResetUserName(name);
}

// Without a manager the id is dropped: the ban functions do not fall back to the process record as
// GetUserInfo does.
void QVChatManager::AddBanUser(int id) {
    if (g_manager) g_manager->GetUserInfo().banList.insert(id);
}

void QVChatManager::RemoveBanUser(int id) {
    if (g_manager) g_manager->GetUserInfo().banList.erase(id);
}

void QVChatManager::ResetBanUser() {
    if (g_manager) g_manager->GetUserInfo().banList.clear();
}

void QVChatManager::JoinChannel(int channel) {
    if (g_manager) g_manager->JoinChannel(channel);
}

void QVChatManager::MoveRoom(int channel) {
    if (g_manager) g_manager->MoveRoom(channel);
}

void QVChatManager::SendInstantMessage(const std::string& text) {
    if (g_manager) g_manager->SendInstantMessage(text);
}

void QVChatManager::SendSystemMessage(const std::string& text) {
    if (g_manager) g_manager->SendSystemMessage(text);
}

void QVChatManager::VerifyingConnection() {
    if (g_manager) g_manager->VerifyingConnection();
}

void QVChatManager::ChatOn(bool on) {
    if (g_manager) g_manager->ChatOn(on);
}

bool QVChatManager::IsChatOn() { return g_manager && g_manager->IsChatOn(); }

bool QVChatManager::IsOpen() { return g_manager && g_manager->IsConnected(); }

bool QVChatManager::IsEnable() { return g_manager && g_manager->IsSocketOpened(); }

int QVChatManager::GetCurrnetChannel() { return g_manager ? g_manager->GetUserInfo().channel : 0; }

// The record behind this reference changes with Initialize and Finalize, so do not keep the
// reference across them.
QVChatManager::UserInfo& QVChatManager::GetUserInfo() { return g_manager ? g_manager->GetUserInfo() : processUser(); }

QVChatManager::ChatSettings& QVChatManager::GetChatSettings() {
    static ChatSettings empty;
    if (g_manager) return g_manager->GetChatSettings();
    // Emptied on each call, so whatever a caller wrote through an earlier reference does not show
    // up as settings.
    empty = ChatSettings();
    return empty;
}

const std::vector<std::unique_ptr<QVChatManager::ChatItem>>& QVChatManager::GetChatList() {
    static const std::vector<std::unique_ptr<ChatItem>> empty;
    return g_manager ? g_manager->GetChatList() : empty;
}

QVChatManager::SlangInfo& QVChatManager::GetSlangList() {
    static SlangInfo empty;
    if (g_manager) return g_manager->GetSlangList();
    empty = SlangInfo();
    return empty;
}

// ---- the screens ----

void QVChatManager::RegisterLoaders() {
    registerBuilderLoader<ChatDialog, engine::NodeLoader>("ChatDialog");
    registerBuilderLoader<ChatDialogCell, engine::NodeLoader>("ChatDialogCell");
    registerBuilderLoader<ChatFloatingBar, engine::NodeLoader>("ChatFloatingBar");
    registerBuilderLoader<DialogNickName, engine::NodeLoader>("DialogNickName");
}

// Both pointers are compared before clearing, so a late call from an old dialog does not unlink a
// newer one.
void QVChatManager::Forget(ChatDialog* dialog) {
    if (g_chatDialog == dialog) g_chatDialog = nullptr;
    if (g_manager && g_manager->GetDialogDelegate() == dialog) g_manager->ClearDialogDelegate();
}

void QVChatManager::Forget(DialogNickName* dialog) {
    if (g_nickNameDialog == dialog) g_nickNameDialog = nullptr;
}

void QVChatManager::Forget(ChatFloatingBar* bar) {
    if (g_chatBar == bar) g_chatBar = nullptr;
    if (g_manager && g_manager->GetFloatingBarDelegate() == bar) g_manager->ClearFloatingBarDelegate();
}

void QVChatManager::AddChatBar(engine::Node* parent, int x, int y0, int yOffset, int type) {
    RemoveChatBar();
    // On screens narrower than the design the visible part starts further
    // right.
    const engine::Size& frame = engine::Director::getInstance()->getFrameSize();
    // The design is 1136 by 640, a ratio of 1.775. A 960 by 640 frame has 1.5 and shows 960 units,
    // so x moves right by (1136 - 960) / 2 = 88 and 10 becomes 98. The height test guards the
    // division.
    if (frame.height > 0 && frame.width / frame.height < 1.775f)
        x = static_cast<int>((1136.f - frame.width * (640.f / frame.height)) * 0.5f + static_cast<float>(x));
    auto* bar = dynamic_cast<ChatFloatingBar*>(
        Utils::readNodeFromLayoutFile("ui/ui_floating_chat.ccbi", static_cast<float>(x), static_cast<float>(y0 - yOffset)));
    if (!bar) return;
    g_chatBar = bar;
    bar->SetBarType(static_cast<ChatBarType>(type));
    if (g_manager) {
        g_manager->SetFloatingBarDelegate(bar);
        bar->SetDispDuration(g_manager->GetChatSettings().fadeTime);
    }
    bar->AddChatBar(parent);
}

void QVChatManager::RemoveChatBar() {
    // The reference keeps the bar alive through its own removal, which comes last, when no pointer
    // here or in the manager leads to it any more.
    engine::Ref<ChatFloatingBar> bar(g_chatBar);
    g_chatBar = nullptr;
    if (g_manager) g_manager->ClearFloatingBarDelegate();
    if (bar) bar->RemoveChatBar();
}

void QVChatManager::ShowChatBar() {
    if (g_chatBar) g_chatBar->ShowChatBar(true);
}

void QVChatManager::HideChatBar() {
    if (g_chatBar) g_chatBar->ShowChatBar(false);
}

void QVChatManager::HideChatDialog() {
    if (g_chatDialog) {
        // Removing it may free it.
        engine::Ref<ChatDialog> dialog(g_chatDialog);
        // Cleared before the dialog is hidden, so a Forget call set off by that finds nothing left
        // to clear.
        g_chatDialog = nullptr;
        if (g_manager && g_manager->GetDialogDelegate() == dialog.get()) g_manager->ClearDialogDelegate();
        dialog->ShowDialog(false);
        dialog->SetHost(nullptr);
    }
    ShowChatBar();
}

bool QVChatManager::ShowChatDialog(ChatDialogDelegate* chatHost, DialogNickNameDelegate* nickHost,
                                   const engine::Size& layerSize, float top, float bottom, int type) {
    // HideChatDialog ends by showing the bar, so the bar has to be hidden after it and not before.
    HideChatDialog();
    HideChatBar();
    if (!g_manager || !g_manager->IsChatOn()) return false;

    // A user with an identifier gets the chat dialog, one without gets the nickname dialog.
    if (g_manager->GetUserInfo().identifier != 0) {
        // The delegate must also be a scene node. A null or other kind of host gives null here and
        // the call answers false.
        auto* host = dynamic_cast<engine::Node*>(chatHost);
        auto* dialog = dynamic_cast<ChatDialog*>(Utils::readNodeFromLayoutFile(
            "ui/ui_dialog_chat.ccbi", layerSize.width * 0.5f, layerSize.height - top));
        // Nothing on top: the screen keeps its touches.
        if (!host || !dialog) return false;
        dialog->setTag(kChatDialogTag);
        dialog->SetDialogType(static_cast<ChatDialogType>(type));
        dialog->SetAnchorPositionFromTop(top);
        dialog->SetAnchorPositionFromBottom(bottom);
        g_chatDialog = dialog;
        g_manager->SetDialogDelegate(dialog);
        dialog->SetHost(chatHost);
        dialog->ShowDialog(true);
        g_manager->ResetBaseCaller();
        return true;
    }

    auto* host = dynamic_cast<engine::Node*>(nickHost);
    auto* dialog = dynamic_cast<DialogNickName*>(
        Utils::readNodeFromLayoutFile("ui/ui_dialog_nickname.ccbi", layerSize.width * 0.5f, layerSize.height * 0.5f));
    if (!host || !dialog) return false;
    DataManager* dm = DataManager::sharedManager();
    std::string message = dm->getLocalizedString("str.msg.set.nickname");
    // Localized text spells a line break as a backslash and an n; this turns the two characters
    // into one real newline.
    Utils::replaceAll(message, "\\n", "\n");
    Utils::replaceAll(message, "\\t", "\t");
    dialog->setTag(kNickNameDialogTag);
    // The texts are in place before addChild puts the dialog under its host.
    dialog->mMsgStr = message;
    dialog->mTitleStr = dm->getLocalizedString("str.title.set.nickname");
    dialog->mBtnStr = dm->getLocalizedString("ok");
    dialog->SetNickNameDelegate(nickHost);
    dialog->SetManagerDelegate(g_manager);
    g_nickNameDialog = dialog;
    host->addChild(dialog, 99);
    g_manager->SetBaseCaller(host);
    return true;
}

// The nickname dialog takes the button before the chat dialog. True means the press was used up
// here, false leaves it to the caller.
bool QVChatManager::OnBackBtn() {
    if (g_nickNameDialog) {
        engine::Ref<DialogNickName> dialog(g_nickNameDialog);
        dialog->OnClose(nullptr);
        // Cleared whether or not OnClose has already led to a Forget or ResetNickDialog.
        g_nickNameDialog = nullptr;
        return true;
    }
    if (g_chatDialog) {
        engine::Ref<ChatDialog> dialog(g_chatDialog);
        dialog->onBackBtnClicked();
        return true;
    }
    return false;
}

// Drops the pointer only; the dialog itself is not closed.
void QVChatManager::ResetNickDialog() { g_nickNameDialog = nullptr; }

ChatDialog* QVChatManager::GetChatDialog() { return g_chatDialog; }

DialogNickName* QVChatManager::GetNickNameDialog() { return g_nickNameDialog; }

void QVChatManager::CancelMenuTouches(engine::Node* node) {
    if (g_chatDialog) g_chatDialog->cancelMenuTouches(node);
}
