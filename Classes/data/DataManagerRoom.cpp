// The data manager's room: the catalogue of room objects, visitors, foods and
// gold packs, the reward draw, and the room's saved state under "room".

#include <algorithm>
#include <climits>
#include <cstdint>

#include "BoxedNumber.h"
#include "DataManager.h"
#include "DataManagerSupport.h"
#include "DataTreeAccess.h"
#include "NoloUtil.h"
#include "Utils.h"
#include "engine/base/Geometry.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/textures/SpriteFrameCache.h"

using engine::Array;
using engine::Bool;
using engine::Dictionary;
using engine::Object;
using engine::String;
using namespace datamanager;
using namespace datatree;

namespace {

// A slot key as written by allocateRoomItem: decimal digits only.
bool slotOf(const std::string& key, int& slot) {
    // Nine digits reach at most 999999999, which fits an int, so the loop below cannot overflow.
    // An empty key is refused here, as the loop would otherwise let it pass as slot 0.
    if (key.empty() || key.size() > 9) return false;
    int value = 0;
    for (char c : key) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    // The caller's variable is written only on success; after a false return it still holds
    // whatever it held before.
    slot = value;
    return true;
}

// The room's pictures; the builders of objects and visitors look frames up in
// them.
void addRoomSheets() {
    for (int i = 1; i <= 9; ++i)
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
            Utils::stringFormat("ccbResources/agit%03d.plist", i));
}

// ---- reading one catalogue entry ----

// Reads the keys an entry must carry; the first one missing, or of another
// kind, is kept for the log line that drops the entry.
class EntryReader {
public:
    // The reader borrows the entry through a plain pointer for the length of one read, so it must
    // not outlive the dictionary.
    EntryReader(Dictionary* entry, std::string language) : mEntry(entry), mLanguage(std::move(language)) {}

    void text(const char* key, std::string& out) { require(key, readText(mEntry, key, out)); }
    // "<key>_<lang>" when it holds text, else "<key>".
    void localized(const char* key, std::string& out) {
        // The || stops at the language key once that is read: with language "ko", a usable
        // "name_ko" wins and "name" is not looked at. The entry fails only when both are unusable,
        // and the log line then gives the plain key.
        require(key, readText(mEntry, std::string(key) + "_" + mLanguage, out) || readText(mEntry, key, out));
    }
    void integer(const char* key, int& out) { require(key, readInt(mEntry, key, out)); }
    void real(const char* key, float& out) { require(key, readFloat(mEntry, key, out)); }
    // A price type of the listed texts; "stage" only where allowed.
    void priceType(RoomPriceType& out, bool stageAllowed) {
        std::string value;
        // An unknown text, or "stage" where it is not allowed, clears known and so fails the entry
        // just as a missing key does. In that case out keeps its earlier value.
        bool known = readText(mEntry, "price_type", value);
        if (value == "gold") {
            out = PRICE_GOLD;
        } else if (value == "diamond") {
            out = PRICE_DIAMOND;
        } else if (value == "stage" && stageAllowed) {
            out = PRICE_STAGE;
        } else {
            known = false;
        }
        require("price_type", known);
    }
    void category(CATEGORY& out) {
        std::string value;
        // Only the three listed texts are accepted; another one fails the entry rather than
        // falling back to a default category.
        bool known = readText(mEntry, "shop_category", value);
        if (value == "category1") {
            out = CATEGORY_1;
        } else if (value == "category2") {
            out = CATEGORY_2;
        } else if (value == "category3") {
            out = CATEGORY_3;
        } else {
            known = false;
        }
        require("shop_category", known);
    }
    // Lets a builder fail the entry over a check of its own, as the visitor builder does for a
    // time span without a start or end.
    void fail(const char* key) { require(key, false); }

    bool ok() const { return mMissing.empty(); }
    // Logs why the entry is dropped; false when it is kept.
    bool dropped(const char* kind, const std::string& uid) const {
        // Builders may call this in the middle of reading as well as at the end. It logs only once
        // something has failed, and on true the builder must give the entry up.
        if (ok()) return false;
        engine::log(engine::LogLevel::Warn, kTag, "%s \"%s\" left out: \"%s\" is missing or not valid", kind,
                    uid.c_str(), mMissing.c_str());
        return true;
    }

private:
    void require(const char* key, bool present) {
        // Reading goes on after a failure, so later keys can fail as well, but only the first is
        // remembered. A room object lacking both "price" and "stage_get" is logged for "price".
        if (!present && mMissing.empty()) mMissing = key;
    }

