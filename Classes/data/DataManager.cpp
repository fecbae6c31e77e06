// The data manager itself: the object, what one screen tells the next, the
// worlds and stages, the stage records and the stage files. The catalogue,
// the save data, the settings, the texts, the progress and the rest each have
// a DataManager*.cpp of their own.

#include "DataManager.h"

#include <algorithm>

#include "DataManagerSupport.h"
#include "JsonTreeConverter.h"
#include "QVGameUtils.h"
#include "Utils.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/textures/SpriteFrameCache.h"

using engine::Dictionary;
using engine::Object;
using namespace datamanager;

// ---- what the manager asks of the platform ----

namespace datamanager {

std::string localTimeNow() {
    return QVGameUtils::sharedInstance()->getLocalTimeWithDelta(0);
}

// Looks in the sprite frame cache alone, so a picture counts once its sheet has been loaded.
bool frameExists(const std::string& name) {
    return engine::SpriteFrameCache::getInstance()->spriteFrameByName(name) != nullptr;
}

// On failure out keeps its old content. On success the bytes go over unchanged, zero bytes
// included.
bool readWholeFile(const std::string& path, std::string& out) {
    std::vector<unsigned char> bytes;
    if (!engine::FileUtils::getInstance()->getFileData(path, bytes)) return false;
    out.assign(bytes.begin(), bytes.end());
    return true;
}

}  // namespace datamanager

namespace {

// The stage lookups below accept these two words in place of a stage uid.
constexpr const char* kNoClearedStage = "no_cleared_stage";
constexpr const char* kAllCleared = "all_cleared";
// Cell keys in a stage file run from "0" to "259".
constexpr int kCellCount = 260;

// A normal world has 28 stages, a hell world 21.
int lastStageIndexOf(const std::string& worldId) {
    return isHellWorld(worldId) ? 20 : 27;
}

// A stage uid becomes part of a resource path: it must not leave "mapdata/".
bool isSafeStageName(const std::string& uid) {
    // ".." is refused wherever it stands, so "a..b" fails just as "../a" does.
    return !uid.empty() && uid.find('/') == std::string::npos && uid.find('\\') == std::string::npos &&
           uid.find("..") == std::string::npos && uid.find('\0') == std::string::npos;
}

// A cell key: plain decimal, no sign, no leading zero (so no two keys name
// the same cell). Large values saturate; the caller bounds them.
bool cellIndexOf(const std::string& key, std::size_t& index) {
    // "0" passes; "" and "007" do not.
    if (key.empty() || (key.size() > 1 && key[0] == '0')) return false;
    std::size_t value = 0;
    for (char c : key) {
        if (c < '0' || c > '9') return false;
        // Digits stop adding once the value reaches 100000, so it cannot overflow however long the
        // key is: "1000000" gives 100000. The remaining characters are still checked, so
        // "1000000x" fails.
        if (value < 100000) value = value * 10 + static_cast<std::size_t>(c - '0');
    }
    index = value;
    return true;
}

}  // namespace

// ---- the object ----

DataManager* DataManager::sSharedManager = nullptr;

// The object is built on first use. The test takes no lock, so this relies on the rendering-thread
// rule of the class.
DataManager* DataManager::sharedManager() {
    if (!sSharedManager) sSharedManager = new DataManager();
    return sSharedManager;
}

