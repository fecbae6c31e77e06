#include "QVChatManager.h"

#include "QVGameProperty.h"
#include "UIMessageQueue.h"
#include "StringUtil.h"
#include "Utils.h"
#include "engine/base/Random.h"

namespace {
QVChatManager::CallListener* g_listener = nullptr;
}  // namespace

QVChatManager::UserInfo::UserInfo()
    : name(Utils::stringFormat("Anonymous%04u", static_cast<unsigned>(engine::Random::next32() % 10000u))) {}

void QVChatManager::setCallListener(CallListener* listener) { g_listener = listener; }
QVChatManager::CallListener* QVChatManager::getCallListener() { return g_listener; }

void QVChatManager::OnApplicationPause(bool paused) {
    if (g_listener) g_listener->onApplicationPause(paused);
}

void QVChatManager::Finalize() {
    if (g_listener) g_listener->onFinalize();
}

void QVChatManager::HideChatDialog() {
    if (g_listener) g_listener->onHideChatDialog();
}

void QVChatManager::SendSystemMessage(const std::string& text) {
    if (g_listener) g_listener->onSendSystemMessage(text);
}

QVChatManager::UserInfo& QVChatManager::GetUserInfo() {
    static UserInfo info;
    return info;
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

namespace {
// What the manager was last told; the connection reads them once it exists.
struct Properties {
    int maxChannel = 0;
    int maxUser = 0;
    std::string appName;
    std::string domain;
    double fadeTime = 0;
};
Properties& properties() {
    static Properties kept;
    return kept;
}
}  // namespace

void QVChatManager::SetProperties(int maxChannel, int maxUser, const std::string& appName, const std::string& domain,
                                  double fadeTime) {
    Properties& kept = properties();
    kept.maxChannel = maxChannel;
    kept.maxUser = maxUser;
    kept.appName = appName;
    kept.domain = domain;
    kept.fadeTime = fadeTime;
    if (g_listener) g_listener->onSetProperties(maxChannel, maxUser, appName, domain, fadeTime);
}

void QVChatManager::SetUserGrade(int grade, int avatar) {
    UserInfo& info = GetUserInfo();
    info.grade = grade;
    info.avatar = static_cast<std::uint32_t>(avatar);
    if (g_listener) g_listener->onSetUserGrade(grade, avatar);
}

bool QVChatManager::ShowChatDialog(ChatDialogDelegate* chatListener, DialogNickNameDelegate* nickListener,
                                   const engine::Size& layerSize, float top, float bottom, int type) {
    if (g_listener) g_listener->onShowChatDialog(chatListener, nickListener, layerSize, top, bottom, type);
    return false;
}

void QVChatManager::ResetNickDialog() {
    if (g_listener) g_listener->onResetNickDialog();
}

namespace {
constexpr const char* kChatOnProperty = "prop_setting_chat_on";
}  // namespace

void QVChatManager::Initialize(int maxChannel, int maxUser, const std::string& appName, const std::string& domain,
                               double fadeTime) {
    if (g_listener) g_listener->onInitialize(maxChannel, maxUser, appName, domain, fadeTime);
}

void QVChatManager::UpdateUserName(const std::string& name) {
    UserInfo& info = GetUserInfo();
    info.name = name;
    info.identifier = static_cast<std::uint32_t>(StringUtil::GetHashCode(name));
}

void QVChatManager::ChatOn(bool on) {
    if (g_listener) g_listener->onChatOn(on);
    QVGameProperty::sharedInstance()->setBool(kChatOnProperty, on);
    GetUserInfo().chatOn = on;
}

bool QVChatManager::IsChatOn() { return GetUserInfo().chatOn; }

QVChatManager::SlangInfo& QVChatManager::GetSlangList() {
    static SlangInfo slangs;
    return slangs;
}

namespace {
std::shared_ptr<QVChatManager::UIMessageQueue> g_queue;
}  // namespace

std::shared_ptr<QVChatManager::UIMessageQueue> QVChatManager::LoadQueue() { return std::atomic_load(&g_queue); }

void QVChatManager::StoreQueue(std::shared_ptr<UIMessageQueue> queue) { std::atomic_store(&g_queue, std::move(queue)); }

void QVChatManager::SendMessageToUIThread(QVCHAT_UI_MSG msg) {
    if (std::shared_ptr<UIMessageQueue> queue = LoadQueue()) queue->Post(msg, nullptr);
}

void QVChatManager::SendMessageToUIThread(ChatItem* item) {
    std::unique_ptr<ChatItem> owned(item);
    if (std::shared_ptr<UIMessageQueue> queue = LoadQueue()) queue->Post(QVCHAT_UI_MSG_CHAT_ITEM, owned.release());
}
