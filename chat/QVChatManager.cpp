#include "QVChatManager.h"

#include "Utils.h"
#include "engine/base/Random.h"

namespace {
bool g_paused = false;
int g_finalized = 0;
int g_hidden = 0;
}  // namespace

QVChatManager::UserInfo::UserInfo()
    : name(Utils::stringFormat("Anonymous%04u", static_cast<unsigned>(engine::Random::next32() % 10000u))) {}

void QVChatManager::OnApplicationPause(bool paused) { g_paused = paused; }
void QVChatManager::Finalize() { ++g_finalized; }
bool QVChatManager::isPausedForTesting() { return g_paused; }
int QVChatManager::finalizeCountForTesting() { return g_finalized; }
void QVChatManager::HideChatDialog() { ++g_hidden; }
int QVChatManager::hideChatDialogCountForTesting() { return g_hidden; }

QVChatManager::UserInfo& QVChatManager::GetUserInfo() {
    static UserInfo info;
    return info;
}
