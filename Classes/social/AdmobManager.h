#pragma once

#include <string>

#include "AdmobDelegate.h"

class AdmobManagerTestAccess;

// Shows, pre-loads and hides the ads ("banner", "interstitial", "rewarded")
// under the game's two switches: the save data's remove-ads flag refuses
// every kind but rewarded ads, and the setting "interstitial_ad_enabled"
// refuses interstitials. The ad layer's events go on to the one delegate.
class AdmobManager {
public:
    static AdmobManager* sharedManager();

    // Hands the ad layer the game's three ad units.
    void initAdmob();

    // False for a refused kind without asking the ad layer.
    bool availableAd(const char* kind);
    // A refused kind does nothing and tells nothing.
    void showAd(const char* kind);
    // The banner, when the ad layer has one to show.
    void showBannerIfAvailable();
    // Nothing for a refused kind or one already loaded.
    void cacheAd(const char* kind);
    // Interstitials and rewarded ads only while interstitials are on; the
    // banner always, also with the remove-ads flag.
    void hideAd(const char* kind);
    void hideAll();

    // Replaces the delegate; null clears it.
    void setDelegate(AdmobDelegate* delegate) { mDelegate = delegate; }
    AdmobDelegate* getDelegate() const { return mDelegate; }

    void onDidReceiveAd(const char* kind);
    void onDidFailToReceiveAdWithError(const char* kind, const char* error);
    void onDidStartAd(const char* kind);
    void onDidCloseAd(const char* kind);
    // The amount reaches the delegate cut toward zero (NaN as 0, clamped to int).
    void onDidRewardedAd(const char* kind, const char* rewardType, double amount);

private:
    friend class AdmobManagerTestAccess;
    AdmobManager() = default;
    bool isRefused(const char* kind);

    AdmobDelegate* mDelegate = nullptr;
    // The kind last asked for: a late start of an earlier ad must not end the
    // wait for this one.
    std::string mShownKind;

    static AdmobManager* sSharedManager;
};
