#include "DataManager.h"

#include <dirent.h>
#include <json/json.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <exception>
#include <utility>

#include "BoxedNumber.h"
#include "GameBuildSettings.h"
#include "JsonTreeConverter.h"
#include "NoloUtil.h"
#include "PlayerAPIManager.h"
#include "QVGamePatcher.h"
#include "QVGameProperty.h"
#include "QVGameUtils.h"
#include "StringUtil.h"
#include "Utils.h"
#include "csv_parser.h"
#include "engine/base/Log.h"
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
    return readText(d, field + "." + language, out) || readText(d, field, out);
}

// The "order" array and "data" object of a catalogue section.
bool sectionParts(Object* section, Array*& order, Dictionary*& data) {
    auto* d = dynamic_cast<Dictionary*>(section);
    order = arrayAt(d, "order");
    data = dictionaryAt(d, "data");
    return order && data;
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Date texts compare as 14 digits; shorter ones mean the start of their span.
std::string padTo14(std::string text) {
    if (text.size() < 14) text.append(14 - text.size(), '0');
    return text;
}

bool isOneOf(const std::string& uid, const char* const* list, std::size_t count) {
    return std::find(list, list + count, uid) != list + count;
}

template <std::size_t N>
bool isOneOf(const std::string& uid, const char* const (&list)[N]) {
    return isOneOf(uid, list, N);
}

constexpr const char* kTag = "DataManager";

constexpr const char* kUserDataKey = "userdata";
constexpr const char* kUnreadableUserDataKey = "userdata_unreadable";
constexpr const char* kMigrationFlag = "dataMigration20140731";
constexpr const char* kUnlockRepairFlag = "unlockworlds_for_buguser_20140828";
constexpr const char* kOldSaveFile = "userdata.sav";
constexpr const char* kNoClearedStage = "no_cleared_stage";
constexpr const char* kAllCleared = "all_cleared";
constexpr int kCellCount = 260;

// A normal world has 28 stages, a hell world 21.
int lastStageIndexOf(const std::string& worldId) {
    return worldId.find("hell") != std::string::npos ? 20 : 27;
}

bool isHellWorld(const std::string& worldId) {
    return worldId.find("hell") != std::string::npos;
}

// The costume ids of the first releases, saved without their prefix.
std::string withCostumePrefix(const std::string& id) {
    static const char* const kLegacy[] = {"none", "captain", "invi", "rabbit"};
    return isOneOf(id, kLegacy) ? "costume." + id : id;
}

// Number of elements of an array under the key; 0 when it is not an array.
int arrayCount(Dictionary* d, const std::string& key) {
    Array* a = arrayAt(d, key);
    return a ? static_cast<int>(std::min<std::size_t>(a->count(), INT_MAX)) : 0;
}

// Positions in the migration's log lines: -1 for "not there".
int positionOf(const std::string& text, const char* part) {
    std::size_t at = text.find(part);
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

// A stage uid becomes part of a resource path: it must not leave "mapdata/".
bool isSafeStageName(const std::string& uid) {
    return !uid.empty() && uid.find('/') == std::string::npos && uid.find('\\') == std::string::npos &&
           uid.find("..") == std::string::npos && uid.find('\0') == std::string::npos;
}

// A cell key: plain decimal, no sign, no leading zero (so no two keys name
// the same cell). Large values saturate; the caller bounds them.
bool cellIndexOf(const std::string& key, std::size_t& index) {
    if (key.empty() || (key.size() > 1 && key[0] == '0')) return false;
    std::size_t value = 0;
    for (char c : key) {
        if (c < '0' || c > '9') return false;
        if (value < 100000) value = value * 10 + static_cast<std::size_t>(c - '0');
    }
    index = value;
    return true;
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

// Reads a whole file; false when it cannot be read.
bool readWholeFile(const std::string& path, std::string& out) {
    std::vector<unsigned char> bytes;
    if (!engine::FileUtils::getInstance()->getFileData(path, bytes)) return false;
    out.assign(bytes.begin(), bytes.end());
    return true;
}

const char* const kInterfaceSheets[] = {
    "ccbResources/ui001.plist", "ccbResources/ui003.plist", "ccbResources/ui005.plist", "ccbResources/ui007.plist",
    "ccbResources/ui008.plist", "ccbResources/ui009.plist", "ccbResources/ui010.plist", "ccbResources/ui011.plist",
};

}  // namespace

// ---- the object ----

DataManager* DataManager::sSharedManager = nullptr;

DataManager* DataManager::sharedManager() {
    if (!sSharedManager) sSharedManager = new DataManager();
    return sSharedManager;
}

DataManager::DataManager() {
    mObjectData = Dictionary::create();

    // Play order: the hell worlds sit between the normal ones.
    auto worlds = [this](int from, int to) {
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
        engine::Ref<Dictionary> keep(root);
        auto fixed = [root](const char* key, engine::Ref<Dictionary>& member) {
            if (auto* section = dictionaryAt(root, key)) member = section;
        };
        fixed("game_item", mGameItemData);
        fixed("cash_item", mCashItemData);
        fixed("setting", mSettingData);
        fixed("local_push", mLocalPushData);
        fixed("mine_prob_data", mMineProbData);
        fixed("room_reward_prob", mRoomRewardProbData);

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

    for (const char* sheet : kInterfaceSheets)
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);

    dropOffersWithoutPicture();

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
        if (!offer || offer->costume.empty()) continue;
        CostumeSetInfo* costume = getCostumeSetInfo(offer->costume);
        if (!costume || !frameExists(costume->icon)) dropped.push_back(uid);
    }
    for (const std::string& uid : dropped) {
        auto it = std::find(mShopItemUids.begin(), mShopItemUids.end(), uid);
        if (it != mShopItemUids.end()) mShopItemUids.erase(it);
        mShopItemMap.erase(uid);
    }
}

void DataManager::loadStageSection(Object* section) {
    mStageUids.clear();
    mStageMap.clear();
    Array* order;
    Dictionary* data;
    if (!sectionParts(section, order, data)) return;
    const std::string language = NoloUtil::getCurrentLanguageCode();
    for (Object* element : *order) {
        auto* key = dynamic_cast<String*>(element);
        if (!key) continue;
        Dictionary* entry = dictionaryAt(data, key->str());
        if (!entry) continue;
        StageInfo stage;
        if (!readStageRecord(entry, language, stage)) {
            engine::logText(engine::LogLevel::Debug, kTag,
                            "stage record without uid, world or stage, skipped: " + key->str());
            continue;
        }
        StageInfo& kept = mStageStore.emplace_back(std::move(stage));
        mStageMap[kept.uid] = &kept;
        mStageUids.push_back(kept.uid);
    }
}

bool DataManager::readStageRecord(Dictionary* entry, const std::string& language, StageInfo& stage) {
    if (!readText(entry, "uid", stage.uid) || !readInt(entry, "world", stage.world) ||
        !readInt(entry, "stage", stage.stage))
        return false;
    readInt(entry, "show_banner", stage.show_banner);
    readText(entry, "tutorial", stage.tutorial);
    readInt(entry, "reward_diamond_share", stage.reward_diamond_share);
    readInt(entry, "reward_diamond", stage.reward_diamond);
    readInt(entry, "buy_popup", stage.buy_popup);
    readText(entry, "creator", stage.creator);
    if (Array* lines = arrayAt(entry, "dialog")) {
        for (Object* element : *lines) {
            auto* line = dynamic_cast<Dictionary*>(element);
            StageDialogLine kept;
            if (!line || !readLocalizedText(line, "mention", language, kept.text) || kept.text.empty()) continue;
            if (!readText(line, "speaker", kept.speaker) || !readText(line, "image", kept.image)) continue;
            stage.dialog.push_back(std::move(kept));
        }
    }
    if (Array* items = arrayAt(entry, "free_item_id")) {
        for (Object* element : *items) {
            auto* item = dynamic_cast<String*>(element);
            if (item && item->length() > 0) stage.free_item_id.push_back(item->str());
        }
    }
    return true;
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
        if (world.type == "normal") {
            numbers("reward_clear", world.reward_clear);
            numbers("reward_share", world.reward_share);
            if (Array* share = arrayAt(entry, "reward_share")) world.stage_count = static_cast<int>(share->count());
            if (Array* creators = arrayAt(entry, "creator")) {
                for (Object* o : *creators) {
                    if (auto* s = dynamic_cast<String*>(o)) world.creator.push_back(s->str());
                }
            }
        } else if (Array* steps = arrayAt(entry, "mine_data")) {
            for (Object* o : *steps) {
                if (auto* step = dynamic_cast<Dictionary*>(o)) world.mine_data.emplace_back(step);
            }
        }

        mSpecialWorldMap[uid] = &world;
        mSpecialWorldUids.push_back(uid);
    }
}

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
            const std::string today = now.substr(0, std::min<std::size_t>(8, now.size()));
            const std::string include = textAt(entry, "lang_include");
            const std::string exclude = textAt(entry, "lang_exclude");
            const std::string os = textAt(entry, "os");
            const std::string begin = textAt(entry, "begin");
            const std::string end = textAt(entry, "end");
            // Without a date nothing can be known to be running.
            if (today.empty()) continue;
            if (!include.empty() && !contains(include, language)) continue;
            if (!exclude.empty() && contains(exclude, language)) continue;
            if (!contains(os, "android")) continue;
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

            if (info.icon.empty() || !Utils::fileExists(patchFilePath(info.icon))) continue;
            CpcAdInfo& kept = mCpcAdStore.emplace_back(std::move(info));
            mCpcAdMap[kept.uid] = &kept;
            mCpcAdUids.push_back(kept.uid);
        }
    }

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
    Dictionary* texts = dictionaryAt(languages, languages->objectForKey(code) ? code : std::string("en"));
    if (!texts) return;
    for (const auto& entry : *texts) {
        auto* value = dynamic_cast<String*>(entry.object);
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
        if (language != "ko" && isOneOf(uid, GameBuildSettings::kKoreanOnlyCostumes)) continue;
        Dictionary* entry = dictionaryAt(data, uid);
        if (!entry) continue;

        CostumeSetInfo costume;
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
        offer.price_type = priceType == "cash"      ? SHOP_PRICE_CASH
                           : priceType == "diamond" ? SHOP_PRICE_DIAMOND
                           : priceType == "reward"  ? SHOP_PRICE_REWARD
                                                    : SHOP_PRICE_OTHER;
        if (language == "ko") offer.app_name = appNameKo;
        offer.noad = noad->getValue();
        int r, g, b;
        if (readInt(nameColor, "r", r) && readInt(nameColor, "g", g) && readInt(nameColor, "b", b)) {
            offer.name_color = engine::Color3B(static_cast<std::uint8_t>(r & 0xFF), static_cast<std::uint8_t>(g & 0xFF),
                                               static_cast<std::uint8_t>(b & 0xFF));
            offer.has_name_color = true;
        }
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
        if (!kept.appstore_id.empty()) mShopPidMap[kept.appstore_id] = uid;
    }
}


