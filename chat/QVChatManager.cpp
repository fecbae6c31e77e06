#include "QVChatManager.h"

namespace {
bool g_paused = false;
int g_finalized = 0;
}  // namespace

void QVChatManager::OnApplicationPause(bool paused) { g_paused = paused; }
void QVChatManager::Finalize() { ++g_finalized; }
bool QVChatManager::isPausedForTesting() { return g_paused; }
int QVChatManager::finalizeCountForTesting() { return g_finalized; }
