// The data manager's special-world progress and the diamond mine's data.

#include <algorithm>
#include <climits>

#include "DataManager.h"
#include "DataManagerSupport.h"
#include "DataTreeAccess.h"
#include "Utils.h"

using datamanager::forEachStagePlayed;
using engine::Dictionary;

namespace {

std::string specialStageUid(const std::string& world, int number) {
    return Utils::stringFormat("%s_%d", world.c_str(), number);
}

// The number at the front of a text (0 when it starts with no digit),
// saturating below INT_MAX so one more stays an int.
int leadingNumber(const std::string& text, std::size_t from) {
    long long value = 0;
    for (std::size_t i = from; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value >= INT_MAX - 1) return INT_MAX - 1;
    }
    return static_cast<int>(value);
}

}  // namespace

std::string DataManager::getStageToChallangeForSpecialWorld(const std::string& uid) {
    // Only this world's own stages: "special1" must not count "special10_5".
    const std::string prefix = uid + "_";
    int best = 0;
    auto visit = [&](const std::string& stage) {
        if (stage.compare(0, prefix.size(), prefix) == 0) best = std::max(best, leadingNumber(stage, prefix.size()));
    };
    forEachStagePlayed(mClearedStages, mSkippedStages, visit);
    return specialStageUid(uid, best + 1);
}

std::string DataManager::getNextStageUidForSpecialWorld() {
    const std::string& world = mSelectedSpecialWorldId;
    const int s = mSelectedSpecialWorldStage;
    SpecialWorldInfo* info = getSpecialWorldInfoByUid(world);
    // A world gone from the catalogue has no stage after this one.
    if (!info) return specialStageUid(world, s + 1);
    if (s + 1 == info->stage_count) return specialStageUid(world, info->stage_count);
    return specialStageUid(world, s + 2);
}

bool DataManager::didClearSpecialWorld(const std::string& uid) {
    SpecialWorldInfo* info = getSpecialWorldInfoByUid(uid);
    if (!info) return false;
    // Only the world's own stage uids: "special1" must not count "special10_1".
    int done = 0;
    for (int n = 1; n <= info->stage_count; ++n) {
        const std::string stage = specialStageUid(uid, n);
        if (mClearedStages.count(stage) || mSkippedStages.count(stage)) ++done;
    }
    return done == info->stage_count;
}

Dictionary* DataManager::getMineProbData() {
    return mMineProbData;
}

bool DataManager::isFirstMineReward() {
    return !mUserData || !mUserData->objectForKey("did_receive_first_mine_reward");
}

void DataManager::completeFirstMineReward() {
    if (!mUserData) return;
    datatree::setInt(mUserData, "did_receive_first_mine_reward", 1);
    saveUserData(true);
}