DataManager::DataManager() {
    mObjectData = Dictionary::create();

    // Play order: the hell worlds sit between the normal ones.
    auto worlds = [this](int from, int to) {
        // A position in this list is the world index used by the selection and by the stage
        // lookups. Moving an entry therefore changes what a stored index means. world06 is at 5,
        // hell01 at 6, world07 at 7 and world29 at 33.
        for (int i = from; i <= to; ++i)
            mWorldIdList.push_back(Utils::stringFormat("world%02d", i));
    };
    auto hell = [this](int k) { mWorldIdList.push_back(Utils::stringFormat("hell%02d", k)); };
    worlds(1, 6);
    hell(1);
    worlds(7, 9);
    hell(2);
    worlds(10, 11);
    hell(3);
    worlds(12, 13);
    hell(4);
    worlds(14, 18);
    hell(5);
    worlds(19, 29);

    // The show order holds the same 34 ids with the hell worlds last, so hell01 is at 29 here but
    // at 6 in play order. An index from one list must not be used on the other;
    // chageWorldDataIndexToShowIndex converts.
    for (int i = 1; i <= 29; ++i)
        mWorldIdListOrderByShow.push_back(Utils::stringFormat("world%02d", i));
    for (int k = 1; k <= 5; ++k)
        mWorldIdListOrderByShow.push_back(Utils::stringFormat("hell%02d", k));
}

DataManager::~DataManager() = default;

std::vector<MapData*> DataManager::getEditingMapData() {
    return std::vector<MapData*>(mEditingMapData.begin(), mEditingMapData.end());
}

void DataManager::setEditingMapData(std::vector<MapData*> cells) {
    // The new cells are held before the old ones go: they may overlap.
    std::vector<engine::Ref<MapData>> kept;
    kept.reserve(cells.size());
    for (MapData* cell : cells) {
        // Null entries are dropped, so the cells behind one move up a place.
        if (cell) kept.emplace_back(cell);
    }
    mEditingMapData = std::move(kept);
}

std::string DataManager::getCurrentFile() {
    return mCurrentFile;
}
void DataManager::setCurrentFile(std::string name) {
    mCurrentFile = std::move(name);
}
std::string DataManager::getSelectedWorldName() {
    // An index outside the play order gives the name of world01, because getWorldID falls back to
    // it.
    return getLocalizedString(getWorldID(mSelectedWorldIndex));
}
void DataManager::setSelectedWorldName(std::string name) {
    mSelectedWorldName = std::move(name);
}
int DataManager::getSelectedWorldIndex() {
    return mSelectedWorldIndex;
}
void DataManager::setSelectedWorldIndex(int index) {
    mSelectedWorldIndex = index;
}
int DataManager::getSelectedStageIndex() {
    return mSelectedStageIndex;
}
void DataManager::setSelectedStageIndex(int index) {
    mSelectedStageIndex = index;
}
std::string DataManager::getSelectedSpecialWorldId() {
    return mSelectedSpecialWorldId;
}
void DataManager::setSelectedSpecialWorldId(std::string uid) {
    mSelectedSpecialWorldId = std::move(uid);
}
int DataManager::getSelectedSpecialWorldStage() {
    return mSelectedSpecialWorldStage;
}
void DataManager::setSelectedSpecialWorldStage(int stage) {
    mSelectedSpecialWorldStage = stage;
}
bool DataManager::getIsSpecialWorldSelected() {
    return mIsSpecialWorldSelected;
}
void DataManager::setIsSpecialWorldSelected(bool selected) {
    mIsSpecialWorldSelected = selected;
}
bool DataManager::getDidEnterMineFromMainMenu() {
    return mDidEnterMineFromMainMenu;
}
void DataManager::setDidEnterMineFromMainMenu(bool entered) {
    mDidEnterMineFromMainMenu = entered;
}

// A null object removes the key, so a screen can clear what it handed over.
void DataManager::setObjectForKey(Object* object, const std::string& key) {
    if (object) {
        mObjectData->setObject(object, key);
    } else {
        mObjectData->removeObjectForKey(key);
    }
}

Object* DataManager::getObjectForKey(const std::string& key) {
    return mObjectData->objectForKey(key);
}

bool DataManager::isMuted() {
    // Read from the stored settings at every call, so a change applies at once; unmuted while
    // nothing is stored.
    return engine::UserDefault::getInstance()->getBoolForKey("muted", false);
}

// ---- worlds ----

const std::vector<std::string>& DataManager::getWorldIDList() {
    return mWorldIdList;
}

