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

    // Marks the daily reward taken on a day after any test's clock, so that
    // no daily board opens over the main menu unless a test's save asks.
    static void takeDailyRewardForGood(DataManager* dm) {
        if (!dm->mUserData) return;
        engine::Array* days = engine::Array::create();
        days->addObject(engine::String::create("99991231"));
        dm->mUserData->setObject(days, "date_reward");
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
