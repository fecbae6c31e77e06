#include "AdmobManager.h"

#include "GameActivity.h"

#include <cmath>
#include <limits>

// Interim: passes the ad events on to the delegate; no refusals yet.

namespace {

// A plain cast of NaN or of a value beyond int is undefined.
int amountAsInt(double amount) {
    if (std::isnan(amount)) return 0;
    if (amount >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (amount <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(amount);
}

// The ad units, in the order the ad layer expects them: banner,
// interstitial, rewarded. Configuration values of this build.
constexpr const char* kAdUnitBanner = "tumbleroo-banner";
constexpr const char* kAdUnitInterstitial = "tumbleroo-interstitial";
constexpr const char* kAdUnitRewarded = "tumbleroo-rewarded";

}  // namespace

void AdmobManager::initAdmob() { AdBridge::sharedManager()->InitAdmob(kAdUnitBanner, kAdUnitInterstitial, kAdUnitRewarded); }

AdmobManager* AdmobManager::sharedManager() {
    // Made once and never freed.
    static AdmobManager* instance = new AdmobManager();
    return instance;
}

bool AdmobManager::availableAd(const std::string& kind) { return AdBridge::sharedManager()->IsAvailable(kind.c_str()); }

void AdmobManager::showAd(const std::string& kind) {
    if (mCallListener) mCallListener->onShowAd(kind);
    mShownKind = kind;
    if (mDelegate) mDelegate->admobStartLoadingAd();
    AdBridge::sharedManager()->Show(kind.c_str());
}

void AdmobManager::cacheAd(const std::string& kind) {
    if (mCallListener) mCallListener->onCacheAd(kind);
}

void AdmobManager::hideAd(const std::string& kind) {
    if (mCallListener) mCallListener->onHideAd(kind);
    AdBridge::sharedManager()->Hide(kind.c_str());
    if (mDelegate) mDelegate->admobCompleteLoadedAd();
}

void AdmobManager::hideAll() {
    if (mCallListener) mCallListener->onHideAll();
    AdBridge::sharedManager()->Hide("banner");
    if (mDelegate) mDelegate->admobCompleteLoadedAd();
}

void AdmobManager::onDidReceiveAd(const char* /*kind*/) {}

void AdmobManager::onDidFailToReceiveAdWithError(const char* /*kind*/, const char* /*error*/) {}

void AdmobManager::onDidStartAd(const char* kind) {
    // A banner that starts after an interstitial was asked for would cancel
    // the interstitial's time-out.
    if (kind && !mShownKind.empty() && mShownKind != kind) return;
    if (mDelegate) mDelegate->admobCompleteLoadedAd();
}

void AdmobManager::onDidCloseAd(const char* /*kind*/) {
    if (mDelegate) mDelegate->admobCloseAd();
}

void AdmobManager::onDidRewardedAd(const char* /*kind*/, const char* rewardType, double amount) {
    if (mDelegate) mDelegate->admobDidDismissScreen(rewardType ? rewardType : "", amountAsInt(amount));
}
