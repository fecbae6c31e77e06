// The data manager's stage progress: the stages cleared and skipped, the
// worlds unlocked, what to play next, whether a stage may be entered, and the
// best clear times.

#include <algorithm>
#include <vector>

#include "DataManager.h"
#include "SpecialWorldSchedule.h"
#include "DataManagerSupport.h"
#include "DataTreeAccess.h"
#include "Utils.h"

using engine::Dictionary;
using namespace datamanager;
using namespace datatree;

// Answers progress questions from three sets of uids: stages cleared, stages skipped and worlds
// unlocked. The furthest stage played is found by scanning the first two sets, and the stage to
// challenge, the world to unlock and the right to enter a stage all follow from it. Clear times
// are kept apart, in the save data's "clear_record" dictionary, in milliseconds under a key that
// depends on the kind of stage.
bool DataManager::isClearedStageUid(const std::string& uid) {
    return mClearedStages.count(uid) != 0;
}

bool DataManager::isSkippedStageUid(const std::string& uid) {
    return mSkippedStages.count(uid) != 0;
}

bool DataManager::worldCompleteCheckWithLastStageUid(const std::string& uid) {
    return isClearedStageUid(uid) || isSkippedStageUid(uid);
}

// Skipped stages are not counted, although they do count as played elsewhere.
int DataManager::getClearedStageCount() {
    return static_cast<int>(mClearedStages.size());
}

void DataManager::addClearedStage(const std::string& uid) {
    if (!mUserData) return;
    mClearedStages.insert(uid);
    saveUserData(false);
}

void DataManager::addSkippedStage(const std::string& uid) {
    if (!mUserData) return;
    mSkippedStages.insert(uid);
    saveUserData(false);
}

bool DataManager::didUnlockWorld(const std::string& id) {
    return mUnlockedWorlds.count(id) != 0;
}

void DataManager::unlockWorld(const std::string& id) {
    if (!mUserData) return;
    mUnlockedWorlds.insert(id);
    saveUserData(false);
}

// World decides before stage: stage 3 of world 2 beats stage 20 of world 1. Worlds are compared by
// data index, within the hell or the normal ones only. If none of that kind was played, the result
// comes from a default WorldStageIndex.
std::string DataManager::getLastOfClearedStage(bool hell) {
    WorldStageIndex best;
    auto visit = [&](const std::string& uid) {
        const WorldStageIndex p = getWorldStageIdxFromUid(uid);
        if (isHellWorld(worldIdAt(p.world)) != hell) return;
        if (p.world > best.world) {
            // Takes the stage along with the world; keeping the old, higher stage number would
            // name a stage that was never played.
            best = p;
        } else if (p.world == best.world && p.stage > best.stage) {
            best.stage = p.stage;
        }
    };
    forEachStagePlayed(mClearedStages, mSkippedStages, visit);
    return getUidForStage(best.world, best.stage);
}

std::string DataManager::getLastOfClearedStageMergeAllWorld() {
    // Ranked by the show order, so every hell stage comes after every normal
    // one. Each save asks this, so the show positions are found once per world
    // rather than once per stage.
    std::vector<int> showOf(mWorldIdList.size());
    for (std::size_t i = 0; i < showOf.size(); ++i)
        showOf[i] = chageWorldDataIndexToShowIndex(static_cast<int>(i));
    auto showIndex = [&](int world) {
        // An index outside the list is handed to the lookup itself instead of reading past the
        // table.
        return world >= 0 && static_cast<std::size_t>(world) < showOf.size() ? showOf[static_cast<std::size_t>(world)]
                                                                             : chageWorldDataIndexToShowIndex(world);
    };

    WorldStageIndex best;
    int bestShow = showIndex(best.world);
    auto visit = [&](const std::string& uid) {
        const WorldStageIndex p = getWorldStageIdxFromUid(uid);
        const int show = showIndex(p.world);
        // The show position is compared, not the data index: a world at data index 3 shown fifth
        // beats one at index 5 shown third.
        if (show > bestShow) {
            best = p;
            bestShow = show;
        } else if (show == bestShow && p.stage > best.stage) {
            best.stage = p.stage;
        }
    };
    forEachStagePlayed(mClearedStages, mSkippedStages, visit);
    return getUidForStage(best.world, best.stage);
}

// Continues from the furthest stage, not from the first gap: with 1, 2 and 5 played it asks for
// the one after 5. The first stage is returned only when nothing at all was played, whichever kind
// is asked for.
std::string DataManager::getStageToChallange(bool hell) {
    if (mClearedStages.empty() && mSkippedStages.empty()) return firstStageUid();
    const WorldStageIndex p = getWorldStageIdxFromUid(getLastOfClearedStage(hell));
    return getNextStageUid(p.world, p.stage);
}

