// The room check's visitor simulation (the weather, the visits made while
// the player was away, the visitors in the room now) and the visitors'
// comments taking turns.

#include <cmath>
#include <cstdint>
#include <map>
#include <utility>

#include "AgitShareDialog.h"
#include "BoxedNumber.h"
#include "DataManager.h"
#include "MyRoomLayer.h"
#include "QVGameUtils.h"
#include "RoomCharacterNode.h"
#include "RoomTexts.h"
#include "Utils.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/textures/SpriteFrameCache.h"

using namespace engine;

namespace {

constexpr const char* kTag = "MyRoomLayer";
// Bounds of the search for a speaker other than the last one and a comment
// other than the last one: one visitor with one comment has neither.
constexpr int kCommentRounds = 16;
constexpr int kSpeakerRedraws = 16;

// One percent roll: r in 1..10000 against p × 100, in single precision.
bool percentRoll(float percent) {
    // A percent of 2.5 passes for r up to 250. As r is at least 1, 0 percent never passes, and 100
    // percent or more always does.
    const std::uint32_t r = Random::next32() % 10000u + 1u;
    return static_cast<float>(r) <= percent * 100.0f;
}

// The count must not be zero, since it is the divisor; callers check for an empty list first.
std::uint32_t pick(std::size_t count) { return Random::next32() % static_cast<std::uint32_t>(count); }

// The served food when it counts: a known food with a 14-digit time.
struct Food {
    // Null means no food counts, whatever the time field holds.
    RoomFood* food = nullptr;
    std::string time;
};

// A missing or unknown food is silent, while a malformed time can be logged. The food pointer is
// set last, so callers need to test only that.
Food servedFood(bool logBadTime) {
    Food served;
    Dictionary* f = RoomTexts::statusEntry("food");
    const std::string id = RoomTexts::textOf(f, "id");
    RoomFood* food = id.empty() ? nullptr : DataManager::sharedManager()->getRoomFoodByUid(id);
    if (!food) return served;
    served.time = RoomTexts::textOf(f, "time");
    if (!RoomTexts::isTime(served.time)) {
        if (logBadTime) log(LogLevel::Warn, kTag, "the food's time \"%s\" is not a time", served.time.c_str());
        return served;
    }
    served.food = food;
    return served;
}

// The objects placed now, by the slots that hold them ("1" to "14").
std::vector<std::pair<int, std::string>> placedObjects() {
    // The uids are copied, so the list stays valid while a check changes the room data. An object
    // standing in two slots appears twice.
    std::vector<std::pair<int, std::string>> placed;
    if (Dictionary* items = DataManager::sharedManager()->getRoomItemData())
        for (const auto& entry : *items) {
            const int slot = RoomTexts::slotOf(entry.key);
            auto* uid = dynamic_cast<String*>(entry.object);
            if (slot && uid) placed.emplace_back(slot, uid->str());
        }
    return placed;
}

bool isPlaced(const std::vector<std::pair<int, std::string>>& placed, const std::string& uid) {
    for (const auto& [slot, object] : placed)
        if (object == uid) return true;
    return false;
}

// The last slot holding the object, 0 for none.
int slotOfObject(const std::vector<std::pair<int, std::string>>& placed, const std::string& uid) {
    int found = 0;
    for (const auto& [slot, object] : placed)
        if (object == uid) found = slot;
    return found;
}

std::vector<std::string> matchedObjects(const RoomVisitor& visitor,
                                        const std::vector<std::pair<int, std::string>>& placed) {
    // Keeps the order of required_objects, which decides the object checkVisibleVisitors tries
    // first. One placed object is enough, as callers reject only an empty result.
    std::vector<std::string> matched;
    for (const std::string& uid : visitor.required_objects)
        if (isPlaced(placed, uid)) matched.push_back(uid);
    return matched;
}

// Builds the record handed to the gift box. The last flag separates visits made while away (true)
// from those found in the room now (false).
Dictionary* giftEntry(const std::string& uid, const std::string& itemId, RoomGiftType type, int amount, bool missed) {
    Dictionary* entry = Dictionary::create();
    entry->setObject(String::create(uid), "uid");
    entry->setObject(String::create(itemId), "itemId");
    entry->setObject(BoxedNumber::create(static_cast<int>(type)), "type");
    entry->setObject(BoxedNumber::create(amount), "amount");
    entry->setObject(Bool::create(missed), "missed");
    return entry;
}

// The gold or diamond entry for a visitor at an object (of that weight);
// null when the reward table gives nothing, which is no gift at all (an
// entry of type 0 would read as the visitor's own gift).
Dictionary* rewardEntry(const RoomVisitor& visitor, const std::string& itemId, float objectWeight, bool missed) {
    const std::pair<RoomGiftType, int> reward = DataManager::sharedManager()->getRandomVisitorRewardGoldOrDiamond();
    if (reward.first == ROOM_GIFT_VISITOR_GIFT) {
        log(LogLevel::Warn, kTag, "no reward for visitor \"%s\": the reward table gives nothing", visitor.uid.c_str());
        return nullptr;
    }
    // Rounded up: a reward of 10 with weights 1.5 and 1.1 comes to 16.5 and is given as 17.
    const float amount = std::ceil(static_cast<float>(reward.second) * visitor.reward_weight * objectWeight);
    return giftEntry(visitor.uid, itemId, reward.first, static_cast<int>(amount), missed);
}

// Takes hour and minute from a 14-digit time: one ending in 083015 gives "0830". Text shorter than
// 8 characters would make substr throw, so times pass isTime first.
std::string hhmm(const std::string& time) { return time.substr(8, 4); }

}  // namespace

