/*
 * Turns offer-wall points into diamonds through the ad bridge. A query leads to
 * onReturnQueryPoint, which orders one purchase for all the points reported; onTnkPurchaseItem
 * then credits the diamonds and tells the current delegate.
 */
#include "TNKManager.h"

#include "DataManager.h"
#include "GameActivity.h"
#include "QVGameUtils.h"
#include "engine/base/Log.h"
#include "engine/nodes/Node.h"

namespace {
constexpr const char* kTag = "TNKManager";
}

TNKDelegate::~TNKDelegate() {
    TNKManager* manager = TNKManager::sharedManager();
    // Only the listener still registered is cleared, so a screen destroyed late does not take off
    // the one that has replaced it.
    if (manager->delegate == this) manager->delegate = nullptr;
}

TNKManager* TNKManager::sSharedManager = nullptr;

TNKManager* TNKManager::sharedManager() {
    // Made once and never released.
    if (!sSharedManager) sSharedManager = new TNKManager();
    return sSharedManager;
}

TNKManager::~TNKManager() { engine::releaseAndNull(mDialog); }

void TNKManager::applicationStarted() {
    AdBridge::sharedManager()->applicationStarted();
    AdBridge::sharedManager()->setUserName(QVGameUtils::sharedInstance()->getUniqueDeviceId().c_str());
}

void TNKManager::queryPoint() { AdBridge::sharedManager()->queryPoints(); }

void TNKManager::showAdList() {
    queryPoint();
    AdBridge::sharedManager()->showAdList();
}

void TNKManager::onDialogClicked(engine::Node*, int) {
    if (!mDialog) return;
    // Detached while the manager still holds its reference, so the node stays alive until the
    // removal has finished.
    mDialog->removeFromParent();
    engine::releaseAndNull(mDialog);
}

void TNKManager::onDialogClose(engine::Node*) {}

void TNKManager::onReturnQueryPoint(int points) {
    if (points <= 0) return;
    // Spent at the limit they would buy nothing; they stay for a later query.
    if (DataManager::sharedManager()->getUserDiamond() >= FREE_DIAMOND_LIMIT) {
        engine::log(engine::LogLevel::Debug, kTag, "onReturnQueryPoint - %d kept: diamond limit reached", points);
        return;
    }
    engine::log(engine::LogLevel::Debug, kTag, "onReturnQueryPoint - %d", points);
    AdBridge::sharedManager()->purchaseItem(points, "point2dia");
}

void TNKManager::onTnkPurchaseItem(int diamonds) {
    // Credited before the delegate is told, so a listener that reads the balance in its callback
    // sees the new amount.
    DataManager::sharedManager()->gainDiamond(diamonds, true);
    if (delegate) delegate->onTnkPurchaseItem();
}
