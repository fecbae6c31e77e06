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

// The game's side of the activity's callbacks: the Facebook answers, the ads'
// events and the offer wall's. The bridge knows no game class; the game
// registers one listener, and a callback that comes while none is set is
// logged and dropped. Rendering thread only.
class GameActivityListener {
public:
    virtual void onLogin(bool success, const char* message) = 0;
    virtual void onPostWall(bool success, const char* message) = 0;
    virtual void onAppReqResult(bool success, const char* message) = 0;
    virtual void onApi(const char* tag, const char* json) = 0;

    virtual void onDidReceiveAd(const char* kind) = 0;
    virtual void onDidFailToReceiveAdWithError(const char* kind, const char* error) = 0;
    virtual void onDidStartAd(const char* kind) = 0;
    virtual void onDidCloseAd(const char* kind) = 0;
    virtual void onDidRewardedAd(const char* kind, const char* rewardType, double amount) = 0;

    virtual void onReturnQueryPoint(int points) = 0;
    virtual void onTnkPurchaseItem(int amount) = 0;

protected:
    ~GameActivityListener() = default;
};

// Null clears it.
void GASetListener(GameActivityListener* listener);
GameActivityListener* GAGetListener();