const std::vector<std::string>& DataManager::getWorldIDListOrderByShow() {
    return mWorldIdListOrderByShow;
}

int DataManager::getTotalNumberOfWorlds() {
    return static_cast<int>(mWorldIdList.size());
}

std::string DataManager::getWorldID(int index) {
    return worldIdAt(index);
}

const std::string& DataManager::worldIdAt(int index) const {
    // Negative and too large indexes both give the first world. front() needs a filled list, which
    // the constructor provides.
    if (index < 0 || static_cast<std::size_t>(index) >= mWorldIdList.size()) return mWorldIdList.front();
    return mWorldIdList[static_cast<std::size_t>(index)];
}

int DataManager::getNumberOfNormalWorlds() {
    // Hell ids do not contain "world", so this counts the 29 normal ones.
    return static_cast<int>(std::count_if(mWorldIdList.begin(), mWorldIdList.end(),
                                          [](const std::string& id) { return contains(id, "world"); }));
}

bool DataManager::isWorldOpen(const std::string& id) {
    // A world is open when the play order lists it; what the player has unlocked plays no part
    // here.
    return indexOfWorldID(id) >= 0;
}

int DataManager::indexOfWorldID(const std::string& id) {
    auto it = std::find(mWorldIdList.begin(), mWorldIdList.end(), id);
    return it == mWorldIdList.end() ? -1 : static_cast<int>(it - mWorldIdList.begin());
}

int DataManager::indexOfWorldIDFromShow(const std::string& id) {
    auto it = std::find(mWorldIdListOrderByShow.begin(), mWorldIdListOrderByShow.end(), id);
    return it == mWorldIdListOrderByShow.end() ? -1 : static_cast<int>(it - mWorldIdListOrderByShow.begin());
}

// An unknown id sorts behind every listed world: it gets 34 where indexOfWorldID gives -1.
int DataManager::getWorldOrderIndex(const std::string& id) {
    const int index = indexOfWorldID(id);
    return index < 0 ? getTotalNumberOfWorlds() : index;
}

int DataManager::getWorldOrderIndexOrderByShow(const std::string& id) {
    const int index = indexOfWorldIDFromShow(id);
    return index < 0 ? static_cast<int>(mWorldIdListOrderByShow.size()) : index;
}

// Counts the worlds of the same kind that come before id in show order, so each kind starts again
// at 0: world07 gives 6 and hell02 gives 1. An unknown id gets the size of its kind.
// getUidForStage builds the world number of a stage uid from this.
int DataManager::getWorldOrderIndexOrderByShowDivisionHell(const std::string& id) {
    const bool hell = isHellWorld(id);
    int position = 0;
    for (const std::string& world : mWorldIdListOrderByShow) {
        if (isHellWorld(world) != hell) continue;
        if (world == id) return position;
        ++position;
    }
    return position;
}

// Play index 6 is hell01 and gives 29. An index outside the list is taken as world01 and gives 0.
int DataManager::chageWorldDataIndexToShowIndex(int index) {
    return indexOfWorldIDFromShow(worldIdAt(index));
}

// ---- stages ----

StageInfo* DataManager::stageInfo(const std::string& uid) {
    return findIn(mStageMap, uid);
}

// With no stage list loaded this is "stage.w1.s1", so callers get a well-formed uid, though no
// record may exist for it.
std::string DataManager::firstStageUid() {
    return mStageUids.empty() ? getUidForStage(0, 0) : mStageUids.front();
}

std::string DataManager::lastStageUid() {
    return mStageUids.empty() ? getUidForStage(0, 0) : mStageUids.back();
}

