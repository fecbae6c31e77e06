#include "QVChatManager.h"

#include <cstdlib>

#include "ChatPacketBuilder.h"
#include "StringUtil.h"
#include "GameBuildSettings.h"
#include "QVChatCompo.h"
#include "QVChatManagerImpl.h"
#include "UIMessageQueue.h"
#include "Utils.h"
#include "engine/base/Random.h"
#include "engine/net/SocketIo.h"

namespace {
QVChatManager::CallListener* g_listener = nullptr;
QVChatManager::QVChatManagerImpl* g_manager = nullptr;
std::shared_ptr<QVChatManager::UIMessageQueue> g_queue;

// The record before the manager exists and after it has gone.
QVChatManager::UserInfo& processUser() {
    static QVChatManager::UserInfo info;
    return info;
}

std::string chatURL() {
    const char* host = std::getenv("TUMBLEROO_CHAT_HOST");
    const std::string chosen = host && *host ? host : GameBuildSettings::kChatHost;
    return "ws://" + chosen + "/socket.io/?transport=websocket";
}
}  // namespace

QVChatManager::UserInfo::UserInfo()
    : name(Utils::stringFormat("Anonymous%04u", static_cast<unsigned>(engine::Random::next32() % 10000u))) {}

void QVChatManager::setCallListener(CallListener* listener) { g_listener = listener; }
QVChatManager::CallListener* QVChatManager::getCallListener() { return g_listener; }

// ---- queue ----

std::shared_ptr<QVChatManager::UIMessageQueue> QVChatManager::LoadQueue() { return std::atomic_load(&g_queue); }

void QVChatManager::StoreQueue(std::shared_ptr<UIMessageQueue> queue) { std::atomic_store(&g_queue, std::move(queue)); }

void QVChatManager::SendMessageToUIThread(QVCHAT_UI_MSG msg) {
    if (std::shared_ptr<UIMessageQueue> queue = LoadQueue()) queue->Post(msg, nullptr);
}

void QVChatManager::SendMessageToUIThread(ChatItem* item) {
    std::unique_ptr<ChatItem> owned(item);
    if (std::shared_ptr<UIMessageQueue> queue = LoadQueue()) queue->Post(QVCHAT_UI_MSG_CHAT_ITEM, owned.release());
}

// ---- lifetime ----

void QVChatManager::Initialize(int maxChannel, int maxUser, const std::string& appName, const std::string& domain,
                               double fadeTime) {
    engine::Random::randSeed(engine::Random::next32());
    if (g_manager) return;
    engine::SocketIo::setPacketBuilder(ChatPacketBuilder::shared());
    g_manager = new QVChatManagerImpl(processUser());
    g_manager->Initialize(chatURL(), maxChannel, maxUser, appName, domain, fadeTime);
}

void QVChatManager::Finalize() {
    if (!g_manager) return;
    QVChatManagerImpl* manager = g_manager;
    g_manager = nullptr;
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

QVChatManager::UserInfo& QVChatManager::GetUserInfo() { return g_manager ? g_manager->GetUserInfo() : processUser(); }

QVChatManager::ChatSettings& QVChatManager::GetChatSettings() {
    static ChatSettings empty;
    if (g_manager) return g_manager->GetChatSettings();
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

// ---- the screens (interim) ----

void QVChatManager::HideChatDialog() {
    if (g_listener) g_listener->onHideChatDialog();
}

void QVChatManager::AddChatBar(engine::Node* parent, float x, float y, float yOffset, int type) {
    if (g_listener) g_listener->onAddChatBar(parent, x, y, yOffset, type);
}

void QVChatManager::RemoveChatBar() {
    if (g_listener) g_listener->onRemoveChatBar();
}

bool QVChatManager::OnBackBtn() {
    if (g_listener) g_listener->onBackBtn();
    return false;
}

bool QVChatManager::ShowChatDialog(ChatDialogDelegate* chatListener, DialogNickNameDelegate* nickListener,
                                   const engine::Size& layerSize, float top, float bottom, int type) {
    if (g_listener) g_listener->onShowChatDialog(chatListener, nickListener, layerSize, top, bottom, type);
    return false;
}

void QVChatManager::ResetNickDialog() {
    if (g_listener) g_listener->onResetNickDialog();
}
