#include "QVChatManager.h"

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

bool QVChatManager::OnBackBtn() { return false; }
