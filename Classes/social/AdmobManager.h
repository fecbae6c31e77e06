#pragma once

#include <string>
#include <vector>

#include "AdmobDelegate.h"

// The ad manager. Interim: the delegate, the activity's five ad events, and
// caching and hiding, which only record the calls; showing, caching and the
// ad switches come with the full manager, which replaces this class.
class AdmobManager {
public:
    static AdmobManager* sharedManager();
    // Hands the ad layer the game's three ad units.
    void initAdmob();

    // Replaces the delegate; null drops the events.
    void setDelegate(AdmobDelegate* delegate) { mDelegate = delegate; }
    AdmobDelegate* getDelegate() const { return mDelegate; }

    // Interim: recorded as "cacheAd(kind)", "hideAd(kind)" and "hideAll()".
    void cacheAd(const std::string& kind);
    void hideAd(const std::string& kind);
    void hideAll();
    const std::vector<std::string>& getCallsForTesting() const { return mCalls; }
    void clearCallsForTesting() { mCalls.clear(); }

    void onDidReceiveAd(const char* kind);
    void onDidFailToReceiveAdWithError(const char* kind, const char* error);
    void onDidStartAd(const char* kind);
    void onDidCloseAd(const char* kind);
    // The amount reaches the delegate cut toward zero (NaN as 0, clamped to int).
    void onDidRewardedAd(const char* kind, const char* rewardType, double amount);

private:
    AdmobManager() = default;
    AdmobDelegate* mDelegate = nullptr;
    std::vector<std::string> mCalls;
};