// ---- weather ----

void MyRoomLayer::checkWeather() {
    const std::string now = QVGameUtils::sharedInstance()->getLocalTimeWithDelta(0);
    if (!RoomTexts::isTime(now)) {
        log(LogLevel::Warn, kTag, "no weather: \"%s\" is not a time", now.c_str());
        return;
    }
    // The isTime test above makes this conversion possible. Day runs from 08:00 to 18:59, because
    // only the hour is compared.
    const int hour = std::stoi(now.substr(8, 2));
    const bool day = hour >= 8 && hour <= 18;
    const bool coin = (Random::next32() & 1u) != 0;
    const char* frame = day ? (coin ? "day_cloudy.png" : "day_sunny.png") : (coin ? "night_fullmoon.png" : "night_clear.png");
    if (Node* weather = tagged(ROOM_WEATHER_TAG)) {
        auto* sprite = dynamic_cast<Sprite*>(weather);
        // A picture that is not loaded leaves the old one showing.
        if (SpriteFrame* picture = SpriteFrameCache::getInstance()->spriteFrameByName(frame); sprite && picture)
            sprite->setDisplayFrame(picture);
        if (Node* parent = weather->getParent()) parent->reorderChild(weather, kWeatherZOrder);
    }
    // The choice is saved even when there is no weather node to show it.
    if (RoomData* room = DataManager::sharedManager()->getRoomData()) room->setObject(String::create(frame), "weather");
}

// ---- the visitor's own gift ----

bool MyRoomLayer::didVisitorGiftFound(const std::string& uid) {
    DataManager* dm = DataManager::sharedManager();
    RoomVisitor* visitor = dm->getRoomVisitorByUid(uid);
    const int visits = dm->getVisitCount(uid);
    // Without a recorded visit there is no chance. Both callers report the visit to the data
    // manager before asking.
    if (!visitor || visits <= 0) return false;
    // The first visit uses the default alone. With default 5, increase 2 and 4 visits the chance
    // is 5 + 2 × 3 = 11 percent, and a food bonus of 3 makes it 14.
    float percent = visitor->prob_gift_default + visitor->prob_gift_increase * static_cast<float>(visits - 1);
    const std::string foodId = RoomTexts::textOf(RoomTexts::statusEntry("food"), "id");
    if (RoomFood* food = foodId.empty() ? nullptr : dm->getRoomFoodByUid(foodId)) percent += food->visit_prob_bonus;
    return percentRoll(percent);
}

