/*
 * Checks how the catalogue's shop sections turn into lists and lookups: costumes and their offers,
 * diamond packs, game items and event packs. The fixture builds a small catalogue full of awkward
 * entries, and its tests fix which entry wins, which is dropped and which lookup still finds it.
 * The last test loads the sample content pack instead, to show that its real sections pass through
 * the same code.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "PlayerDataFixture.h"
#include "StringUtil.h"
#include "Utils.h"
#include "support/ResourceScope.h"

using Strings = std::vector<std::string>;

namespace {

// Two costume uids with one hash, found by counting up.
std::pair<std::string, std::string> alikeCostumeUids() {
    // The loop has no bound and ends at the first repeated hash. The hash is cast to 32 bits
    // unsigned, the form in which the tests pass it to getCostumeByUid.
    std::unordered_map<std::uint32_t, std::string> seen;
    for (int i = 0;; ++i) {
        std::string uid = "costume.c" + std::to_string(i);
        // emplace leaves an existing entry alone, so on a repeat it->second is the uid met
        // earlier.
        auto [it, fresh] = seen.emplace(static_cast<std::uint32_t>(StringUtil::GetHashCode(uid)), uid);
        if (!fresh) return {it->second, uid};
    }
}

// The arguments are pasted in unescaped, so they must not contain quotes or backslashes.
std::string costumeJson(const std::string& name, const std::string& icon) {
    return R"({"name":")" + name + R"(","dialog_prefix":"dialog_player","bounce":"normal",)" +
           R"("v_bounce":"bounce_vertical","h_bounce":"bounce_horizontal","icon":")" + icon + R"("})";
}

// Status "open" and the dates from 2014 to 2099 keep the offer on sale, so an offer missing from a
// list is missing for another reason.
std::string offerJson(const std::string& costume, const std::string& productId) {
    return R"({"name":"Offer","appstore_price":"$1","status":"open","pricetype":"cash","appstore_id":")" + productId +
           R"(","costume":")" + costume +
           R"(","discount":"","tag":"","diamond_image":"","bg_image":"shop_box_normal.png","bg_effect_image":"",)"
           R"("open":"20140101","close":"20991231","url_scheme":"","pkg_name":"","app_name":"","app_name_ko":"",)"
           R"("diamond_price":0,"addtional_diamond":0,"weight_dia":1,"weight_hit":1,"noad":false,)"
           R"("name_color":{"r":1,"g":2,"b":3}})";
}

}  // namespace

// A catalogue of the test's own: two costumes with one hash, two offers of
// one costume and one whose costume has no icon frame, packs without "order",
// items with orders out of range and a slot named twice, and event packs.
class ShopCatalogueTest : public PlayerDataTest {
protected:
    void SetUp() override {
        PlayerDataTest::SetUp();
        // Has to be set before the catalogue is put together, because both uids are pasted into
        // it. Their place in "order" decides which one the lookup by hash returns.
        alike = alikeCostumeUids();
        const std::string catalogue = R"({
            "costume_set": {"order": ["costume.none", "costume.captain", ")" +
                                      alike.first + R"(", ")" + alike.second + R"(", "costume.ghost"],
              "data": {"costume.none": )" +
                                      costumeJson("Plain", "costume_none.png") + R"(, "costume.captain": )" +
                                      costumeJson("Captain", "costume_captain.png") + R"(, ")" + alike.first +
                                      R"(": )" + costumeJson("First", "costume_rabbit.png") + R"(, ")" + alike.second +
                                      R"(": )" + costumeJson("Second", "costume_rabbit.png") +
                                      R"(, "costume.ghost": )" + costumeJson("Ghost", "no_such_frame.png") + R"(}},
            "shop_costume": {"order": ["shop.captain1", "shop.rabbit", "shop.captain2", "shop.ghost"],
              "data": {"shop.captain1": )" +
                                      offerJson("costume.captain", "pid.captain1") + R"(, "shop.rabbit": )" +
                                      offerJson(alike.first, "pid.rabbit") + R"(, "shop.captain2": )" +
                                      offerJson("costume.captain", "pid.captain2") + R"(, "shop.ghost": )" +
                                      offerJson("costume.ghost", "pid.ghost") + R"(}},
            "cash_item": {"data": {"c1": {"uid": "c1", "quantity": 50}}},
            "game_item": {"order": ["g1", "g2", "g3", "g4", "g5"], "data": {
              "g1": {"uid": "g1", "name": "Shield", "icon_file": "item1.png", "cost": 5, "order": 1},
              "g2": {"uid": "g2", "name": "Zero", "icon_file": "item2.png", "cost": 1, "order": 0},
              "g3": {"uid": "g3", "name": "Six", "icon_file": "item3.png", "cost": 1, "order": 6},
              "g4": {"uid": "g4", "name": "Early", "icon_file": "item4.png", "cost": 1, "order": 2},
              "g5": {"uid": "g5", "name": "Late", "name.ko": "Neutgi", "icon_file": "item5.png", "cost": "7",
                     "order": 2}}},
            "event_cash_item": {"order": ["ev.key", "ev.nouid", "ev.other"], "data": {
              "ev.key": {"uid": "ev.spring", "name": "Spring", "quantity": 120, "appstore_id": "pid.spring",
                         "appstore_price": "$1.99"},
              "ev.nouid": {"name": "Lost", "quantity": 1, "appstore_id": "pid.lost"},
              "ev.other": {"uid": "ev.summer", "quantity": "many", "appstore_id": 7}}}
        })";
        dm->parseGameDataFromJSON(catalogue.c_str());
    }

    std::pair<std::string, std::string> alike;
};

// The lookup by hash can hold one costume per hash and keeps the one listed first; the other is
// still found by its full uid. An offer whose icon frame does not exist is left out of the shop
// and of the lookup by product id.
TEST_F(ShopCatalogueTest, CostumesByHashKeepTheFirstAndOffersByProductIdLoseTheDropped) {
    const auto hash = static_cast<std::uint32_t>(StringUtil::GetHashCode(alike.first));
    ASSERT_EQ(hash, static_cast<std::uint32_t>(StringUtil::GetHashCode(alike.second)));
    ASSERT_NE(dm->getCostumeByUid(hash), nullptr);
    EXPECT_EQ(dm->getCostumeByUid(hash)->uid, alike.first);
    EXPECT_EQ(dm->getCostumeSetInfo(alike.second)->name, "Second");
    const auto none = static_cast<std::uint32_t>(StringUtil::GetHashCode("costume.none"));
    EXPECT_EQ(dm->getCostumeByUid(none)->uid, "costume.none");
    EXPECT_EQ(dm->getCostumeByUid(none + 1), nullptr);

    EXPECT_EQ(dm->getShopItemByPid("pid.captain2")->uid, "shop.captain2");
    // The costume itself stays known; the missing frame costs it just the offer.
    EXPECT_NE(dm->getCostumeSetInfo("costume.ghost"), nullptr);
    EXPECT_EQ(dm->getShopItemByPid("pid.ghost"), nullptr) << "its offer was dropped: no icon frame";
    EXPECT_EQ(dm->getShopItemByPid("pid.unknown"), nullptr);
}

// While the costume is not owned, both of its offers are listed. Once it is owned, the later one,
// shop.captain2, disappears from the filtered list.
TEST_F(ShopCatalogueTest, AnOwnedCostumeIsListedUnderItsFirstOfferOnly) {
    useSave(R"({"costume_list": ["costume.none"]})");
    // Three of the four offers: shop.ghost was dropped on loading.
    EXPECT_EQ(dm->getShopItemUidsRemoveDuplicated(), (Strings{"shop.captain1", "shop.rabbit", "shop.captain2"}));
    dm->addCostume("costume.captain");
    EXPECT_EQ(dm->getShopItemUidsRemoveDuplicated(), (Strings{"shop.captain1", "shop.rabbit"}));
    EXPECT_EQ(dm->getShopItemUids().size(), 3u) << "the catalogue's list keeps both";
}

// A pack is listed through the section's "order", so c1, present in "data" alone, does not show
// up. Items go by their own "order" field instead, counted from 1: order 1 fills items[0], and
// order 2 fills items[1].
TEST_F(ShopCatalogueTest, PacksStartWithTheFreeRowAndItemsTakeTheirSlots) {
    const std::vector<CashItem> packs = dm->getCashItemList();
    ASSERT_EQ(packs.size(), 1u) << "no \"order\": the free row only";
    const CashItem& free = packs[0];
    EXPECT_EQ(free.appstore_price, dm->getLocalizedString("free"));
    EXPECT_EQ(free.icon_file, "diamond_5.png");
    EXPECT_EQ(free.btn_file, "btn_freediamond.png");
    EXPECT_TRUE(free.is_social_item);
    EXPECT_EQ(free.social_type, 3);
    EXPECT_EQ(free.quantity, 0);
    EXPECT_EQ(free.uid, "");

    const std::vector<std::optional<GameItem>> items = dm->getGameItemList();
    // The list has five places whatever the catalogue holds; an unfilled place is an empty
    // optional, which callers must test before use.
    ASSERT_EQ(items.size(), 5u);
    ASSERT_TRUE(items[0] && items[1]);
    EXPECT_EQ(items[0]->uid, "g1");
    EXPECT_EQ(items[0]->cost, 5);
    EXPECT_EQ(items[1]->uid, "g5") << "of two items naming one slot, the later stays";
    // "name.ko" is not used here, as the language is not Korean.
    EXPECT_EQ(items[1]->name, "Late");
    EXPECT_EQ(items[1]->cost, 0) << "a cost that is not a number";
    EXPECT_FALSE(items[2] || items[3] || items[4]) << "orders 0 and 6 name no slot";
}

// An event pack is found by the "uid" inside its entry and not by the key it is stored under, so
// "ev.key" finds nothing. Both lookups return the same object.
TEST_F(ShopCatalogueTest, EventPacksGoByTheirOwnUidAndByProductId) {
    CashItem* spring = dm->getEventCashItemFromUID("ev.spring");
    ASSERT_NE(spring, nullptr);
    EXPECT_EQ(dm->getEventCashItemFromUID("ev.key"), nullptr);
    EXPECT_EQ(dm->getEventCashItemFromPID("pid.spring"), spring);
    EXPECT_EQ(spring->quantity, 120);
    EXPECT_EQ(spring->appstore_price, "$1.99");
    EXPECT_FALSE(spring->is_social_item);
    EXPECT_EQ(dm->getEventCashItemFromPID("pid.lost"), nullptr) << "an entry without a uid is skipped";

    CashItem* summer = dm->getEventCashItemFromUID("ev.summer");
    ASSERT_NE(summer, nullptr);
    // A mistyped field does not drop the pack: "many" becomes 0 and the product id 7 becomes an
    // empty text.
    EXPECT_EQ(summer->quantity, 0);
    EXPECT_EQ(summer->appstore_id, "");
    EXPECT_EQ(dm->getEventCashItemFromPID(""), summer) << "an empty product id is a key like any other";
    // Three entries are listed, and the one without a uid is skipped.
    EXPECT_EQ(dm->getEventCashItems().size(), 2u);

    // A pointer kept by a screen outlives a reload of the catalogue.
    dm->parseGameDataFromJSON(R"({"event_cash_item": {"order": [], "data": {}}})");
    EXPECT_TRUE(dm->getEventCashItems().empty());
    // Reads through the old pointer after the list was emptied. Freeing the packs on reload would
    // leave such a pointer dangling.
    EXPECT_EQ(spring->uid, "ev.spring");
}

// The sample content pack's shop, notification and mine sections load.
TEST_F(SaveDataTest, SampleShopNotificationAndMineSectionsLoad) {
    // Resources must come from the sample pack before its catalogue is loaded, because loading
    // also looks up icon frames.
    ResourceScope pack(contentDir());
    loadSampleCatalogue();

    const std::vector<CashItem> packs = dm->getCashItemList();
    Strings uids;
    for (const CashItem& p : packs)
        uids.push_back(p.uid);
    // The empty uid in front is the free row, which is not an entry of the catalogue; the packs
    // follow in order, so packs[2] is cash.medium.
    EXPECT_EQ(uids, (Strings{"", "cash.small", "cash.medium", "cash.large"}));
    EXPECT_EQ(packs[0].appstore_price, "FREE");
    EXPECT_EQ(packs[2].quantity, 300);
    EXPECT_EQ(packs[2].discount_rate, 10);
    EXPECT_EQ(packs[2].name, "Bag of Diamonds");
    EXPECT_EQ(packs[2].icon_file, "diamond_pack2.png");
    EXPECT_EQ(packs[2].appstore_id, "tumbleroo.cash.medium");

    const std::vector<std::optional<GameItem>> items = dm->getGameItemList();
    ASSERT_EQ(items.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(items[static_cast<std::size_t>(i)]) << i;
        // Slot i holds the item whose number is i + 1.
        EXPECT_EQ(items[static_cast<std::size_t>(i)]->uid, "item" + std::to_string(i + 1));
    }
    EXPECT_EQ(items[4]->cost, 20);

    CashItem* spring = dm->getEventCashItemFromPID("tumbleroo.event.spring");
    ASSERT_NE(spring, nullptr);
    EXPECT_EQ(dm->getEventCashItemFromUID("event.cash.spring"), spring);
    EXPECT_EQ(spring->quantity, 120);

    // A save is loaded first, so the notifications are added with a player's tree in place.
    ASSERT_TRUE(dm->loadUserData(R"({"diamond": 0})"));
    dm->addLocalPush();
    EXPECT_EQ(testsupport::JavaSide::localPushIds(), (Strings{"push.day1", "push.day3"}));

    engine::Dictionary* mine = dm->getMineProbData();
    ASSERT_NE(mine, nullptr);
    auto* order = dynamic_cast<engine::Array*>(mine->objectForKey("order"));
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->count(), 7u);
}
