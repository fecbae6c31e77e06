#include "QVChatManager.h"

#include <cstdio>

#include "Utils.h"
#include "engine/base/Random.h"

namespace {
bool g_paused = false;
int g_finalized = 0;
int g_hidden = 0;
std::vector<std::string> g_calls;
}  // namespace

QVChatManager::UserInfo::UserInfo()
    : name(Utils::stringFormat("Anonymous%04u", static_cast<unsigned>(engine::Random::next32() % 10000u))) {}

void QVChatManager::OnApplicationPause(bool paused) { g_paused = paused; }
void QVChatManager::Finalize() { ++g_finalized; }
bool QVChatManager::isPausedForTesting() { return g_paused; }
int QVChatManager::finalizeCountForTesting() { return g_finalized; }
void QVChatManager::HideChatDialog() {
    ++g_hidden;
    g_calls.push_back("HideChatDialog()");
}
int QVChatManager::hideChatDialogCountForTesting() { return g_hidden; }

QVChatManager::UserInfo& QVChatManager::GetUserInfo() {
    static UserInfo info;
    return info;
}

void QVChatManager::AddChatBar(engine::Node*, float x, float y, float yOffset, int type) {
    char text[96];
    std::snprintf(text, sizeof text, "AddChatBar(%g,%g,%g,%d)", static_cast<double>(x), static_cast<double>(y),
                  static_cast<double>(yOffset), type);
    g_calls.push_back(text);
}
void QVChatManager::RemoveChatBar() { g_calls.push_back("RemoveChatBar()"); }
bool QVChatManager::OnBackBtn() { return false; }
const std::vector<std::string>& QVChatManager::callsForTesting() { return g_calls; }
void QVChatManager::clearCallsForTesting() { g_calls.clear(); }
