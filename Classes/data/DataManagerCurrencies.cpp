// The data manager's diamonds, one-time and daily rewards, device and
// purchase flags, and the player's costumes.

#include <algorithm>
#include <climits>

#include "DataManager.h"
#include "DataTreeAccess.h"
#include "QVGameLocalPush.h"
#include "QVGameWebLog.h"
#include "SoundManager.h"
#include "StringUtil.h"
#include "Utils.h"
#include "engine/platform/UserDefault.h"

using engine::Array;
using engine::Bool;
using engine::Object;
using engine::String;
using namespace datatree;

namespace {

// Keeps the diamond balance, reward claims and purchase flags as entries in the save tree
// mUserData, while owned and selected costumes live in members of their own. Methods that change
// the balance, claim a reward or add a costume finish with saveUserData; the purchase marker and
// the costume selection are only changed in memory here. The daily reward takes two steps:
// isDailyRewardAvailable decides, then dailyRewardComplete records the claim and moves the board
// on.
constexpr const char* kDateRewardKey = "date_reward";

}  // namespace

int DataManager::getUserDiamond() {
    return intAt(mUserData, "diamond");
}

// Spending more than the balance is not refused: with 30 diamonds, an amount of 50 leaves 0.
// Callers that must turn a purchase down have to compare with getUserDiamond first. A negative
// amount counts as 0.
void DataManager::useDiamond(int amount) {
    if (!mUserData) return;
    const long long balance = static_cast<long long>(getUserDiamond()) - std::max(amount, 0);
    setInt(mUserData, "diamond", static_cast<int>(std::max<long long>(balance, 0)));
    saveUserData(true);
}

void DataManager::gainDiamond(int amount, bool upload) {
    if (!mUserData) return;
    const int balance = getUserDiamond();
    // The limit closes the door rather than capping the sum: one diamond below it, a gain is still
    // added whole and may end far above, but from the limit on nothing is added or saved.
    if (balance > FREE_DIAMOND_LIMIT - 1) return;
    // A sum past the 32-bit range keeps the most it can rather than wrapping.
    const long long sum = static_cast<long long>(balance) + std::max(amount, 0);
    const int gained = static_cast<int>(std::min<long long>(sum, INT_MAX));
    setInt(mUserData, "diamond", gained);
    saveUserData(upload);
    // From this balance on getLocalPushReward pays 0, so the pending reminders go as well.
    if (gained > FREE_DIAMOND_LIMIT - 1) QVGameLocalPush::sharedInstance()->removeAllLocalPushes();
}

// Replaces the stored number rather than adding to it. A value above 0 arms userFirstUseDiamond,
// which logs one use and sets it back to 0.
void DataManager::userPurchaseDiamond(int amount) {
    setInt(mUserData, "purchasediamond", amount);
}

void DataManager::userFirstUseDiamond(std::string itemName) {
    if (intAt(mUserData, "purchasediamond") <= 0) return;
    QVGameWebLog::sharedInstance()->log("FIRST_USE", "itemname", itemName.c_str(), nullptr);
    setInt(mUserData, "purchasediamond", 0);
}

bool DataManager::isNewUser() {
    return false;
}

bool DataManager::didReceivedFirstLaunchReward() {
    return flagAt(mUserData, "did_received_first_launch_reward");
}

void DataManager::receiveFirstLaunchRewardComplete() {
    if (!mUserData) return;
    setInt(mUserData, "did_received_first_launch_reward", 1);
    mUserData->setObject(Bool::create(false), "is_new_user");
    saveUserData(true);
}

int DataManager::getDayCount() {
    // A damaged or merged save may hold any number: the board starts again.
    const int count = intAt(mUserData, "day_count");
    return count < 0 || count > 9 ? 0 : count;
}

bool DataManager::isDailyRewardAvailable() {
    if (!mUserData) return false;
    const std::string now = Utils::getCurrentDateTime();
    const std::string today = now.substr(0, 8);
    bool created = false;
    Array* days = arrayIn(mUserData, kDateRewardKey, true, &created);
    if (created) saveUserData(false);

    // Sorts before any real day, so an empty list holds nothing back.
    std::string latest = "00000000";
    for (Object* element : *days) {
        auto* day = dynamic_cast<String*>(element);
        if (day && day->str() > latest) latest = day->str();
    }
    // Both tests are needed. The text of now is longer than a stored day, so it compares greater
    // than today's own entry and only the list lookup refuses a second claim. The comparison
    // refuses a clock set back to before the latest claimed day.
    return !Utils::arrayContainsString(days, today) && now > latest;
}

void DataManager::dailyRewardComplete() {
    if (!mUserData) return;
    const int next = getDayCount() + 1;
    // The board has positions 0 to 9: after 9, next is 10 and wraps to 0. The count moves on at
    // every call, even when today is already listed, so call this once per claim.
    setInt(mUserData, "day_count", next == 10 ? 0 : next);
    const std::string today = Utils::getCurrentDate();
    Array* days = arrayIn(mUserData, kDateRewardKey, true);
    if (!Utils::arrayContainsString(days, today)) days->addObject(String::create(today));
    saveUserData(false);
}

void DataManager::toggleMute() {
    engine::UserDefault* flags = engine::UserDefault::getInstance();
    flags->setBoolForKey("muted", !flags->getBoolForKey("muted", false));
    flags->flush();
    SoundManager::sharedManager()->toggleMute();
}

bool DataManager::didBuyRemoveAdItem() {
    return flagAt(mUserData, "remove_ad");
}

void DataManager::buyRemoveAdItem() {
    if (!mUserData) return;
    setInt(mUserData, "remove_ad", 1);
    saveUserData(false);
}

bool DataManager::didBuyIndiaEventItem() {
    return flagAt(mUserData, "did_buy_india_event_item");
}

void DataManager::boughtIndiaEventItem() {
    if (!mUserData) return;
    setInt(mUserData, "did_buy_india_event_item", 1);
    saveUserData(true);
}

void DataManager::addCostume(std::string uid) {
    if (!mUserData || uid.find("costume.") == std::string::npos) return;
    mOwnedCostumes.insert(uid);
    saveUserData(false);
}

// Answers from the saved "costume_list", not from mOwnedCostumes, which addCostume fills.
bool DataManager::alreadyBoughtCostume(std::string uid) {
    return Utils::arrayContainsString(arrayAt(mUserData, "costume_list"), uid);
}

std::string DataManager::getSelectedCostumeUid() {
    return mSelectedCostumeUid;
}

void DataManager::setSelectedCostumeUid(std::string uid) {
    mSelectedCostumeUid = std::move(uid);
}

int DataManager::getUserSelectedCostume() {
    CostumeSetInfo* costume = getCostumeSetInfo(mSelectedCostumeUid);
    return costume ? StringUtil::GetHashCode(costume->uid) : 0;
}