// ---- catalogue lookups ----

CostumeSetInfo* DataManager::getCostumeSetInfo(const std::string& uid) {
    auto it = mCostumeSetMap.find(uid);
    return it == mCostumeSetMap.end() ? nullptr : it->second;
}

ShopItem* DataManager::getShopItemByUid(const std::string& uid) {
    auto it = mShopItemMap.find(uid);
    return it == mShopItemMap.end() ? nullptr : it->second;
}

std::vector<std::string>& DataManager::getShopItemUids() {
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
    if (index < 0 || static_cast<std::size_t>(index) >= mWorldIdList.size()) return mWorldIdList.front();
    return mWorldIdList[static_cast<std::size_t>(index)];
}

std::vector<std::string> DataManager::getStageList() {
    return mStageUids;
}

// ---- settings ----

int DataManager::settingInt(const std::string& key, int defaultValue) {
    int value = defaultValue;
    readInt(mSettingData, key, value);
    return value;
}

bool DataManager::settingFlag(const std::string& key, bool defaultValue) {
    BoxedNumber* n = numberAt(mSettingData, key);
    return n ? n->getIntValue() != 0 : defaultValue;
}

std::string DataManager::settingText(const std::string& key, const std::string& defaultValue) {
    std::string value;
    return readText(mSettingData, key, value) ? value : defaultValue;
}

