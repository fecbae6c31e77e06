/*
 * Connects the game to Facebook through a bridge: it sends log-in, profile, friends and wall-post
 * requests, and turns the JSON answers into user records. Answers come back later through onLogin,
 * onApi and onShared; onApi sorts them by tag, parses them into rows, stores the user or the
 * friends, and then tells the delegate. Friends are kept twice, as a map by id and as a list of
 * ids that gives the order, and both must change together. The ranking queries join these records
 * with stage progress held by other managers.
 */
#include "FBManager.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "DataManager.h"
#include "FBUIBridge.h"
#include "PlayerAPIManager.h"
#include "QVGameProperty.h"
#include "engine/base/Containers.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/ui/Alert.h"

using namespace engine;

namespace {

constexpr const char* kTag = "FBManager";
constexpr const char* kCurrentUserIdKey = "FB_CURRENT_USER_ID";
constexpr const char* kCheckedFriendPermKey = "fb_has_checked_friend_perm";
constexpr const char* kFields = "id,name,email,first_name,installed,last_name,picture";
// Rows are written back with RapidJSON's recursive writer: deeper answers are
// refused rather than risk the stack.
constexpr int kMaxJsonDepth = 64;
// An id of 64 digits passes usableId; 65 digits or none are refused.
constexpr std::size_t kMaxIdLength = 64;

// The deepest nesting of arrays and objects, walked without recursion.
int depthOf(const rapidjson::Value& root) {
    // Counts containers, not plain values: {"data":[{"id":"1"}]} gives 3, for the object, the
    // array and the inner object.
    int deepest = 0;
    std::vector<std::pair<const rapidjson::Value*, int>> stack{{&root, 1}};
    // The order of the walk does not matter, as just the maximum is kept. The pointers stay valid
    // because the document is not changed meanwhile.
    while (!stack.empty()) {
        const auto [value, depth] = stack.back();
        stack.pop_back();
        if (value->IsArray()) {
            deepest = std::max(deepest, depth);
            // Stops at the first container past the limit, which is enough for parseObject to
            // refuse the text.
            if (deepest > kMaxJsonDepth) return deepest;
            for (const auto& element : value->GetArray()) stack.push_back({&element, depth + 1});
        } else if (value->IsObject()) {
            deepest = std::max(deepest, depth);
            if (deepest > kMaxJsonDepth) return deepest;
            for (const auto& member : value->GetObject()) stack.push_back({&member.value, depth + 1});
        }
    }
    return deepest;
}

// A parsed object within the depth limit, or false.
bool parseObject(const char* json, rapidjson::Document& doc) {
    if (!json) return false;
    // The iterative flag keeps the parser itself off the call stack, so very deep text gets as far
    // as the depth check.
    doc.Parse<rapidjson::kParseDefaultFlags | rapidjson::kParseIterativeFlag>(json);
    if (doc.HasParseError() || !doc.IsObject()) return false;
    return depthOf(doc) <= kMaxJsonDepth;
}

// Writes a value back as JSON text without added spaces. A boolean becomes true or false, and a
// string would keep its quotes, which is why ParseKey handles strings separately.
std::string compact(const rapidjson::Value& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

// The first entry of the key in the row's text, or "".
std::string firstOf(const char* key, const std::string& json) {
    std::vector<std::string> entries;
    // An empty array counts as found but yields no entries, so both checks are needed before
    // front().
    if (!FBManager::ParseKey(key, json.c_str(), entries) || entries.empty()) return "";
    return entries.front();
}

// The id names a file, an address and a query: digits only.
bool usableId(const std::string& id) {
    if (id.empty() || id.size() > kMaxIdLength) return false;
    return std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

FBManager* FBManager::sSharedManager = nullptr;

FBManager* FBManager::sharedManager() {
    // Made on first use and kept to the end of the process.
    if (!sSharedManager) sSharedManager = new FBManager();
    return sSharedManager;
}

FBManager::FBManager() {
    mPhotoPaths = Dictionary::create();
    // The manager's own reference, given back in the destructor.
    mPhotoPaths->retain();
}

FBManager::~FBManager() { safeRelease(mPhotoPaths); }

// ---- session and log-in ----

bool FBManager::isLoggedIn() { return FBUIBridge::sharedManager()->IsLoggedIn(); }

bool FBManager::isSessionActive() {
    // performLogout leaves the stored id alone, so an id by itself does not prove a session; the
    // bridge is asked as well.
    if (UserDefault::getInstance()->getStringForKey(kCurrentUserIdKey, "").empty()) return false;
    return isLoggedIn();
}

void FBManager::performLogin(bool) {
    if (isLoggedIn()) return;
    FBUIBridge::sharedManager()->Login();
    log(LogLevel::Debug, kTag, "FB> Try Login");
}

void FBManager::performLogout() {
    if (isLoggedIn()) {
        FBUIBridge::sharedManager()->Logout();
        QVGameProperty::sharedInstance()->setBool(kCheckedFriendPermKey, false);
    }
    // Both are cleared together, since the list queries look up each listed id with at(), which
    // throws when the map lacks it.
    mFriends.clear();
    mFriendIds.clear();
}

// ---- requests ----

void FBManager::fetchUserDetail() {
    if (!isLoggedIn()) return;
    log(LogLevel::Debug, kTag, "fetchUserDetail : api");
    // The last "me" is the tag by which onApi recognizes this answer; it has to match the string
    // tested there.
    FBUIBridge::sharedManager()->Api("me", "GET", "fields", kFields, "me");
}

void FBManager::requestFriendsList() {
    if (!isLoggedIn()) return;
    const bool asked = QVGameProperty::sharedInstance()->getBool(kCheckedFriendPermKey, false);
    if (!FBUIBridge::sharedManager()->CheckPermission("")) {
        if (!asked) {
            // The log-in asks for the permission; the menu asks for the list
            // again when its result comes.
            performLogin(false);
            QVGameProperty::sharedInstance()->setBool(kCheckedFriendPermKey, true);
            return;
        }
        // From here on an empty friends answer passes through onFetchFriends without the failure
        // alert.
        mReportFriendsFailure = false;
    }
    log(LogLevel::Debug, kTag, "requestFriendsList : me/friends");
    FBUIBridge::sharedManager()->Api("me/friends", "GET", "fields", kFields, "friends");
}

// ---- answers ----

void FBManager::onLogin(bool ok, const char* error) {
    const std::string text = error ? error : "";
    if (ok) {
        log(LogLevel::Debug, kTag, "onLogin : fetchUserDetail Call");
        fetchUserDetail();
        // After a log-in, an empty friends answer is reported to the player again.
        mReportFriendsFailure = true;
    } else {
        log(LogLevel::Debug, kTag, "onLogin : failed(%s)", text.c_str());
    }
    if (mDelegate) mDelegate->fbLoginCallback(ok, text);
}

void FBManager::onApi(const char* tag, const char* json) {
    if (!tag) return;
    const bool me = std::strcmp(tag, "me") == 0;
    // Answers with other tags are dropped before any parsing.
    if (!me && std::strcmp(tag, "friends") != 0) return;
    rapidjson::Document doc;
    // Without this check broken text would yield zero rows and look the same as an empty friends
    // list.
    if (!parseObject(json, doc)) {
        log(LogLevel::Debug, kTag, "onApi : %s unparsable", tag);
        return;
    }
    std::vector<FBUserRaw> rows = GetUserInfo(json, me);
    log(LogLevel::Debug, kTag, "onApi : %s, %d rows", tag, static_cast<int>(rows.size()));
    // With no listener the rows are dropped, not stored, so the delegate must be set before the
    // answer arrives.
    if (!mDelegate) return;
    if (me) {
        // The profile must give exactly one row; an answer without a usable id gives none.
        if (rows.size() != 1) return;
        // The token is not part of the parsed answer, so it is fetched from the bridge and added
        // to the row here.
        const char* token = FBUIBridge::sharedManager()->GetAccessToken();
        rows.front().accessToken = token ? token : "";
        onGetUserInfo(rows.front());
    } else {
        onFetchFriends(!rows.empty(), rows);
    }
}

void FBManager::onShared(bool ok, const char*) {
    if (mDelegate) mDelegate->fbPostWallCompleted(ok);
}

void FBManager::onAppReqResult(bool, const char*) {}

void FBManager::onGetUserInfo(const FBUserRaw& row) {
    mCurrentUserId = row.id;
    mCurrentUser = &row;
    UserDefault* store = UserDefault::getInstance();
    // Storage is written and flushed when the id differs, not on each profile answer.
    if (store->getStringForKey(kCurrentUserIdKey, "") != row.id) {
        store->setStringForKey(kCurrentUserIdKey, row.id);
        store->flush();
    }
    if (mDelegate) mDelegate->fbUserDetailCallback(true, mCurrentUser);
}

void FBManager::onFetchFriends(bool ok, const std::vector<FBUserRaw>& rows) {
    // ok means that at least one row came. The alert path ends here, so the listener is not told
    // and known friends stay. With the flag off, an empty answer goes on, adds nothing and still
    // reports the end.
    if (!ok && mReportFriendsFailure) {
        DataManager* dm = DataManager::sharedManager();
        Alert::show(dm->getLocalizedString("msg_fb_friends_fail"), dm->getLocalizedString("notice"));
        return;
    }
    std::vector<FBUserRaw> sorted = rows;
    // Byte order, a prefix first; empty names lead.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const FBUserRaw& a, const FBUserRaw& b) { return a.name < b.name; });
    const std::string writable = FileUtils::getInstance()->getWritablePath();
    std::vector<std::string> installedIds;
    for (const FBUserRaw& row : sorted) {
        // Id 123 gives "123_square.jpg" in the writable folder. A path is recorded only if the
        // file exists, so getFriendPhotoPath answers "" for the rest.
        const std::string path = writable + row.id + "_square.jpg";
        if (FileUtils::getInstance()->isFileExist(path)) mPhotoPaths->setObject(String::create(path), row.id);
        if (row.installed) installedIds.push_back(row.id);
        // A friend already known keeps the first record, and an id repeated in an answer enters
        // the list once. New ids are added in name order behind those of earlier answers.
        if (mFriends.count(row.id) == 0) {
            // A friend's record never carries a token.
            FBUserRaw plain = row;
            plain.accessToken.reset();
            mFriends.emplace(row.id, FacebookUser(&plain));
            mFriendIds.push_back(row.id);
        }
    }
    PlayerAPIManager::sharedManager()->fetchFriendInfoByFBIDs(installedIds);
    if (mDelegate) mDelegate->fbGetFriendListFinished();
}

// ---- queries ----

const char* FBManager::getUserNameByFBID(const char* fbId) const {
    if (!fbId) return "";
    // The current user is tested first because the friends map is filled from friends answers
    // alone. An unknown id gives "".
    if (mCurrentUserId == fbId) return mCurrentUser.getName();
    auto it = mFriends.find(fbId);
    return it == mFriends.end() ? "" : it->second.getName();
}

const char* FBManager::getFriendPhotoPath(const char* fbId) const {
    if (!fbId) return "";
    // A missing entry gives a null pointer, which dynamic_cast passes on as null.
    auto* path = dynamic_cast<String*>(mPhotoPaths->objectForKey(fbId));
    return path ? path->getCString() : "";
}

int FBManager::progressOf(const FacebookUser& user) {
    DataManager* dm = DataManager::sharedManager();
    std::string uid;
    // The player's own stage comes from the local data, a friend's from the score held by
    // PlayerAPIManager. Both become a stage uid and then an order index, so the results can be
    // compared.
    if (mCurrentUserId == user.getFBID()) {
        uid = dm->getStageToChallangeMergeAllWorld();
    } else {
        const WorldStageIndex score = PlayerAPIManager::sharedManager()->getScore(user.getFBID());
        uid = dm->getUidForStage(score.world, score.stage);
    }
    return dm->getStageOrderIndex(uid);
}

namespace {
// Furthest first; equal progress keeps the order given.
void sortByProgress(std::vector<FacebookUser>& users, const std::vector<int>& progress) {
    // Sorts positions instead of records, because progress is a separate vector matched by index.
    // Progress {3, 9, 9} gives the order 1, 2, 0, so the two equal users keep their sequence.
    std::vector<std::size_t> order(users.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return progress[a] > progress[b]; });
    std::vector<FacebookUser> sorted;
    sorted.reserve(users.size());
    for (std::size_t i : order) sorted.push_back(users[i]);
    users = std::move(sorted);
}
}  // namespace

std::vector<FacebookUser> FBManager::rankInstalled(bool includeMe) {
    std::vector<FacebookUser> users;
    std::vector<int> progress;
    for (const std::string& id : mFriendIds) {
        const FacebookUser& user = mFriends.at(id);
        if (!user.isInstalled()) continue;
        users.push_back(user);
        // Pushed in step with users: entry i of one must describe entry i of the other.
        progress.push_back(progressOf(user));
    }
    // The id is empty until a profile answer has come; then there is no player to rank yet. Being
    // added last, the player stands behind friends with equal progress, as the sort is stable.
    if (includeMe && mCurrentUser.getFBID()[0] != '\0') {
        users.push_back(mCurrentUser);
        progress.push_back(progressOf(mCurrentUser));
    }
    sortByProgress(users, progress);
    return users;
}

std::vector<FacebookUser> FBManager::getInstalledFriendList() { return rankInstalled(false); }

std::vector<FacebookUser> FBManager::getIntalledFriendRankIncludeMe() { return rankInstalled(true); }

std::vector<FacebookUser> FBManager::getNotInstalledFriendList() const {
    std::vector<FacebookUser> users;
    // No progress is looked up here, so these friends keep the stored order.
    for (const std::string& id : mFriendIds) {
        const FacebookUser& user = mFriends.at(id);
        if (!user.isInstalled()) users.push_back(user);
    }
    return users;
}

// ---- posts ----

void FBManager::showPostDialog(const char* heading, const char* caption, const char* extra, const char* description,
                               const char* picture, const char* link) {
    postOnWall(heading, caption, extra, description, picture, link, false);
}

void FBManager::autoPostOnWall(const char* heading, const char* caption, const char* extra, const char* description,
                               const char* picture, const char* link) {
    postOnWall(heading, caption, extra, description, picture, link, true);
}

void FBManager::postOnWall(const char*, const char* caption, const char*, const char* description,
                           const char* picture, const char* link, bool) {
    if (!isLoggedIn()) return;
    // The bridge takes the link before the picture, the reverse of this method's parameters; all
    // four are strings, so a swap would still compile.
    FBUIBridge::sharedManager()->PostOnWall(caption, description, link, picture);
}

// ---- not sent in this build ----

void FBManager::askHelpTo(std::vector<std::string>) {}
void FBManager::sendKeyTo(std::vector<std::string>) {}
void FBManager::sendGiftTo(const char*) {}
void FBManager::sendInviteTo(const char*) {}
void FBManager::postPhoto(const char*, const char*) {}
void FBManager::RequestAppAccessToken(std::string, std::vector<std::string>*) {}

void FBManager::playerRegisterFinished() { (void)isSessionActive(); }

// ---- the Graph parser ----

bool FBManager::ParseKey(const char* key, const char* json, std::vector<std::string>& out) {
    if (!key) return false;
    rapidjson::Document doc;
    if (!parseObject(json, doc)) return false;
    auto member = doc.FindMember(key);
    // False means unreadable text or a missing key, which GetUserInfo relies on. Entries are
    // appended to out, and what the caller already had there stays.
    if (member == doc.MemberEnd()) return false;
    const rapidjson::Value& value = member->value;
    if (value.IsString()) {
        // A string is copied without quotes, and by length, so an embedded zero does not cut it
        // short.
        out.emplace_back(value.GetString(), value.GetStringLength());
    } else if (value.IsArray()) {
        // Each element becomes its own JSON text: {"data":[{"id":"1"},{"id":"2"}]} gives two
        // entries for "data", ready for GetUserByOneRow.
        for (const auto& element : value.GetArray()) out.push_back(compact(element));
    } else {
        out.push_back(compact(value));
    }
    return true;
}

std::vector<FBUserRaw> FBManager::GetUserInfo(const char* json, bool) {
    std::vector<std::string> entries;
    // A friends answer lists its rows under "data"; a profile is one bare object, so the whole
    // text is taken as the single row. Null becomes an empty text, which yields no row.
    if (!ParseKey("data", json, entries)) entries.assign(1, json ? json : "");
    std::vector<FBUserRaw> rows;
    for (const std::string& entry : entries)
        if (std::unique_ptr<FBUserRaw> row = GetUserByOneRow(entry)) rows.push_back(std::move(*row));
    return rows;
}

std::unique_ptr<FBUserRaw> FBManager::GetUserByOneRow(const std::string& rowJson) {
    const std::string id = firstOf("id", rowJson);
    // A row without a usable id is left out, while other missing fields just end up empty or
    // false.
    if (!usableId(id)) return nullptr;
    auto row = std::make_unique<FBUserRaw>();
    row->id = id;
    row->name = firstOf("name", rowJson);
    // A JSON true arrives here as the text "true"; an absent field gives "" and so false.
    row->installed = firstOf("installed", rowJson) == "true";
    // The address sits two levels down, as in {"picture":{"data":{"url":"..."}}}, so each level is
    // cut out as text and searched again. A missing level leaves pictureUrl empty.
    const std::string picture = firstOf("picture", rowJson);
    const std::string data = picture.empty() ? "" : firstOf("data", picture);
    row->pictureUrl = data.empty() ? "" : firstOf("url", data);
    return row;
}
