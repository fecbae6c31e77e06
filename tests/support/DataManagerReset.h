#pragma once

#include "DataManager.h"

// Drops the data manager through its destructor and makes a fresh one, so
// each test starts from the constructor's state. The game never does this.
class DataManagerTestAccess {
public:
    static DataManager* reset() {
        if (DataManager::sSharedManager) {
            DataManager* old = DataManager::sSharedManager;
            DataManager::sSharedManager = nullptr;
            old->release();
        }
        return DataManager::sharedManager();
    }

    // Private state the public operations do not show.
    static const std::vector<std::string>& worldIdListOrderByShow(DataManager* dm) {
        return dm->mWorldIdListOrderByShow;
    }
    static const std::map<std::string, std::string>& shopPidMap(DataManager* dm) { return dm->mShopPidMap; }
    static std::size_t roomTableSizes(DataManager* dm) {
        return dm->mRoomItemMap.size() + dm->mRoomVisitorMap.size() + dm->mRoomFoodMap.size() + dm->mRoomGoldMap.size();
    }
};
