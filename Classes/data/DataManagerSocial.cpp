// The data manager's social bookkeeping: gifts, invitations, help requests and
// world keys from friends, the one-time share rewards, and the share picture.

#include <algorithm>

#include "DataManager.h"
#include "DataTreeAccess.h"
#include "GameBuildSettings.h"
#include "Utils.h"

using engine::Array;
using engine::Dictionary;
using engine::String;
using namespace datatree;

namespace {

// Records the player's dealings with friends inside mUserData and saves after a change. Gifts are
// a dictionary from friend id to the time of the last gift; invitations, help requests, key
// senders and rewarded posts are lists that hold an id once; the share rewards are number flags.
// The query methods read the same keys that the completion methods write. Several queries create a
// missing container as they read, so asking can change the tree in memory.
constexpr const char* kGiftKey = "send_gift_info";
constexpr const char* kInviteKey = "send_invite_info";
constexpr const char* kAskedKey = "asked_friends";
constexpr const char* kKeySendersKey = "received_key";
constexpr const char* kPostKey = "post_complete_list";
// In seconds; both the permission check and the remaining time count from it.
constexpr int kGiftInterval = 86400;

// Appends the id to the list under key unless it is there; true when appended.
bool appendOnce(Dictionary* tree, const char* key, const std::string& id) {
    Array* list = arrayIn(tree, key, true);
    // False covers both missing user data and an id already listed, so callers save only when
    // something was added.
    if (!list || Utils::arrayContainsString(list, id)) return false;
    list->addObject(String::create(id));
    return true;
}

}  // namespace

bool DataManager::canSendGiftToFriend(const char* id) {
    if (!id) return false;
    String* last = stringAt(dictionaryIn(mUserData, kGiftKey, true), id);
    if (!last) return true;
    // The wait ends at exactly 86400 seconds: 86399 elapsed is still refused, 86400 is allowed.
    return Utils::getElapsedTimeInSec(last->str(), Utils::getCurrentDateTime()) > kGiftInterval - 1;
}

// An empty text means no gift to this friend is on record, while "00:00" means less than a minute
// is left or the wait is over. Use canSendGiftToFriend to decide whether a gift may go out.
std::string DataManager::getRemaingTimeToSendGift(const char* id) {
    if (!id) return "";
    String* last = stringAt(dictionaryIn(mUserData, kGiftKey, true), id);
    if (!last) return "";
    // Elapsed time counts as at least 1 second below, so a fresh gift, or a clock set back, leaves
    // 86399 seconds and shows "23:59", never "24:00".
    const int elapsed = Utils::getElapsedTimeInSec(last->str(), Utils::getCurrentDateTime());
    // A gift older than a day leaves nothing to wait for.
    const int left = std::max(kGiftInterval - std::max(elapsed, 1), 0);
    const int hours = left / 3600;
    const int minutes = (left - hours * 3600) / 60;
    return Utils::stringFormat("%02d:%02d", hours, minutes);
}

void DataManager::sendGiftComplete(const char* id) {
    if (!id || !mUserData) return;
    // Replaces any earlier time for this friend, which restarts the wait. The mUserData check
    // above ensures that dictionaryIn returns a dictionary here.
    dictionaryIn(mUserData, kGiftKey, true)->setObject(String::create(Utils::getCurrentDateTime()), id);
    saveUserData(false);
}

bool DataManager::didSendInvite(const char* id) {
    if (!id) return false;
    return Utils::arrayContainsString(arrayIn(mUserData, kInviteKey, true), id);
}

void DataManager::sendInviteComplete(const char* id) {
    if (id && appendOnce(mUserData, kInviteKey, id)) saveUserData(false);
}

void DataManager::askedHelpTo(const char* id) {
    if (id && appendOnce(mUserData, kAskedKey, id)) saveUserData(false);
}

// Returns the list held in the user data, not a copy, or null without user data. Changes a caller
// makes to it are not saved by this method.
Array* DataManager::getAskedList() {
    return arrayIn(mUserData, kAskedKey, true);
}

void DataManager::removeAskedList() {
    // Looks without creating, so a missing list causes neither a new entry nor a save.
    Array* asked = arrayAt(mUserData, kAskedKey);
    if (!asked) return;
    asked->removeAllObjects();
    saveUserData(false);
}

// A friend already listed adds no second key until removeAllKeys empties the list, so
// getRemaingKey counts distinct senders.
void DataManager::gainKey(const char* id) {
    if (id && appendOnce(mUserData, kKeySendersKey, id)) saveUserData(false);
}

// Unlike getAskedList, this saves at once when the list had to be created.
Array* DataManager::getKeySenders() {
    bool created = false;
    Array* senders = arrayIn(mUserData, kKeySendersKey, true, &created);
    if (created) saveUserData(false);
    return senders;
}

int DataManager::getRemaingKey() {
    Array* senders = arrayIn(mUserData, kKeySendersKey, true);
    return senders ? static_cast<int>(senders->count()) : 0;
}

void DataManager::removeAllKeys() {
    if (!mUserData) return;
    // Empties the list in place, so an array obtained earlier from getKeySenders and still in the
    // tree becomes empty too.
    arrayIn(mUserData, kKeySendersKey, true)->removeAllObjects();
    saveUserData(false);
}

void DataManager::fbShareCompleted() {
    if (!mUserData) return;
    setInt(mUserData, "facebook_reward_received", 1);
    saveUserData(false);
}

void DataManager::kakaoShareCompleted() {
    if (!mUserData) return;
    setInt(mUserData, "kakao_reward_received", 1);
    saveUserData(false);
}

bool DataManager::didReceivedFacebookReward() {
    return flagAt(mUserData, "facebook_reward_received");
}

bool DataManager::didReceivedKakaoReward() {
    return flagAt(mUserData, "kakao_reward_received");
}

void DataManager::postCompleted(std::string postId) {
    if (appendOnce(mUserData, kPostKey, postId)) saveUserData(false);
}

bool DataManager::didReceivedPostReward(std::string postId) {
    return Utils::arrayContainsString(arrayAt(mUserData, kPostKey), postId);
}

// Uses the worn costume's icon, percent-encoded because it becomes part of a URL; a selected uid
// with no costume record gets the general picture.
std::string DataManager::getShareIconUrl() {
    const std::string host = GameBuildSettings::kShareContentHost;
    CostumeSetInfo* worn = getCostumeSetInfo(mSelectedCostumeUid);
    if (!worn) return host + "/appdata/tumbleroo/resources/152.png";
    return host + "/appdata/tumbleroo/resources/share/" + Utils::percentEncoded(worn->icon);
}
