#pragma once

#include <string>

// Static methods of the game's activity ("kr/co/quenvale/tumbleroo/base/GameActivity"),
// logged under "GameActivity". When the activity lacks a method the call is
// skipped and the function answers "" (or nothing).

std::string GAGetStore();
std::string GAGetAppId();
std::string GAGetCmsId();
std::string GAGetPackageName();

// The permission request; the answer comes later through NativeBridge.
void showPermissions();
void GARequestSocialWarn();
void GACheckEligibleAllContents();

std::string GAMigrateData();

void GAInitAd();
void GAShowAd();
void GALoadInterstitialAd();
void GAHideAd();
void GASetADAlignment(int alignment);
void GAShowInterstitialAd(int value);

// Stores "send_invitation" = true in the key-value store (flushed) once the
// call was made without a Java exception.
void GASendInvitationWithSMS(const char* text);

// The activity's ads (kinds "banner", "interstitial", "rewarded") and the
// offer wall. No state and no decisions: the ad and offer-wall managers decide
// what to show and what a reward is worth; the activity's answers reach them.
class AdBridge {
public:
    static AdBridge* sharedManager();

    void InitAdmob(const char* unit1, const char* unit2, const char* unit3);
    bool IsAvailable(const char* kind);
    void Show(const char* kind);
    void Cache(const char* kind);
    void Hide(const char* kind);
    // Nothing to start on this platform.
    void applicationStarted();
    void setUserName(const char* name);
    void showAdList();
    // The points come back as onReturnQueryPoint.
    void queryPoints();
    // The exchange comes back as onTnkPurchaseItem.
    void purchaseItem(int points, const char* item);

private:
    AdBridge() = default;
};
