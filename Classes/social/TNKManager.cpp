#include "TNKManager.h"

#include "GameActivity.h"
#include "QVGameUtils.h"
#include "engine/base/Log.h"

// Interim: see the header.

TNKManager* TNKManager::sharedManager() {
    // Made once and never released.
    static TNKManager* instance = new TNKManager();
    return instance;
}

void TNKManager::onReturnQueryPoint(int points) {
    if (points <= 0) return;
    engine::log(engine::LogLevel::Debug, "TNKManager", "onReturnQueryPoint - %d", points);
    AdBridge::sharedManager()->purchaseItem(points, "point2dia");
}

void TNKManager::onTnkPurchaseItem(int /*amount*/) {
    if (delegate) delegate->onTnkPurchaseItem();
}

void TNKManager::applicationStarted() {
    AdBridge::sharedManager()->applicationStarted();
    AdBridge::sharedManager()->setUserName(QVGameUtils::sharedInstance()->getUniqueDeviceId().c_str());
}

void TNKManager::queryPoint() { AdBridge::sharedManager()->queryPoints(); }

void TNKManager::showAdList() {
    queryPoint();
    AdBridge::sharedManager()->showAdList();
}