// Records number worlds and stages from 1, the result from 0. The world number follows play order,
// so world 7 gives index 6, which is hell01. A number out of range leaves that field at its
// default.
WorldStageIndex DataManager::indexFromRecord(const StageInfo& stage) {
    WorldStageIndex index;
    if (stage.world >= 1 && stage.world <= getTotalNumberOfWorlds()) index.world = stage.world - 1;
    // The world must be settled first, since it sets the stage limit: stage 25 is accepted in a
    // normal world but not in a hell world, which ends at 21. Testing for at least 1 first also
    // keeps the subtraction from overflowing.
    if (stage.stage >= 1 && stage.stage - 1 <= lastStageIndexOf(worldIdAt(index.world))) index.stage = stage.stage - 1;
    return index;
}

// Takes zero-based play-order indexes and writes one-based numbers, counting normal and hell
// worlds apart: (6, 0) gives "stage.h1.s1" and (7, 4) gives "stage.w7.s5". A world index outside
// the list is treated as world01, but the stage number is not checked.
std::string DataManager::getUidForStage(int world, int stage) {
    const std::string id = getWorldID(world);
    const int k = getWorldOrderIndexOrderByShowDivisionHell(id) + 1;
    // Widened before adding 1, so the largest int does not overflow.
    return (isHellWorld(id) ? "stage.h" : "stage.w") + Utils::to_string(k) + ".s" +
           std::to_string(static_cast<long long>(stage) + 1);
}

WorldStageIndex DataManager::getWorldStageIdxFromUid(const std::string& uid) {
    // "all_cleared" stands for the last stage. Any uid without a record, "no_cleared_stage" among
    // them, falls back to the first stage.
    StageInfo* stage = stageInfo(uid == kAllCleared ? lastStageUid() : uid);
    if (!stage) stage = stageInfo(firstStageUid());
    return stage ? indexFromRecord(*stage) : WorldStageIndex{};
}

int DataManager::getStageOrderIndex(const std::string& uid) {
    const int length = static_cast<int>(mStageUids.size());
    if (uid == kNoClearedStage) return 0;
    if (uid == kAllCleared) return length - 1;
    auto it = std::find(mStageUids.begin(), mStageUids.end(), uid);
    // Listed stages count from 1, leaving 0 for no cleared stage. An unknown uid gets the list
    // length, the same number as the last stage.
    return it == mStageUids.end() ? length : static_cast<int>(it - mStageUids.begin()) + 1;
}

int DataManager::getStageOrderIndexDivisionHell(const std::string& uid) {
    if (uid == kNoClearedStage) return 0;
    if (uid == kAllCleared) return static_cast<int>(mStageUids.size()) - 1;
    // The kind comes from the stage's record, not from the text of the uid.
    const bool hell = isHellWorld(worldIdAt(getWorldStageIdxFromUid(uid).world));
    int count = 0;
    for (const std::string& entry : mStageUids) {
        // Hell stage uids are the ones holding an "h" ("stage.h1.s1").
        if ((entry.find('h') != std::string::npos) == hell) ++count;
        if (entry == uid) return count;
    }
    // Reached when the uid is not in the list; listed stages of its kind count from 1.
    return 0;
}

// Within a world this is the next stage. After the last one it is the first stage of the next
// world in show order, so world06 leads to world07 rather than hell01, and world29 leads to
// hell01. After the end of hell05 the given stage itself comes back, which is how a caller can
// tell there is no next one.
std::string DataManager::getNextStageUid(int world, int stage) {
    const std::string id = getWorldID(world);
    if (stage < lastStageIndexOf(id)) return getUidForStage(world, stage + 1);
    const int show = indexOfWorldIDFromShow(id);
    if (show >= 0 && static_cast<std::size_t>(show) + 1 < mWorldIdListOrderByShow.size()) {
        const std::string& next = mWorldIdListOrderByShow[static_cast<std::size_t>(show) + 1];
        // The neighbour is found in show order, but getUidForStage needs a play index, so the id
        // is looked up again.
        if (isWorldOpen(next)) return getUidForStage(indexOfWorldID(next), 0);
    }
    return getUidForStage(world, stage);
}

// ---- stage records and stage files ----

