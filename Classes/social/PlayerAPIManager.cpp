/*
 * Keeps the player's save in step with the copy on the player server, and caches counters and
 * friends' progress. A registration either uploads the local save and then fetches, or fetches at
 * once; the fetched copy is merged into DataManager's tree in place. A missing server copy causes
 * one upload and another fetch before the sync gives up. Requests return at once and their results
 * come through the onQVGameIServiceAPI methods, which share the sync flags and report to the
 * delegate.
 */
#include "PlayerAPIManager.h"

#include <algorithm>
#include <climits>
#include <set>
#include <string>

#include "DataManager.h"
#include "DataTreeAccess.h"
#include "FBManager.h"
#include "GameBuildSettings.h"
#include "JsonTreeConverter.h"
#include "QVGameIServiceAPI.h"
#include "engine/base/Log.h"
#include "engine/platform/UserDefault.h"

using datatree::arrayAt;
using datatree::dictionaryAt;
using datatree::numberAt;
using datatree::stringAt;
using engine::Array;
using engine::Dictionary;
using engine::Object;
using engine::String;

namespace {

constexpr const char* kTag = "PlayerAPIManager";
constexpr const char* kAppId = "tumbleroo";
constexpr const char* kPlayerInfoKey = "player_info";
constexpr const char* kFirstStage = "stage.w1.s1";

// Device flags: absent means the server's value may still be adopted.
constexpr const char* kFirstGetDataKey = "tumbleroo_first_getdata";
// The two agit names guard the room and the other two the diamond balance. The fb pair is read
// after a Facebook registration, the other pair after a realm registration.
constexpr const char* kFirstGetDataAgitKey = "tumbleroo_first_getdata_agit";
constexpr const char* kFirstGetDataFbKey = "tumbleroo_first_getdata_fb";
constexpr const char* kFirstGetDataAgitFbKey = "tumbleroo_first_getdata_agit_fb";

// Hell-gate counters start the count shown to players at 192.
int counterBase(const std::string& key) {
    // The text may stand anywhere in the key; other counters start at 0.
    return key.find("flingdrop_count_hell") != std::string::npos ? PlayerAPIManager::kHellCounterBase : 0;
}

int clampedSum(int base, int value) {
    // Added in 64 bits, since 192 plus 2147483647 would overflow an int; the result is then held
    // at 2147483647.
    const long long sum = static_cast<long long>(base) + value;
    return static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}

// Graph ids are digits; anything else would break the comma-joined request.
bool isFacebookId(const std::string& id) {
    // An empty id is refused as well. An id such as "12,34" would otherwise be read as two ids.
    return !id.empty() && std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Every text of both lists once, in ascending byte order; other elements drop.
Array* unionOf(Array* a, Array* b) {
    // Neither list may be null; mergeUnion calls this only when both exist. Lists of "9", "10" and
    // "10", "11" give "10", "11", "9", as the order is by bytes and not by number.
    std::set<std::string> texts;
    for (Array* list : {a, b})
        for (Object* o : *list)
            if (auto* s = dynamic_cast<String*>(o)) texts.insert(s->str());
    Array* out = Array::create();
    for (const std::string& t : texts)
        out->addObject(String::create(t));
    return out;
}

void mergeUnion(Dictionary* local, Dictionary* server, const char* key) {
    // Without a server list the local one stays. Without a local list the server's array goes in
    // as it is, with no sorting or dropping of elements.
    Array* s = arrayAt(server, key);
    if (!s) return;
    Array* l = arrayAt(local, key);
    local->setObject(l ? unionOf(s, l) : s, key);
}

// Cleared and skipped stages go together to the side that has more of both.
void mergeStageLists(Dictionary* local, Dictionary* server) {
    Array* sCleared = arrayAt(server, "cleared_stages");
    Array* sSkipped = arrayAt(server, "skipped_stages");
    Array* lCleared = arrayAt(local, "cleared_stages");
    Array* lSkipped = arrayAt(local, "skipped_stages");
    // With all four lists present the totals decide, and a tie keeps the local pair: 10 cleared
    // and 2 skipped on the server do not replace 11 and 1. Taking both lists from one side keeps
    // them consistent with each other.
    if (sCleared && sSkipped && lCleared && lSkipped) {
        if (sCleared->count() + sSkipped->count() > lCleared->count() + lSkipped->count()) {
            local->setObject(sCleared, "cleared_stages");
            local->setObject(sSkipped, "skipped_stages");
        }
    } else if (sCleared && !lCleared) {
        local->setObject(sCleared, "cleared_stages");
    } else if (sSkipped && !lSkipped) {
        local->setObject(sSkipped, "skipped_stages");
    }
}

void mergeUnlockedWorlds(Dictionary* local, Dictionary* server) {
    Array* s = arrayAt(server, "unlocked_world");
    if (!s) return;
    Array* l = arrayAt(local, "unlocked_world");
    // The longer list replaces the other whole; the two are not joined, and equal lengths keep the
    // local one.
    if (!l || s->count() > l->count()) local->setObject(s, "unlocked_world");
}

void mergeReachedStage(Dictionary* local, Dictionary* server, DataManager* dm) {
    String* s = stringAt(server, "reached_stage");
    if (!s) return;
    String* l = stringAt(local, "reached_stage");
    // Stages are compared by their place in the game's order, because as text "stage.w1.s10" would
    // sort before "stage.w1.s2".
    if (!l || dm->getStageOrderIndex(s->str()) > dm->getStageOrderIndex(l->str())) local->setObject(s, "reached_stage");
}

// The faster time of each record; records that are not numbers never win.
void mergeClearRecords(Dictionary* local, Dictionary* server) {
    Dictionary* s = dictionaryAt(server, "clear_record");
    if (!s) return;
    Dictionary* l = dictionaryAt(local, "clear_record");
    if (!l) {
        l = Dictionary::create();
        // The new dictionary joins the tree before it is filled, so the records added below land
        // in the save.
        local->setObject(l, "clear_record");
    }
    for (const auto& entry : *s) {
        auto* time = dynamic_cast<BoxedNumber*>(entry.object);
        if (!time) continue;
        BoxedNumber* mine = numberAt(l, entry.key);
        // A lower number is the better record: a server value of 39500 replaces a local 41000, and
        // equal values keep the local one. A stage with no local record takes the server's.
        if (!mine || time->getDoubleValue() < mine->getDoubleValue()) l->setObject(time, entry.key);
    }
}

// Set once on either side, removing the ads stays.
void mergeRemoveAd(Dictionary* local, Dictionary* server) {
    BoxedNumber* s = numberAt(server, "remove_ad");
    if (!s) return;
    int v = s->getIntValue();
    // The local value counts only when the server says 0: server 0 and local 1 give 1, while a
    // server value other than 0 is taken as it is.
    if (v == 0)
        if (BoxedNumber* l = numberAt(local, "remove_ad")) v = l->getIntValue();
    local->setObject(BoxedNumber::create(v), "remove_ad");
}

// The flags where the server's word is final.
void mergeServerFlags(Dictionary* local, Dictionary* server) {
    for (const char* key : {"facebook_reward_received", "kakao_reward_received", "did_received_first_launch_reward",
                            "is_new_user", "did_receive_first_mine_reward"}) {
        Object* value = server->objectForKey(key);
        // The new-user flag has to be a Bool and the others a BoxedNumber. A missing value or one
        // of another type fails the cast and leaves the local flag alone.
        const bool held = std::string(key) == "is_new_user" ? dynamic_cast<engine::Bool*>(value) != nullptr
                                                             : dynamic_cast<BoxedNumber*>(value) != nullptr;
        if (held) local->setObject(value, key);
    }
}

}  // namespace

PlayerAPIManager* PlayerAPIManager::sharedManager() {
    // Made once and never freed.
    static PlayerAPIManager* manager = new PlayerAPIManager();
    return manager;
}

PlayerAPIManager::PlayerAPIManager() {
    QVGameIServiceAPI* api = QVGameIServiceAPI::sharedInstance();
    // The handler is set again before registrations and the friends' request, so their answers
    // come here even if another handler was set in between.
    api->setHandler(this);
    api->setAppId(kAppId);
}

// ---- registration and upload ----

void PlayerAPIManager::registerToRealm(const std::string& realm) {
    engine::log(engine::LogLevel::Debug, kTag, "registerToRealm : %s", realm.c_str());
    QVGameIServiceAPI* api = QVGameIServiceAPI::sharedInstance();
    api->setHandler(this);
    api->playerRegisterToRealm(realm.c_str());
}

void PlayerAPIManager::registerToRealmWithFB(const std::string& realm, const std::string& facebookId,
                                             const std::string& accessToken, const std::string& facebookAppId) {
    // The access token is deliberately absent from the logged text.
    engine::log(engine::LogLevel::Debug, kTag, "registerToRealmWithFB : %s / %s", realm.c_str(), facebookId.c_str());
    QVGameIServiceAPI* api = QVGameIServiceAPI::sharedInstance();
    api->setHandler(this);
    api->playerRegisterToFacebook(realm.c_str(), facebookId.c_str(), accessToken.c_str(), facebookAppId.c_str());
}

bool PlayerAPIManager::isLoggedIn() { return QVGameIServiceAPI::sharedInstance()->isLoggedIn(); }

void PlayerAPIManager::userLogout() { QVGameIServiceAPI::sharedInstance()->playerLogout(); }

void PlayerAPIManager::saveUserData() { uploadUserData(); }

// False means only that no save is loaded. True means the request was handed over; whether the
// server stored it is learned in onQVGameIServiceAPI_PlayerSetMetaByKey.
bool PlayerAPIManager::uploadUserData() {
    Dictionary* tree = DataManager::sharedManager()->getUserData();
    if (!tree) {
        engine::log(engine::LogLevel::Warn, kTag, "no save data loaded; nothing uploaded");
        return false;
    }
    const std::string text = JsonTreeConverter::sharedConverter()->strFrom(tree);
    engine::log(engine::LogLevel::Debug, kTag, "uploading player_info (%zu bytes)", text.size());
    QVGameIServiceAPI::sharedInstance()->playerSetMetaByKey(kPlayerInfoKey, text.c_str());
    return true;
}

void PlayerAPIManager::fetchMetaData() {
    engine::log(engine::LogLevel::Debug, kTag, "fetching the meta data");
    QVGameIServiceAPI::sharedInstance()->playerGetMetaByKey("");
}

void PlayerAPIManager::onQVGameIServiceAPI_PlayerRegisterToRealm(bool ok, bool created) {
    onRegistered(ok, created, false);
}

void PlayerAPIManager::onQVGameIServiceAPI_PlayerRegisterToFacebook(bool ok, bool created) {
    // Set before onRegistered, so that a sync reaching finishSync also tells FBManager.
    mRegisteringFacebook = true;
    onRegistered(ok, created, true);
}

void PlayerAPIManager::onRegistered(bool ok, bool created, bool facebook) {
    engine::log(engine::LogLevel::Debug, kTag, "%s registration : ok %d / created %d", facebook ? "facebook" : "realm",
                ok, created);
    // Each registration may again upload once for a missing server copy.
    mUploadedForMissingCopy = false;
    // Without a save there is nothing to upload or merge: the sync could only
    // hang or overwrite the server's copy.
    if (ok && !DataManager::sharedManager()->getUserData()) {
        engine::log(engine::LogLevel::Warn, kTag, "registered without save data; sync ends");
        ok = false;
    }
    if (!ok) {
        if (mDelegate) mDelegate->getMetaDataFinished(false);
        return;
    }
    // A newly created account has no copy to merge, so the local save goes up first and the fetch
    // follows when the upload is confirmed. Both flags are set before the upload, so the answer
    // finds them however soon it comes.
    if (created) {
        mUploadThenFetch = true;
        mUploadedForMissingCopy = true;
        uploadUserData();
        return;
    }
    engine::UserDefault* store = engine::UserDefault::getInstance();
    // Only the pair belonging to this kind of registration is read; the other pair keeps the
    // values it had.
    if (facebook) {
        mFirstGetDataFb = store->getBoolForKey(kFirstGetDataFbKey, true);
        mFirstGetDataAgitFb = store->getBoolForKey(kFirstGetDataAgitFbKey, true);
    } else {
        mFirstGetData = store->getBoolForKey(kFirstGetDataKey, true);
        mFirstGetDataAgit = store->getBoolForKey(kFirstGetDataAgitKey, true);
    }
    fetchMetaData();
}

// A confirmed upload leads to a fetch only when the sync asked for it, so an ordinary save that
// succeeds tells the delegate nothing. A failed upload is reported in either case.
void PlayerAPIManager::onQVGameIServiceAPI_PlayerSetMetaByKey(bool ok) {
    if (ok && mUploadThenFetch)
        fetchMetaData();
    else if (!ok && mDelegate)
        mDelegate->getMetaDataFinished(false);
    // The request to fetch holds for one answer, so a later ordinary save does not start another
    // fetch.
    mUploadThenFetch = false;
}

// Two kinds of null come back. With missing set, the answer has no copy at all and the caller may
// upload; with missing clear, a copy exists but cannot be read, and the caller must not overwrite
// it.
Dictionary* PlayerAPIManager::serverCopyFrom(Dictionary* answer, bool& missing) {
    missing = false;
    Object* value = answer->objectForKey(kPlayerInfoKey);
    if (!value) {
        missing = true;
        return nullptr;
    }
    if (auto* copy = dynamic_cast<Dictionary*>(value)) return copy;
    // A server may hand the stored text back as it was stored.
    if (auto* text = dynamic_cast<String*>(value))
        return JsonTreeConverter::sharedConverter()->dictionaryFrom(text->getCString(), nullptr);
    return nullptr;
}

void PlayerAPIManager::onQVGameIServiceAPI_PlayerGetMetaByKey(bool ok, std::string json) {
    if (!ok) {
        finishSync(false);
        return;
    }
    // The save is checked again because the answer comes after the registration, and mergeUserData
    // uses the tree without a null check.
    if (!DataManager::sharedManager()->getUserData()) {
        engine::log(engine::LogLevel::Warn, kTag, "meta data without save data; nothing merged");
        finishSync(false);
        return;
    }
    Dictionary* answer = JsonTreeConverter::sharedConverter()->dictionaryFrom(json.c_str(), nullptr);
    if (!answer) {
        engine::log(engine::LogLevel::Warn, kTag, "meta data is not an object; nothing merged");
        finishSync(false);
        return;
    }
    bool missing = false;
    Dictionary* server = serverCopyFrom(answer, missing);
    if (missing) {
        // Stops an endless round of upload, fetch and missing copy when the server never returns
        // what was stored.
        if (mUploadedForMissingCopy) {
            engine::log(engine::LogLevel::Warn, kTag, "server copy still missing after an upload; sync ends");
            finishSync(false);
            return;
        }
        mUploadThenFetch = true;
        mUploadedForMissingCopy = true;
        uploadUserData();
        return;
    }
    if (!server) {
        // Uploading over a copy we cannot read would lose the server's progress.
        engine::log(engine::LogLevel::Warn, kTag, "server copy is not a save tree; nothing merged");
        finishSync(false);
        return;
    }
    mergeUserData(server);
    engine::log(engine::LogLevel::Debug, kTag, "server copy merged");
    finishSync(true);
}

// The Facebook flag is cleared before FBManager is called, so a sync started from that call is not
// mistaken for this one. FBManager hears of the end whether the sync worked or not, and before the
// delegate does.
void PlayerAPIManager::finishSync(bool ok) {
    if (mRegisteringFacebook) {
        mRegisteringFacebook = false;
        FBManager::sharedManager()->playerRegisterFinished();
    }
    if (mDelegate) mDelegate->getMetaDataFinished(ok);
}

// ---- the merge ----

void PlayerAPIManager::mergeUserData(Dictionary* server) {
    DataManager* dm = DataManager::sharedManager();
    // Edited in place, so the changes are visible at once to whoever reads DataManager's tree. It
    // must not be null.
    Dictionary* local = dm->getUserData();
    std::vector<const char*> spentFlags;

    mergeStageLists(local, server);
    mergeUnlockedWorlds(local, server);
    mergeReachedStage(local, server, dm);
    mergeClearRecords(local, server);

    // The balance and the room could be duplicated, so each is adopted at
    // most once per device and kind of login; the realm flag goes first.
    if (BoxedNumber* diamond = numberAt(server, "diamond"); diamond && (mFirstGetData || mFirstGetDataFb)) {
        // One merge spends one flag. If both are still set, this merge uses up the realm flag and
        // a later one can still use the Facebook flag.
        if (mFirstGetData) {
            mFirstGetData = false;
            spentFlags.push_back(kFirstGetDataKey);
        } else {
            mFirstGetDataFb = false;
            spentFlags.push_back(kFirstGetDataFbKey);
        }
        // The higher balance stays, and the flag is spent either way: with 500 here and 300 on the
        // server, 500 remains and this flag allows no further adoption.
        if (datatree::intAt(local, "diamond", 0) < diamond->getIntValue()) local->setObject(diamond, "diamond");
    }
    if (Dictionary* room = dictionaryAt(server, "room"); room && (mFirstGetDataAgit || mFirstGetDataAgitFb)) {
        if (mFirstGetDataAgit) {
            mFirstGetDataAgit = false;
            spentFlags.push_back(kFirstGetDataAgitKey);
        } else {
            mFirstGetDataAgitFb = false;
            spentFlags.push_back(kFirstGetDataAgitFbKey);
        }
        // Unlike the balance, the room is replaced whole without comparing the two.
        local->setObject(room, "room");
    }

    mergeUnion(local, server, "date_reward");
    mergeRemoveAd(local, server);
    mergeServerFlags(local, server);
    mergeUnion(local, server, "post_complete_list");
    mergeUnion(local, server, "costume_list");

    // Runs after the last merge and before the save, so it sees the server's values too and its
    // changes are part of what is saved.
    dm->makeDataNewType();

    // The adopted values reach the device before the flags that guard them,
    // so a run that stops in between adopts them again rather than losing them.
    if (spentFlags.empty()) return;
    // Reached only when a flag was spent; otherwise this method leaves the merged values in memory
    // without saving them.
    dm->saveUserData(false);
    engine::UserDefault* store = engine::UserDefault::getInstance();
    for (const char* key : spentFlags)
        store->setBoolForKey(key, false);
    // One flush after the loop covers all the spent flags.
    store->flush();
}

// ---- counters ----

void PlayerAPIManager::increaseCounter(std::string key) {
    QVGameIServiceAPI::sharedInstance()->counter(key.c_str(), true);
}

// Returns what was known before this call and asks the server for the current value, which arrives
// later through counterCallback. For a hell-gate key not yet cached it returns 192; if the server
// then answers 8, the cache and the delegate get 200.
int PlayerAPIManager::getCounter(std::string key) {
    auto cached = mCounterCache.find(key);
    const int value = cached != mCounterCache.end() ? cached->second : counterBase(key);
    QVGameIServiceAPI::sharedInstance()->counter(key.c_str(), false);
    return value;
}

void PlayerAPIManager::onQVGameIServiceAPI_Counter(bool ok, std::string key, int value) {
    engine::log(engine::LogLevel::Debug, kTag, "counter : %d / %s", value, key.c_str());
    const int base = counterBase(key);
    // A good answer replaces the cached count. After a failure emplace keeps an older count and
    // stores the base only when there is none, so the delegate still gets a usable number.
    if (ok)
        mCounterCache[key] = clampedSum(base, value);
    else
        mCounterCache.emplace(key, base);
    if (mDelegate) mDelegate->counterCallback(mCounterCache[key], key);
}

// ---- friends' progress ----

void PlayerAPIManager::fetchFriendInfoByFBIDs(const std::vector<std::string>& fbIds) {
    std::string request;
    for (const std::string& id : fbIds) {
        if (!isFacebookId(id)) {
            engine::log(engine::LogLevel::Warn, kTag, "fetchFriendInfoByFBID : skipped id \"%s\"", id.c_str());
            continue;
        }
        // emplace reports true only for an id not stored before, so repeats in the list and ids
        // from earlier calls are not requested again: "11", "22", "11" become "11,22". Until the
        // answer comes, the friend counts as being at the first stage.
        if (mFriendReachedStage.emplace(id, kFirstStage).second) {
            if (!request.empty()) request += ",";
            request += id;
        }
        // Checked first so that no dictionary is created for an id that already has one.
        if (!mFriendClearRecord.count(id)) mFriendClearRecord.emplace(id, engine::Ref<Dictionary>(Dictionary::create()));
    }
    engine::log(engine::LogLevel::Debug, kTag, "fetchFriendInfoByFBID : %s", request.c_str());
    // With no new id, the delegate is told from within this call and no request is sent.
    if (request.empty()) {
        if (mDelegate) mDelegate->fetchFriendInfoFinished();
        return;
    }
    QVGameIServiceAPI* api = QVGameIServiceAPI::sharedInstance();
    api->setHandler(this);
    api->playerGetMetaByFacebookId(request.c_str(), GameBuildSettings::kFacebookAppId, "", "");
}

void PlayerAPIManager::onQVGameIServiceAPI_PlayerGetMetaByFacebookId(bool ok, std::string json, std::string) {
    // A failed or empty answer leaves the stored progress as it was; the delegate is told in every
    // case.
    if (ok && !json.empty()) {
        Dictionary* answer = JsonTreeConverter::sharedConverter()->dictionaryFrom(json.c_str());
        for (const auto& member : *answer) {
            // A friend whose entry has no reached stage is stored at the first stage, replacing an
            // earlier value. Clear records, in contrast, are replaced only when the answer carries
            // them.
            std::string reached = kFirstStage;
            Dictionary* info = dictionaryAt(dynamic_cast<Dictionary*>(member.object), kPlayerInfoKey);
            if (String* stage = stringAt(info, "reached_stage")) reached = stage->str();
            // The Ref takes the new dictionary before it lets the old one go.
            if (Dictionary* records = dictionaryAt(info, "clear_record")) mFriendClearRecord[member.key] = records;
            engine::log(engine::LogLevel::Debug, kTag, "####### friend info : %s / %s", member.key.c_str(),
                        reached.c_str());
            mFriendReachedStage[member.key] = reached;
        }
    }
    if (mDelegate) mDelegate->fetchFriendInfoFinished();
}

WorldStageIndex PlayerAPIManager::getScore(const char* fbId) {
    // A null id is looked up as an empty one. An id that is not stored gives a default
    // WorldStageIndex.
    auto entry = mFriendReachedStage.find(fbId ? fbId : "");
    if (entry == mFriendReachedStage.end()) return WorldStageIndex{};
    return DataManager::sharedManager()->getWorldStageIdxFromUid(entry->second);
}

std::vector<std::string> PlayerAPIManager::getFriendsAtWorld(int world) {
    // Ids come out in ascending text order, the order of the map.
    std::vector<std::string> ids;
    for (const auto& entry : mFriendReachedStage)
        if (getScore(entry.first.c_str()).world == world) ids.push_back(entry.first);
    return ids;
}

std::pair<std::string, float> PlayerAPIManager::getFriendIDAndBestScoreForStage(std::string uid) {
    const std::string key = DataManager::sharedManager()->clearRecordKeyForStage(uid);
    // The starting value is an upper limit: a record of 1000000000 or more never becomes the best.
    float best = 1000000000.0f;
    std::string holder;
    for (const auto& entry : mFriendClearRecord) {
        BoxedNumber* time = numberAt(entry.second.get(), key);
        // The comparison is strict, so of two equal times the id that comes first in the map keeps
        // the place.
        if (time && time->getDoubleValue() < best) {
            best = static_cast<float>(time->getDoubleValue());
            holder = entry.first;
        }
    }
    // No friend has a usable record for this stage; the empty id and -1 tell the caller so.
    if (holder.empty()) return {"", -1.0f};
    // The stored time is divided by 1000 only here, so 41500 is returned as 41.5.
    return {holder, best / 1000.0f};
}
