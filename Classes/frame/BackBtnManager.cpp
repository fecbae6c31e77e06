/*
 * Sends each back-key press to a single listener. The list holds plain pointers and owns none of
 * them, so a listener must be popped before it is destroyed.
 */
#include "BackBtnManager.h"

#include <algorithm>

BackBtnManager* BackBtnManager::Inst() {
    static BackBtnManager* manager = new BackBtnManager();
    return manager;
}

void BackBtnManager::pushHandler(BackBtnHandler* handler) { mHandlers.push_back(handler); }

void BackBtnManager::popHandler(BackBtnHandler* handler) {
    mHandlers.erase(std::remove(mHandlers.begin(), mHandlers.end(), handler), mHandlers.end());
}

// Nothing here reads the list after the call, so the listener may push or pop handlers, itself
// included.
void BackBtnManager::process() {
    if (mHandlers.empty() || !mHandlers.back()) return;
    mHandlers.back()->onBackBtnClicked();
}

BackBtnHandler* BackBtnManager::getCurrHandler() const { return mHandlers.empty() ? nullptr : mHandlers.back(); }