std::string DataManager::currentStageUid() {
    // Describes the normal selection even while a special world is selected; callers for which
    // that matters test the flag themselves.
    return getUidForStage(getSelectedWorldIndex(), getSelectedStageIndex());
}

// The member pointer picks which reward list to read, so clear and share rewards use the same
// checks. An unknown world, a negative stage or one past the end of the list gives 0.
int DataManager::specialWorldReward(std::vector<int> SpecialWorldInfo::*rewards) {
    SpecialWorldInfo* world = getSpecialWorldInfoByUid(getSelectedSpecialWorldId());
    const int index = getSelectedSpecialWorldStage();
    if (!world || index < 0 || static_cast<std::size_t>(index) >= (world->*rewards).size()) return 0;
    return (world->*rewards)[static_cast<std::size_t>(index)];
}

int DataManager::getStageClearReward(const std::string& uid) {
    // In a special world the uid is ignored and the selected special stage decides.
    if (getIsSpecialWorldSelected()) return specialWorldReward(&SpecialWorldInfo::reward_clear);
    StageInfo* stage = stageInfo(uid);
    return stage ? stage->reward_diamond : 0;
}

int DataManager::getShareRewardForStage(const std::string& uid) {
    if (getIsSpecialWorldSelected()) return specialWorldReward(&SpecialWorldInfo::reward_share);
    StageInfo* stage = stageInfo(uid);
    return stage ? stage->reward_diamond_share : 0;
}

std::string DataManager::getTutorialForStage(const std::string& uid) {
    StageInfo* stage = stageInfo(uid);
    return stage ? stage->tutorial : std::string();
}

std::string DataManager::getMapCreator(const std::string& uid) {
    StageInfo* stage = stageInfo(uid);
    return stage ? stage->creator : std::string();
}

bool DataManager::isBuyPopupStage(const std::string& uid) {
    StageInfo* stage = stageInfo(uid);
    return stage && stage->buy_popup != 0;
}

const std::vector<StageDialogLine>& DataManager::getDialogTextForStage(const std::string& uid) {
    // Static because the function returns a reference: a local list would be gone by the time the
    // caller read it.
    static const std::vector<StageDialogLine> kNoLines;
    if (getIsSpecialWorldSelected()) return kNoLines;
    StageInfo* stage = stageInfo(uid);
    return stage ? stage->dialog : kNoLines;
}

const std::vector<StageDialogLine>& DataManager::getDialogTextForStage(int world, int stage) {
    return getDialogTextForStage(getUidForStage(world, stage));
}

const std::vector<StageDialogLine>& DataManager::getDialogTextForCurrentStage() {
    return getDialogTextForStage(currentStageUid());
}

bool DataManager::showAdbannerForCurrentStage() {
    StageInfo* stage = stageInfo(currentStageUid());
    return stage && stage->show_banner != 0;
}

std::vector<std::string> DataManager::getFreeItemsForCurrentStage() {
    // Special worlds give no free items, whatever normal stage is still selected.
    if (getIsSpecialWorldSelected()) return {};
    StageInfo* stage = stageInfo(currentStageUid());
    return stage ? stage->free_item_id : std::vector<std::string>();
}

std::string DataManager::getWorldNameFromStageUid(const std::string& uid) {
    StageInfo* stage = stageInfo(uid);
    // Passing through indexFromRecord turns the record's one-based world number into a play index:
    // 7 names hell01.
    return stage ? getLocalizedString(getWorldID(indexFromRecord(*stage).world)) : std::string();
}

