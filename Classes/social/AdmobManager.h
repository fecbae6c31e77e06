#pragma once

#include <string>

#include "AdmobDelegate.h"

// The ad manager. Interim: the delegate, the activity's five ad events,
// showing and hiding through the platform, and caching, which only tells the
// call listener; the refusals, caching and the ad switches come with the full
// manager, which replaces this class.
class AdmobManager {
public:
    // Hears the showing, caching and hiding, so that they can be watched. Kinds as asked ("banner", "interstitial",
    // "rewarded").
    class CallListener {
    public:
        virtual void onCacheAd(const std::string& kind) = 0;
        virtual void onHideAd(const std::string& kind) = 0;
        virtual void onHideAll() = 0;
        virtual void onShowAd(const std::string& /*kind*/) {}

    protected:
        ~CallListener() = default;
    };

    static AdmobManager* sharedManager();
    // Hands the ad layer the game's three ad units.
    void initAdmob();

    // Replaces the delegate; null drops the events.
    void setDelegate(AdmobDelegate* delegate) { mDelegate = delegate; }
    AdmobDelegate* getDelegate() const { return mDelegate; }

    // Whether the platform has an ad of the kind. Interim: the remove-ads and
    // interstitial switches come with the full manager.
    bool availableAd(const std::string& kind);
    // Tells the delegate an ad is coming, then asks the platform to show it.
    void showAd(const std::string& kind);
    // Interim: passed on to the call listener, if any, and nothing else.
    void cacheAd(const std::string& kind);
    // Asks the platform to hide the ad, then tells the delegate the wait for
    // it is over.
    void hideAd(const std::string& kind);
    // Hides the banner the same way.
    void hideAll();
    // Replaces the call listener; null for none.
    void setCallListener(CallListener* listener) { mCallListener = listener; }
    CallListener* getCallListener() const { return mCallListener; }

    void onDidReceiveAd(const char* kind);
    void onDidFailToReceiveAdWithError(const char* kind, const char* error);
    void onDidStartAd(const char* kind);
    void onDidCloseAd(const char* kind);
    // The amount reaches the delegate cut toward zero (NaN as 0, clamped to int).
    void onDidRewardedAd(const char* kind, const char* rewardType, double amount);

private:
    AdmobManager() = default;
    AdmobDelegate* mDelegate = nullptr;
    CallListener* mCallListener = nullptr;
    // The kind last asked for: a late start of an earlier ad must not end the
    // wait for this one.
    std::string mShownKind;
};
