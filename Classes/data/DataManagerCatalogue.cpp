// The data manager's catalogue: building it from the patcher's list
// configuration (stages, special worlds, cross-promotions, costumes, offers,
// the game data's texts and the fixed sections) and looking its records up.

#include <json/json.h>

#include <algorithm>
#include <cstring>
#include <exception>

#include "DataManager.h"
#include "DataManagerSupport.h"
#include "DataTreeAccess.h"
#include "GameBuildSettings.h"
#include "JsonTreeConverter.h"
#include "NoloUtil.h"
#include "QVGamePatcher.h"
#include "StringUtil.h"
#include "Utils.h"
#include "engine/base/Log.h"
#include "engine/textures/SpriteFrameCache.h"

using engine::Array;
using engine::Bool;
using engine::Dictionary;
using engine::Object;
using engine::String;
using namespace datamanager;
using namespace datatree;

namespace {

// Where the patcher keeps a downloaded file; "" when it has none.
std::string patchFilePath(const std::string& name) {
    return QVGamePatcher::sharedInstance()->getPatchFilePath(name.c_str());
}

// These must be loaded before dropOffersWithoutPicture runs, since that step drops an offer whose
// costume icon is in no loaded sheet.
const char* const kInterfaceSheets[] = {
    "ccbResources/ui001.plist", "ccbResources/ui003.plist", "ccbResources/ui005.plist", "ccbResources/ui007.plist",
    "ccbResources/ui008.plist", "ccbResources/ui009.plist", "ccbResources/ui010.plist", "ccbResources/ui011.plist",
};

}  // namespace

// ---- catalogue loading ----