    Dictionary* mEntry;
    std::string mLanguage;
    std::string mMissing;
};

// Optional array fields keep only the elements of their kind.
std::vector<engine::Point> pointsAt(Dictionary* d, const std::string& key) {
    std::vector<engine::Point> out;
    // An element that is dropped leaves no gap: the points behind it move up one index, which
    // matters to code that pairs this list with another by position.
    for (const std::string& text : textsIn(arrayAt(d, key)))
        out.push_back(engine::pointFromString(text));
    return out;
}

// Every kind lists its records in catalogue order, but for foods the shop
// does not show.
template <typename Record>
bool isListed(const Record&) {
    return true;
}

// Overload resolution prefers this plain function to the template when the record is a RoomFood. A
// hidden food therefore stays out of the list but is still found in the table by its uid.
bool isListed(const RoomFood& food) {
    return food.show_in_shop;
}

// Rebuilds one kind's table and list from a catalogue section (null: empty).
// read fills a record from its entry and says whether it is kept. The records
// stay in the store: callers keep pointers to them across a reload.
template <typename Record, typename Read>
void buildKind(Dictionary* section, std::map<std::string, Record*>& table, std::vector<std::string>& list,
               std::deque<Record>& store, Read&& read) {
    // Only the table and the list are emptied. Records of an earlier load stay in the store with
    // their old values, so a kept pointer remains usable but is not updated; a new lookup by uid
    // gives the new record.
    table.clear();
    list.clear();
    const std::string language = NoloUtil::getCurrentLanguageCode();
    forEachEntry(section, [&](const std::string& uid, Dictionary* entry) {
        Record record;
        EntryReader reader(entry, language);
        // A refused entry ends here, before the store, so neither the table nor the list refers to
        // a half-filled record.
        if (!read(uid, entry, reader, record)) return;
        record.uid = uid;
        // Adding at the end of a deque does not move the elements already in it, so the addresses
        // in the table stay valid as the store grows. A vector would break them when it
        // reallocates.
        Record& kept = store.emplace_back(std::move(record));
        table[uid] = &kept;
        if (isListed(kept)) list.push_back(uid);
    });
}

// The objects a new room owns. setUpRoomData also places each of them, and isRoomItemPlaced counts
// an object only when it is owned, so a change here has to be matched by the placement there.
const char* const kDefaultRoomItems[] = {"wall1", "floor1", "window1", "rug1", "table1"};
// serveRoomFood draws its index with % 5, so adding or removing a flavour means changing that
// number too.
const char* const kFoodFlavours[] = {"chicken", "hamburger", "honeychip", "macaron", "pizza"};

}  // namespace

// ---- catalogue ----

void DataManager::makeRoomItemMap(Dictionary* section) {
    // The sheets have to be loaded before the entries are read, because frameExists decides during
    // the read whether an object is kept.
    addRoomSheets();
    buildKind(section, mRoomItemMap, mRoomItemList, mRoomItemStore,
              [](const std::string& uid, Dictionary* entry, EntryReader& read, RoomItem& item) {
                  read.text("file_name", item.file_name);
                  // The name has to be known good before frameExists uses it. An object whose
                  // frame is not found is left out without the log line of dropped(), and its
                  // remaining keys are not read.
                  if (read.dropped("room object", uid) || !frameExists(item.file_name)) return false;
                  read.localized("name", item.name);
                  read.category(item.shop_category);
                  read.priceType(item.price_type, true);
                  read.integer("price", item.price);
                  read.text("shop_file_name", item.shop_file_name);
                  read.real("reward_weight", item.reward_weight);
                  read.text("stage_get", item.stage_get);
                  if (read.dropped("room object", uid)) return false;
                  // These four arrays are read after the last check, so a missing one does not
                  // drop the object.
                  item.location = numbersAt<int>(entry, "location");
                  item.position = pointsAt(entry, "position");
                  item.position_visitor = pointsAt(entry, "position_visitor");
                  item.scale = numbersAt<float>(entry, "scale");
                  return true;
              });
}

