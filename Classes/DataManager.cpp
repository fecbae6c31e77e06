#include "DataManager.h"

#include "engine/platform/UserDefault.h"

DataManager* DataManager::sharedManager() {
    static DataManager* manager = new DataManager();
    return manager;
}

bool DataManager::isMuted() { return engine::UserDefault::getInstance()->getBoolForKey("muted", false); }
