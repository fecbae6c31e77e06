/*
 * Loads the game catalogue from one JSON text and answers questions about it: stages, special
 * worlds, ads, costumes, shop offers, settings and texts. parseGameDataFromJSON checks the text,
 * keeps some sections as trees and hands others to loaders, which append records to a store and
 * index them by uid, with a list of uids in catalogue order for all but costumes. Lookups read
 * those indexes, and settings are read from their tree at each call with a built-in default for a
 * missing value. Parsing therefore has to come first; until then lookups find nothing or give
 * defaults. The same object also holds the current selection, the map cells being edited and a
 * keyed set of shared objects.
 */
#include "DataManager.h"

#include <json/json.h>

#include <algorithm>
#include <cstring>
#include <exception>

#include "BoxedNumber.h"
#include "GameBuildSettings.h"
#include "JsonTreeConverter.h"
#include "NoloUtil.h"
#include "QVGamePatcher.h"
#include "QVGameUtils.h"
#include "StringUtil.h"
#include "Utils.h"
#include "csv_parser.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/textures/SpriteFrameCache.h"

using engine::Array;
using engine::Bool;
using engine::Dictionary;
using engine::Object;
using engine::String;

namespace {

// ---- what the catalogue asks of the platform ----

// Now as 14 digits of local time, from the Java side.
std::string localTimeNow() {
    return QVGameUtils::sharedInstance()->getLocalTimeWithDelta(0);
}

// Where the patcher keeps a downloaded file; "" when it has none.
std::string patchFilePath(const std::string& name) {
    return QVGamePatcher::sharedInstance()->getPatchFilePath(name.c_str());
}

bool frameExists(const std::string& name) {
    return engine::SpriteFrameCache::getInstance()->spriteFrameByName(name) != nullptr;
}

// ---- typed reads from data trees ----

Dictionary* dictionaryAt(Dictionary* d, const std::string& key) {
    // A null dictionary, a missing key and a value of another type all give null, so these reads
    // can be chained without checks between them, as in textAt(dictionaryAt(entry, "icon"),
    // "url").
    return d ? dynamic_cast<Dictionary*>(d->objectForKey(key)) : nullptr;
}

Array* arrayAt(Dictionary* d, const std::string& key) {
    return d ? dynamic_cast<Array*>(d->objectForKey(key)) : nullptr;
}

BoxedNumber* numberAt(Dictionary* d, const std::string& key) {
    return d ? dynamic_cast<BoxedNumber*>(d->objectForKey(key)) : nullptr;
}

// True, with the text, when the key holds a string.
bool readText(Dictionary* d, const std::string& key, std::string& out) {
    auto* s = d ? dynamic_cast<String*>(d->objectForKey(key)) : nullptr;
    // On failure out is left untouched. Callers rely on this: a default placed in the field
    // beforehand survives a missing key. A key that holds an empty string still counts as success.
    if (!s) return false;
    out = s->str();
    return true;
}

std::string textAt(Dictionary* d, const std::string& key) {
    std::string out;
    readText(d, key, out);
    return out;
}

bool readInt(Dictionary* d, const std::string& key, int& out) {
    BoxedNumber* n = numberAt(d, key);
    if (!n) return false;
    out = n->getIntValue();
    return true;
}

bool readFloat(Dictionary* d, const std::string& key, float& out) {
    BoxedNumber* n = numberAt(d, key);
    if (!n) return false;
    out = n->getFloatValue();
    return true;
}

// A number that is not 0; false for anything else.
bool numberIsSet(Dictionary* d, const std::string& key) {
    BoxedNumber* n = numberAt(d, key);
    return n && n->getDoubleValue() != 0.0;
}

// "field.<lang>" when that key holds text, else "field" when it does.
bool readLocalizedText(Dictionary* d, const std::string& field, const std::string& language, std::string& out) {
    // With language "ko" and field "name" this tries "name.ko" first, then "name". An empty string
    // under the first key is accepted and stops the fallback.
    return readText(d, field + "." + language, out) || readText(d, field, out);
}

// The "order" array and "data" object of a catalogue section.
bool sectionParts(Object* section, Array*& order, Dictionary*& data) {
    auto* d = dynamic_cast<Dictionary*>(section);
    // Both outputs are assigned on every path, so callers may pass them uninitialised. A section
    // that is null or not a dictionary makes both null and the result false.
    order = arrayAt(d, "order");
    data = dictionaryAt(d, "data");
    return order && data;
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Date texts compare as 14 digits; shorter ones mean the start of their span.
std::string padTo14(std::string text) {
    // "20240315" becomes "20240315000000", midnight at the start of that day, so a closing date
    // given with 8 digits shuts its window as the day begins. An empty text becomes 14 zeros,
    // earlier than any real time. Longer text passes unchanged.
    if (text.size() < 14) text.append(14 - text.size(), '0');
    return text;
}

bool isOneOf(const std::string& uid, const char* const* list, std::size_t count) {
    return std::find(list, list + count, uid) != list + count;
}

// Takes the list's length from the array type, so a list can grow without a count to keep in step.
template <std::size_t N>
bool isOneOf(const std::string& uid, const char* const (&list)[N]) {
    return isOneOf(uid, list, N);
}

// The costume icons of shop offers are looked up among loaded frames. An icon that is in none of
// these sheets, nor in one loaded elsewhere, costs its offer its place in the shop.
const char* const kInterfaceSheets[] = {
    "ccbResources/ui001.plist", "ccbResources/ui003.plist", "ccbResources/ui005.plist", "ccbResources/ui007.plist",
    "ccbResources/ui008.plist", "ccbResources/ui009.plist", "ccbResources/ui010.plist", "ccbResources/ui011.plist",
};

}  // namespace

// ---- the object ----

DataManager* DataManager::sSharedManager = nullptr;

DataManager* DataManager::sharedManager() {
    // The pointer is set after the constructor returns, so nothing the constructor calls may ask
    // for sharedManager(); it would start building another manager.
    if (!sSharedManager) sSharedManager = new DataManager();
    return sSharedManager;
}

DataManager::DataManager() {
    mObjectData = Dictionary::create();
    // Gives the member a reference of its own, which the destructor releases.
    mObjectData->retain();

    // Play order: the hell worlds sit between the normal ones.
    auto worlds = [this](int from, int to) {
        for (int i = from; i <= to; ++i)
            mWorldIdList.push_back(Utils::stringFormat("world%02d", i));
    };
    auto hell = [this](int k) { mWorldIdList.push_back(Utils::stringFormat("hell%02d", k)); };
    // A world index is a position in this list: 0 to 5 are world01 to world06, 6 is hell01, 7 is
    // world07, and the last of the 34 entries, world29, is 33. Inserting or moving an entry
    // changes which world every later index selects.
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

    // The same 34 ids with the hell worlds moved to the end. Positions differ from the play order:
    // 6 is world07 here but hell01 there, so an index into one list must not be used on the other.
    for (int i = 1; i <= 29; ++i)
        mWorldIdListOrderByShow.push_back(Utils::stringFormat("world%02d", i));
    for (int k = 1; k <= 5; ++k)
        mWorldIdListOrderByShow.push_back(Utils::stringFormat("hell%02d", k));
}

DataManager::~DataManager() {
    engine::releaseAndNull(mCashItemData);
    engine::releaseAndNull(mGameItemData);
    engine::releaseAndNull(mUserData);
    engine::releaseAndNull(mSettingData);
    engine::releaseAndNull(mLocalPushData);
    engine::releaseAndNull(mObjectData);
    engine::releaseAndNull(mMineProbData);
    engine::releaseAndNull(mRoomRewardProbData);
    // No null check is needed, since setEditingMapData strips nulls before it stores the cells.
    for (MapData* cell : mEditingMapData)
        cell->release();
    mEditingMapData.clear();
}

std::vector<MapData*> DataManager::getEditingMapData() {
    // Copies the pointers without retaining the cells. A caller that keeps one past the next
    // setEditingMapData has to retain it itself.
    return mEditingMapData;
}

void DataManager::setEditingMapData(std::vector<MapData*> cells) {
    // Retain the new cells before releasing the old ones: they may overlap.
    for (MapData* cell : cells) {
        if (cell) cell->retain();
    }
    for (MapData* cell : mEditingMapData)
        cell->release();
    // Nulls are accepted from the caller but not stored, which is what lets the release loops here
    // and in the destructor skip the check.
    cells.erase(std::remove(cells.begin(), cells.end(), nullptr), cells.end());
    mEditingMapData = std::move(cells);
}

std::string DataManager::getCurrentFile() {
    return mCurrentFile;
}
void DataManager::setCurrentFile(std::string name) {
    mCurrentFile = std::move(name);
}
std::string DataManager::getSelectedWorldName() {
    // Worked out from the selected index at each call, so it follows the texts loaded at that
    // moment. An index outside the world list yields the name of world01, because getWorldID falls
    // back to it.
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

void DataManager::setObjectForKey(Object* object, const std::string& key) {
    // Passing null is the way to remove a key; the dictionary is not handed a null object.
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
    return engine::UserDefault::getInstance()->getBoolForKey("muted", false);
}

// ---- catalogue loading ----

void DataManager::parseGameDataFromJSON(const char* text) {
    // Can be called again with a newer catalogue. A section that is absent leaves the earlier data
    // for it in place, whereas one that is present but malformed empties the lists its loader
    // fills. Text that fails the check changes none of the loaded sections, but the fallbacks at
    // the end still run.
    bool valid = false;
    if (text) {
        Json::Reader reader;
        Json::Value value;
        // The reader throws on very deep nesting; that text is as bad as any
        // other it rejects.
        try {
            valid = reader.parse(text, text + std::strlen(text), value, false);
        } catch (const std::exception&) {
            valid = false;
        }
    }

    // jsoncpp takes comments and any root; the tree needs plain JSON with an
    // object at the root, else nothing loads.
    Dictionary* root = valid ? JsonTreeConverter::sharedConverter()->dictionaryFrom(text, nullptr) : nullptr;
    if (root) {
        engine::Keep<Dictionary> keep(root);
        auto fixed = [root](const char* key, Dictionary*& member) {
            // A section of the wrong type is ignored and the member keeps its earlier tree. The
            // members outlive the parsed root, so each has to hold its own reference to its
            // section.
            if (auto* section = dictionaryAt(root, key)) engine::assignRetained(member, section);
        };
        fixed("game_item", mGameItemData);
        fixed("cash_item", mCashItemData);
        fixed("setting", mSettingData);
        fixed("local_push", mLocalPushData);
        fixed("mine_prob_data", mMineProbData);
        fixed("room_reward_prob", mRoomRewardProbData);

        // The loaders do not read each other's results, so the order of the keys in the root does
        // not matter. The one check across sections, offers against costumes, waits until this
        // loop is done.
        for (const auto& entry : *root) {
            const std::string& key = entry.key;
            Object* section = entry.object;
            auto* sectionDictionary = dynamic_cast<Dictionary*>(section);
            if (key == "stage") {
                loadStageSection(section);
            } else if (key == "special_world.v2") {
                loadSpecialWorldSection(section);
            } else if (key == "cpc_ad.v2") {
                loadCpcAdSection(section);
            } else if (key == "room_object") {
                makeRoomItemMap(sectionDictionary);
            } else if (key == "room_visitor") {
                makeRoomVisitorMap(sectionDictionary);
            } else if (key == "room_food") {
                makeRoomFoodMap(sectionDictionary);
            } else if (key == "room_gold") {
                makeRoomGoldMap(sectionDictionary);
            } else if (key == "event_cash_item") {
                makeEventCashItemMap(sectionDictionary);
            } else if (key == "shop_costume") {
                makeShopItemMap(sectionDictionary);
            } else if (key == "costume_set") {
                makeCostumeSetMap(sectionDictionary);
            } else if (key == "string") {
                loadGameDataStrings(section);
            }
        }
    }

    // Reached when no costume was ever loaded or when the section held no usable entry. It gives
    // the built-in shop offer below a costume to point at.
    if (mCostumeSetMap.empty()) {
        CostumeSetInfo& costume = mCostumeStore.emplace_back();
        costume.uid = "costume.none";
        costume.name = "TUMBLEROO";
        costume.dialog_prefix = "dialog_player";
        costume.bounce = "normal";
        costume.v_bounce = "bounce_vertical";
        costume.h_bounce = "bounce_horizontal";
        costume.icon = "costume_none.png";
        mCostumeSetMap[costume.uid] = &costume;
    }

    // The sheets have to be in the cache before offers are checked for their pictures; with the
    // two steps swapped, offers whose icons live in these sheets would be dropped. This runs even
    // when the text was rejected.
    for (const char* sheet : kInterfaceSheets)
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);

    dropOffersWithoutPicture();

    // Comes after the dropping step because that step can empty the map. The built-in offer is
    // thus not itself checked for a picture, and the shop has at least one entry after every
    // parse.
    if (mShopItemMap.empty()) {
        ShopItem& offer = mShopItemStore.emplace_back();
        offer.uid = "shop.costumenone";
        offer.name = "TUMBLEROO";
        offer.status_open = true;
        offer.price_type = SHOP_PRICE_OTHER;
        offer.costume = "costume.none";
        mShopItemMap[offer.uid] = &offer;
        mShopItemUids.push_back(offer.uid);
    }
}

void DataManager::dropOffersWithoutPicture() {
    // An offer the shop cannot draw: its costume has no record, or the
    // costume's icon is in no loaded sheet.
    std::vector<std::string> dropped;
    for (const std::string& uid : mShopItemUids) {
        ShopItem* offer = getShopItemByUid(uid);
        // An offer that names no costume has no costume picture to check, so it stays.
        if (!offer || offer->costume.empty()) continue;
        CostumeSetInfo* costume = getCostumeSetInfo(offer->costume);
        if (!costume || !frameExists(costume->icon)) dropped.push_back(uid);
    }
    // Erasing waits for a second pass because it would invalidate the loop over the same vector. A
    // uid listed twice is also collected twice, and each turn removes one occurrence; the second
    // erase from the map then finds nothing.
    for (const std::string& uid : dropped) {
        auto it = std::find(mShopItemUids.begin(), mShopItemUids.end(), uid);
        if (it != mShopItemUids.end()) mShopItemUids.erase(it);
        mShopItemMap.erase(uid);
    }
}

void DataManager::loadStageSection(Object* section) {
    // "order" gives the sequence and holds keys into "data", but the stage is registered under the
    // entry's own "uid". Elements that are not strings, or whose entry is missing or has no "uid"
    // text, are skipped without stopping the load. A repeated uid is listed twice, and its map
    // entry points to the later record.
    mStageUids.clear();
    mStageMap.clear();
    Array* order;
    Dictionary* data;
    if (!sectionParts(section, order, data)) return;
    for (Object* element : *order) {
        auto* key = dynamic_cast<String*>(element);
        if (!key) continue;
        Dictionary* entry = dictionaryAt(data, key->str());
        std::string uid;
        if (!readText(entry, "uid", uid)) continue;
        // The map keeps the address of the stored record, so the store must be a container that
        // does not move its elements as it grows. The other record stores have the same
        // requirement.
        StageInfo& stage = mStageStore.emplace_back();
        stage.uid = uid;
        mStageMap[uid] = &stage;
        mStageUids.push_back(uid);
    }
}

void DataManager::loadSpecialWorldSection(Object* section) {
    mSpecialWorldMap.clear();
    mSpecialWorldUids.clear();
    Array* order;
    Dictionary* data;
    if (!sectionParts(section, order, data)) return;
    for (Object* element : *order) {
        auto* key = dynamic_cast<String*>(element);
        if (!key) continue;
        Dictionary* entry = dictionaryAt(data, key->str());
        std::string uid;
        if (!readText(entry, "uid", uid)) continue;

        SpecialWorldInfo& world = mSpecialWorldStore.emplace_back();
        // From here on only the uid was required. A field that is missing or of the wrong type
        // keeps the default of the new record, and the world is still listed.
        readText(entry, "type", world.type);
        world.uid = uid;
        readText(entry, "open_date", world.open_date);
        readText(entry, "close_date", world.close_date);
        readInt(entry, "open_time", world.open_time);
        readInt(entry, "close_time", world.close_time);
        readInt(entry, "difficulty", world.difficulty);
        readInt(entry, "open_cost", world.open_cost);
        readText(entry, "name", world.name);
        readText(entry, "name_ko", world.name_ko);
        world.always_open = numberIsSet(entry, "always_open");
        if (Array* days = arrayAt(entry, "open_day")) {
            for (Object* day : *days) {
                if (auto* n = dynamic_cast<BoxedNumber*>(day)) world.open_day.insert(n->getIntValue());
            }
        }

        auto numbers = [entry](const char* field, std::vector<int>& out) {
            if (Array* list = arrayAt(entry, field)) {
                for (Object* o : *list) {
                    if (auto* n = dynamic_cast<BoxedNumber*>(o)) out.push_back(n->getIntValue());
                }
            }
        };
        // The type decides which fields are read: "normal" takes rewards and creators, and any
        // other type, including a missing one, takes the steps in "mine_data".
        if (world.type == "normal") {
            numbers("reward_clear", world.reward_clear);
            numbers("reward_share", world.reward_share);
            // Counts the array's elements, not the numbers kept from it: [10, 20, 30] gives 3
            // stages. Without the array the record's default count stays.
            if (Array* share = arrayAt(entry, "reward_share")) world.stage_count = static_cast<int>(share->count());
            if (Array* creators = arrayAt(entry, "creator")) {
                for (Object* o : *creators) {
                    if (auto* s = dynamic_cast<String*>(o)) world.creator.push_back(s->str());
                }
            }
        } else if (Array* steps = arrayAt(entry, "mine_data")) {
            for (Object* o : *steps) {
                if (auto* step = dynamic_cast<Dictionary*>(o)) {
                    // The record stores a bare pointer to a dictionary inside the parsed tree. It
                    // needs its own reference to stay valid once that tree is gone.
                    step->retain();
                    world.mine_data.push_back(step);
                }
            }
        }

        mSpecialWorldMap[uid] = &world;
        mSpecialWorldUids.push_back(uid);
    }
}

// Filters the ads while loading, not when they are asked for. Language, platform, date and picture
// are judged once here, so an ad that ends later stays listed until the section is loaded again.
void DataManager::loadCpcAdSection(Object* section) {
    mCpcAdMap.clear();
    mCpcAdUids.clear();
    const std::string language = NoloUtil::getCurrentLanguageCode();
    Array* order;
    Dictionary* data;
    if (sectionParts(section, order, data)) {
        for (Object* element : *order) {
            auto* key = dynamic_cast<String*>(element);
            if (!key) continue;
            Dictionary* entry = dictionaryAt(data, key->str());
            if (!entry) continue;

            std::string now = localTimeNow();
            // Dates are compared as text, which works because the digits run from year to day.
            // With now "20240315093000" this gives "20240315".
            const std::string today = now.substr(0, std::min<std::size_t>(8, now.size()));
            const std::string include = textAt(entry, "lang_include");
            const std::string exclude = textAt(entry, "lang_exclude");
            const std::string os = textAt(entry, "os");
            const std::string begin = textAt(entry, "begin");
            const std::string end = textAt(entry, "end");
            // Without a date nothing can be known to be running.
            if (today.empty()) continue;
            // A substring test: include "ko,en" admits language "en". An empty include list admits
            // every language and an empty exclude list bars none, but an empty os text bars the
            // ad.
            if (!include.empty() && !contains(include, language)) continue;
            if (!exclude.empty() && contains(exclude, language)) continue;
            if (!contains(os, "android")) continue;
            // Both ends count as running days: on "20240315" an ad ending "20240315" still shows.
            // The dates should have 8 digits, as a 14-digit begin sorts after its own day and
            // would start the ad a day late. An empty begin sets no lower limit; an empty end
            // rules the ad out.
            if (today < begin || today > end) continue;

            CpcAdInfo info;
            info.uid = textAt(entry, "uid");
            info.icon = textAt(dictionaryAt(entry, "icon"), "url");
            info.click_url = textAt(entry, "click_url");
            info.os = os;
            info.begin = begin;
            info.end = end;
            info.android_pkgname = textAt(entry, "android_pkgname");
            info.android_scheme = textAt(entry, "android_scheme");
            info.ios_scheme = textAt(entry, "ios_scheme");
            info.ios_app_id = textAt(entry, "ios_app_id");
            info.is_external = numberIsSet(entry, "is_external");

            // The ad is listed only if its picture has already been downloaded, so nothing waits
            // for the network when it is shown. The record stays local until this passes, which
            // keeps rejected ads out of the store.
            if (info.icon.empty() || !Utils::fileExists(patchFilePath(info.icon))) continue;
            CpcAdInfo& kept = mCpcAdStore.emplace_back(std::move(info));
            mCpcAdMap[kept.uid] = &kept;
            mCpcAdUids.push_back(kept.uid);
        }
    }

    // Sits outside the check on the section and skips the filters above, so once this loader has
    // run the list has at least one ad, in last place. A catalogue ad with the same uid would lose
    // its map entry to this one.
    CpcAdInfo& builtin = mCpcAdStore.emplace_back();
    builtin.uid = GameBuildSettings::kBuiltinCpcUid;
    builtin.icon = GameBuildSettings::kBuiltinCpcIcon;
    builtin.os = "android,ios";
    builtin.begin = "20200101";
    builtin.end = "20501231";
    builtin.android_pkgname = GameBuildSettings::kBuiltinCpcAndroidPackage;
    builtin.android_scheme = GameBuildSettings::kBuiltinCpcAndroidScheme;
    builtin.ios_scheme = GameBuildSettings::kBuiltinCpcIosScheme;
    builtin.ios_app_id = GameBuildSettings::kBuiltinCpcIosAppId;
    builtin.is_external = true;
    mCpcAdMap[builtin.uid] = &builtin;
    mCpcAdUids.push_back(builtin.uid);
}

void DataManager::loadGameDataStrings(Object* section) {
    mGameDataStrings.clear();
    auto* languages = dynamic_cast<Dictionary*>(section);
    if (!languages) return;
    const std::string code = NoloUtil::getCurrentLanguageCode();
    // English is chosen only when the language has no key at all. If the key exists but does not
    // hold a dictionary, no catalogue texts are loaded.
    Dictionary* texts = dictionaryAt(languages, languages->objectForKey(code) ? code : std::string("en"));
    if (!texts) return;
    for (const auto& entry : *texts) {
        auto* value = dynamic_cast<String*>(entry.object);
        // An empty text is left out so that getLocalizedString goes on to the string table instead
        // of returning nothing to show.
        if (entry.key.empty() || !value || value->length() == 0) continue;
        mGameDataStrings[entry.key] = value->str();
    }
}

void DataManager::makeCostumeSetMap(Dictionary* section) {
    mCostumeSetMap.clear();
    Array* order;
    Dictionary* data;
    if (!sectionParts(section, order, data)) return;
    const std::string language = NoloUtil::getCurrentLanguageCode();
    for (Object* element : *order) {
        auto* key = dynamic_cast<String*>(element);
        if (!key) continue;
        const std::string& uid = key->str();
        // Compares the catalogue key, so a restricted costume is dropped before its entry is
        // looked at.
        if (language != "ko" && isOneOf(uid, GameBuildSettings::kKoreanOnlyCostumes)) continue;
        Dictionary* entry = dictionaryAt(data, uid);
        if (!entry) continue;

        CostumeSetInfo costume;
        // These texts are required, and one missing or wrong type drops the costume. The weights
        // and the URL scheme read further down are optional and keep their defaults. The record is
        // filled locally so that a half-read one does not reach the store.
        if (!readLocalizedText(entry, "name", language, costume.name) ||
            !readText(entry, "dialog_prefix", costume.dialog_prefix) || !readText(entry, "bounce", costume.bounce) ||
            !readText(entry, "v_bounce", costume.v_bounce) || !readText(entry, "h_bounce", costume.h_bounce) ||
            !readText(entry, "icon", costume.icon))
            continue;
        costume.uid = uid;
        costume.is_none = uid == "costume.none";
        readFloat(entry, "weight_dia", costume.weight_dia);
        readFloat(entry, "weight_hit", costume.weight_hit);
        readText(entry, "urlscheme", costume.urlscheme);
        // Has to follow the read above: for this uid the build setting overrides whatever the
        // catalogue gives.
        if (uid == GameBuildSettings::kPartnerCostumeUid) costume.urlscheme = GameBuildSettings::kPartnerPackage;

        CostumeSetInfo& kept = mCostumeStore.emplace_back(std::move(costume));
        mCostumeSetMap[uid] = &kept;
        // The first costume under a hash keeps it: the chat sends the hash.
        mCostumeHashMap.emplace(static_cast<std::uint32_t>(StringUtil::GetHashCode(uid)), &kept);
    }
}

void DataManager::makeShopItemMap(Dictionary* section) {
    mShopItemMap.clear();
    mShopItemUids.clear();
    mShopPidMap.clear();
    Array* order;
    Dictionary* data;
    if (!sectionParts(section, order, data)) return;
    const std::string language = NoloUtil::getCurrentLanguageCode();
    for (Object* element : *order) {
        auto* key = dynamic_cast<String*>(element);
        if (!key) continue;
        const std::string& uid = key->str();
        if (language != "ko" && isOneOf(uid, GameBuildSettings::kKoreanOnlyOffers)) continue;
        Dictionary* entry = dictionaryAt(data, uid);
        if (!entry) continue;

        ShopItem offer;
        std::string status, priceType, appNameKo;
        auto* noad = dynamic_cast<Bool*>(entry->objectForKey("noad"));
        Dictionary* nameColor = dictionaryAt(entry, "name_color");
        // Every field listed must be present with the right type, or the whole offer is dropped.
        // Empty text is enough for the string fields, so a catalogue has to spell out unused ones
        // as "". "noad" must be a boolean and "name_color" an object.
        if (!readLocalizedText(entry, "name", language, offer.name) ||
            !readLocalizedText(entry, "appstore_price", language, offer.appstore_price) ||
            !readText(entry, "status", status) || !readText(entry, "pricetype", priceType) ||
            !readText(entry, "appstore_id", offer.appstore_id) || !readText(entry, "costume", offer.costume) ||
            !readText(entry, "discount", offer.discount) || !readText(entry, "tag", offer.tag) ||
            !readText(entry, "diamond_image", offer.diamond_image) || !readText(entry, "bg_image", offer.bg_image) ||
            !readText(entry, "bg_effect_image", offer.bg_effect_image) || !readText(entry, "open", offer.open) ||
            !readText(entry, "close", offer.close) || !readText(entry, "url_scheme", offer.url_scheme) ||
            !readText(entry, "pkg_name", offer.pkg_name) || !readText(entry, "app_name", offer.app_name) ||
            !readText(entry, "app_name_ko", appNameKo) || !readInt(entry, "diamond_price", offer.diamond_price) ||
            !readInt(entry, "addtional_diamond", offer.addtional_diamond) ||
            !readFloat(entry, "weight_dia", offer.weight_dia) || !readFloat(entry, "weight_hit", offer.weight_hit) ||
            !noad || !nameColor)
            continue;

        offer.uid = uid;
        offer.status_open = status == "open";
        // An unknown price type does not drop the offer; it falls to SHOP_PRICE_OTHER. In the same
        // way any status but "open" counts as not open.
        offer.price_type = priceType == "cash"      ? SHOP_PRICE_CASH
                           : priceType == "diamond" ? SHOP_PRICE_DIAMOND
                           : priceType == "reward"  ? SHOP_PRICE_REWARD
                                                    : SHOP_PRICE_OTHER;
        if (language == "ko") offer.app_name = appNameKo;
        offer.noad = noad->getValue();
        int r, g, b;
        // The object is required but its parts are not: if r, g or b is missing, the offer loads
        // without a colour of its own. Values keep their low 8 bits, so 300 becomes 44 and -1
        // becomes 255.
        if (readInt(nameColor, "r", r) && readInt(nameColor, "g", g) && readInt(nameColor, "b", b)) {
            offer.name_color = engine::Color3B(static_cast<std::uint8_t>(r & 0xFF), static_cast<std::uint8_t>(g & 0xFF),
                                               static_cast<std::uint8_t>(b & 0xFF));
            offer.has_name_color = true;
        }
        // Runs after the Korean app name is applied, so for this offer the build settings win in
        // every language.
        if (uid == GameBuildSettings::kPartnerOfferUid) {
            offer.url_scheme = GameBuildSettings::kPartnerScheme;
            offer.pkg_name = GameBuildSettings::kPartnerPackage;
            offer.app_name = GameBuildSettings::kPartnerTitle;
        }
        offer.open = padTo14(offer.open);
        offer.close = padTo14(offer.close);

        ShopItem& kept = mShopItemStore.emplace_back(std::move(offer));
        mShopItemMap[uid] = &kept;
        mShopItemUids.push_back(uid);
        // Leads from a store product id back to the offer's uid. If two offers share an id, the
        // later one takes it. The kept record is read because offer has been moved from.
        if (!kept.appstore_id.empty()) mShopPidMap[kept.appstore_id] = uid;
    }
}

void DataManager::makeEventCashItemMap(Dictionary* /*section*/) {}
void DataManager::makeRoomItemMap(Dictionary* /*section*/) {}
void DataManager::makeRoomVisitorMap(Dictionary* /*section*/) {}
void DataManager::makeRoomFoodMap(Dictionary* /*section*/) {}
void DataManager::makeRoomGoldMap(Dictionary* /*section*/) {}

// ---- catalogue lookups ----

CostumeSetInfo* DataManager::getCostumeSetInfo(const std::string& uid) {
    // Uses find because operator[] would insert a null record for an unknown uid, and the map
    // would then no longer look empty to the fallback in parseGameDataFromJSON.
    auto it = mCostumeSetMap.find(uid);
    return it == mCostumeSetMap.end() ? nullptr : it->second;
}

ShopItem* DataManager::getShopItemByUid(const std::string& uid) {
    auto it = mShopItemMap.find(uid);
    return it == mShopItemMap.end() ? nullptr : it->second;
}

std::vector<std::string>& DataManager::getShopItemUids() {
    // Returns the live list, not a copy as the other list getters do. A parse rewrites it, so do
    // not hold an iterator into it across one.
    return mShopItemUids;
}

std::vector<std::string> DataManager::getAvailableCpcList() {
    return mCpcAdUids;
}

CpcAdInfo* DataManager::getCpcAdInfoByUid(const std::string& uid) {
    auto it = mCpcAdMap.find(uid);
    return it == mCpcAdMap.end() ? nullptr : it->second;
}

std::vector<std::string> DataManager::getSpecialWorldList() {
    return mSpecialWorldUids;
}

SpecialWorldInfo* DataManager::getSpecialWorldInfoByUid(const std::string& uid) {
    auto it = mSpecialWorldMap.find(uid);
    return it == mSpecialWorldMap.end() ? nullptr : it->second;
}

std::string DataManager::getWorldID(int index) {
    // An index out of range gives the first world instead of failing: -1 and 34 both yield
    // "world01". The negative test must come before the cast, which would turn -1 into a huge
    // number.
    if (index < 0 || static_cast<std::size_t>(index) >= mWorldIdList.size()) return mWorldIdList.front();
    return mWorldIdList[static_cast<std::size_t>(index)];
}

std::vector<std::string> DataManager::getStageList() {
    return mStageUids;
}

// ---- settings ----

int DataManager::settingInt(const std::string& key, int defaultValue) {
    // The default is returned when no settings are loaded, when the key is missing and when its
    // value is not a number.
    int value = defaultValue;
    readInt(mSettingData, key, value);
    return value;
}

bool DataManager::settingFlag(const std::string& key, bool defaultValue) {
    // The setting has to be held as a number, with 0 for off and other whole numbers for on. A
    // value of another type is treated as missing and gives the default.
    BoxedNumber* n = numberAt(mSettingData, key);
    return n ? n->getIntValue() != 0 : defaultValue;
}

std::string DataManager::settingText(const std::string& key, const std::string& defaultValue) {
    std::string value;
    // An empty text in the settings is a real value and is returned as such; the default covers
    // only a missing key or another type.
    return readText(mSettingData, key, value) ? value : defaultValue;
}

std::string DataManager::timeWindowPopup(const char* textKey, const char* openKey, const char* closeKey) {
    std::string text, open, close;
    // All three settings are needed; if one is missing there is no popup.
    if (!readText(mSettingData, textKey, text) || !readText(mSettingData, openKey, open) ||
        !readText(mSettingData, closeKey, close))
        return "";
    const std::string now = localTimeNow();
    // Both ends are inclusive. Open "20240301" and close "20240315" show the text from the first
    // midnight up to "20240315000000", so covering the 15th itself takes a full closing time such
    // as "20240315235959". If the clock gives an empty text, the first comparison fails and
    // nothing shows.
    if (padTo14(open) <= now && padTo14(close) >= now) return text;
    return "";
}

int DataManager::getRewardForNewUser() {
    return settingInt("reward_new_user", 0);
}
int DataManager::getSNSReward() {
    return settingInt("sns_share_reward", 20);
}
bool DataManager::isSNSShareEnabled() {
    return settingFlag("sns_share_enabled", true);
}
bool DataManager::isInterstitialAdEnabled() {
    return settingFlag("interstitial_ad_enabled", true);
}
bool DataManager::showInterstialAdAtLaunch() {
    return settingFlag("show_interstitial_ad_at_launch", false);
}
int DataManager::getInterstitalAdPerStage() {
    return settingInt("interstitial_ad_per_stage", 5);
}
int DataManager::getCostForUnlockHell() {
    return settingInt("cost_unlock_hell", 70);
}
int DataManager::getCostForUnlockWorld() {
    return settingInt("cost_unlock_world", 50);
}
int DataManager::getCostForUnlockWorld(const std::string& worldId) {
    // For "world07" this reads "cost_unlock_world07". When that key is missing the answer is 50,
    // not the general "cost_unlock_world" setting, and a hell world id gets the same 50.
    return settingInt("cost_unlock_" + worldId, 50);
}
int DataManager::getDailyRewardAmount(int day) {
    // The day is padded to two digits, so day 3 reads "daily_reward_day03".
    return settingInt(Utils::stringFormat("daily_reward_day%02d", day), 1);
}
int DataManager::getAgitShareReward() {
    return settingInt("agit_share_reward", 10);
}
int DataManager::getAgitTutorialRewardGold() {
    return settingInt("agit_initial_gold", 100);
}
int DataManager::getRoomCheckInterval() {
    return settingInt("interval_room_check", 1800);
}
std::string DataManager::getLimitedPopup() {
    return timeWindowPopup("limited_popup", "limited_popup_open", "limited_popup_close");
}
std::string DataManager::getEventShopPopup() {
    return timeWindowPopup("event_shop_popup", "event_shop_popup_open", "event_shop_popup_close");
}
std::string DataManager::getCpcText() {
    return settingText(NoloUtil::getCurrentLanguageCode() == "ko" ? "msg_cpc_ad_ko" : "msg_cpc_ad", "");
}
std::string DataManager::getIndiaEventEndDate() {
    return settingText("event_india_popup_end", "");
}
std::string DataManager::couponAppVersionForIOS() {
    return settingText("coupon_app_version_ios", "1");
}
int DataManager::getMaxChannel() {
    return settingInt("chat_max_channel", 9999);
}
int DataManager::getMaxUser() {
    return settingInt("chat_max_user_in_channel", 100);
}

double DataManager::messageFadeTime() {
    // There are two different fallbacks: 5 while no settings are loaded, and 0 once they are
    // loaded but lack a number under this key.
    if (!mSettingData) return 5.0;
    BoxedNumber* n = numberAt(mSettingData, "chat_force_display_system_message");
    return n ? n->getDoubleValue() : 0.0;
}

std::string DataManager::getSystemMessageColor() {
    return settingText("chat_message_color_system", "");
}

std::string DataManager::getUserMessageColor(int grade) {
    // Grade 3 reads "chat_message_color_grade3", while 0, 6 or a negative grade reads the normal
    // colour. If a grade's own key is missing, the result is the built-in "255.255.255", not the
    // normal colour.
    const std::string key = grade >= 1 && grade <= 5 ? Utils::stringFormat("chat_message_color_grade%d", grade)
                                                     : std::string("chat_message_color_normal");
    return settingText(key, "255.255.255");
}

int DataManager::getProhibitRepeatSayingCount() {
    return settingInt("chat_count_prohibit_repeat_saying", 3);
}

// ---- texts ----

void DataManager::readStringTable(const std::string& file, std::map<std::string, std::string>& table) {
    std::vector<unsigned char> bytes;
    engine::FileUtils::getInstance()->getFileData(file, bytes);

    csv_parser parser;
    parser.initWithBuffer(bytes.data(), static_cast<long>(bytes.size()));
    parser.set_enclosed_char('"', ENCLOSURE_OPTIONAL);
    parser.set_field_term_char('\t');
    parser.set_line_term_char('\n');
    // Without a header row the table is left as it was.
    if (!parser.more_rows) return;

    // The key column counts as a cell: the language "id" reads the keys.
    const std::string language = NoloUtil::getCurrentLanguageCode();
    const std::vector<std::string> header = parser.get_row();
    std::size_t english = 1;
    bool hasLanguage = false;
    std::size_t languageColumn = 0;
    for (std::size_t i = 0; i < header.size(); ++i) {
        // With a header of id, en, ko, language "ko" picks column 2 and "fr" falls back to the
        // "en" column. If no cell reads "en", the fallback is column 1, the first after the keys.
        // For language "en" this branch matches first, and the fallback column is then the right
        // one.
        if (header[i] == "en") {
            english = i;
        } else if (header[i] == language) {
            languageColumn = i;
            hasLanguage = true;
        }
    }
    const std::size_t column = hasLanguage ? languageColumn : english;

    while (parser.more_rows) {
        std::vector<std::string> row = parser.get_row();
        // A row too short for the chosen column is skipped, so its key stays unknown. The test
        // also rules out empty rows, which makes row[0] valid below.
        if (row.size() <= column) continue;
        // emplace keeps the first text for a key, so later rows with the same key are ignored.
        table.emplace(row[0], row[column]);
    }
}

std::string DataManager::getLocalizedString(std::string key) {
    if (!mStringTableLoaded) {
        // Set before the read so that a file that is missing or empty is tried just once. The
        // table also stays in the language that was current at that first call.
        mStringTableLoaded = true;
        readStringTable("game-flingdrop-string.tsv", mStringTable);
    }
    // Catalogue texts override the table, and since both are searched at each call, a newly loaded
    // catalogue takes effect at once. A key found in neither is returned itself, so a missing text
    // shows up as its key.
    auto game = mGameDataStrings.find(key);
    if (game != mGameDataStrings.end()) return game->second;
    auto table = mStringTable.find(key);
    if (table != mStringTable.end()) return table->second;
    return key;
}

std::map<std::string, std::string>& DataManager::getForbiddenStringTable() {
    // Emptiness serves as the sign that the table is unread, so a file that yields no rows is read
    // again at each call. The caller gets the live table, and whatever it changes stays changed.
    if (mForbiddenStringTable.empty()) readStringTable("game-flingdrop-forbidden_string.tsv", mForbiddenStringTable);
    return mForbiddenStringTable;
}