void DataManager::makeRoomVisitorMap(Dictionary* section) {
    addRoomSheets();
    const std::string language = NoloUtil::getCurrentLanguageCode();
    buildKind(section, mRoomVisitorMap, mRoomVisitorList, mRoomVisitorStore,
              [&language](const std::string& uid, Dictionary* entry, EntryReader& read, RoomVisitor& visitor) {
                  read.text("default_image_number", visitor.default_image_number);
                  if (read.dropped("visitor", uid)) return false;
                  // For uid "cat" and image number "01" the frame looked for is
                  // "agit_friend_cat01.png". A visitor without that frame is left out, with a line
                  // at debug level only.
                  if (!frameExists(Utils::stringFormat("agit_friend_%s%s.png", uid.c_str(),
                                                       visitor.default_image_number.c_str()))) {
                      engine::log(engine::LogLevel::Debug, kTag, "#### no img : %s", uid.c_str());
                      return false;
                  }
                  read.localized("name", visitor.name);
                  read.real("prob_appear", visitor.prob_appear);
                  read.real("prob_gift_default", visitor.prob_gift_default);
                  read.real("prob_gift_increase", visitor.prob_gift_increase);
                  read.text("reward_file_name", visitor.reward_file_name);
                  read.real("reward_weight", visitor.reward_weight);
                  read.localized("comments_collection", visitor.comments_collection);
                  read.localized("reward_name", visitor.reward_name);
                  read.localized("comment_gift", visitor.comment_gift);
                  if (Array* times = arrayAt(entry, "available_times")) {
                      for (Object* o : *times) {
                          auto* span = dynamic_cast<Dictionary*>(o);
                          // An element that is not a dictionary is passed over, whereas a span
                          // without a start or end fails the whole visitor.
                          if (!span) continue;
                          String* start = stringAt(span, "start");
                          String* end = stringAt(span, "end");
                          if (!start || !end) {
                              read.fail("available_times");
                              break;
                          }
                          visitor.available_times.emplace_back(start->str(), end->str());
                      }
                  }
                  if (read.dropped("visitor", uid)) return false;
                  visitor.visit_day = numbersAt<int>(entry, "visit_day");
                  visitor.required_objects = textsIn(arrayAt(entry, "required_objects"));
                  // What counts is whether the array for the language is there, not what it holds:
                  // an empty "comments_ko" is used as it is, and "comments" is not consulted.
                  Array* comments = arrayAt(entry, "comments_" + language);
                  visitor.comments = textsIn(comments ? comments : arrayAt(entry, "comments"));
                  return true;
              });
}

void DataManager::makeRoomFoodMap(Dictionary* section) {
    buildKind(section, mRoomFoodMap, mRoomFoodList, mRoomFoodStore,
              [](const std::string& uid, Dictionary* entry, EntryReader& read, RoomFood& food) {
                  // This variable only serves to require the key. Its value is not used; the flag
                  // itself is taken through nonZeroAt once the entry has been accepted.
                  int shown = 0;
                  read.localized("name", food.name);
                  read.text("file_name", food.file_name);
                  read.text("shop_file_name", food.shop_file_name);
                  // Foods are sold for gold or diamonds only, so a food with the price type
                  // "stage" is dropped.
                  read.priceType(food.price_type, false);
                  read.integer("price", food.price);
                  read.integer("duration", food.duration);
                  read.real("visit_prob_bonus", food.visit_prob_bonus);
                  read.integer("count_star_duration", food.count_star_duration);
                  read.integer("count_star_prob", food.count_star_prob);
                  read.integer("show_in_shop", shown);
                  if (read.dropped("food", uid)) return false;
                  food.show_in_shop = nonZeroAt(entry, "show_in_shop");
                  return true;
              });
}