// Reads "mapdata/<uid>.dat" into cells ordered by their number. Each cell comes back with one
// reference that the caller must release. A refused name, an unreadable file and text that does
// not parse all give an empty list.
std::vector<MapData*> DataManager::getMapdataForStage(const std::string& uid) {
    std::vector<MapData*> cells;
    if (!isSafeStageName(uid)) {
        engine::logText(engine::LogLevel::Warn, kTag, "refused stage file name: \"" + uid + "\"");
        return cells;
    }
    const std::string path = "mapdata/" + uid + ".dat";
    std::string text;
    // A missing file is not logged, unlike a damaged one.
    if (!readWholeFile(path, text)) return cells;
    Dictionary* root = JsonTreeConverter::sharedConverter()->dictionaryFrom(text.c_str(), nullptr);
    if (!root) {
        engine::logText(engine::LogLevel::Warn, kTag,
                        path + " is not a stage file: " + JsonTreeConverter::sharedConverter()->lastFault());
        return cells;
    }
    // Each cell goes to the slot its key names, whatever order the keys
    // come in. The list runs to the last slot named; a slot inside it that no
    // entry fills is an empty cell, so every cell keeps its own position.
    std::vector<MapData*> slots(kCellCount, nullptr);
    std::size_t length = 0;
    std::size_t skipped = 0;
    std::string firstFault;
    for (const auto& entry : *root) {
        std::size_t index = 0;
        auto* source = dynamic_cast<Dictionary*>(entry.object);
        // The range test must come before slots is indexed, since cellIndexOf can return numbers
        // far above 259.
        if (!cellIndexOf(entry.key, index) || index >= kCellCount || !source) {
            // Every bad entry is counted, but the first alone is described, which keeps the
            // warning short.
            if (skipped++ == 0)
                firstFault = "\"" + entry.key + "\" " + (source ? "is no cell number below 260" : "is not a cell");
            continue;
        }
        // A key cannot come twice: the tree keeps the later value.
        MapData* cell = MapData::create();
        // create() hands out an autoreleased cell and the vectors hold plain pointers, so without
        // this the cell could be freed while still in the list.
        cell->retain();
        for (const auto& value : *source)
            cell->setObject(value.object, value.key);
        slots[index] = cell;
        // Keys may come in any order, so the highest one decides: "3", "0" and "1" give length 4
        // and leave slot 2 to be filled below.
        length = std::max(length, index + 1);
    }
    std::size_t gaps = 0;
    cells.reserve(length);
    for (std::size_t i = 0; i < length; ++i) {
        MapData* cell = slots[i];
        if (!cell) {
            // A gap is named when no entry was skipped; otherwise the skipped entry stays as the
            // first fault, as it may be what caused the gap.
            if (gaps++ == 0 && skipped == 0) firstFault = "no cell \"" + std::to_string(i) + "\"";
            cell = MapData::create();
            // Filler cells carry the same extra reference as the others, so the caller can release
            // the whole list alike.
            cell->retain();
            cell->setType(OBJ_NONE);
        }
        cells.push_back(cell);
    }
    // One warning covers the whole file, and the cells are still returned.
    if (skipped > 0 || gaps > 0)
        engine::logText(engine::LogLevel::Warn, kTag,
                        path + ": " + std::to_string(skipped) + " entries skipped, " + std::to_string(gaps) +
                            " cells left empty; first: " + firstFault);
    return cells;
}

std::vector<MapData*> DataManager::getMapdataForStage(int world, int stage) {
    return getMapdataForStage(getUidForStage(world, stage));
}

std::vector<MapData*> DataManager::getMapDataForSpecialWorld(const std::string& uid, int index) {
    // The index counts from 0 and the file name from 1: uid "abc" with index 2 reads
    // "mapdata/abc_3.dat". The joined name still passes the name check in getMapdataForStage.
    return getMapdataForStage(uid + "_" + std::to_string(static_cast<long long>(index) + 1));
}

std::vector<MapData*> DataManager::getMapdataForCurrentStage() {
    // The special-world flag decides first; while it is set, the normal world and stage indexes
    // are not used.
    if (getIsSpecialWorldSelected())
        return getMapDataForSpecialWorld(getSelectedSpecialWorldId(), getSelectedSpecialWorldStage());
    return getMapdataForStage(currentStageUid());
}
