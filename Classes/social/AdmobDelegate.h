#pragma once

// Listener of the ad manager: the ad layer's events, passed on to the screen
// on display. Every answer is empty by default.
class AdmobDelegate {
public:
    // A rewarded ad earned its reward: the amount the ad layer reported, cut
    // toward zero.
    virtual void admobDidDismissScreen(const char* /*rewardType*/, int /*amount*/) {}
    // An ad is about to be shown.
    virtual void admobStartLoadingAd() {}
    // An ad has started, or one was hidden on request.
    virtual void admobCompleteLoadedAd() {}
    // The player closed an ad.
    virtual void admobCloseAd() {}

protected:
    ~AdmobDelegate() = default;
};
