// The special-world menu's coupon button and the coupon page's answers.

#include "AdmobManager.h"
#include "CouponRegistration.h"
#include "DataManager.h"
#include "QVGameUtils.h"
#include "SpecialWorldMenuLayer.h"

void SpecialWorldMenuLayer::onBtnCoupon(engine::Object*) {
    // The tap is dropped while the shop panel is up or either flag is set.
    if (mShopPanel || mPopupOpen || mInTransition) return;
    // The ads are hidden only when openPage reports success, so a failed opening leaves them as
    // they were.
    if (CouponRegistration::openPage(this)) AdmobManager::sharedManager()->hideAll();
}

void SpecialWorldMenuLayer::onCouponRegister(bool ok, const char* message) {
    // The balance label is redrawn only when applyResult returns true.
    if (CouponRegistration::applyResult(ok, message)) updateDiamondLabel();
}

void SpecialWorldMenuLayer::onCouponViewClose() {
    AdmobManager::sharedManager()->showBannerIfAvailable();
}

bool SpecialWorldMenuLayer::verCheckForCoupon() {
    return CouponRegistration::versionAllowsCoupon(DataManager::sharedManager()->couponAppVersionForIOS(),
                                                   QVGameUtils::sharedInstance()->getAppVersion());
}