// ---- visits while away ----

void MyRoomLayer::checkMissedVisitors() {
    // Finds the time when the player was away and food was out, then lets each listed visitor try
    // once for that whole span. The results are collected and put in the gift box together.
    // check_time is read but not moved on here, so a second call with the same value would
    // simulate the span again.
    DataManager* dm = DataManager::sharedManager();
    RoomData* room = dm->getRoomData();
    auto* checkValue = room ? dynamic_cast<String*>(room->objectForKey("check_time")) : nullptr;
    const Food served = servedFood(true);
    if (!checkValue || !served.food) return;
    const std::string& checkTime = checkValue->str();
    QVGameUtils* utils = QVGameUtils::sharedInstance();
    const std::string now = utils->getLocalTimeWithDelta(0);
    const std::string foodEnd = utils->getTimeWithDelta(served.time, served.food->duration);
    // The times are compared as text below, which matches their order in time only when all have
    // the same 14-digit form.
    if (!RoomTexts::isTime(checkTime) || !RoomTexts::isTime(now) || !RoomTexts::isTime(foodEnd)) {
        log(LogLevel::Warn, kTag, "no missed visits: a time is not a time (\"%s\", \"%s\", \"%s\")", checkTime.c_str(),
            now.c_str(), foodEnd.c_str());
        return;
    }

    // The span is the overlap of absence and food: food served at 10:00 for 4 hours, a last check
    // at 12:00 and a return at 13:00 leave 12:00 to 13:00.
    const std::string from = served.time > checkTime ? served.time : checkTime;
    const std::string to = foodEnd < now ? foodEnd : now;
    if (to <= from) return;

    // The hours of each weekday of the away time; a later day of the same
    // weekday takes its place.
    std::map<int, std::pair<std::string, std::string>> windows;
    const std::vector<int> days = Utils::getWeekdaysBetweenTwoDates(from, to);
    for (std::size_t i = 0; i < days.size(); ++i) {
        // From Monday 22:00 to Wednesday 09:00, the three listed days get 2200 to 2359, 0000 to
        // 2359 and 0000 to 0900. A single day gets both real ends.
        const std::string dayFrom = i == 0 ? hhmm(from) : "0000";
        const std::string dayTo = i + 1 == days.size() ? hhmm(to) : "2359";
        windows[days[i]] = {dayFrom, dayTo};
    }

    const auto placed = placedObjects();
    Array* entries = Array::create();
    for (const std::string& uid : dm->getRoomVisitorList()) {
        RoomVisitor* visitor = dm->getRoomVisitorByUid(uid);
        if (!visitor || visitor->visit_day.empty()) continue;
        bool hours = false;
        for (int day : visitor->visit_day) {
            auto window = windows.find(day);
            if (window == windows.end()) continue;
            // The whole visiting period must lie strictly inside the day's window: 1000 to 1200
            // fits 0959 to 1201 but not 1000 to 1200. checkVisibleVisitors instead asks whether
            // the present minute falls in the period, ends included.
            for (const auto& [start, end] : visitor->available_times)
                if (start > window->second.first && end < window->second.second) {
                    hours = true;
                    break;
                }
            if (hours) break;
        }
        if (!hours) continue;
        const std::vector<std::string> matched = matchedObjects(*visitor, placed);
        if (matched.empty()) continue;
        // One roll for the whole absence, made only after day, hours and objects fit.
        if (!percentRoll(visitor->prob_appear)) continue;

        dm->visitorMissed(uid);
        // The gift roll is skipped once the gift was received. A visitor who leaves the gift
        // leaves no gold or diamonds for the same visit.
        if (!dm->didReceiveGift(uid) && didVisitorGiftFound(uid)) {
            entries->addObject(giftEntry(uid, matched[pick(matched.size())], ROOM_GIFT_VISITOR_GIFT, 1, true));
            continue;
        }
        std::string best;
        float bestWeight = 0;
        // The heaviest matching object sets the reward. The comparison is strict, so weights 1,
        // 1.5 and 1.5 select the second object.
        for (const std::string& object : matched) {
            RoomItem* item = dm->getRoomItemByUid(object);
            if (item && item->reward_weight > bestWeight) {
                best = object;
                bestWeight = item->reward_weight;
            }
        }
        // With an empty reward the visit still counts, but adds nothing to the box.
        if (Dictionary* entry = rewardEntry(*visitor, best, bestWeight, true)) entries->addObject(entry);
    }
    if (entries->count() > 0) dm->addRemaningGiftInBox(entries);
}

