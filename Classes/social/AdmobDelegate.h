#pragma once

// Listener of the ad manager. Interim: the four operations the ad events lead
// to; the full ad manager's interface replaces this file.
class AdmobDelegate {
public:
    // A rewarded ad earned its reward.
    virtual void admobDidDismissScreen(const char* /*rewardType*/, int /*amount*/) {}
    virtual void admobStartLoadingAd() {}
    virtual void admobCompleteLoadedAd() {}
    virtual void admobCloseAd() {}

protected:
    ~AdmobDelegate() = default;
};
