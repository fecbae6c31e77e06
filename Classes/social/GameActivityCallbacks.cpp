/*
 * Forwards each callback of the activity to the manager that handles it and keeps no state of its
 * own. A single instance is made and registered while the library loads, and the managers are
 * asked for only when a callback arrives. Arguments pass through unchanged, null pointers
 * included, so any checking is left to the receiving manager.
 */
#include "GameActivityCallbacks.h"

#include "AdmobManager.h"
#include "FBManager.h"
#include "TNKManager.h"

GameActivityCallbacks* GameActivityCallbacks::sharedCallbacks() {
    // Lives as long as the process; the bridge may call it until the end.
    static GameActivityCallbacks* instance = new GameActivityCallbacks();
    return instance;
}

void GameActivityCallbacks::onLogin(bool success, const char* message) {
    FBManager::sharedManager()->onLogin(success, message);
}
// The result of a wall post reaches the Facebook manager under another name, onShared.
void GameActivityCallbacks::onPostWall(bool success, const char* message) {
    FBManager::sharedManager()->onShared(success, message);
}
void GameActivityCallbacks::onAppReqResult(bool success, const char* message) {
    FBManager::sharedManager()->onAppReqResult(success, message);
}
void GameActivityCallbacks::onApi(const char* tag, const char* json) { FBManager::sharedManager()->onApi(tag, json); }

void GameActivityCallbacks::onDidReceiveAd(const char* kind) { AdmobManager::sharedManager()->onDidReceiveAd(kind); }
void GameActivityCallbacks::onDidFailToReceiveAdWithError(const char* kind, const char* error) {
    AdmobManager::sharedManager()->onDidFailToReceiveAdWithError(kind, error);
}
void GameActivityCallbacks::onDidStartAd(const char* kind) { AdmobManager::sharedManager()->onDidStartAd(kind); }
void GameActivityCallbacks::onDidCloseAd(const char* kind) { AdmobManager::sharedManager()->onDidCloseAd(kind); }
void GameActivityCallbacks::onDidRewardedAd(const char* kind, const char* rewardType, double amount) {
    AdmobManager::sharedManager()->onDidRewardedAd(kind, rewardType, amount);
}

void GameActivityCallbacks::onReturnQueryPoint(int points) { TNKManager::sharedManager()->onReturnQueryPoint(points); }
void GameActivityCallbacks::onTnkPurchaseItem(int amount) { TNKManager::sharedManager()->onTnkPurchaseItem(amount); }

namespace {
// Registered at load time: the library is linked whole, so this runs before
// Java can reach any callback.
[[maybe_unused]] const bool kRegistered = [] {
    // sharedCallbacks builds the instance on this first use, so registering does not depend on the
    // order in which globals of different files are initialised.
    GASetListener(GameActivityCallbacks::sharedCallbacks());
    return true;
}();
}  // namespace
