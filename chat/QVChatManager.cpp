#include "QVChatManager.h"

namespace {
bool g_paused = false;
int g_finalized = 0;
int g_hidden = 0;
}  // namespace

void QVChatManager::OnApplicationPause(bool paused) { g_paused = paused; }
void QVChatManager::Finalize() { ++g_finalized; }
bool QVChatManager::isPausedForTesting() { return g_paused; }
int QVChatManager::finalizeCountForTesting() { return g_finalized; }
void QVChatManager::HideChatDialog() { ++g_hidden; }
int QVChatManager::hideChatDialogCountForTesting() { return g_hidden; }