void DataManager::makeRoomGoldMap(Dictionary* section) {
    buildKind(section, mRoomGoldMap, mRoomGoldList, mRoomGoldStore,
              [](const std::string& uid, Dictionary*, EntryReader& read, RoomGold& gold) {
                  read.localized("name", gold.name);
                  read.integer("price", gold.price);
                  read.integer("amount", gold.amount);
                  // The picture name is only required to be there. Unlike objects and visitors,
                  // gold packs and foods are not checked against the loaded frames.
                  read.text("file_name", gold.file_name);
                  return !read.dropped("gold pack", uid);
              });
}

// The four list getters return a reference to the member itself. A reload clears and refills it,
// so a caller must not be iterating over it while the catalogue is rebuilt.
const std::vector<std::string>& DataManager::getRoomItemList() {
    return mRoomItemList;
}
const std::vector<std::string>& DataManager::getRoomVisitorList() {
    return mRoomVisitorList;
}
const std::vector<std::string>& DataManager::getRoomFoodList() {
    return mRoomFoodList;
}
const std::vector<std::string>& DataManager::getRoomGoldList() {
    return mRoomGoldList;
}

// A uid taken from the save may have no entry in the current catalogue, so the callers here test
// the result for null before they use it.
RoomItem* DataManager::getRoomItemByUid(const std::string& uid) {
    return findIn(mRoomItemMap, uid);
}
RoomVisitor* DataManager::getRoomVisitorByUid(const std::string& uid) {
    return findIn(mRoomVisitorMap, uid);
}
RoomFood* DataManager::getRoomFoodByUid(const std::string& uid) {
    return findIn(mRoomFoodMap, uid);
}
RoomGold* DataManager::getRoomGoldByUid(const std::string& uid) {
    return findIn(mRoomGoldMap, uid);
}

std::string DataManager::getRewardItemIdForStage(const std::string& stageUid) {
    // The walk follows catalogue order, so when two objects name the same stage the first one is
    // given. Objects with an empty stage_get are skipped, which keeps an empty stageUid from
    // matching them.
    for (const std::string& uid : mRoomItemList) {
        RoomItem* item = getRoomItemByUid(uid);
        if (item && !item->stage_get.empty() && item->stage_get == stageUid) return uid;
    }
    return "";
}

std::pair<RoomGiftType, int> DataManager::getRandomVisitorRewardGoldOrDiamond() {
    // An amount of 0 together with the visitor gift type tells the caller that neither gold nor
    // diamonds were drawn.
    const std::pair<RoomGiftType, int> nothing(ROOM_GIFT_VISITOR_GIFT, 0);
    Array* order = arrayAt(mRoomRewardProbData, "order");
    Dictionary* data = dictionaryAt(mRoomRewardProbData, "data");
    if (!order) return nothing;

    // A negative weight would shrink the total under rows already walked.
    auto weightOf = [data](const std::string& uid) {
        return static_cast<std::int64_t>(std::max(intAt(dictionaryAt(data, uid), "weight_value"), 0));
    };
    // Summed in 64 bits, so that several large int weights cannot overflow the total.
    std::int64_t total = 0;
    for (Object* element : *order) {
        if (auto* key = dynamic_cast<String*>(element)) total += weightOf(key->str());
    }
    // Without this test the modulo below would divide by zero when no row carries a weight.
    if (total == 0) return nothing;

    // The draw runs from 1 to the total, so a row of weight 0 cannot be the first to reach it.
    // With weights 10, 0 and 30 the total is 40: a draw of 10 stops at the first row, while 11
    // passes the sums 10 and 10 and stops at the third row with 40.
    const std::int64_t r = static_cast<std::int64_t>(engine::Random::next32() % static_cast<std::uint64_t>(total)) + 1;
    std::int64_t sum = 0;
    for (Object* element : *order) {
        auto* key = dynamic_cast<String*>(element);
        if (!key) continue;
        sum += weightOf(key->str());
        if (sum < r) continue;
        // A row without an amount hands the win to the next one that has it.
        RoomRewardProbEntry* row = dictionaryAt(data, key->str());
        BoxedNumber* amount = numberAt(row, "amount");
        if (!amount) continue;
        String* type = stringAt(row, "type");
        // A type other than "gold", or none at all, pays out as diamonds.
        return {type && type->str() == "gold" ? ROOM_GIFT_GOLD : ROOM_GIFT_DIAMOND, amount->getIntValue()};
    }
    // Reached when the drawn row and the rows after it all lack an amount.
    return nothing;
}