std::string DataManager::timeWindowPopup(const char* textKey, const char* openKey, const char* closeKey) {
    std::string text, open, close;
    if (!readText(mSettingData, textKey, text) || !readText(mSettingData, openKey, open) ||
        !readText(mSettingData, closeKey, close))
        return "";
    const std::string now = localTimeNow();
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
    return settingInt("cost_unlock_" + worldId, 50);
}
int DataManager::getDailyRewardAmount(int day) {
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
    if (!mSettingData) return 5.0;
    BoxedNumber* n = numberAt(mSettingData, "chat_force_display_system_message");
    return n ? n->getDoubleValue() : 0.0;
}

std::string DataManager::getSystemMessageColor() {
    return settingText("chat_message_color_system", "");
}

std::string DataManager::getUserMessageColor(int grade) {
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
    if (!parser.more_rows) return;

    // The key column counts as a cell: the language "id" reads the keys.
    const std::string language = NoloUtil::getCurrentLanguageCode();
    const std::vector<std::string> header = parser.get_row();
    std::size_t english = 1;
    bool hasLanguage = false;
    std::size_t languageColumn = 0;
    for (std::size_t i = 0; i < header.size(); ++i) {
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
        if (row.size() <= column) continue;
        table.emplace(row[0], row[column]);
    }
}