void DataManager::parseGameDataFromJSON(const char* text) {
    // The text passes two parsers: jsoncpp checks it first, then the converter builds the tree. If
    // either refuses, root stays null and fault carries the reason to the log. The steps after the
    // section loop still run, so the fallback costume and offer exist even when the text is null.
    bool valid = false;
    std::string fault = "no text";
    if (text) {
        Json::Reader reader;
        Json::Value value;
        // The reader throws on very deep nesting; that text is as bad as any
        // other it rejects.
        try {
            valid = reader.parse(text, text + std::strlen(text), value, false);
            if (!valid) fault = reader.getFormattedErrorMessages();
        } catch (const std::exception& e) {
            valid = false;
            fault = e.what();
        }
    }

    // jsoncpp takes comments and any root; the tree needs plain JSON with an
    // object at the root, else nothing loads.
    Dictionary* root = valid ? JsonTreeConverter::sharedConverter()->dictionaryFrom(text, nullptr) : nullptr;
    if (valid && !root) fault = JsonTreeConverter::sharedConverter()->lastFault();
    if (!root) {
        // jsoncpp's messages run over lines; the log takes one.
        std::replace(fault.begin(), fault.end(), '\n', ' ');
        engine::logText(engine::LogLevel::Warn, kTag, "game data refused, nothing loaded: " + fault);
    }
    if (root) {
        // Holds the tree while its sections are read. The members set through fixed take
        // references of their own, so they outlive this block.
        engine::Ref<Dictionary> keep(root);
        // A section that is not found leaves its member untouched, so a table from an earlier load
        // stays in use instead of becoming null.
        auto fixed = [root](const char* key, engine::Ref<Dictionary>& member) {
            if (auto* section = dictionaryAt(root, key)) member = section;
        };
        fixed("game_item", mGameItemData);
        fixed("cash_item", mCashItemData);
        fixed("setting", mSettingData);
        fixed("local_push", mLocalPushData);
        fixed("mine_prob_data", mMineProbData);
        fixed("room_reward_prob", mRoomRewardProbData);

        // Sections are handled in the order the root yields them, so no handler may rely on
        // another having run. That is why offers are matched with costumes only after the loop. A
        // section absent from the root never reaches its handler, and its tables keep what an
        // earlier load put there.
        for (const auto& entry : *root) {
            const std::string& key = entry.key;
            Object* section = entry.object;
            // Null when the section is not a dictionary; the room builders take that as an empty
            // section and clear their tables.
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

    // Reached after a refused text, or when every costume record was rejected. The default offer
    // further down names this uid, so the two must stay in step.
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

    // Has to follow both the section loop and the sheet loading: it needs the final costume map
    // and the loaded frames.
    dropOffersWithoutPicture();

    // Tested after the drop, so it also covers a catalogue whose offers were all dropped. The
    // offer added here is not itself checked for a picture during this call.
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
    // Only collects the uids; erasing from mShopItemUids inside this loop would invalidate its
    // iterators.
    for (const std::string& uid : mShopItemUids) {
        ShopItem* offer = getShopItemByUid(uid);
        // An offer that names no costume has no icon to look for and stays in the shop.
        if (!offer || offer->costume.empty()) continue;
        CostumeSetInfo* costume = getCostumeSetInfo(offer->costume);
        if (!costume || !frameExists(costume->icon)) dropped.push_back(uid);
    }
    // Each pass removes one listing, and a uid listed twice was also collected twice. With the
    // list a, b, a and no picture for a, the first pass leaves b, a and the second leaves b.
    // mShopPidMap keeps its entry, so a product id can still lead to a uid that mShopItemMap no
    // longer holds.
    for (const std::string& uid : dropped) {
        auto it = std::find(mShopItemUids.begin(), mShopItemUids.end(), uid);
        if (it != mShopItemUids.end()) mShopItemUids.erase(it);
        mShopItemMap.erase(uid);
    }
}

void DataManager::loadStageSection(Object* section) {
    // Only the indexes are emptied. The old records stay in mStageStore because screens may still
    // hold pointers to them.
    mStageUids.clear();
    mStageMap.clear();
    const std::string language = NoloUtil::getCurrentLanguageCode();
    forEachEntry(section, [&](const std::string& key, Dictionary* entry) {
        StageInfo stage;
        if (!readStageRecord(entry, language, stage)) {
            engine::logText(engine::LogLevel::Debug, kTag, "stage record without uid, world or stage, skipped: " + key);
            return;
        }
        // Growing a deque at its end does not move its elements, so the address put in the map
        // stays valid. The local stage has been moved from, hence the uid is read from kept. If a
        // uid comes twice, it is listed twice and both listings lead to the later record.
        StageInfo& kept = mStageStore.emplace_back(std::move(stage));
        mStageMap[kept.uid] = &kept;
        mStageUids.push_back(kept.uid);
    });
}

bool DataManager::readStageRecord(Dictionary* entry, const std::string& language, StageInfo& stage) {
    // The three required values. On false the record may be partly filled, so the caller must
    // discard it.
    if (!readText(entry, "uid", stage.uid) || !readInt(entry, "world", stage.world) ||
        !readInt(entry, "stage", stage.stage))
        return false;
    // From here on the results are ignored, because a stage may lack any of these keys and still
    // be valid.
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
            // A line needs a text, a speaker and an image; one that lacks any of them is left out
            // alone and the stage is kept. Positions therefore close up: if the second of three
            // lines has no speaker, the third ends at index 1.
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
    forEachEntry(section, [&](const std::string&, Dictionary* entry) {
        std::string uid;
        if (!readText(entry, "uid", uid)) return;

        // Built directly in the store, unlike a stage, because nothing after the uid check can
        // reject the entry.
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
        world.always_open = nonZeroAt(entry, "always_open");
        for (int day : numbersAt<int>(entry, "open_day"))
            world.open_day.insert(day);

        // The world's type decides which data is read: rewards and creators for "normal", the mine
        // steps for any other type, a missing one included.
        if (world.type == "normal") {
            world.reward_clear = numbersAt<int>(entry, "reward_clear");
            world.reward_share = numbersAt<int>(entry, "reward_share");
            // The number of stages is the length of the share reward array, so five rewards make
            // five stages. It counts raw elements, not the numbers read from them. Without the
            // array stage_count keeps its initial value.
            if (Array* share = arrayAt(entry, "reward_share")) world.stage_count = static_cast<int>(share->count());
            world.creator = textsIn(arrayAt(entry, "creator"));
        } else if (Array* steps = arrayAt(entry, "mine_data")) {
            for (Object* o : *steps) {
                if (auto* step = dynamic_cast<Dictionary*>(o)) world.mine_data.emplace_back(step);
            }
        }

        mSpecialWorldMap[uid] = &world;
        mSpecialWorldUids.push_back(uid);
    });
}

void DataManager::loadCpcAdSection(Object* section) {
    mCpcAdMap.clear();
    mCpcAdUids.clear();
    const std::string language = NoloUtil::getCurrentLanguageCode();
    forEachEntry(section, [&](const std::string&, Dictionary* entry) {
        // The first eight characters of the local time are the date as YYYYMMDD, the form in which
        // begin and end are compared below.
        std::string now = localTimeNow();
        const std::string today = now.substr(0, std::min<std::size_t>(8, now.size()));
        const std::string include = textAt(entry, "lang_include");
        const std::string exclude = textAt(entry, "lang_exclude");
        const std::string os = textAt(entry, "os");
        const std::string begin = textAt(entry, "begin");
        const std::string end = textAt(entry, "end");
        // Without a date nothing can be known to be running.
        if (today.empty()) return;
        // An empty lang_include admits every language and an empty lang_exclude bars none. A
        // language named in both is barred.
        if (!include.empty() && !contains(include, language)) return;
        if (!exclude.empty() && contains(exclude, language)) return;
        if (!contains(os, "android")) return;
        // Fixed-width dates compare as text in calendar order, and both end days count. With begin
        // 20240301 and end 20240331 the entry is kept on 20240331 and skipped on 20240401. An
        // empty begin sets no lower bound, while an empty end rules the entry out on every date.
        if (today < begin || today > end) return;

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
        info.is_external = nonZeroAt(entry, "is_external");

        // The icon must already be on the device. An entry whose picture has not been downloaded
        // is left out until a later load finds the file.
        if (info.icon.empty() || !Utils::fileExists(patchFilePath(info.icon))) return;
        CpcAdInfo& kept = mCpcAdStore.emplace_back(std::move(info));
        mCpcAdMap[kept.uid] = &kept;
        mCpcAdUids.push_back(kept.uid);
    });

    // Added after the filters, so neither the dates nor the icon file are checked for it. It comes
    // last in the list, and if an entry from the section has the same uid, this record replaces it
    // in the map.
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
    // Cleared before the type check, so a section of the wrong kind leaves no texts and lookups go
    // on to the string table.
    mGameDataStrings.clear();
    auto* languages = dynamic_cast<Dictionary*>(section);
    if (!languages) return;
    const std::string code = NoloUtil::getCurrentLanguageCode();
    // English is chosen for the whole table, not text by text: it is used only when the section
    // has no entry for the current language. A text missing from an existing language table is not
    // looked up in English here.
    Dictionary* texts = dictionaryAt(languages, languages->objectForKey(code) ? code : std::string("en"));
    if (!texts) return;
    for (const auto& entry : *texts) {
        auto* value = dynamic_cast<String*>(entry.object);
        // Empty texts are left out so that a lookup falls through to the string table instead of
        // answering with a blank.
        if (entry.key.empty() || !value || value->length() == 0) continue;
        mGameDataStrings[entry.key] = value->str();
    }
}

void DataManager::makeCostumeSetMap(Dictionary* section) {
    // mCostumeHashMap is not cleared with it. After a reload a known hash still leads to the
    // record built first, which stays valid because mCostumeStore is never pruned.
    mCostumeSetMap.clear();
    const std::string language = NoloUtil::getCurrentLanguageCode();
    forEachEntry(section, [&](const std::string& uid, Dictionary* entry) {
        // A costume skipped here has no record, so an offer that names it is later removed by
        // dropOffersWithoutPicture.
        if (language != "ko" && isOneOf(uid, GameBuildSettings::kKoreanOnlyCostumes)) return;

        CostumeSetInfo costume;
        // Filled in a local first, so that a record lacking one of these keys never enters the
        // store.
        if (!readLocalizedText(entry, "name", language, costume.name) ||
            !readText(entry, "dialog_prefix", costume.dialog_prefix) || !readText(entry, "bounce", costume.bounce) ||
            !readText(entry, "v_bounce", costume.v_bounce) || !readText(entry, "h_bounce", costume.h_bounce) ||
            !readText(entry, "icon", costume.icon))
            return;
        costume.uid = uid;
        costume.is_none = uid == "costume.none";
        readFloat(entry, "weight_dia", costume.weight_dia);
        readFloat(entry, "weight_hit", costume.weight_hit);
        readText(entry, "urlscheme", costume.urlscheme);
        // Placed after the read so that the build setting wins over the catalogue's value.
        if (uid == GameBuildSettings::kPartnerCostumeUid) costume.urlscheme = GameBuildSettings::kPartnerPackage;

        CostumeSetInfo& kept = mCostumeStore.emplace_back(std::move(costume));
        mCostumeSetMap[uid] = &kept;
        // The first costume under a hash keeps it: the chat sends the hash.
        mCostumeHashMap.emplace(static_cast<std::uint32_t>(StringUtil::GetHashCode(uid)), &kept);
    });
}

void DataManager::makeShopItemMap(Dictionary* section) {
    mShopItemMap.clear();
    mShopItemUids.clear();
    mShopPidMap.clear();
    const std::string language = NoloUtil::getCurrentLanguageCode();
    forEachEntry(section, [&](const std::string& uid, Dictionary* entry) {
        if (language != "ko" && isOneOf(uid, GameBuildSettings::kKoreanOnlyOffers)) return;

        ShopItem offer;
        std::string status, priceType, appNameKo;
        // Any object other than a Bool gives null here, and the offer is then refused below.
        auto* noad = dynamic_cast<Bool*>(entry->objectForKey("noad"));
        Dictionary* nameColor = dictionaryAt(entry, "name_color");
        // Every key in this chain is required, even app_name_ko when the language is not Korean. A
        // single missing one drops the offer without a log line, so a new key added here must be
        // present in all offers.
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
            return;

        offer.uid = uid;
        offer.status_open = status == "open";
        // An unknown price type does not reject the offer; it becomes SHOP_PRICE_OTHER.
        offer.price_type = priceType == "cash"      ? SHOP_PRICE_CASH
                           : priceType == "diamond" ? SHOP_PRICE_DIAMOND
                           : priceType == "reward"  ? SHOP_PRICE_REWARD
                                                    : SHOP_PRICE_OTHER;
        if (language == "ko") offer.app_name = appNameKo;
        offer.noad = noad->getValue();
        int r, g, b;
        // The colour counts only when all three parts are read; otherwise has_name_color is not
        // set and the offer is still kept. The mask keeps the low eight bits, so 255 stays 255 but
        // 300 becomes 44.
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
        // Offers without a product id stay out, or they would all share the empty key. When two
        // offers have the same product id, the later one takes it.
        if (!kept.appstore_id.empty()) mShopPidMap[kept.appstore_id] = uid;
    });
}

// ---- catalogue lookups ----

CostumeSetInfo* DataManager::getCostumeSetInfo(const std::string& uid) {
    // Null for a uid without a record, which is how dropOffersWithoutPicture recognises an offer
    // whose costume is missing.
    return findIn(mCostumeSetMap, uid);
}

ShopItem* DataManager::getShopItemByUid(const std::string& uid) {
    return findIn(mShopItemMap, uid);
}

std::vector<std::string>& DataManager::getShopItemUids() {
    // This is the live list, not a copy: a reload changes it under the caller, and a caller's
    // changes alter the catalogue.
    return mShopItemUids;
}

std::vector<std::string> DataManager::getAvailableCpcList() {
    // The dates were checked at load time, so an entry that ends while the game runs stays listed
    // until the section is loaded again.
    return mCpcAdUids;
}

CpcAdInfo* DataManager::getCpcAdInfoByUid(const std::string& uid) {
    return findIn(mCpcAdMap, uid);
}

std::vector<std::string> DataManager::getSpecialWorldList() {
    // Unlike the cross-promotions, worlds are not filtered by date on loading, so one outside its
    // open and close dates is listed too.
    return mSpecialWorldUids;
}

SpecialWorldInfo* DataManager::getSpecialWorldInfoByUid(const std::string& uid) {
    return findIn(mSpecialWorldMap, uid);
}

std::vector<std::string> DataManager::getStageList() {
    return mStageUids;
}