// ---- room state ----

RoomData* DataManager::getRoomData() {
    // The room is part of the save tree, so a change made through this pointer is a change to the
    // save, stored by the next saveUserData. Callers treat null as "no room yet".
    return dictionaryAt(mUserData, "room");
}

Dictionary* DataManager::roomStatus(bool create) {
    // Readers pass false, which leaves the tree as it is; writers pass true to have a missing
    // level made on the way down.
    return dictionaryIn(getRoomData(), "room_status", create);
}

Dictionary* DataManager::roomStatusDictionary(const char* key, bool create) {
    return dictionaryIn(roomStatus(create), key, create);
}

Array* DataManager::roomList(const char* key) {
    return arrayAt(getRoomData(), key);
}

bool DataManager::addToRoomList(const char* key, const std::string& text) {
    Array* list = arrayIn(getRoomData(), key, true);
    // False means that nothing changed: there is no list to add to, or the text is in it already.
    // Callers save only on true, which spares a store and an upload for a repeated entry.
    if (!list || Utils::arrayContainsString(list, text)) return false;
    list->addObject(String::create(text));
    return true;
}

void DataManager::setUpRoomData() {
    if (!mUserData) return;
    RoomData* room = Dictionary::create();
    room->setObject(BoxedNumber::create(0), "gold");
    Array* bought = Array::create();
    for (const char* uid : kDefaultRoomItems)
        bought->addObject(String::create(uid));
    room->setObject(bought, "bought_room_items");
    room->setObject(Array::create(), "received_gifts");

    // The keys are slot numbers in the decimal form that allocateRoomItem writes and slotOf reads
    // back.
    Dictionary* placed = Dictionary::create();
    placed->setObject(String::create("wall1"), "1");
    placed->setObject(String::create("floor1"), "2");
    placed->setObject(String::create("window1"), "3");
    placed->setObject(String::create("table1"), "4");
    placed->setObject(String::create("rug1"), "5");
    Dictionary* status = Dictionary::create();
    status->setObject(placed, "item_location");
    status->setObject(Dictionary::create(), "visitor_location");
    status->setObject(Dictionary::create(), "food");
    room->setObject(status, "room_status");
    room->setObject(Dictionary::create(), "visit_history");

    // This puts a new room in place of one that is already there, along with its gold, purchases
    // and visit history, so call it only when the room is to start from nothing.
    mUserData->setObject(room, "room");
    saveUserData(true);
}

int DataManager::getUserGold() {
    return intAt(getRoomData(), "gold");
}

void DataManager::useGold(int amount) {
    RoomData* room = getRoomData();
    if (!room) return;
    // Widened so that the subtraction cannot overflow. A negative amount counts as 0, and a price
    // above the balance leaves 0: with 50 in hand, an amount of 80 gives -30, which is stored as
    // 0. Whether the player can pay has to be settled before the call.
    const std::int64_t balance = static_cast<std::int64_t>(getUserGold()) - std::max(amount, 0);
    room->setObject(BoxedNumber::create(static_cast<int>(std::max<std::int64_t>(balance, 0))), "gold");
    saveUserData(true);
}

void DataManager::gainGold(int amount, bool upload) {
    RoomData* room = getRoomData();
    if (!room) return;
    const std::int64_t balance = static_cast<std::int64_t>(getUserGold()) + std::max(amount, 0);
    // The balance stops at the top of the int range: five below INT_MAX, a gain of 10 stores
    // INT_MAX instead of wrapping round to a negative number.
    room->setObject(BoxedNumber::create(static_cast<int>(std::clamp<std::int64_t>(balance, 0, INT_MAX))), "gold");
    saveUserData(upload);
}

