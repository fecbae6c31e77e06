// The data manager's save data ("userdata" in the property store): loading
// and installing the tree, writing the working sets back and storing it, and
// the one-time repairs of old installations.

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <utility>

#include "DataManager.h"
#include "DataManagerSupport.h"
#include "DataTreeAccess.h"
#include "JsonTreeConverter.h"
#include "PlayerAPIManager.h"
#include "QVGameProperty.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"

using engine::Array;
using engine::Bool;
using engine::Dictionary;
using engine::Object;
using engine::String;
using namespace datamanager;
using namespace datatree;

namespace {

constexpr const char* kUserDataKey = "userdata";
constexpr const char* kUnreadableUserDataKey = "userdata_unreadable";
// This flag and the next mark one-time steps as done on the installation. Changing a key would
// make its step run once more there.
constexpr const char* kMigrationFlag = "dataMigration20140731";
constexpr const char* kUnlockRepairFlag = "unlockworlds_for_buguser_20140828";
constexpr const char* kOldSaveFile = "userdata.sav";

// The costume ids of the first releases, saved without their prefix.
std::string withCostumePrefix(const std::string& id) {
    static const char* const kLegacy[] = {"none", "captain", "invi", "rabbit"};
    // "rabbit" becomes "costume.rabbit". An id that already has the prefix is not in the list and
    // comes back unchanged, so running this over a newer save adds nothing.
    return isOneOf(id, kLegacy) ? "costume." + id : id;
}

// Number of elements of an array under the key; 0 when it is not an array.
int arrayCount(Dictionary* d, const std::string& key) {
    Array* a = arrayAt(d, key);
    // Limited before the cast, so that a huge count cannot turn into a negative score.
    return a ? static_cast<int>(std::min<std::size_t>(a->count(), INT_MAX)) : 0;
}

// Positions in the migration's log lines: -1 for "not there".
int positionOf(const std::string& text, const char* part) {
    std::size_t at = text.find(part);
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

}  // namespace

Dictionary* DataManager::getUserData() {
    return mUserData;
}

// Takes mUserDataMutex itself and must not be called with it held, as a std::mutex cannot be
// locked twice by one thread. The working sets are not touched: makeDataNewType has to refill them
// from the new tree.
void DataManager::installUserData(Dictionary* tree) {
    // The old tree is released after the lock: its last release may free a
    // large tree.
    engine::Ref<Dictionary> swapped(tree);
    {
        std::lock_guard<std::mutex> lock(mUserDataMutex);
        std::swap(mUserData, swapped);
    }
}

Dictionary* DataManager::makeNewUserRecord() {
    // The record has no "room" entry; the room methods find nothing to work on until setUpRoomData
    // adds one.
    Dictionary* record = Dictionary::create();
    record->setObject(BoxedNumber::create(0), "diamond");
    record->setObject(Array::create(), "cleared_stages");
    record->setObject(Array::create(), "skipped_stages");
    Array* worlds = Array::create();
    for (const char* world : {"world01", "world02", "world03"})
        worlds->addObject(String::create(world));
    record->setObject(worlds, "unlocked_world");
    Array* costumes = Array::create();
    costumes->addObject(String::create("costume.none"));
    record->setObject(costumes, "costume_list");
    record->setObject(String::create("costume.none"), "select_costume");
    record->setObject(Bool::create(true), "is_new_user");
    return record;
}

bool DataManager::loadUserData() {
    std::string text;
    {
        // The lock covers the read alone. It has to end before the calls below, since
        // installUserData and saveUserData take the same mutex.
        std::lock_guard<std::mutex> lock(mUserDataMutex);
        text = QVGameProperty::sharedInstance()->getString(kUserDataKey, "");
    }
    if (text.empty()) return loadUserData(nullptr);
    if (loadUserData(text.c_str())) return true;

    // Keep what cannot be read, so it may still be recovered; the new record
    // stays local, so the server's copy survives to be merged back.
    QVGameProperty::sharedInstance()->setString(kUnreadableUserDataKey, text);
    engine::log(engine::LogLevel::Warn, kTag,
                "stored save data does not parse (%zu bytes); kept as \"%s\", starting a new record", text.size(),
                kUnreadableUserDataKey);
    installUserData(makeNewUserRecord());
    saveUserData(false);
    return true;
}

bool DataManager::loadUserData(const char* text) {
    if (text && *text) {
        Dictionary* tree = JsonTreeConverter::sharedConverter()->dictionaryFrom(text, nullptr);
        // The one case that returns false: the text does not parse, and the tree in use so far
        // stays installed.
        if (!tree) return false;
        installUserData(tree);
        return true;
    }
    installUserData(makeNewUserRecord());
    saveUserData(true);
    return true;
}

// A std::set is sorted and holds no duplicates, so the stored list is in text order and not in the
// order things were earned. The callers make sure that mUserData is there.
void DataManager::storeStringSet(const std::set<std::string>& values, const char* key) {
    Array* list = Array::createWithCapacity(values.size());
    for (const std::string& value : values)
        list->addObject(String::create(value));
    mUserData->setObject(list, key);
}

void DataManager::saveClearedStageData() {
    if (mUserData) storeStringSet(mClearedStages, "cleared_stages");
}

void DataManager::saveSkippedStageData() {
    if (mUserData) storeStringSet(mSkippedStages, "skipped_stages");
}

void DataManager::saveUnlockWorldData() {
    if (mUserData) storeStringSet(mUnlockedWorlds, "unlocked_world");
}

void DataManager::saveCostumeData() {
    if (!mUserData) return;
    storeStringSet(mOwnedCostumes, "costume_list");
    mUserData->setObject(String::create(mSelectedCostumeUid), "select_costume");
}

void DataManager::saveUserData(bool upload) {
    if (!mUserData) {
        engine::log(engine::LogLevel::Warn, kTag, "no save data loaded; nothing stored");
        return;
    }
    // The working sets win over the tree: whatever it holds under their keys is replaced here.
    // After a tree is swapped in, makeDataNewType must therefore run before a save, or the lists
    // just loaded are lost.
    saveClearedStageData();
    saveSkippedStageData();
    saveUnlockWorldData();
    saveCostumeData();
    saveChatData();
    mUserData->setObject(String::create(getStageToChallangeMergeAllWorld()), "reached_stage");

    {
        // Turning the tree into text and storing it happen under one lock, so installUserData
        // cannot swap the tree in between.
        std::lock_guard<std::mutex> lock(mUserDataMutex);
        QVGameProperty::sharedInstance()->setString(kUserDataKey,
                                                    JsonTreeConverter::sharedConverter()->strFrom(mUserData));
    }

    // The local copy is stored by now, so it does not depend on the upload. Without a login, a
    // request to upload is dropped here and not remembered.
    if (upload && PlayerAPIManager::sharedManager()->isLoggedIn()) PlayerAPIManager::sharedManager()->saveUserData();
}

void DataManager::makeDataNewType() {
    if (!mUserData) return;
    // Emptied first, so that nothing of an earlier tree mixes with the new one. A key missing from
    // the tree leaves its set at the defaults given here.
    mClearedStages.clear();
    mSkippedStages.clear();
    mUnlockedWorlds.clear();
    mOwnedCostumes.clear();
    mSelectedCostumeUid = "costume.none";
    mOwnedCostumes.insert("costume.none");

    // A value that is not an array, or an element that is not text, is skipped, so a damaged list
    // loses only those parts.
    auto strings = [](Object* value, auto&& take) {
        if (auto* list = dynamic_cast<Array*>(value)) {
            for (Object* element : *list) {
                if (auto* text = dynamic_cast<String*>(element)) take(text->str());
            }
        }
    };
    for (const auto& entry : *mUserData) {
        const std::string& key = entry.key;
        if (key == "cleared_stages") {
            strings(entry.object, [this](const std::string& uid) { mClearedStages.insert(uid); });
        } else if (key == "skipped_stages") {
            strings(entry.object, [this](const std::string& uid) { mSkippedStages.insert(uid); });
        } else if (key == "unlocked_world") {
            strings(entry.object, [this](const std::string& id) { mUnlockedWorlds.insert(id); });
        } else if (key == "costume_list") {
            strings(entry.object, [this](const std::string& id) { mOwnedCostumes.insert(withCostumePrefix(id)); });
        } else if (key == "select_costume") {
            if (auto* text = dynamic_cast<String*>(entry.object)) {
                const std::string uid = withCostumePrefix(text->str());
                // A selection without a known costume set falls back to "costume.none". The
                // costume sets therefore have to be loaded before this runs, or a valid choice
                // would be lost.
                mSelectedCostumeUid = getCostumeSetInfo(uid) ? uid : "costume.none";
            }
        }
    }
    // The first three worlds are always open, whatever the tree says.
    for (const char* world : {"world01", "world02", "world03"})
        mUnlockedWorlds.insert(world);
}

void DataManager::dataMigrationToGameProperty() {
    engine::UserDefault* flags = engine::UserDefault::getInstance();
    if (flags->getBoolForKey(kMigrationFlag, false)) return;

    auto finish = [flags] {
        flags->setBoolForKey(kMigrationFlag, true);
        flags->flush();
    };
    // A save already in the property store outranks the old files, which are then neither read nor
    // removed.
    if (!QVGameProperty::sharedInstance()->getString(kUserDataKey, "").empty()) {
        finish();
        return;
    }

    const std::string folder = engine::FileUtils::getInstance()->getWritablePath();
    std::vector<std::string> files;
    bool hasOldSave = false;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* item = ::readdir(dir)) {
            const std::string name = item->d_name;
            if (name == "." || name == "..") continue;
            const int prefix = positionOf(name, "userdata_");
            const int suffix = positionOf(name, ".sav");
            engine::log(engine::LogLevel::Debug, kTag, "%s(%d), %d, %d", name.c_str(), static_cast<int>(name.size()),
                        prefix, suffix);
            // The prefix and ending take 13 characters, so at least 6 must stand between them:
            // "userdata_123456.sav" has 19 and is taken, "userdata_ab.sav" has 15 and is not. The
            // first ".sav" must also end the name, which rules out "userdata_123456.sav.sav".
            if (prefix == 0 && suffix >= 0 && static_cast<std::size_t>(suffix) + 4 == name.size() &&
                name.size() >= 19) {
                engine::log(engine::LogLevel::Debug, kTag, "**** filename : %s", name.c_str());
                files.push_back(name);
            } else if (name == kOldSaveFile) {
                hasOldSave = true;
            }
        }
        ::closedir(dir);
    }
    // readdir promises no order, so sorting is what makes the choice on a tie repeatable.
    std::sort(files.begin(), files.end());
    if (hasOldSave) files.push_back(kOldSaveFile);

    // From the end, so on a tie "userdata.sav", then the candidate that sorts
    // last, wins.
    int best = -1;
    std::vector<bool> parsed(files.size(), false);
    for (std::size_t i = files.size(); i-- > 0;) {
        const std::string& name = files[i];
        engine::log(engine::LogLevel::Debug, kTag, "**** sorted filename : %s", name.c_str());
        std::string text;
        Dictionary* tree = nullptr;
        if (readWholeFile(folder + name, text))
            tree = JsonTreeConverter::sharedConverter()->dictionaryFrom(text.c_str(), nullptr);
        if (!tree) {
            engine::log(engine::LogLevel::Warn, kTag, "old save file %s cannot be read (%s); left in place", name.c_str(),
                        tree || text.empty() ? "no data" : JsonTreeConverter::sharedConverter()->lastFault().c_str());
            continue;
        }
        parsed[i] = true;
        const int score = arrayCount(tree, "cleared_stages") + arrayCount(tree, "skipped_stages");
        // Starting from -1 lets a readable save without any stages still win when there is nothing
        // better. With two dated candidates at 12 and "userdata.sav" at 5, the old file is
        // installed first, the later name replaces it, and the other 12 is not greater and changes
        // nothing.
        if (score > best) {
            engine::log(engine::LogLevel::Debug, kTag, "**** selected filename : %s", name.c_str());
            installUserData(tree);
            best = score;
        }
    }
    if (best >= 0) {
        // The sets must be read from the chosen tree before the save, which would otherwise write
        // their former contents over its lists.
        makeDataNewType();
        saveUserData(false);
    }

    // Only what was read goes: a file that could not be read may yet be
    // recovered by hand.
    for (std::size_t i = files.size(); i-- > 0;) {
        // Readable files that lost the comparison are removed as well. This loop comes after the
        // save, so no file goes before the chosen data has been stored.
        if (!parsed[i]) continue;
        engine::log(engine::LogLevel::Debug, kTag, "**** remove filename : %s", files[i].c_str());
        if (::unlink((folder + files[i]).c_str()) != 0)
            engine::log(engine::LogLevel::Warn, kTag, "cannot remove %s", files[i].c_str());
    }
    // The flag is set even when no file was found or one could not be read or removed, so the
    // folder is searched only once.
    finish();
}

void DataManager::unlockWorldForBugUser20140828() {
    engine::UserDefault* flags = engine::UserDefault::getInstance();
    if (flags->getBoolForKey(kUnlockRepairFlag, false)) return;
    // Without a save there is nothing to repair yet; the next start tries again.
    if (!mUserData) return;

    const std::string world = getWorldID(getWorldStageIdxFromUid(getLastOfClearedStage(false)).world);
    const int c = indexOfWorldIDFromShow(world);
    if (c >= 0 && c < static_cast<int>(mWorldIdListOrderByShow.size()) - 1) {
        // Opens the worlds in show order up to and including that of the last cleared stage: for
        // index 2, those at 0, 1 and 2, leaving out the ones already open.
        for (int i = 0; i <= c; ++i) {
            const std::string& id = mWorldIdListOrderByShow[static_cast<std::size_t>(i)];
            if (!didUnlockWorld(id)) unlockWorld(id);
        }
    }
    saveUserData(true);
    // Set only after the save, so a run cut short before this point is repeated at the next start.
    flags->setBoolForKey(kUnlockRepairFlag, true);
    flags->flush();
}