std::string DataManager::getLocalizedString(std::string key) {
    if (!mStringTableLoaded) {
        mStringTableLoaded = true;
        readStringTable("game-flingdrop-string.tsv", mStringTable);
    }
    auto game = mGameDataStrings.find(key);
    if (game != mGameDataStrings.end()) return game->second;
    auto table = mStringTable.find(key);
    if (table != mStringTable.end()) return table->second;
    return key;
}

std::map<std::string, std::string>& DataManager::getForbiddenStringTable() {
    if (mForbiddenStringTable.empty()) readStringTable("game-flingdrop-forbidden_string.tsv", mForbiddenStringTable);
    return mForbiddenStringTable;
}

// ---- save data ----

Dictionary* DataManager::getUserData() {
    return mUserData;
}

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
        if (!tree) return false;
        installUserData(tree);
        return true;
    }
    installUserData(makeNewUserRecord());
    saveUserData(true);
    return true;
}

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
    saveClearedStageData();
    saveSkippedStageData();
    saveUnlockWorldData();
    saveCostumeData();
    saveChatData();
    mUserData->setObject(String::create(getStageToChallangeMergeAllWorld()), "reached_stage");

    {
        std::lock_guard<std::mutex> lock(mUserDataMutex);
        QVGameProperty::sharedInstance()->setString(kUserDataKey,
                                                    JsonTreeConverter::sharedConverter()->strFrom(mUserData));
    }

    if (upload && PlayerAPIManager::sharedManager()->isLoggedIn()) PlayerAPIManager::sharedManager()->saveUserData();
}

void DataManager::makeDataNewType() {
    if (!mUserData) return;
    mClearedStages.clear();
    mSkippedStages.clear();
    mUnlockedWorlds.clear();
    mOwnedCostumes.clear();
    mSelectedCostumeUid = "costume.none";
    mOwnedCostumes.insert("costume.none");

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
            engine::log(engine::LogLevel::Warn, kTag, "old save file %s cannot be read; left in place", name.c_str());
            continue;
        }
        parsed[i] = true;
        const int score = arrayCount(tree, "cleared_stages") + arrayCount(tree, "skipped_stages");
        if (score > best) {
            engine::log(engine::LogLevel::Debug, kTag, "**** selected filename : %s", name.c_str());
            installUserData(tree);
            best = score;
        }
    }
    if (best >= 0) {
        makeDataNewType();
        saveUserData(false);
    }

    // Only what was read goes: a file that could not be read may yet be
    // recovered by hand.
    for (std::size_t i = files.size(); i-- > 0;) {
        if (!parsed[i]) continue;
        engine::log(engine::LogLevel::Debug, kTag, "**** remove filename : %s", files[i].c_str());
        if (::unlink((folder + files[i]).c_str()) != 0)
            engine::log(engine::LogLevel::Warn, kTag, "cannot remove %s", files[i].c_str());
    }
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
        for (int i = 0; i <= c; ++i) {
            const std::string& id = mWorldIdListOrderByShow[static_cast<std::size_t>(i)];
            if (!didUnlockWorld(id)) unlockWorld(id);
        }
    }
    saveUserData(true);
    flags->setBoolForKey(kUnlockRepairFlag, true);
    flags->flush();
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