// ---- the visitors in the room now ----

void MyRoomLayer::checkVisibleVisitors() {
    DataManager* dm = DataManager::sharedManager();
    // The list is emptied first, so each early return below leaves no visitors in the data.
    if (Dictionary* present = dm->getRoomVisitorData()) present->removeAllObjects();
    const Food served = servedFood(true);
    if (!served.food) return;
    QVGameUtils* utils = QVGameUtils::sharedInstance();
    const std::string now = utils->getLocalTimeWithDelta(0);
    const std::string foodEnd = utils->getTimeWithDelta(served.time, served.food->duration);
    if (!RoomTexts::isTime(now) || !RoomTexts::isTime(foodEnd)) {
        log(LogLevel::Warn, kTag, "no visitors: a time is not a time (\"%s\", \"%s\")", now.c_str(), foodEnd.c_str());
        return;
    }
    // Food ending in this very second still attracts visitors.
    if (foodEnd < now) {
        log(LogLevel::Info, kTag, "no food");
        return;
    }
    const std::string nowHHMM = hhmm(now);
    const int weekday = Utils::getCurrentWeekday();
    const auto placed = placedObjects();

    // Visitors are first gathered by object, because several may want the same one while a single
    // figure is drawn at each.
    RoomVisitClaims claims;
    for (const std::string& uid : dm->getRoomVisitorList()) {
        RoomVisitor* visitor = dm->getRoomVisitorByUid(uid);
        if (!visitor) continue;
        bool today = false;
        for (int day : visitor->visit_day) today = today || day == weekday;
        if (!today) continue;
        const std::vector<std::string> matched = matchedObjects(*visitor, placed);
        if (matched.empty()) continue;
        bool hours = false;
        for (const auto& [start, end] : visitor->available_times)
            if (start <= nowHHMM && nowHHMM <= end) {
                hours = true;
                break;
            }
        if (!hours || !percentRoll(visitor->prob_appear)) continue;
        std::string claimed;
        // A visitor takes its first matching object that nobody has claimed yet. If all are
        // claimed it joins a random one: two visitors who both match only one object end up in the
        // same list.
        for (const std::string& object : matched)
            if (!claims.count(object)) {
                claimed = object;
                break;
            }
        if (claimed.empty()) claimed = matched[pick(matched.size())];
        claims[claimed].push_back(uid);
    }

    std::vector<std::string> newVisitors;
    Array* entries = Array::create();
    Array* asked = dm->getShareAskedVisitorList();
    for (const auto& [object, visitors] : claims) {
        RoomItem* item = dm->getRoomItemByUid(object);
        // Two claimed objects give two slots, since each slot holds one object.
        const int slot = slotOfObject(placed, object);
        if (!item || !slot) {
            log(LogLevel::Warn, kTag, "visitors of \"%s\" skipped: no such object or no slot", object.c_str());
            continue;
        }
        // One visitor per object is drawn by lot; the others in the list are neither recorded nor
        // shown.
        const std::string& uid = visitors[pick(visitors.size())];
        RoomVisitor* visitor = dm->getRoomVisitorByUid(uid);
        // Visitors the player has already been asked to share are left out of the new ones.
        if (!Utils::arrayContainsString(asked, uid)) newVisitors.push_back(uid);
        dm->visitorFound(uid, object, static_cast<LOCATION>(slot), now);
        locateRoomVisitor(static_cast<LOCATION>(slot), uid, object);
        // The same choice as for missed visits, but tied to the claimed object and its weight.
        if (!dm->didReceiveGift(uid) && didVisitorGiftFound(uid)) {
            entries->addObject(giftEntry(uid, object, ROOM_GIFT_VISITOR_GIFT, 1, false));
        } else if (Dictionary* entry = rewardEntry(*visitor, object, item->reward_weight, false)) {
            entries->addObject(entry);
        }
    }
    if (entries->count() > 0) dm->addRemaningGiftInBox(entries);
    // Empty texts mean there is no previous speaker or comment to avoid.
    if (!claims.empty()) startVisitorComment("", "");

    if (newVisitors.empty()) return;
    // However many visitors are new, the share dialog is offered for just one.
    const std::string uid = newVisitors[pick(newVisitors.size())];
    log(LogLevel::Info, kTag, "new visitor : %s", uid.c_str());
    RoomVisitor* visitor = dm->getRoomVisitorByUid(uid);
    auto* share = dynamic_cast<AgitShareDialog*>(Utils::readNodeFromLayoutFile("ui/ui_myroom_share.ccbi", kDialogX, kDialogY));
    if (share) {
        share->delegate = this;
        share->setUid(uid);
        share->setDialogType(SHARE_NEW_VISITOR);
        share->setFilePath(Utils::stringFormat("agit_friend_%s%s.png", uid.c_str(),
                                               visitor ? visitor->default_image_number.c_str() : ""));
        addChild(share, kShareDialogZOrder);
    }
    dm->setSharedVisitor(uid);
}