void DataManager::buyRoomItem(const std::string& uid, bool free) {
    RoomData* room = getRoomData();
    // An object already owned returns before the payment, so asking for it twice does not charge
    // twice.
    if (!room || didBuyRoomItem(uid)) return;
    // A free grant skips the catalogue and so also works for a uid without an entry. A paid one
    // needs the entry for its price; an object of type PRICE_STAGE is recorded without a charge.
    if (!free) {
        RoomItem* item = getRoomItemByUid(uid);
        if (!item) return;
        if (item->price_type == PRICE_GOLD) {
            useGold(item->price);
        } else if (item->price_type == PRICE_DIAMOND) {
            useDiamond(item->price);
        }
    }
    arrayIn(room, "bought_room_items", true)->addObject(String::create(uid));
    saveUserData(true);
}

void DataManager::buyRoomGold(const std::string& uid) {
    // Without a room the gold would have nowhere to go, so the diamonds stay.
    if (!getRoomData()) return;
    if (RoomGold* pack = getRoomGoldByUid(uid)) {
        useDiamond(pack->price);
        gainGold(pack->amount, true);
    }
    saveUserData(true);
}

void DataManager::serveRoomFood(const std::string& uid, bool pay, bool flavour) {
    RoomFood* food = getRoomFoodByUid(uid);
    // Both tests come before the payment, so an unknown food or a missing room costs nothing. The
    // room test is also what allows the bowl below to be used without a test for null.
    if (!food || !getRoomData()) return;
    if (pay) {
        if (food->price_type == PRICE_GOLD) {
            useGold(food->price);
        } else if (food->price_type == PRICE_DIAMOND) {
            useDiamond(food->price);
        }
    }
    const std::string now = localTimeNow();
    Dictionary* bowl = roomStatusDictionary("food", true);
    // The bowl holds one food at a time. Emptying it also removes an old "type", which would
    // otherwise stay behind when another food follows "food4".
    bowl->removeAllObjects();
    bowl->setObject(String::create(uid), "id");
    bowl->setObject(String::create(now), "time");
    if (flavour && uid == "food4")
        bowl->setObject(String::create(kFoodFlavours[engine::Random::next32() % 5]), "type");
    saveUserData(true);
}

void DataManager::buyRoomFood(const std::string& uid, bool free) {
    // A free food still gets its flavour; only the payment is left out.
    serveRoomFood(uid, !free, true);
}

void DataManager::placeRoomFood(const std::string& uid) {
    // Food set out this way is not charged and gets no "type", not even "food4".
    serveRoomFood(uid, false, false);
}

bool DataManager::isFoodRemaining() {
    Dictionary* bowl = roomStatusDictionary("food", false);
    String* id = stringAt(bowl, "id");
    String* time = stringAt(bowl, "time");
    // A served food that is no longer in the catalogue counts as eaten, since its duration cannot
    // be looked up.
    RoomFood* food = id ? getRoomFoodByUid(id->str()) : nullptr;
    if (!food || !time) return false;
    // The duration is in seconds and its end is excluded: with 60, the food is still there after
    // 59 seconds and gone at 60.
    return Utils::getElapsedTimeInSec(time->str(), localTimeNow()) < food->duration;
}

int DataManager::getFoodCountInInventory(const std::string& uid) {
    return intAt(dictionaryAt(getRoomData(), "bought_room_food"), uid);
}

bool DataManager::didBuyRoomItem(const std::string& uid) {
    return Utils::arrayContainsString(roomList("bought_room_items"), uid);
}

std::vector<std::string> DataManager::getBoughtRoomItemUidList() {
    return textsIn(roomList("bought_room_items"));
}

bool DataManager::isRoomItemPlaced(const std::string& uid) {
    // An object that sits in a slot but is not in "bought_room_items" counts as not placed.
    if (!didBuyRoomItem(uid)) return false;
    Dictionary* placed = getRoomItemData();
    if (!placed) return false;
    for (const auto& slot : *placed) {
        auto* s = dynamic_cast<String*>(slot.object);
        if (s && s->str() == uid) return true;
    }
    return false;
}

void DataManager::allocateRoomItem(const std::string& uid, LOCATION slot) {
    // This changes the tree only; the placement is not stored until saveUserData is called.
    Dictionary* placed = roomStatusDictionary("item_location", true);
    if (placed) placed->setObject(String::create(uid), std::to_string(static_cast<int>(slot)));
}

