/*
 * Checks the costume shop of the main menu, from the status of one row to a finished purchase. The
 * status rules run as plain functions, and the other tests load a save, open the menu and work on
 * its shop or on a single row. A touch on a row leads to a purchase question, a change of costume,
 * an app install or the diamond shop. Answers to the question wait on the Java side until
 * answerWaitingBoxes runs them, and the notice after a purchase needs some frame time on top.
 * Recorded Java calls, sounds and ads are shared, so tests clear them just before the step they
 * count.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataManager.h"
#include "MainMenuLayer.h"
#include "MsgBoxId.h"
#include "ShopCostumeCell.h"
#include "Utils.h"
#include "engine/base/Random.h"
#include "engine/nodes/LayerColor.h"
#include "engine/platform/Application.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/ui/Menu.h"
#include "support/jvm/MenuDriver.h"

using namespace engine;
using testsupport::JavaSide;
using testsupport::launcherAdvance;
using testsupport::launcherFrame;
using testsupport::MenuTest;

namespace {

// The year comes first, so the first eight digits are the day. openShopMenu cuts them out to mark
// that day's reward as taken.
constexpr const char* kNow = "20260301120000";

// A null sprite or a frame that is not in the cache gives false, so a failed cast by the caller
// shows up as a failed check and not as a crash.
bool showsFrame(Sprite* sprite, const char* frame) {
    SpriteFrame* f = SpriteFrameCache::getInstance()->spriteFrameByName(frame);
    return sprite && f && sprite->isFrameDisplayed(f);
}

std::size_t effects(const char* path) {
    std::size_t n = 0;
    // The comparison adds 1 for a match and 0 otherwise. The count runs from the last reset of the
    // audio engine.
    for (const auto& call : AudioEngine::getInstance()->calls("playEffect")) n += call.path == path;
    return n;
}

// The offer of the fixtures: on sale for 30 diamonds with 5 more as a bonus,
// 20 off, no ads, diamonds x1.5.
ShopItem diamondOffer() {
    ShopItem item;
    item.uid = "shop.costume.test";
    item.status_open = true;
    item.price_type = SHOP_PRICE_DIAMOND;
    item.name = "Test Captain";
    item.diamond_price = 30;
    item.addtional_diamond = 5;
    item.costume = "costume.captain";
    item.discount = "20";
    item.diamond_image = "shop_diamond_bonus.png";
    // The window from open to close contains kNow. Tests put an offer out of its window by moving
    // close to a time before kNow.
    item.open = "20200101000000";
    item.close = "20301231000000";
    item.noad = true;
    item.weight_dia = 1.5f;
    // A weight of 1.0 counts as no multiplier, so this one stays hidden while the 1.5 above is
    // shown.
    item.weight_hit = 1.0f;
    return item;
}

// Runs the Java side's waiting answers (one a run, in order), without a frame.
void answerWaitingBoxes() {
    // The limit of 50 ends the loop even if answers keep queuing new callbacks. As no frame
    // passes, a test can look at the state between the answer and the delayed notice.
    for (int i = 0; i < 50 && JavaSide::pendingCallbacks() > 0; ++i) JavaSide::pump();
}

}  // namespace

class CostumeShopTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        // Offer windows are judged against the clock, so it is fixed before a test opens a menu.
        JavaSide::setClock(kNow, "UTC");
    }
    // The menu over a save with these diamonds, owned costumes and worn one;
    // today's daily reward already taken, so nothing opens over the menu.
    MainMenuLayer* openShopMenu(int diamonds, const std::string& owned = "\"costume.none\"",
                                const std::string& worn = "costume.none") {
        // The owned list is pasted in as it is, so callers pass uids that already have their
        // quotes, with commas between them. The worn uid gets its quotes here.
        loadSave("{\"diamond\":" + std::to_string(diamonds) + ",\"costume_list\":[" + owned +
                 "],\"select_costume\":\"" + worn + "\",\"date_reward\":[\"" + std::string(kNow).substr(0, 8) +
                 "\"],\"unlocked_world\":[\"world01\"],\"is_new_user\":false}");
        MainMenuLayer* layer = openMenu();
        EXPECT_NE(layer, nullptr);
        EXPECT_EQ(layer->mMenuState, MENU_IDLE);
        return layer;
    }
    // A row read from its layout file, on screen in the menu.
    ShopCostumeCell* looseRow(MainMenuLayer* layer) {
        auto* row = dynamic_cast<ShopCostumeCell*>(Utils::readNodeFromLayoutFile(ShopCostumeCell::kLayoutFile, 115, 247));
        EXPECT_NE(row, nullptr);
        if (row) layer->addChild(row);
        return row;
    }
    static TableCell* tableRow(MainMenuLayer* layer, const std::string& uid) {
        const std::vector<std::string> uids = DataManager::sharedManager()->getShopItemUidsRemoveDuplicated();
        // The table shows the offers in the order of this list, so a uid's place in it is its cell
        // index. The list is read on each call because a purchase can shorten it and shift the
        // indexes.
        for (unsigned i = 0; i < uids.size(); ++i)
            if (uids[i] == uid) return layer->mListTable ? layer->mListTable->cellAtIndex(i) : nullptr;
        return nullptr;
    }
    static ShopCostumeCell* shopRow(TableCell* cell) {
        return cell ? dynamic_cast<ShopCostumeCell*>(cell->getChildByTag(MAINMENU_CELL_TAG_COSTUME)) : nullptr;
    }
    // Touches the row of the offer in the open shop.
    static void touch(MainMenuLayer* layer, const std::string& uid) {
        TableCell* cell = tableRow(layer, uid);
        // A failed ASSERT leaves only this helper. The test that called it runs on, so its later
        // checks may fail as well.
        ASSERT_NE(cell, nullptr) << uid;
        layer->tableCellTouched(layer->mListTable, cell);
    }
};

// ---- the status decision ----

TEST(ShopCostumeCellStatus, FollowsWornRewardOwnedWindowAndPriceInThatOrder) {
    const ShopItem base = diamondOffer();
    // Works on a copy of the base offer, so a change made for one case cannot leak into another.
    auto with = [&base](auto change) {
        ShopItem item = base;
        change(item);
        return item;
    };
    ShopCostumeCell::Context context;
    context.wornUid = "costume.none";
    context.now = kNow;
    // The three contexts below each differ from the plain one in a single fact, so a different
    // status can be traced to that fact.
    ShopCostumeCell::Context owning = context;
    owning.owned.insert("costume.captain");
    ShopCostumeCell::Context installed = context;
    installed.partnerInstalled = true;
    ShopCostumeCell::Context wearing = context;
    wearing.wornUid = "costume.captain";

    auto closed = [](ShopItem& i) { i.status_open = false; };
    auto outside = [](ShopItem& i) { i.close = "20251231000000"; };
    auto other = [](ShopItem& i) { i.price_type = SHOP_PRICE_OTHER; };
    auto reward = [](ShopItem& i) { i.price_type = SHOP_PRICE_REWARD; };
    // The rows fix which rule wins. Wearing beats a closed offer. A reward offer is sold out when
    // closed and otherwise depends on the app, whatever its window or ownership. The other price
    // type can be worn even when closed and out of its window. Owning beats both closing and the
    // window, and only then do these two and the price decide. An offer without a costume gets no
    // status, although its price and window are good.
    struct Case {
        const char* what;
        ShopItem item;
        ShopCostumeCell::Context context;
        CostumeCellStatus status;
    } cases[] = {
        {"on sale", base, context, COSTUME_CELL_DIAMOND},
        {"outside its window", with(outside), context, COSTUME_CELL_SOLD_OUT},
        {"closed", with(closed), context, COSTUME_CELL_SOLD_OUT},
        {"owned and closed", with(closed), owning, COSTUME_CELL_WEAR},
        {"owned outside its window", with(outside), owning, COSTUME_CELL_WEAR},
        {"other type outside and closed", with([&](ShopItem& i) { other(i); closed(i); outside(i); }), context,
         COSTUME_CELL_WEAR},
        {"worn", base, wearing, COSTUME_CELL_WORN},
        {"worn beats closed", with(closed), wearing, COSTUME_CELL_WORN},
        {"reward, app installed", with(reward), installed, COSTUME_CELL_WEAR},
        {"reward, app missing", with(reward), context, COSTUME_CELL_INSTALL},
        {"reward, app missing though owned", with(reward), owning, COSTUME_CELL_INSTALL},
        {"reward outside its window", with([&](ShopItem& i) { reward(i); outside(i); }), context,
         COSTUME_CELL_INSTALL},
        {"reward closed", with([&](ShopItem& i) { reward(i); closed(i); }), installed, COSTUME_CELL_SOLD_OUT},
        {"cash offer", with([](ShopItem& i) { i.price_type = SHOP_PRICE_CASH; }), context, COSTUME_CELL_NONE},
        {"no costume", with([](ShopItem& i) { i.costume.clear(); }), wearing, COSTUME_CELL_NONE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShopCostumeCell::decideStatus(c.item, c.context), c.status) << c.what;
}

TEST(ShopCostumeCellStatus, TheDiscountIsItsLeadingIntegerOrNothing) {
    struct Case {
        // Reading stops at the first character that is not part of the number, so "15%" gives 15,
        // and text without a leading number gives 0. A number too large for an int also gives 0
        // and is not cut to the largest int, while a minus sign is kept.
        const char* text;
        int value;
    } cases[] = {{"20", 20}, {"", 0}, {"abc", 0}, {"99999999999", 0}, {"15%", 15}, {"-5", -5}};
    for (const Case& c : cases) EXPECT_EQ(ShopCostumeCell::discountValue(c.text), c.value) << c.text;
}

// ---- opening ----

TEST_F(CostumeShopTest, ThePanelStandsInPlaceHidesTheBannerAndOpensOnce) {
    MainMenuLayer* layer = openShopMenu(100);
    // Opening the menu may already have made ad calls, so they are cleared to tie the hidden
    // banner to the shop.
    ads.clear();
    layer->onBtnCostume(nullptr);
    Node* panel = layer->mListPanel;
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(layer->mMenuState, MENU_COSTUME_SHOP);
    EXPECT_EQ(panel->getPosition(), Point(568, 370));
    EXPECT_FLOAT_EQ(panel->getScale(), Utils::getDialogScale());
    EXPECT_EQ(panel->getZOrder(), 10);
    EXPECT_TRUE(ads.called("hideAd(banner)"));

    LayerColor* dim = nullptr;
    Sprite* background = nullptr;
    LabelTTF* title = nullptr;
    Menu* menu = nullptr;
    for (Node* child : panel->getChildren()) {
        if (auto* d = dynamic_cast<LayerColor*>(child)) dim = d;
        // A sprite must also show the right frame to count as the background, since the type alone
        // could match another picture in the panel.
        if (auto* s = dynamic_cast<Sprite*>(child))
            if (showsFrame(s, "bg_costumestore.png")) background = s;
        if (auto* l = dynamic_cast<LabelTTF*>(child)) title = l;
        if (auto* m = dynamic_cast<Menu*>(child)) menu = m;
    }
    ASSERT_TRUE(dim && background && title && menu);
    EXPECT_EQ(dim->getContentSize(), Size(1136, 1136));
    // A square of 1136 shifted by -568 reaches equally far to each side of the panel's own origin.
    // The opacity of 204 is 80 percent of 255.
    EXPECT_EQ(dim->getPosition(), Point(-568, -568));
    EXPECT_EQ(dim->getOpacity(), 204);
    EXPECT_TRUE(showsFrame(background, "bg_costumestore.png"));
    EXPECT_EQ(background->getPosition(), Point(0, -50));
    EXPECT_FLOAT_EQ(background->getScale(), 2.f);
    EXPECT_EQ(title->getString(), dm->getLocalizedString("title_costume_shop"));
    EXPECT_EQ(title->getPosition(), Point(0, 200));
    ASSERT_EQ(menu->getChildren().size(), 1u);
    EXPECT_EQ(menu->getChildren()[0]->getPosition(), Point(430, 220));
    NoloTableView* table = layer->mListTable;
    ASSERT_NE(table, nullptr);
    // In the panel's own units the table runs from x -420 to 420, so it is centred. In height it
    // runs from -335 to 165, which ends below the title at 200.
    EXPECT_EQ(table->getPosition(), Point(-420, -335));
    EXPECT_EQ(table->getViewSize(), Size(840, 500));
    EXPECT_EQ(layer->numberOfCellsInTableView(table), dm->getShopItemUidsRemoveDuplicated().size());
    EXPECT_EQ(layer->cellSizeForTable(table), Size(230, 247));

    // Every member of the row binds.
    for (const auto& line : log.lines()) EXPECT_NE(line.tag, "LayoutReader") << line.text;
    ShopCostumeCell* row = shopRow(table->cellAtIndex(0));
    ASSERT_NE(row, nullptr);
    // One null member fails the whole check without naming it. A member renamed in the row or in
    // its layout file would end up here.
    EXPECT_TRUE(row->getNameLabel() && row->getNoAdImage() && row->getBuyBtnImage() && row->getItemPriceLabel() &&
                row->getDiscountImage() && row->getDiscountLabel() && row->getAdditionalDiamondRoot() &&
                row->getAdditionalDiamondLabel() && row->getInstallLabel() && row->getAdditionalDiamondImage() &&
                row->getBgImage() && row->getPlayerRoot() && row->getDiamondIcon() && row->getCheckIcon() &&
                row->getDimmedImage() && row->getDiaWeightNode() && row->getHitWeightNode() &&
                row->getDiaWeightLabel() && row->getHitWeightLabel());

    layer->onBtnCostume(nullptr);
    EXPECT_EQ(layer->mListPanel.get(), panel) << "a second open does nothing";
    layer->onCloseTableView(nullptr);
    // Closing has left the menu idle, so the state is changed by hand to show that the state alone
    // stops the shop from opening.
    layer->mMenuState = MENU_DIALOG;
    layer->onBtnCostume(nullptr);
    EXPECT_EQ(layer->mListPanel.get(), nullptr) << "only an idle menu opens it";
}

// ---- drawing ----

TEST_F(CostumeShopTest, ARecycledRowShowsEachOfferAfresh) {
    MainMenuLayer* layer = openShopMenu(0);
    ShopCostumeCell* row = looseRow(layer);
    ASSERT_NE(row, nullptr);
    const ShopItem offer = diamondOffer();
    row->setShopItem(&offer);
    // Runs twice, before and after the row was drawn as worn. The second run proves that the
    // hidden parts come back and that neither text, colour nor position carries over from the
    // drawing in between.
    auto checkDiamondRow = [&] {
        EXPECT_EQ(row->getStatus(), COSTUME_CELL_DIAMOND);
        EXPECT_TRUE(row->isSelectable());
        EXPECT_EQ(row->getItemPriceLabel()->getString(), "30");
        EXPECT_FLOAT_EQ(row->getItemPriceLabel()->getPositionX(), 20.f);
        EXPECT_TRUE(showsFrame(row->getBuyBtnImage(), "btn_diamond2.png"));
        EXPECT_TRUE(row->getDiamondIcon()->isVisible());
        EXPECT_TRUE(row->getBgImage()->isVisible());
        EXPECT_TRUE(row->getAdditionalDiamondRoot()->isVisible());
        EXPECT_EQ(row->getAdditionalDiamondLabel()->getString(), "5");
        EXPECT_TRUE(row->getDiscountImage()->isVisible());
        EXPECT_EQ(row->getDiscountLabel()->getString(),
                  Utils::formatLocalized(dm->getLocalizedString("format_discount"), 20));
        EXPECT_TRUE(row->getNoAdImage()->isVisible());
        EXPECT_FALSE(row->getCheckIcon()->isVisible());
        // Only the diamond multiplier shows; the bonus moves down once.
        EXPECT_TRUE(row->getDiaWeightNode()->isVisible());
        EXPECT_FALSE(row->getHitWeightNode()->isVisible());
        EXPECT_EQ(row->getDiaWeightLabel()->getString(),
                  Utils::formatLocalized(dm->getLocalizedString("format_dia_weight"), 1.5));
        // Each hidden multiplier lowers the bonus by 45 from a start of -33. One is hidden here,
        // so y is -78, and with both hidden at the end of the test it is -123. The place has to be
        // worked out from the start each time, as adding to the last one would make a recycled row
        // sink further.
        EXPECT_EQ(row->getAdditionalDiamondRoot()->getPosition(), Point(-48, -78));
        EXPECT_EQ(row->getNameLabel()->getString(), "Test Captain");
        ASSERT_NE(row->getBallSprite(), nullptr);
        EXPECT_EQ(row->getBallNode()->getParent(), row->getPlayerRoot());
        EXPECT_TRUE(row->getPlayerRoot()->isVisible());
    };
    checkDiamondRow();

    // The worn costume is read while the row is drawn, so the change shows only after setShopItem
    // is called again, even with the same offer.
    dm->setSelectedCostumeUid("costume.captain");
    row->setShopItem(&offer);
    EXPECT_EQ(row->getStatus(), COSTUME_CELL_WORN);
    EXPECT_FALSE(row->isSelectable());
    EXPECT_EQ(row->getItemPriceLabel()->getString(), dm->getLocalizedString("selected"));
    EXPECT_EQ(row->getItemPriceLabel()->getColor(), Color3B(0, 0, 0));
    EXPECT_TRUE(showsFrame(row->getBuyBtnImage(), "btn_selected2.png"));
    EXPECT_TRUE(row->getCheckIcon()->isVisible());
    EXPECT_FALSE(row->getBgImage()->isVisible());
    EXPECT_FALSE(row->getAdditionalDiamondRoot()->isVisible());
    EXPECT_FALSE(row->getDiscountImage()->isVisible());
    EXPECT_FALSE(row->getNoAdImage()->isVisible());

    dm->setSelectedCostumeUid("costume.none");
    row->setShopItem(&offer);
    checkDiamondRow();

    // Only the closing time changes. The offer is still marked as open, so the window alone makes
    // it sold out.
    ShopItem late = offer;
    late.close = "20251231000000";
    row->setShopItem(&late);
    EXPECT_EQ(row->getStatus(), COSTUME_CELL_SOLD_OUT);
    EXPECT_EQ(row->getItemPriceLabel()->getString(), dm->getLocalizedString("sold_out"));
    EXPECT_EQ(row->getItemPriceLabel()->getColor(), Color3B(255, 0, 0));
    EXPECT_FALSE(row->getBuyBtnImage()->isVisible());
    EXPECT_TRUE(row->getDimmedImage()->isVisible());

    ShopItem nothing = offer;
    // Three fields change at once: no costume gives no status and no ball, no discount moves the
    // bonus to x 0, and a weight of 1.0 hides the last multiplier.
    nothing.costume.clear();
    nothing.discount.clear();
    nothing.weight_dia = 1.0f;
    row->setShopItem(&nothing);
    EXPECT_EQ(row->getStatus(), COSTUME_CELL_NONE);
    EXPECT_EQ(row->getItemPriceLabel()->getString(), "") << "no other offer's text";
    EXPECT_FALSE(row->getPlayerRoot()->isVisible());
    EXPECT_EQ(row->getBallNode(), nullptr);
    // No multipliers: down 90 in all; no discount: at x 0.
    EXPECT_EQ(row->getAdditionalDiamondRoot()->getPosition(), Point(0, -123));
}

TEST_F(CostumeShopTest, APartnerAppOfferAsksForTheAppOrIsWorn) {
    MainMenuLayer* layer = openShopMenu(0);
    ShopCostumeCell* row = looseRow(layer);
    ASSERT_NE(row, nullptr);
    ShopItem offer = diamondOffer();
    offer.price_type = SHOP_PRICE_REWARD;
    offer.pkg_name = "org.example.partner";
    offer.url_scheme = "partner://";
    offer.app_name = "Partner";
    // The menu asks about partner apps too while it opens, so the calls are cleared here to count
    // those of a single drawing.
    JavaSide::clearCalls();
    row->setShopItem(&offer);
    EXPECT_EQ(row->getStatus(), COSTUME_CELL_INSTALL);
    EXPECT_EQ(row->getItemPriceLabel()->getString(), dm->getLocalizedString("download"));
    EXPECT_TRUE(showsFrame(row->getBuyBtnImage(), "btn_cash2.png"));
    EXPECT_TRUE(row->getInstallLabel()->isVisible());
    EXPECT_EQ(row->getInstallLabel()->getString(),
              Utils::formatLocalized(dm->getLocalizedString("format_msg_reward_costume"), std::string("Partner")));
    EXPECT_TRUE(row->getAdditionalDiamondRoot()->isVisible()) << "the bonus stays";
    ASSERT_EQ(JavaSide::calls("QVGameAppLaunch.isInstalled").size(), 1u);
    EXPECT_EQ(JavaSide::calls("QVGameAppLaunch.isInstalled")[0].args[0], "org.example.partner");

    JavaSide::setInstalledPackages({"org.example.partner"});
    // Drawing the same offer again has to ask for the app again. A remembered answer would leave
    // the row at the install status after the player has installed the app.
    row->setShopItem(&offer);
    EXPECT_EQ(row->getStatus(), COSTUME_CELL_WEAR);
    EXPECT_EQ(row->getItemPriceLabel()->getString(), dm->getLocalizedString("wear"));
    EXPECT_FALSE(row->getInstallLabel()->isVisible());
}

TEST_F(CostumeShopTest, FontsHighlightAndTheTrimmedBall) {
    for (const char* language : {"ko", "en"}) {
        // The language is set before the menu and the row are made, because the name's size, 35
        // for Korean and 30 for English, is checked without a further drawing.
        Device::setLanguageCode(language);
        MainMenuLayer* layer = openShopMenu(0);
        ShopCostumeCell* row = looseRow(layer);
        ASSERT_NE(row, nullptr);
        EXPECT_FLOAT_EQ(row->getNameLabel()->getFontSize(), std::string(language) == "ko" ? 35.f : 30.f);
        EXPECT_EQ(row->getNameLabel()->getFontName(), Utils::getFontName());
        EXPECT_EQ(row->getAdditionalDiamondLabel()->getFontName(), Utils::getFontName());
    }
    // The language is shared by the whole process, so the rest of the test starts from English
    // again.
    Device::setLanguageCode("en");

    MainMenuLayer* layer = openShopMenu(0);
    ShopCostumeCell* row = looseRow(layer);
    ASSERT_NE(row, nullptr);
    // A frame trimmed to 60 pixels of an 80-pixel picture.
    Texture* texture = SpriteFrameCache::getInstance()->spriteFrameByName("dialog_player01.png")->getTexture();
    // The frame covers 60 x 60 pixels of the texture but reports an untrimmed size of 80 x 80. The
    // two differ so that the position check below can tell which one is used.
    SpriteFrame* trimmed =
        SpriteFrame::create(texture, Rect(0, 0, 60, 60), false, Point(0, 0), Size(80, 80));
    SpriteFrameCache::getInstance()->addSpriteFrame(trimmed, "dialog_trimmed01.png");
    // The ball's frame name is this prefix followed by a number and the ending, so
    // "dialog_trimmed" leads to the "dialog_trimmed01.png" that was just cached.
    dm->getCostumeSetInfo("costume.captain")->dialog_prefix = "dialog_trimmed";
    const ShopItem offer = diamondOffer();
    Random::script({150});
    row->setShopItem(&offer);
    ASSERT_NE(row->getBallSprite(), nullptr);
    // The untrimmed height counts: (97 - 80) / 2 = 8.5, so y is -33.5. With the trimmed height of
    // 60 it would be -43.5, and the ball would hang too low.
    EXPECT_FLOAT_EQ(row->getBallSprite()->getPositionY(), -25.f - (97.f - 80.f) / 2.f);
    EXPECT_TRUE(row->getBallSprite()->isFrameDisplayed(trimmed));
    auto* ballTimeline = AnimationManager::fromNode(row->getBallNode());
    ASSERT_NE(ballTimeline, nullptr);
    EXPECT_EQ(ballTimeline->getRunningSequenceName(), "bounce");

    row->onHighlight();
    // The button picture grows over time, so the scale is read after 0.2 s, when the change has
    // ended.
    launcherAdvance(0.2f);
    EXPECT_FLOAT_EQ(row->getBuyBtnImage()->getScale(), 1.1f);
    row->onUnHighlight();
    launcherAdvance(0.2f);
    EXPECT_FLOAT_EQ(row->getBuyBtnImage()->getScale(), 1.f);

    ShopItem late = offer;
    late.status_open = false;
    row->setShopItem(&late);
    // Each drawing reads the ball afresh.
    ballTimeline = AnimationManager::fromNode(row->getBallNode());
    ASSERT_NE(ballTimeline, nullptr);
    EXPECT_EQ(ballTimeline->getRunningSequenceName(), "") << "a row that cannot be touched stands still";
    // The scale is taken from the row as it is, so the check is about the missing reaction and not
    // about a certain size.
    const float before = row->getBuyBtnImage()->getScale();
    row->onHighlight();
    launcherAdvance(0.2f);
    EXPECT_FLOAT_EQ(row->getBuyBtnImage()->getScale(), before);
}

// ---- touching and buying ----

TEST_F(CostumeShopTest, BuyingAtExactlyTheBalanceAddsTheCostumeAndShowsTheNotice) {
    // The balance equals the price of 100. A comparison that asks for more than the price would
    // send the player to the diamond shop here.
    MainMenuLayer* layer = openShopMenu(100);
    layer->onBtnCostume(nullptr);
    // Both captain offers are listed before the purchase.
    std::vector<std::string> listed = dm->getShopItemUidsRemoveDuplicated();
    EXPECT_NE(std::find(listed.begin(), listed.end(), "shop.costume.captain.sale"), listed.end());
    JavaSide::clearCalls();
    // The answer must be set before the touch that shows the box. Button 0 is the first one added,
    // which is OK, and the answer is held back until the waiting callbacks are run.
    JavaSide::scriptMsgBoxAnswer(0, "", MSGBOX_COSTUME_PURCHASE);
    AudioEngine::getInstance()->reset();
    touch(layer, "shop.costume.captain");
    // The row is fetched before the answer, so the later status check proves that the purchase
    // redraws the row on screen.
    ShopCostumeCell* row = shopRow(tableRow(layer, "shop.costume.captain"));

    auto boxes = JavaSide::calls("QVGameMsgBox.showMsgBox");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].args[0], dm->getLocalizedString("notice"));
    EXPECT_EQ(boxes[0].args[1], Utils::formatLocalized(dm->getLocalizedString("purchase_costume_by_diamond"), 100));
    EXPECT_EQ(boxes[0].args[3], std::to_string(MSGBOX_COSTUME_PURCHASE));
    auto buttons = JavaSide::calls("QVGameMsgBox.addBtn");
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0].args[0], dm->getLocalizedString("ok"));
    EXPECT_EQ(buttons[1].args[0], dm->getLocalizedString("cancel"));
    // Asking the question does not change the menu's state. It becomes a dialog only once the
    // purchase has gone through.
    EXPECT_EQ(layer->mMenuState, MENU_COSTUME_SHOP);

    answerWaitingBoxes();
    EXPECT_TRUE(dm->alreadyBoughtCostume("costume.captain"));
    // 100 - 100 = 0, so the full price was taken exactly once.
    EXPECT_EQ(dm->getUserDiamond(), 0);
    EXPECT_EQ(dm->getSelectedCostumeUid(), "costume.none") << "buying does not wear";
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->getStatus(), COSTUME_CELL_WEAR);
    EXPECT_EQ(layer->getUserDiamondLabel()->getString(), "0");
    EXPECT_EQ(effects("sound/effect_goal.mp3"), 1u);
    EXPECT_EQ(layer->mMenuState, MENU_DIALOG);
    ASSERT_NE(layer->mDialog, nullptr);
    EXPECT_EQ(layer->mDialog->getParent(), nullptr) << "it comes 0.1 s later";
    const std::vector<std::string> events = JavaSide::webLog();
    // Exactly one event is expected. A second one would mean that the purchase was reported, and
    // perhaps booked, twice.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_NE(events[0].find("\"buy_costume\""), std::string::npos);
    EXPECT_NE(events[0].find("[\"uid\",\"shop.costume.captain\"]"), std::string::npos);

    // 0.15 s is just past the notice's delay of 0.1 s, so the dialog must have joined the menu by
    // now.
    launcherAdvance(0.15f);
    Dialog* notice = layer->mDialog;
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->getParent(), layer);
    EXPECT_EQ(notice->getZOrder(), 50);
    EXPECT_EQ(notice->getTag(), MAINMENU_DIALOG_COSTUME_BOUGHT);
    EXPECT_EQ(notice->getPosition(), Point(568, 320));
    EXPECT_EQ(notice->mMsgStr,
              Utils::formatLocalized(dm->getLocalizedString("purchase_costume_completed"), std::string("Captain")));
    // Without a close button the notice is left through its own button or the back key, and both
    // paths must restore the state below it.
    EXPECT_FALSE(notice->mCloseBtn->isVisible());
    // The second captain offer goes once the costume is owned.
    listed = dm->getShopItemUidsRemoveDuplicated();
    // The list holds one offer for each owned costume, so it is asked for again after the
    // purchase. Cell indexes from before may now point to other offers.
    EXPECT_EQ(std::find(listed.begin(), listed.end(), "shop.costume.captain.sale"), listed.end());

    // Closing the notice has to clear mDialog and return to the shop, whose panel is still open
    // underneath.
    layer->onDialogClicked(notice, 1);
    EXPECT_EQ(layer->mMenuState, MENU_COSTUME_SHOP);
    EXPECT_EQ(layer->mDialog, nullptr);
    EXPECT_EQ(notice->getParent(), nullptr);
}

TEST_F(CostumeShopTest, ACancelledStaleOrEmptyPurchaseChangesNothing) {
    // Each row stops the purchase at a different point: by the player's button, by the balance at
    // the time of the answer, or by a uid that belongs to no costume.
    struct Case {
        const char* what;
        int button;
        bool dropBalance;
        bool emptyOffer;
    } cases[] = {{"cancel", 1, false, false}, {"balance dropped", 0, true, false}, {"no costume", 0, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MainMenuLayer* layer = openShopMenu(150);
        if (c.emptyOffer) {
            ShopItem* offer = dm->getShopItemByUid("shop.costume.captain");
            ASSERT_NE(offer, nullptr);
            // The uid is wrong but not empty, so the row still looks like a diamond offer and the
            // question appears. The refusal has to come from the purchase itself, before diamonds
            // are taken. The change is made before the shop opens, so the table draws the changed
            // offer.
            offer->costume = "hat.red";
        }
        layer->onBtnCostume(nullptr);
        JavaSide::clearCalls();
        JavaSide::scriptMsgBoxAnswer(c.button, "", MSGBOX_COSTUME_PURCHASE);
        touch(layer, "shop.costume.captain");
        ASSERT_EQ(JavaSide::calls("QVGameMsgBox.showMsgBox").size(), 1u);
        // 150 - 60 = 90, which is less than the price of 100. The balance was enough when the
        // question appeared, so it has to be checked again when the answer comes.
        if (c.dropBalance) dm->useDiamond(60);
        // Read after the drop, so the expected balance is 90 in that case and 150 in the other
        // two.
        const int balance = dm->getUserDiamond();
        answerWaitingBoxes();
        EXPECT_EQ(dm->getUserDiamond(), balance);
        EXPECT_FALSE(dm->alreadyBoughtCostume("costume.captain"));
        EXPECT_FALSE(dm->alreadyBoughtCostume("hat.red"));
        EXPECT_TRUE(JavaSide::webLog().empty());
        EXPECT_EQ(layer->mDialog, nullptr);
        EXPECT_EQ(layer->mMenuState, MENU_COSTUME_SHOP);
        // The pending purchase is gone: a late answer buys nothing.
        layer->onQVGameMsgBoxResult(MSGBOX_COSTUME_PURCHASE, 0);
        EXPECT_EQ(dm->getUserDiamond(), balance);
        // The next round loads a new save and opens a new menu, so the old scene is cleared first.
        Director::getInstance()->reset();
    }
}

TEST_F(CostumeShopTest, TheNoticeReturnsToTheShopOnlyWhileItIsOpen) {
    MainMenuLayer* layer = openShopMenu(100);
    layer->onBtnCostume(nullptr);
    JavaSide::scriptMsgBoxAnswer(0, "", MSGBOX_COSTUME_PURCHASE);
    touch(layer, "shop.costume.captain");
    answerWaitingBoxes();
    launcherAdvance(0.15f);
    ASSERT_NE(layer->mDialog, nullptr);
    layer->onCloseTableView(nullptr);
    // Closing the list has reset the state, so it is put back by hand to get a notice that is
    // still up with no shop behind it.
    layer->mMenuState = MENU_DIALOG;
    // The back key takes the same way out as the notice's button. The state after it depends on
    // whether the shop panel exists, so it is idle here and not the costume shop.
    layer->onBackBtnClicked();
    EXPECT_EQ(layer->mDialog, nullptr);
    EXPECT_EQ(layer->mMenuState, MENU_IDLE) << "no shop to go back to";
}

TEST_F(CostumeShopTest, OneDiamondShortDetoursThroughTheDiamondShop) {
    // The price is 100, so 99 is the highest balance that still falls short. Together with the
    // test that buys at 100, this fixes the limit from both sides.
    MainMenuLayer* layer = openShopMenu(99);
    layer->onBtnCostume(nullptr);
    JavaSide::clearCalls();
    touch(layer, "shop.costume.captain");
    // The balance is checked before the question, so no box may appear when the player cannot pay.
    EXPECT_TRUE(JavaSide::calls("QVGameMsgBox.showMsgBox").empty());
    EXPECT_EQ(layer->mMenuState, MENU_CASH_LIST);
    // The same close method serves both lists. Closing the diamond shop after this detour has to
    // rebuild the costume panel, where closing the costume shop itself would lead to the idle
    // menu.
    layer->onCloseTableView(nullptr);
    EXPECT_EQ(layer->mMenuState, MENU_COSTUME_SHOP) << "the costume shop comes back";
    EXPECT_NE(layer->mListPanel, nullptr);
}

TEST_F(CostumeShopTest, WearingAndInstallingCloseTheShop) {
    MainMenuLayer* layer = openShopMenu(0, "\"costume.none\",\"costume.captain\"");
    layer->onBtnCostume(nullptr);
    // The costume is already owned, so one touch wears it. With a balance of 0, a purchase path
    // would have ended in the diamond shop.
    touch(layer, "shop.costume.captain");
    EXPECT_EQ(dm->getSelectedCostumeUid(), "costume.captain");
    EXPECT_EQ(layer->mListPanel, nullptr);
    EXPECT_EQ(layer->mMenuState, MENU_IDLE);
    EXPECT_TRUE(showsFrame(dynamic_cast<Sprite*>(layer->getBtnCostume()->getNormalImage()), "costume_captain.png"));
    // Loading the data again replaces what is in memory, so the check after it passes only if
    // wearing the costume has also saved it.
    ASSERT_TRUE(dm->loadUserData());
    dm->makeDataNewType();
    EXPECT_EQ(dm->getSelectedCostumeUid(), "costume.captain") << "saved";

    // The shop opens again because wearing has left the menu idle.
    layer->onBtnCostume(nullptr);
    JavaSide::clearCalls();
    touch(layer, "shop.costume.invi");
    // The touch goes straight to the store with the market's name and the app's package, and it
    // closes the shop as wearing does.
    auto installs = JavaSide::calls("QVGameAppLaunch.installApp");
    ASSERT_EQ(installs.size(), 1u);
    EXPECT_EQ(installs[0].args[0], "googlemarket");
    EXPECT_EQ(installs[0].args[1], "org.tumbleroo.invisiball");
    EXPECT_EQ(layer->mListPanel, nullptr);
}

TEST_F(CostumeShopTest, TheCostumeCheckFallsBackToTheDefaultCostume) {
    MainMenuLayer* layer = openShopMenu(0, "\"costume.none\"", "costume.astronaut");
    // Opening the menu runs the costume check itself. The save names a partner costume as worn,
    // and as its app is not installed, the choice falls back to the default one.
    EXPECT_EQ(dm->getSelectedCostumeUid(), "costume.none") << "the partner app is missing";
    EXPECT_TRUE(log.contains(LogLevel::Debug, "MainMenuLayer", "check costume"));
    EXPECT_TRUE(log.contains(LogLevel::Debug, "MainMenuLayer", "not installed"));
    EXPECT_TRUE(showsFrame(dynamic_cast<Sprite*>(layer->getBtnCostume()->getNormalImage()), "costume_none.png"));

    JavaSide::setInstalledPackages({"org.tumbleroo.starhopper"});
    dm->setSelectedCostumeUid("costume.astronaut");
    // Called by hand because the menu is already open. With the app installed the check must keep
    // the costume and only update the picture on the button.
    layer->costumeCheck();
    EXPECT_EQ(dm->getSelectedCostumeUid(), "costume.astronaut");
    EXPECT_TRUE(showsFrame(dynamic_cast<Sprite*>(layer->getBtnCostume()->getNormalImage()), "costume_astronaut.png"));

    // This uid matches no costume at all. The check must replace it too, so that no later code
    // looks up a costume that does not exist.
    dm->setSelectedCostumeUid("costume.gone");
    layer->costumeCheck();
    EXPECT_EQ(dm->getSelectedCostumeUid(), "costume.none");
}
