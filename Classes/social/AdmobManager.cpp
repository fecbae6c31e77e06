/*
 * Stands between the game and the ad bridge: requests to query, show or load an ad pass a refusal
 * test before they reach the bridge, and events come back through the onDid methods to the current
 * delegate, if one is set. Showing an ad records its kind, which later decides whether a start
 * event is passed on.
 */
#include "AdmobManager.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "DataManager.h"
#include "GameActivity.h"
#include "GameBuildSettings.h"

namespace {

// A plain cast of NaN or of a value beyond int is undefined.
int amountAsInt(double amount) {
    // NaN compares false with everything, so the range checks below would let it through to the
    // cast.
    if (std::isnan(amount)) return 0;
    if (amount >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (amount <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    // Within range the cast drops the fraction: 2.9 becomes 2 and -2.9 becomes -2.
    return static_cast<int>(amount);
}

// A null kind matches no name, which also keeps it away from strcmp.
bool is(const char* kind, const char* name) { return kind && std::strcmp(kind, name) == 0; }

}  // namespace

AdmobManager* AdmobManager::sSharedManager = nullptr;

AdmobManager* AdmobManager::sharedManager() {
    // Made once and never freed.
    if (!sSharedManager) sSharedManager = new AdmobManager();
    return sSharedManager;
}

void AdmobManager::initAdmob() {
    AdBridge::sharedManager()->InitAdmob(GameBuildSettings::kAdUnitBanner, GameBuildSettings::kAdUnitInterstitial,
                                         GameBuildSettings::kAdUnitRewarded);
}

// A rewarded ad passes both switches, a banner is stopped only by the remove-ads flag, and an
// interstitial by either; null is refused.
bool AdmobManager::isRefused(const char* kind) {
    if (!kind) return true;
    DataManager* dm = DataManager::sharedManager();
    if (!is(kind, "rewarded") && dm->didBuyRemoveAdItem()) return true;
    if (is(kind, "interstitial") && !dm->isInterstitialAdEnabled()) return true;
    return false;
}

bool AdmobManager::availableAd(const char* kind) {
    if (isRefused(kind)) return false;
    return AdBridge::sharedManager()->IsAvailable(kind);
}

void AdmobManager::showBannerIfAvailable() {
    if (availableAd("banner")) showAd("banner");
}

void AdmobManager::showAd(const char* kind) {
    if (isRefused(kind)) return;
    // Recorded before the bridge is called, so a start event arriving during Show is already
    // compared with this kind. Availability is not checked here; callers that care ask availableAd
    // first.
    mShownKind = kind;
    if (mDelegate) mDelegate->admobStartLoadingAd();
    AdBridge::sharedManager()->Show(kind);
}

void AdmobManager::cacheAd(const char* kind) {
    if (isRefused(kind)) return;
    if (availableAd(kind)) return;
    AdBridge::sharedManager()->Cache(kind);
}

void AdmobManager::hideAd(const char* kind) {
    if (!kind) return;
    if ((is(kind, "interstitial") || is(kind, "rewarded")) && !DataManager::sharedManager()->isInterstitialAdEnabled())
        return;
    AdBridge::sharedManager()->Hide(kind);
    if (mDelegate) mDelegate->admobCompleteLoadedAd();
}

void AdmobManager::hideAll() { hideAd("banner"); }

void AdmobManager::onDidReceiveAd(const char*) {}

void AdmobManager::onDidFailToReceiveAdWithError(const char*, const char*) {}

// After showAd("rewarded"), a "banner" start is dropped. The recorded kind is not cleared by a
// start or a close, so this holds until another kind is shown; a null kind is passed on.
void AdmobManager::onDidStartAd(const char* kind) {
    // A banner that starts after an interstitial was asked for would end the
    // wait for the interstitial, which then never times out.
    if (kind && !mShownKind.empty() && mShownKind != kind) return;
    if (mDelegate) mDelegate->admobCompleteLoadedAd();
}

void AdmobManager::onDidCloseAd(const char*) {
    if (mDelegate) mDelegate->admobCloseAd();
}

void AdmobManager::onDidRewardedAd(const char*, const char* rewardType, double amount) {
    // A null reward type becomes an empty text, so the delegate gets a valid pointer.
    if (mDelegate) mDelegate->admobDidDismissScreen(rewardType ? rewardType : "", amountAsInt(amount));
}