int DataManager::getRoomItemLocation(const std::string& uid) {
    Dictionary* placed = getRoomItemData();
    if (!placed) return -1;
    for (const auto& entry : *placed) {
        auto* s = dynamic_cast<String*>(entry.object);
        int slot;
        // The slot is used only after slotOf, the last test in the chain, has set it. A matching
        // object under a key that is not a number is passed over, and -1 is returned if no other
        // slot holds it.
        if (s && s->str() == uid && slotOf(entry.key, slot)) return slot;
    }
    return -1;
}

Dictionary* DataManager::getRoomItemData() {
    return roomStatusDictionary("item_location", false);
}

namespace {

struct CategoryEntry {
    std::string uid;
    bool placed;
};

// The room shop's order: objects not placed come first. The list arrives in
// catalogue order and is sorted stably, which keeps that order within each
// group.
bool list_by_category_callback(const CategoryEntry& a, const CategoryEntry& b) {
    // Two entries of the same group give false both ways round and so count as equal, as the sort
    // requires.
    return !a.placed && b.placed;
}

}  // namespace

std::vector<std::string> DataManager::getRoomItemListByCategory(CATEGORY category) {
    std::vector<CategoryEntry> entries;
    for (const std::string& uid : mRoomItemList) {
        RoomItem* item = getRoomItemByUid(uid);
        // The placed state is looked up once per object here, so that comparing needs no search of
        // the room. With wall1, wall2 and wall3 in catalogue order and wall1 placed, the result is
        // wall2, wall3, wall1.
        if (item && item->shop_category == category) entries.push_back({uid, isRoomItemPlaced(uid)});
    }
    std::stable_sort(entries.begin(), entries.end(), list_by_category_callback);
    std::vector<std::string> out;
    for (const CategoryEntry& entry : entries)
        out.push_back(entry.uid);
    return out;
}

// ---- visitors ----

Dictionary* DataManager::getRoomVisitorData() {
    return roomStatusDictionary("visitor_location", false);
}

Dictionary* DataManager::visitHistoryEntry(const std::string& uid, bool create) {
    // One dictionary per visitor, kept apart from "visitor_location": removeVisitor takes away the
    // visitor's place, while the history stays.
    return dictionaryIn(dictionaryIn(getRoomData(), "visit_history", create), uid, create);
}

void DataManager::countVisit(const std::string& uid, const std::string& date) {
    Dictionary* history = visitHistoryEntry(uid, true);
    if (!history) return;
    const int count = intAt(history, "visit_count");
    history->setObject(BoxedNumber::create(count < INT_MAX ? count + 1 : count), "visit_count");
    String* last = stringAt(history, "last_visit");
    // Dates are compared as text, which follows the calendar only while year, month and day stand
    // in that order with fixed widths. An earlier date, as after the clock was set back, still
    // raises the count but leaves "last_visit" alone.
    if (!last || date > last->str()) history->setObject(String::create(date), "last_visit");
}

void DataManager::visitorFound(const std::string& uid, const std::string& itemId, LOCATION slot,
                               const std::string& time) {
    Dictionary* visitors = roomStatusDictionary("visitor_location", true);
    if (!visitors) return;
    Dictionary* place = Dictionary::create();
    place->setObject(String::create(std::to_string(static_cast<int>(slot))), "location");
    place->setObject(String::create(itemId), "itemId");
    visitors->setObject(place, uid);

    countVisit(uid, time.substr(0, 8));
    // Used without a test for null because countVisit has just created the entry, so that call has
    // to come first. Nothing is stored here; the caller has to save.
    visitHistoryEntry(uid, false)->setObject(Bool::create(true), "observed");
}

// A missed visit adds to the count and may move the date, but sets neither a place nor "observed",
// so it does not make didFoundVisitor true. Storing is again left to the caller.
void DataManager::visitorMissed(const std::string& uid) {
    if (!getRoomData()) return;
    countVisit(uid, localTimeNow().substr(0, 8));
}

void DataManager::removeVisitor(const std::string& uid) {
    if (Dictionary* visitors = getRoomVisitorData()) visitors->removeObjectForKey(uid);
}

