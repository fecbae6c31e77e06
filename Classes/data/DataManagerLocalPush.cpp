// The data manager's local notifications: scheduling the catalogue's
// returning-player reminders and paying their reward once.

#include <algorithm>
#include <climits>

#include "DataManager.h"
#include "DataTreeAccess.h"
#include "NoloUtil.h"
#include "QVGameLocalPush.h"
#include "QVGameUtils.h"
#include "Utils.h"
#include "engine/base/Log.h"

using engine::Array;
using engine::Dictionary;
using engine::Object;
using engine::String;
using namespace datatree;

namespace {

// Schedules the catalogue's reminders and later pays the reward of one whose time has come. The
// two halves meet in the save data: addLocalPush stores each fire time under the push's uid, and
// getLocalPushReward reads it back to see whether now falls inside the reward window. Paid uids
// are collected in a list of their own, so scheduling a push again does not make it pay again.
constexpr const char* kTag = "DataManager";
constexpr const char* kRewardedKey = "localpush_rewarded";

// One "local_push" entry with every value it needs.
struct LocalPushEntry {
    int fireDay = 0;
    int fireTime = 0;
    int availableTime = 0;
    int reward = 0;
    std::string message;
};

// All or nothing: out stays untouched unless each value is present. Presence is tested by pointer,
// so a stored 0 is accepted. The text for the player's language wins over the plain "message".
bool readEntry(Dictionary* entry, const std::string& language, LocalPushEntry& out) {
    BoxedNumber* fireDay = numberAt(entry, "fire_day");
    BoxedNumber* fireTime = numberAt(entry, "fire_time");
    BoxedNumber* available = numberAt(entry, "available_time");
    BoxedNumber* reward = numberAt(entry, "reward");
    String* message = stringAt(entry, "message." + language);
    if (!message) message = stringAt(entry, "message");
    if (!fireDay || !fireTime || !available || !reward || !message) return false;
    out.fireDay = fireDay->getIntValue();
    out.fireTime = fireTime->getIntValue();
    out.availableTime = available->getIntValue();
    out.reward = reward->getIntValue();
    out.message = message->str();
    return true;
}

}  // namespace

void DataManager::addLocalPush() {
    // Old pushes go before any check, so each early return below leaves none scheduled, and a
    // repeated call does not pile up duplicates.
    QVGameLocalPush::sharedInstance()->removeAllLocalPushes();
    // Without save data a scheduled time could not be kept, and so never paid.
    if (!mUserData) return;
    if (getUserDiamond() > FREE_DIAMOND_LIMIT) return;

    Array* order = arrayAt(mLocalPushData, "order");
    Dictionary* data = dictionaryAt(mLocalPushData, "data");
    if (order && data) {
        const std::string language = NoloUtil::getCurrentLanguageCode();
        for (Object* element : *order) {
            auto* key = dynamic_cast<String*>(element);
            if (!key) continue;
            const std::string& uid = key->str();
            LocalPushEntry entry;
            if (!readEntry(dictionaryAt(data, uid), language, entry)) {
                engine::logText(engine::LogLevel::Debug, kTag, "local push without its values, skipped: " + uid);
                continue;
            }

            // Days become seconds, so 3 gives 259200. From 24856 days on the product no longer
            // fits an int, hence the wide type and the clamp before the cast.
            const long long delta = static_cast<long long>(entry.fireDay) * 86400;
            std::string date = QVGameUtils::sharedInstance()->getLocalTimeWithDelta(
                static_cast<int>(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, delta))));
            // Must come before the replace below, which needs the day in the first eight
            // characters and throws on a text shorter than that.
            if (!isTimeText(date) || entry.fireTime < 0 || entry.fireTime > 235959) {
                engine::logText(engine::LogLevel::Warn, kTag,
                                "local push " + uid + " not scheduled: time \"" + date + "\", fire_time " +
                                    std::to_string(entry.fireTime));
                continue;
            }
            // Keeps the day and swaps the clock part. The zero padding matters: a fire_time of
            // 93000 becomes "093000", which keeps the text at its fixed length.
            date.replace(8, 6, Utils::stringFormat("%06d", entry.fireTime));

            engine::logText(engine::LogLevel::Debug, kTag,
                            "~~~~~~~~~~~~~ " + uid + " / date : " + date + " / msg : " + entry.message);
            QVGameLocalPushItem item;
            item.id = uid;
            item.fireDate = date;
            item.message = entry.message;
            item.option = 1;
            item.param3 = "";
            item.param4 = "";
            QVGameLocalPush::sharedInstance()->addLocalPush(item);
            // This is the time getLocalPushReward measures from; scheduling again overwrites it.
            mUserData->setObject(String::create(date), uid);
        }
    }
    saveUserData(false);
}

// Returns the reward of the first due entry in catalogue order, 0 when the balance has reached the
// free limit, and -1 when nothing is due. One call pays at most one entry. The entry is marked as
// paid before the return and no diamonds are added here, so the caller must grant the returned
// amount.
int DataManager::getLocalPushReward() {
    if (getUserDiamond() > FREE_DIAMOND_LIMIT - 1) return 0;
    if (!mUserData) return -1;
    Array* order = arrayAt(mLocalPushData, "order");
    Dictionary* data = dictionaryAt(mLocalPushData, "data");
    if (!order || !data) return -1;
    // The Java side counts 0 seconds from or to a malformed time, which would
    // read as due at once.
    const std::string now = Utils::getCurrentDateTime();
    if (!isTimeText(now)) return -1;

    Array* rewarded = arrayAt(mUserData, kRewardedKey);
    if (!rewarded) rewarded = Array::create();
    const std::string language = NoloUtil::getCurrentLanguageCode();
    for (Object* element : *order) {
        auto* key = dynamic_cast<String*>(element);
        if (!key) continue;
        const std::string& uid = key->str();
        LocalPushEntry entry;
        if (!readEntry(dictionaryAt(data, uid), language, entry)) continue;
        // Never scheduled (or not by us): nothing to pay.
        const std::string scheduled = textAt(mUserData, uid);
        if (!isTimeText(scheduled)) continue;

        const long long elapsed = Utils::getElapsedTimeInSec(scheduled, now);
        // Negative means the push is still ahead. The window is in hours and includes its end: an
        // available_time of 2 pays up to 7200 seconds after the fire time.
        if (elapsed < 0 || elapsed > static_cast<long long>(entry.availableTime) * 3600) continue;
        if (Utils::arrayContainsString(rewarded, uid)) continue;
        rewarded->addObject(String::create(uid));
        // The list may have been created just above and not yet belong to the save data; without
        // this the mark would be lost and the entry paid again.
        mUserData->setObject(rewarded, kRewardedKey);
        saveUserData(false);
        return entry.reward;
    }
    return -1;
}