int DataManager::getNumberOfNormalWorlds() {
    return static_cast<int>(std::count_if(mWorldIdList.begin(), mWorldIdList.end(),
                                          [](const std::string& id) { return contains(id, "world"); }));
}

bool DataManager::isWorldOpen(const std::string& id) {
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

int DataManager::getWorldOrderIndex(const std::string& id) {
    const int index = indexOfWorldID(id);
    return index < 0 ? getTotalNumberOfWorlds() : index;
}

int DataManager::getWorldOrderIndexOrderByShow(const std::string& id) {
    const int index = indexOfWorldIDFromShow(id);
    return index < 0 ? static_cast<int>(mWorldIdListOrderByShow.size()) : index;
}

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

int DataManager::chageWorldDataIndexToShowIndex(int index) {
    return indexOfWorldIDFromShow(getWorldID(index));
}

// ---- stages ----

StageInfo* DataManager::stageInfo(const std::string& uid) {
    auto it = mStageMap.find(uid);
    return it == mStageMap.end() ? nullptr : it->second;
}

std::string DataManager::firstStageUid() {
    return mStageUids.empty() ? getUidForStage(0, 0) : mStageUids.front();
}

std::string DataManager::lastStageUid() {
    return mStageUids.empty() ? getUidForStage(0, 0) : mStageUids.back();
}

WorldStageIndex DataManager::indexFromRecord(const StageInfo& stage) {
    WorldStageIndex index;
    if (stage.world >= 1 && stage.world <= getTotalNumberOfWorlds()) index.world = stage.world - 1;
    if (stage.stage >= 1 && stage.stage - 1 <= lastStageIndexOf(getWorldID(index.world))) index.stage = stage.stage - 1;
    return index;
}

std::string DataManager::getUidForStage(int world, int stage) {
    const std::string id = getWorldID(world);
    const int k = getWorldOrderIndexOrderByShowDivisionHell(id) + 1;
    return (isHellWorld(id) ? "stage.h" : "stage.w") + Utils::to_string(k) + ".s" +
           std::to_string(static_cast<long long>(stage) + 1);
}

WorldStageIndex DataManager::getWorldStageIdxFromUid(const std::string& uid) {
    StageInfo* stage = stageInfo(uid == kAllCleared ? lastStageUid() : uid);
    if (!stage) stage = stageInfo(firstStageUid());
    return stage ? indexFromRecord(*stage) : WorldStageIndex{};
}

int DataManager::getStageOrderIndex(const std::string& uid) {
    const int length = static_cast<int>(mStageUids.size());
    if (uid == kNoClearedStage) return 0;
    if (uid == kAllCleared) return length - 1;
    auto it = std::find(mStageUids.begin(), mStageUids.end(), uid);
    return it == mStageUids.end() ? length : static_cast<int>(it - mStageUids.begin()) + 1;
}

int DataManager::getStageOrderIndexDivisionHell(const std::string& uid) {
    if (uid == kNoClearedStage) return 0;
    if (uid == kAllCleared) return static_cast<int>(mStageUids.size()) - 1;
    const bool hell = isHellWorld(getWorldID(getWorldStageIdxFromUid(uid).world));
    int count = 0;
    for (const std::string& entry : mStageUids) {
        // Hell stage uids are the ones holding an "h" ("stage.h1.s1").
        if ((entry.find('h') != std::string::npos) == hell) ++count;
        if (entry == uid) return count;
    }
    return 0;
}

std::string DataManager::getNextStageUid(int world, int stage) {
    const std::string id = getWorldID(world);
    if (stage < lastStageIndexOf(id)) return getUidForStage(world, stage + 1);
    const int show = indexOfWorldIDFromShow(id);
    if (show >= 0 && static_cast<std::size_t>(show) + 1 < mWorldIdListOrderByShow.size()) {
        const std::string& next = mWorldIdListOrderByShow[static_cast<std::size_t>(show) + 1];
        if (isWorldOpen(next)) return getUidForStage(indexOfWorldID(next), 0);
    }
    return getUidForStage(world, stage);
}

// ---- progress ----

bool DataManager::isClearedStageUid(const std::string& uid) {
    return mClearedStages.count(uid) != 0;
}

bool DataManager::isSkippedStageUid(const std::string& uid) {
    return mSkippedStages.count(uid) != 0;
}

bool DataManager::worldCompleteCheckWithLastStageUid(const std::string& uid) {
    return isClearedStageUid(uid) || isSkippedStageUid(uid);
}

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

std::string DataManager::getLastOfClearedStage(bool hell) {
    WorldStageIndex best;
    auto visit = [&](const std::string& uid) {
        const WorldStageIndex p = getWorldStageIdxFromUid(uid);
        if (isHellWorld(getWorldID(p.world)) != hell) return;
        if (p.world > best.world) {
            best = p;
        } else if (p.world == best.world && p.stage > best.stage) {
            best.stage = p.stage;
        }
    };
    for (const std::string& uid : mClearedStages)
        visit(uid);
    for (const std::string& uid : mSkippedStages)
        visit(uid);
    return getUidForStage(best.world, best.stage);
}

std::string DataManager::getLastOfClearedStageMergeAllWorld() {
    // Ranked by the show order, so every hell stage comes after every normal one.
    WorldStageIndex best;
    int bestShow = chageWorldDataIndexToShowIndex(best.world);
    auto visit = [&](const std::string& uid) {
        const WorldStageIndex p = getWorldStageIdxFromUid(uid);
        const int show = chageWorldDataIndexToShowIndex(p.world);
        if (show > bestShow) {
            best = p;
            bestShow = show;
        } else if (show == bestShow && p.stage > best.stage) {
            best.stage = p.stage;
        }
    };
    for (const std::string& uid : mClearedStages)
        visit(uid);
    for (const std::string& uid : mSkippedStages)
        visit(uid);
    return getUidForStage(best.world, best.stage);
}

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

std::string DataManager::getWorldIDToUnlock() {
    const std::string id = getWorldID(getWorldStageIdxFromUid(getLastOfClearedStage(false)).world);
    int show = indexOfWorldIDFromShow(id);
    std::string r = id;
    const int last = static_cast<int>(mWorldIdListOrderByShow.size()) - 1;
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

    const std::string worldUid = uid.substr(0, uid.find('_'));
    SpecialWorldInfo* world = getSpecialWorldInfoByUid(worldUid);
    if (!world) return false;
    const std::string now = QVGameUtils::sharedInstance()->getLocalTimeWithDelta(0);
    const std::string today = now.substr(0, std::min<std::size_t>(8, now.size()));
    const bool open = today.size() == 8 && today >= world->open_date && today <= world->close_date &&
                      world->open_day.count(Utils::getCurrentWeekday()) != 0;
    if (!open) return false;
    return worldCompleteCheckWithLastStageUid(uid) || uid == getStageToChallangeForSpecialWorld(worldUid);
}

bool DataManager::isSpecialStageUid(const std::string& uid) {
    if (contains(uid, "special")) return true;
    const std::size_t mark = uid.find('_');
    return mark != std::string::npos && getSpecialWorldInfoByUid(uid.substr(0, mark)) != nullptr;
}

std::string DataManager::clearRecordKey(const std::string& uid, bool hell, bool special) {
    if (special) return uid;
    if (hell) return "hell_" + Utils::to_string(getStageOrderIndexDivisionHell(uid));
    return "stage_" + Utils::to_string(getStageOrderIndex(uid));
}

float DataManager::getClearRecord(const std::string& uid) {
    if (!mUserData) return -1.0f;
    const bool special = isSpecialStageUid(uid);
    const bool hell = !special && isHellWorld(getWorldID(getWorldStageIdxFromUid(uid).world));
    const std::string key = clearRecordKey(uid, hell, special);

    Dictionary* records = dictionaryAt(mUserData, "clear_record");
    if (!records) {
        mUserData->setObject(Dictionary::create(), "clear_record");
        return -1.0f;
    }
    BoxedNumber* ms = numberAt(records, key);
    return ms ? static_cast<float>(ms->getIntValue() / 1000.0) : -1.0f;
}

void DataManager::setClearRecord(const std::string& uid, bool hell, bool special, float seconds) {
    if (!mUserData) return;
    const int ms = BoxedNumber::truncateToInt(seconds * 1000.0f);
    const std::string key = clearRecordKey(uid, hell, special || isSpecialStageUid(uid));

    Dictionary* records = dictionaryAt(mUserData, "clear_record");
    if (!records) {
        records = Dictionary::create();
        mUserData->setObject(records, "clear_record");
    }
    BoxedNumber* stored = numberAt(records, key);
    if (!stored || ms < stored->getIntValue()) records->setObject(BoxedNumber::create(ms), key);
    saveUserData(false);
}

// ---- special worlds ----

std::string DataManager::getStageToChallangeForSpecialWorld(const std::string& uid) {
    // Only this world's own stages: "special1" must not count "special10_5".
    const std::string prefix = uid + "_";
    int best = 0;
    auto visit = [&](const std::string& stage) {
        if (stage.compare(0, prefix.size(), prefix) == 0) best = std::max(best, leadingNumber(stage, prefix.size()));
    };
    for (const std::string& stage : mClearedStages)
        visit(stage);
    for (const std::string& stage : mSkippedStages)
        visit(stage);
    return Utils::stringFormat("%s_%d", uid.c_str(), best + 1);
}

std::vector<MapData*> DataManager::getMapDataForSpecialWorld(const std::string& uid, int index) {
    return getMapdataForStage(uid + "_" + std::to_string(static_cast<long long>(index) + 1));
}

// ---- stage records and stage files ----

std::string DataManager::currentStageUid() {
    return getUidForStage(getSelectedWorldIndex(), getSelectedStageIndex());
}

int DataManager::specialWorldReward(std::vector<int> SpecialWorldInfo::*rewards) {
    SpecialWorldInfo* world = getSpecialWorldInfoByUid(getSelectedSpecialWorldId());
    const int index = getSelectedSpecialWorldStage();
    if (!world || index < 0 || static_cast<std::size_t>(index) >= (world->*rewards).size()) return 0;
    return (world->*rewards)[static_cast<std::size_t>(index)];
}

int DataManager::getStageClearReward(const std::string& uid) {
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
    if (getIsSpecialWorldSelected()) return {};
    StageInfo* stage = stageInfo(currentStageUid());
    return stage ? stage->free_item_id : std::vector<std::string>();
}

std::string DataManager::getWorldNameFromStageUid(const std::string& uid) {
    StageInfo* stage = stageInfo(uid);
    return stage ? getLocalizedString(getWorldID(indexFromRecord(*stage).world)) : std::string();
}

std::vector<MapData*> DataManager::getMapdataForStage(const std::string& uid) {
    std::vector<MapData*> cells;
    if (!isSafeStageName(uid)) {
        engine::logText(engine::LogLevel::Warn, kTag, "refused stage file name: \"" + uid + "\"");
        return cells;
    }
    const std::string path = "mapdata/" + uid + ".dat";
    std::string text;
    if (!readWholeFile(path, text)) return cells;
    Dictionary* root = JsonTreeConverter::sharedConverter()->dictionaryFrom(text.c_str(), nullptr);
    if (!root) {
        engine::logText(engine::LogLevel::Warn, kTag, path + " is not a stage file");
        return cells;
    }
    cells.reserve(kCellCount);
    for (const auto& entry : *root) {
        std::size_t index = 0;
        auto* source = dynamic_cast<Dictionary*>(entry.object);
        if (!cellIndexOf(entry.key, index) || index > cells.size() || index >= kCellCount || !source) {
            engine::logText(engine::LogLevel::Warn, kTag, path + ": cell \"" + entry.key + "\" skipped");
            continue;
        }
        MapData* cell = MapData::create();
        cell->retain();
        for (const auto& value : *source)
            cell->setObject(value.object, value.key);
        cells.insert(cells.begin() + static_cast<std::ptrdiff_t>(index), cell);
    }
    return cells;
}

std::vector<MapData*> DataManager::getMapdataForStage(int world, int stage) {
    return getMapdataForStage(getUidForStage(world, stage));
}

std::vector<MapData*> DataManager::getMapdataForCurrentStage() {
    if (getIsSpecialWorldSelected())
        return getMapDataForSpecialWorld(getSelectedSpecialWorldId(), getSelectedSpecialWorldStage());
    return getMapdataForStage(currentStageUid());
}
