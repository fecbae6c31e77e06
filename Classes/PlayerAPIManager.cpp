/*
 * Builds the one client on first use and keeps it until the process ends.
 */
#include "PlayerAPIManager.h"

PlayerAPIManager* PlayerAPIManager::sharedManager() {
    static PlayerAPIManager* manager = new PlayerAPIManager();
    return manager;
}
