// The data manager's shop catalogue: costumes by hash, offers by product id,
// the costume shop's list, diamond packs, event packs and in-stage items.

#include <algorithm>

#include "DataManager.h"
#include "DataManagerSupport.h"
#include "DataTreeAccess.h"
#include "NoloUtil.h"

using engine::Array;
using engine::Dictionary;
using engine::Object;
using engine::String;
using namespace datamanager;
using namespace datatree;

// Fills the event pack tables from the catalogue and answers the shop's lookups and lists. Each
// event pack is one record in mEventCashItemStore, indexed by uid and by product id, and a rebuild
// clears both indexes first. Costume offers are found by going from product id to uid to record.
// The diamond pack and stage item lists are instead built anew from their trees on each call, with
// names in the language current at that time.
void DataManager::makeEventCashItemMap(Dictionary* section) {
    mEventCashItemMap.clear();
    mEventCashPidMap.clear();
    const std::string language = NoloUtil::getCurrentLanguageCode();
    forEachEntry(section, [&](const std::string&, Dictionary* entry) {
        // Stored under the entry's own uid, so one without it has no key.
        String* uid = stringAt(entry, "uid");
        if (!uid) return;

        // Both maps keep this record's address, so the store must not move its elements as it
        // grows. It is not emptied along with the maps above, so records from an earlier build
        // stay in it.
        CashItem& pack = mEventCashItemStore.emplace_back();
        pack.uid = uid->str();
        pack.name = localizedTextAt(entry, "name", language);
        pack.quantity = intAt(entry, "quantity");
        pack.appstore_id = textAt(entry, "appstore_id");
        pack.appstore_price = textAt(entry, "appstore_price");
        // Assignment lets a later entry with the same uid or product id replace the earlier one in
        // that map only, so the two maps can then lead to different records.
        mEventCashItemMap[pack.uid] = &pack;
        mEventCashPidMap[pack.appstore_id] = &pack;
    });
}

CostumeSetInfo* DataManager::getCostumeByUid(std::uint32_t hash) {
    return findIn(mCostumeHashMap, hash);
}

// Null when the product id is unknown, and also whatever getShopItemByUid gives for the uid it
// maps to.
ShopItem* DataManager::getShopItemByPid(const std::string& productId) {
    auto it = mShopPidMap.find(productId);
    return it == mShopPidMap.end() ? nullptr : getShopItemByUid(it->second);
}

// Keeps the order of mShopItemUids and drops an offer only if its costume is already in the result
// and already bought. With offers A1 and A2 for one costume and B1 for another, a player who owns
// the first costume gets A1 and B1; one who does not gets all three.
std::vector<std::string> DataManager::getShopItemUidsRemoveDuplicated() {
    std::vector<std::string> result;
    std::vector<std::string> listedCostumes;
    for (const std::string& uid : mShopItemUids) {
        ShopItem* offer = getShopItemByUid(uid);
        const std::string costume = offer ? offer->costume : std::string();
        const bool listed = std::find(listedCostumes.begin(), listedCostumes.end(), costume) != listedCostumes.end();
        if (listed && alreadyBoughtCostume(costume)) continue;
        result.push_back(uid);
        listedCostumes.push_back(costume);
    }
    return result;
}

std::vector<CashItem> DataManager::getCashItemList() {
    std::vector<CashItem> list;

    // The free diamonds entry is made in code and comes first, even when there is no catalogue, so
    // the first catalogue pack sits at index 1.
    CashItem free;
    free.appstore_price = getLocalizedString("free");
    free.icon_file = "diamond_5.png";
    free.btn_file = "btn_freediamond.png";
    free.is_social_item = true;
    free.social_type = SOCIAL_FREE_DIAMONDS;
    list.push_back(std::move(free));

    const std::string language = NoloUtil::getCurrentLanguageCode();
    forEachEntry(mCashItemData, [&](const std::string&, Dictionary* entry) {
        CashItem pack;
        pack.uid = textAt(entry, "uid");
        pack.name = localizedTextAt(entry, "name", language);
        pack.quantity = intAt(entry, "quantity");
        pack.discount_rate = intAt(entry, "discount_rate");
        pack.icon_file = textAt(entry, "icon_file");
        pack.btn_file = textAt(entry, "btn_file");
        pack.appstore_id = textAt(entry, "appstore_id");
        pack.appstore_price = textAt(entry, "appstore_price");
        list.push_back(std::move(pack));
    });
    return list;
}

// The list has one slot per element of "order", and each item goes to the slot its own "order"
// number names, counted from 1. In a list of three, an item with order 2 lands in slots[1]. Slots
// that no item claims stay empty, so callers must test each one.
std::vector<std::optional<GameItem>> DataManager::getGameItemList() {
    Array* order = arrayAt(mGameItemData, "order");
    Dictionary* data = dictionaryAt(mGameItemData, "data");
    if (!order) return {};
    std::vector<std::optional<GameItem>> slots(order->count());
    // Without entries the slots still exist, all empty; without the "order" array the list itself
    // is empty.
    if (!data) return slots;
    const std::string language = NoloUtil::getCurrentLanguageCode();
    for (Object* element : *order) {
        auto* key = dynamic_cast<String*>(element);
        Dictionary* entry = key ? dictionaryAt(data, key->str()) : nullptr;
        BoxedNumber* position = numberAt(entry, "order");
        // Only a slot of the list; any other "order" names none.
        if (!position) continue;
        const double n = position->getDoubleValue();
        // The range is checked on the floating value before the integer index is used, and the
        // negated form also rejects NaN.
        if (!(n >= 1.0 && n <= static_cast<double>(slots.size()))) continue;

        GameItem item;
        item.uid = textAt(entry, "uid");
        item.name = localizedTextAt(entry, "name", language);
        item.icon_file = textAt(entry, "icon_file");
        item.cost = intAt(entry, "cost");
        // If two items name the same slot, the later one replaces the earlier.
        slots[static_cast<std::size_t>(position->getIntValue()) - 1] = std::move(item);
    }
    return slots;
}

// This is the live map, not a copy: the next makeEventCashItemMap clears and refills it.
std::map<std::string, CashItem*>& DataManager::getEventCashItems() {
    return mEventCashItemMap;
}

CashItem* DataManager::getEventCashItemFromUID(const std::string& uid) {
    return findIn(mEventCashItemMap, uid);
}

CashItem* DataManager::getEventCashItemFromPID(const std::string& productId) {
    return findIn(mEventCashPidMap, productId);
}