// ---- comments ----

void MyRoomLayer::startVisitorComment(const std::string& lastUid, const std::string& lastComment) {
    // Picks a present visitor and one of its comments and starts it on the figure. When it ends,
    // onCommentEnd calls back with both texts and the next turn begins. Any return before
    // startComment breaks this chain until something starts it again.
    DataManager* dm = DataManager::sharedManager();
    Dictionary* present = dm->getRoomVisitorData();
    std::vector<std::string> visitors = present ? present->allKeys() : std::vector<std::string>();
    if (visitors.empty()) return;

    const bool next = !lastUid.empty() && !lastComment.empty();
    std::string speaker;
    std::string comment;
    // The first comment needs a single round. Later ones draw speaker and comment afresh up to 16
    // times, after which a repeat is accepted.
    for (int round = 0; round < (next ? kCommentRounds : 1); ++round) {
        speaker = visitors.size() == 1 ? visitors[0] : visitors[pick(visitors.size())];
        // Redraws only when someone else could speak. Running out of redraws lets the last speaker
        // go again.
        for (int redraw = 0; next && visitors.size() > 1 && speaker == lastUid && redraw < kSpeakerRedraws; ++redraw)
            speaker = visitors[pick(visitors.size())];
        RoomVisitor* visitor = dm->getRoomVisitorByUid(speaker);
        if (!visitor || visitor->comments.empty()) {
            log(LogLevel::Info, kTag, "visitor \"%s\" has nothing to say; the comments end", speaker.c_str());
            return;
        }
        comment = visitor->comments[pick(visitor->comments.size())];
        // Only the text is compared, so the same words from another visitor also count as a
        // repeat.
        if (!next || comment != lastComment) break;
    }

    // present cannot be null here, because a null dictionary gave an empty visitor list and
    // returned above.
    const int slot = RoomTexts::slotOf(RoomTexts::textOf(dynamic_cast<Dictionary*>(present->objectForKey(speaker)), "location"));
    // Finds the figure by the tag that locateRoomVisitor gave it for this slot.
    auto* figure = slot ? dynamic_cast<RoomCharacterNode*>(tagged(ROOM_VISITOR_TAG_BASE + slot)) : nullptr;
    if (!figure) {
        log(LogLevel::Info, kTag, "no figure for visitor \"%s\"; the comments end", speaker.c_str());
        return;
    }
    // Set before the comment starts, so that its end is reported to this layer.
    figure->mDelegate = this;
    figure->startComment(speaker, comment);
}

void MyRoomLayer::onCommentEnd(std::string uid, std::string comment) { startVisitorComment(uid, comment); }
