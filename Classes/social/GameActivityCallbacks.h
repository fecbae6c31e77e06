#pragma once

#include "GameActivity.h"

// Hands the activity's callbacks to the managers that own them: the Facebook
// answers to FBManager, the ads' events to AdmobManager, the offer wall's to
// TNKManager. The one instance registers itself with the bridge when the
// library loads, so no callback can come before it.
class GameActivityCallbacks : public GameActivityListener {
public:
    static GameActivityCallbacks* sharedCallbacks();

    void onLogin(bool success, const char* message) override;
    void onPostWall(bool success, const char* message) override;
    void onAppReqResult(bool success, const char* message) override;
    void onApi(const char* tag, const char* json) override;

    void onDidReceiveAd(const char* kind) override;
    void onDidFailToReceiveAdWithError(const char* kind, const char* error) override;
    void onDidStartAd(const char* kind) override;
    void onDidCloseAd(const char* kind) override;
    void onDidRewardedAd(const char* kind, const char* rewardType, double amount) override;

    void onReturnQueryPoint(int points) override;
    void onTnkPurchaseItem(int amount) override;

private:
    GameActivityCallbacks() = default;
    ~GameActivityCallbacks() = default;
};
