#pragma once

#include "AdmobDelegate.h"

// The ad manager. Interim: only the delegate and the activity's five ad
// events; showing, caching and the ad switches come with the full manager,
// which replaces this class.
class AdmobManager {
public:
    static AdmobManager* sharedManager();
    // Hands the ad layer the game's three ad units.
    void initAdmob();

    // Replaces the delegate; null drops the events.
    void setDelegate(AdmobDelegate* delegate) { mDelegate = delegate; }
    AdmobDelegate* getDelegate() const { return mDelegate; }

    void onDidReceiveAd(const char* kind);
    void onDidFailToReceiveAdWithError(const char* kind, const char* error);
    void onDidStartAd(const char* kind);
    void onDidCloseAd(const char* kind);
    // The amount reaches the delegate cut toward zero (NaN as 0, clamped to int).
    void onDidRewardedAd(const char* kind, const char* rewardType, double amount);

private:
    AdmobManager() = default;
    AdmobDelegate* mDelegate = nullptr;
};