std::string DataManager::getStageToChallangeMergeAllWorld() {
    if (mClearedStages.empty() && mSkippedStages.empty()) return firstStageUid();
    const WorldStageIndex p = getWorldStageIdxFromUid(getLastOfClearedStageMergeAllWorld());
    return getNextStageUid(p.world, p.stage);
}

// Starts at the world of the furthest normal stage and walks the show order to the first world
// still locked. When all from there on are unlocked, the result is the last world, so a returned
// id is not proof that it is locked.
std::string DataManager::getWorldIDToUnlock() {
    const std::string id = getWorldID(getWorldStageIdxFromUid(getLastOfClearedStage(false)).world);
    int show = indexOfWorldIDFromShow(id);
    std::string r = id;
    const int last = static_cast<int>(mWorldIdListOrderByShow.size()) - 1;
    // The upper bound keeps the step below inside the list. An id missing from the show order
    // (negative position) or an empty list skips the loop and returns the starting id.
    while (didUnlockWorld(r) && show >= 0 && show < last) {
        ++show;
        r = mWorldIdListOrderByShow[static_cast<std::size_t>(show)];
    }
    return r;
}

int DataManager::getWorldIndexToUnlock() {
    return getWorldOrderIndex(getWorldIDToUnlock());
}

bool DataManager::canEnterStage(const std::string& uid, bool special) {
    if (!special) return worldCompleteCheckWithLastStageUid(uid) || uid == getStageToChallange(false);

    // The world is the part before the first '_'; without one, find gives npos and substr keeps
    // the whole uid.
    const std::string worldUid = uid.substr(0, uid.find('_'));
    SpecialWorldInfo* world = getSpecialWorldInfoByUid(worldUid);
    if (!world) return false;
    // Comes before the played test, so even a cleared stage cannot be entered while its special
    // world is closed.
    if (!SpecialWorldSchedule::isOpen(*world, localTimeNow(), Utils::getCurrentWeekday())) return false;
    return worldCompleteCheckWithLastStageUid(uid) || uid == getStageToChallangeForSpecialWorld(worldUid);
}

bool DataManager::isSpecialStageUid(const std::string& uid) {
    if (contains(uid, "special")) return true;
    const std::size_t mark = uid.find('_');
    return mark != std::string::npos && getSpecialWorldInfoByUid(uid.substr(0, mark)) != nullptr;
}

// The prefixes keep hell and normal stages with the same order number apart. Special wins over
// hell and uses the uid itself. Changing a form here orphans the times already saved under it.
std::string DataManager::clearRecordKey(const std::string& uid, bool hell, bool special) {
    if (special) return uid;
    if (hell) return "hell_" + Utils::to_string(getStageOrderIndexDivisionHell(uid));
    return "stage_" + Utils::to_string(getStageOrderIndex(uid));
}

std::string DataManager::clearRecordKeyForStage(const std::string& uid) {
    const bool special = isSpecialStageUid(uid);
    const bool hell = !special && isHellWorld(worldIdAt(getWorldStageIdxFromUid(uid).world));
    return clearRecordKey(uid, hell, special);
}

// Gives seconds, or -1 when there is no record: a stored 12345 reads as 12.345.
float DataManager::getClearRecord(const std::string& uid) {
    if (!mUserData) return -1.0f;
    const std::string key = clearRecordKeyForStage(uid);

    Dictionary* records = dictionaryAt(mUserData, "clear_record");
    if (!records) {
        mUserData->setObject(Dictionary::create(), "clear_record");
        return -1.0f;
    }
    BoxedNumber* ms = numberAt(records, key);
    return ms ? static_cast<float>(ms->getIntValue() / 1000.0) : -1.0f;
}

// The hell flag is taken from the caller, while getClearRecord works it out from the uid. The two
// must agree, or the time lands under a key that is never read back.
void DataManager::setClearRecord(const std::string& uid, bool hell, bool special, float seconds) {
    if (!mUserData) return;
    // Fractions of a millisecond are cut off: 12.3456 seconds is kept as 12345.
    const int ms = BoxedNumber::truncateToInt(seconds * 1000.0f);
    const std::string key = clearRecordKey(uid, hell, special || isSpecialStageUid(uid));

    Dictionary* records = dictionaryIn(mUserData, "clear_record", true);
    BoxedNumber* stored = numberAt(records, key);
    // Only a faster time replaces the record; an equal one leaves it alone.
    if (!stored || ms < stored->getIntValue()) records->setObject(BoxedNumber::create(ms), key);
    saveUserData(false);
}
