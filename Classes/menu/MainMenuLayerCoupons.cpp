// The main menu's coupon button and the coupon page's answers.

#include "CouponRegistration.h"
#include "DataManager.h"
#include "MainMenuLayer.h"
#include "QVGameUtils.h"

void MainMenuLayer::onBtnCoupon(engine::Object*) {
    if (mMenuState != MENU_IDLE || mLeaving) return;
    // The ads stay as they are over the main menu.
    CouponRegistration::openPage(this);
}

void MainMenuLayer::onCouponRegister(bool ok, const char* message) {
    if (CouponRegistration::applyResult(ok, message)) updateDiamondLabel();
}

bool MainMenuLayer::verCheckForCoupon() {
    return CouponRegistration::versionAllowsCoupon(DataManager::sharedManager()->couponAppVersionForIOS(),
                                                   QVGameUtils::sharedInstance()->getAppVersion());
}