bool DataManager::didFoundVisitor(const std::string& uid) {
    Dictionary* history = visitHistoryEntry(uid, false);
    // A history made by missed visits alone has no "observed" entry, and the visitor then counts
    // as not found.
    auto* observed = history ? dynamic_cast<Bool*>(history->objectForKey("observed")) : nullptr;
    return observed && observed->getValue();
}

int DataManager::getVisitCount(const std::string& uid) {
    return intAt(visitHistoryEntry(uid, false), "visit_count");
}

std::string DataManager::getDateOfLastVisit(const std::string& uid) {
    return textAt(visitHistoryEntry(uid, false), "last_visit");
}

// ---- gift box ----

Array* DataManager::getRemainingGiftInBox() {
    return roomList("gift_not_received");
}

void DataManager::addRemaningGiftInBox(Array* entries) {
    Array* box = arrayIn(getRoomData(), "gift_not_received", true);
    if (!box) return;
    if (entries) {
        // A copy of the entries first: the caller may pass the box itself.
        std::vector<Object*> added(entries->begin(), entries->end());
        for (Object* entry : added)
            box->addObject(entry);
    }
    saveUserData(true);
}

void DataManager::clearAllGiftInBox() {
    if (!getRoomData()) return;
    if (Array* box = getRemainingGiftInBox()) box->removeAllObjects();
    saveUserData(true);
}

bool DataManager::didReceiveGift(const std::string& uid) {
    return Utils::arrayContainsString(roomList("received_gifts"), uid);
}

void DataManager::gainVisitorGift(const std::string& uid, bool upload) {
    // A gift that was received before changes nothing, so no save takes place, whatever upload
    // says.
    if (addToRoomList("received_gifts", uid)) saveUserData(upload);
}

// ---- share and badge lists ----

Array* DataManager::getShareAskedVisitorList() {
    // setUpRoomData does not create the share and badge lists. Each one is made when its first
    // entry is added, so callers of these getters must be ready for null.
    return roomList("share_asked");
}
Array* DataManager::getShareAskedVisitorGiftList() {
    return roomList("share_asked_gift");
}
void DataManager::setSharedVisitor(const std::string& uid) {
    if (addToRoomList("share_asked", uid)) saveUserData(true);
}
void DataManager::setSharedVisitorGift(const std::string& uid) {
    if (addToRoomList("share_asked_gift", uid)) saveUserData(true);
}

Array* DataManager::getCheckedVisitorList() {
    return roomList("checked_visitors");
}
Array* DataManager::getCheckedGiftList() {
    return roomList("checked_gifts");
}
Array* DataManager::getCheckedPhotoList() {
    return roomList("checked_photos");
}
void DataManager::setCheckedVisitor(const std::string& uid) {
    if (addToRoomList("checked_visitors", uid)) saveUserData(true);
}
void DataManager::setCheckedGift(const std::string& uid) {
    if (addToRoomList("checked_gifts", uid)) saveUserData(true);
}
void DataManager::setCheckedPhoto(const std::string& name) {
    addToRoomList("checked_photos", name);
}

void DataManager::removeFromCheckedPhotoList(const std::string& name) {
    Array* photos = getCheckedPhotoList();
    if (!photos) return;
    // Removing an element shifts those behind it, so the search ends with the removal. One removal
    // is enough, because addToRoomList does not admit the same name twice.
    for (std::size_t i = 0; i < photos->count(); ++i) {
        auto* s = dynamic_cast<String*>(photos->objectAtIndex(i));
        if (s && s->str() == name) {
            photos->removeObjectAtIndex(i);
            saveUserData(true);
            return;
        }
    }
}

// ---- tutorial ----

bool DataManager::getShowTutorial() {
    BoxedNumber* due = numberAt(getRoomData(), "show_tutorial");
    // A missing entry means the tutorial is still due. setUpRoomData writes none, so a new room
    // shows the tutorial until setTutorialEnd stores 0.
    return !due || due->getIntValue() != 0;
}

void DataManager::setTutorialEnd() {
    RoomData* room = getRoomData();
    if (!room) return;
    room->setObject(BoxedNumber::create(0), "show_tutorial");
    saveUserData(true);
}
