/*
 * Exercises the diamond shop of the main menu: when it opens, how its panel and rows are built,
 * and where the free row leads. Tests open it through onBuy or showDiamondShop and then read
 * mListPanel, mListTable and the row cells, which exist only while the shop is open. Some cells
 * are also read straight from their layout file, to check how they are filled without a menu
 * around them. The last part follows the offer wall: a tap or the free-diamond button makes the
 * menu TNKManager's delegate, the Java side is pumped to deliver the points, and the menu
 * refreshes its label after a delay.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CashItemCell.h"
#include "FBFriendAskCell.h"
#include "FBFriendCell.h"
#include "FBFriendInviteCell.h"
#include "FBRequestCell.h"
#include "ListPanelFixture.h"
#include "engine/platform/Application.h"
#include "TNKManager.h"
#include "Utils.h"
#include "engine/nodes/LayerColor.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/ui/Menu.h"
#include "support/TouchInjector.h"

using namespace engine;
using testsupport::JavaSide;
using testsupport::launcherAdvance;
using testsupport::launcherFrame;
using testsupport::launcherFrames;
using testsupport::ListPanelTest;
using testsupport::PanelMenu;
using testsupport::TouchInjector;

namespace {

constexpr const char* kButtonSound = "sound/effect_button.mp3";

// Used to show that a press was accepted: one sound for a handled press, none for one that was
// ignored. Tests reset the AudioEngine first, so that only their own step is counted.
std::size_t buttonSounds() {
    std::size_t n = 0;
    for (const auto& call : AudioEngine::getInstance()->calls("playEffect")) n += call.path == kButtonSound;
    return n;
}

// False also for a null sprite or a frame missing from the cache. Callers can therefore pass in
// the result of a failed cast, and a wrong frame name fails the check instead of crashing it.
bool showsFrame(Sprite* sprite, const char* frame) {
    SpriteFrame* f = SpriteFrameCache::getInstance()->spriteFrameByName(frame);
    return sprite && f && sprite->isFrameDisplayed(f);
}

// Looks at direct children only and keeps their order. Classes derived from T are included,
// because dynamic_cast accepts them.
template <typename T>
std::vector<T*> childrenOf(Node* node) {
    std::vector<T*> out;
    for (Node* child : node->getChildren())
        if (auto* t = dynamic_cast<T*>(child)) out.push_back(t);
    return out;
}

// Walks over the children because a lookup by tag returns a single node and would hide a second
// label left behind by a refill.
std::size_t getFreeLabels(Node* cell) {
    std::size_t n = 0;
    for (Node* child : cell->getChildren()) n += child->getTag() == CASHCELL_TAG_GET_FREE;
    return n;
}

// The table's own cell is only a holder; the shop row is its child with the cash tag. The result
// is null when the shop is closed, when the table has no cell at that index, or when the child is
// of another class. Fetch the row again after the shop was reopened.
CashItemCell* shopRow(MainMenuLayer* layer, unsigned index) {
    if (!layer->mListTable) return nullptr;
    TableCell* row = layer->mListTable->cellAtIndex(index);
    return row ? dynamic_cast<CashItemCell*>(row->getChildByTag(MAINMENU_CELL_TAG_CASH)) : nullptr;
}

// The message boxes shown since the last clearCalls: their messages.
std::vector<std::string> boxMessages() {
    std::vector<std::string> out;
    // An argument without a value becomes an empty text, so the list still has one entry for each
    // box shown.
    for (const auto& call : JavaSide::calls("QVGameMsgBox.showMsgBox")) out.push_back(call.args[1].value_or(""));
    return out;
}

// Java calls of these methods, in order.
std::vector<std::string> javaCallsOf(const std::vector<std::string>& names) {
    std::vector<std::string> out;
    // The calls form the outer loop, so the result follows the order in which they happened and
    // not the order of the names. Comparing it with a list checks the sequence too, and a method
    // called twice appears twice.
    for (const auto& call : JavaSide::calls())
        for (const auto& name : names)
            if (call.name == name) out.push_back(name);
    return out;
}

}  // namespace

// ---- opening ----

TEST_F(ListPanelTest, TheShopButtonRefusesFromTheFreeDiamondLimitOn) {
    // The limit itself is refused: with 15000 diamonds the menu stays idle and shows one box with
    // one button, while with 14999 the shop opens without a box. The press sounds in both cases.
    struct Case {
        int diamonds;
        bool opens;
    } cases[] = {{15000, false}, {14999, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.diamonds);
        PanelMenu* layer = openPanelMenu(c.diamonds);
        ASSERT_NE(layer, nullptr);
        ASSERT_EQ(dm->getUserDiamond(), c.diamonds);
        // Cleared after the menu is open, so that what it did while opening is not taken for an
        // effect of the press.
        JavaSide::clearCalls();
        AudioEngine::getInstance()->reset();
        layer->onBuy(nullptr);
        EXPECT_EQ(buttonSounds(), 1u);
        EXPECT_EQ(layer->mListPanel.get() != nullptr, c.opens);
        EXPECT_EQ(layer->mMenuState, c.opens ? MENU_CASH_LIST : MENU_IDLE);
        if (c.opens) {
            EXPECT_TRUE(boxMessages().empty());
        } else {
            auto boxes = JavaSide::calls("QVGameMsgBox.showMsgBox");
            ASSERT_EQ(boxes.size(), 1u);
            // Argument 0 of the box is its title and argument 1 its message.
            EXPECT_EQ(boxes[0].args[0], dm->getLocalizedString("notice"));
            EXPECT_EQ(boxes[0].args[1], dm->getLocalizedString("msg_cannot_enter_shop"));
            auto buttons = JavaSide::calls("QVGameMsgBox.addBtn");
            ASSERT_EQ(buttons.size(), 1u);
            EXPECT_EQ(buttons[0].args[0], dm->getLocalizedString("ok"));
        }
    }
}

TEST_F(ListPanelTest, TheShopPanelStandsWhereItShouldWithTheFreeRowFirst) {
    PanelMenu* layer = openPanelMenu(100);
    ASSERT_NE(layer, nullptr);
    layer->onBuy(nullptr);
    Node* panel = layer->mListPanel;
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getParent(), layer);
    // The children below are placed relative to this point, which lies 50 above the middle of the
    // 640 high screen.
    EXPECT_EQ(panel->getPosition(), Point(568, 370));
    EXPECT_FLOAT_EQ(panel->getScale(), Utils::getDialogScale());
    EXPECT_EQ(panel->getZOrder(), 10);

    auto dims = childrenOf<LayerColor>(panel);
    ASSERT_EQ(dims.size(), 1u);
    // A square as wide as the screen, moved by half its side to centre it on the panel. At scale 1
    // it reaches from 0 to 1136 across and from 370 - 568 = -198 to 938 upwards, so it covers the
    // whole height as well.
    EXPECT_EQ(dims[0]->getContentSize(), Size(1136, 1136));
    EXPECT_EQ(dims[0]->getPosition(), Point(-568, -568));
    EXPECT_EQ(dims[0]->getColor(), Color3B(208, 233, 244));
    EXPECT_EQ(dims[0]->getOpacity(), 204);

    Sprite* background = nullptr;
    // The background is picked by its frame, so its place among the panel's children does not
    // matter.
    for (Sprite* sprite : childrenOf<Sprite>(panel))
        if (showsFrame(sprite, "bg_buy.png")) background = sprite;
    ASSERT_NE(background, nullptr);
    EXPECT_FLOAT_EQ(background->getScale(), 2.f);
    // The -50 undoes the panel's offset: 370 - 50 = 320, the middle of the screen.
    EXPECT_EQ(background->getPosition(), Point(0, -50));

    auto labels = childrenOf<LabelTTF>(panel);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0]->getString(), dm->getLocalizedString("title_diamond_shop"));
    EXPECT_EQ(labels[0]->getPosition(), Point(0, 170));
    EXPECT_FLOAT_EQ(labels[0]->getFontSize(), 40.f);
    EXPECT_EQ(labels[0]->getDimensions(), Size(960, 60));
    EXPECT_EQ(labels[0]->getColor(), Color3B(0, 0, 0));
    EXPECT_EQ(labels[0]->getFontName(), Utils::getFontName());

    NoloTableView* table = layer->mListTable;
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->getParent(), panel);
    EXPECT_EQ(table->getViewSize(), Size(880, 450));
    // Taken from its lower left corner, the view spans -440 to 440 across and -275 to 175 upwards.
    // Its centre is (0, -50), the same as the background's.
    EXPECT_EQ(table->getPosition(), Point(-440, -275));
    EXPECT_EQ(table->getDirection(), NoloScrollView::kDirectionHorizontal);
    EXPECT_EQ(table->getVerticalFillOrder(), NoloTableView::kFillBottomUp);
    // The layer has more than one base class, so it is cast to the delegate type before the two
    // pointers are compared.
    EXPECT_EQ(table->tableDelegate, static_cast<NoloTableViewDelegate*>(layer));

    auto menus = childrenOf<Menu>(panel);
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus[0]->getPosition(), Point(0, 0));
    auto items = childrenOf<MenuItemSprite>(menus[0]);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->getPosition(), Point(460, 190));
    EXPECT_TRUE(showsFrame(dynamic_cast<Sprite*>(items[0]->getNormalImage()), "btn_cancel.png"));

    // The rows: the free diamonds, then the catalogue's packs.
    const std::vector<CashItem> catalogue = dm->getCashItemList();
    // Entry 0 of the catalogue is the free item, so row i and catalogue[i] belong together without
    // a shift, and the loop over the packs starts at 1.
    ASSERT_EQ(layer->mCashItemList.size(), 4u);
    ASSERT_EQ(layer->numberOfCellsInTableView(table), 4u);
    CashItemCell* free = shopRow(layer, 0);
    ASSERT_NE(free, nullptr);
    EXPECT_EQ(free->getItemPriceLabel()->getString(), dm->getLocalizedString("free"));
    for (unsigned i = 1; i < 4; ++i) {
        CashItemCell* pack = shopRow(layer, i);
        ASSERT_NE(pack, nullptr) << i;
        EXPECT_EQ(pack->getItemQuantityLabel()->getString(), std::to_string(catalogue[i].quantity));
        EXPECT_TRUE(showsFrame(pack->getIconImage(), catalogue[i].icon_file.c_str()));
        EXPECT_LT(free->convertToWorldSpace(Point()).x, pack->convertToWorldSpace(Point()).x) << "left to right";
    }

    // A second press changes nothing.
    AudioEngine::getInstance()->reset();
    // The reference keeps the first panel alive. A rebuilt panel could then not have the same
    // address by chance, and the parent can still be read at the end, after the menu has dropped
    // the panel.
    Ref<Node> first(panel);
    layer->onBuy(nullptr);
    layer->showDiamondShop();
    EXPECT_EQ(layer->mListPanel.get(), first.get());
    EXPECT_EQ(buttonSounds(), 0u);
    std::size_t panels = 0;
    // Counts the children at the panel's own order, 10, as checked above; a second panel laid over
    // the first would make it 2.
    for (Node* child : layer->getChildren()) panels += child->getZOrder() == 10;
    EXPECT_EQ(panels, 1u);

    // The close button closes it.
    items[0]->activate();
    EXPECT_EQ(layer->mListPanel.get(), nullptr);
    EXPECT_EQ(layer->mMenuState, MENU_IDLE);
    EXPECT_EQ(first->getParent(), nullptr);
}

// ---- the cell ----

TEST_F(ListPanelTest, TheCellLayoutBindsEveryMemberAndTheFriendRowsHaveTheirClasses) {
    // The node has no parent, so the Ref is what holds it during the test. The cast succeeds only
    // if the layout reader created the cell's own class.
    Ref<Node> node(Utils::readNodeFromLayoutFile(CashItemCell::kLayoutFile, 92, 205));
    auto* cell = dynamic_cast<CashItemCell*>(node.get());
    ASSERT_NE(cell, nullptr);
    EXPECT_NE(cell->getIconImage(), nullptr);
    EXPECT_NE(cell->getBuyBtnImage(), nullptr);
    EXPECT_NE(cell->getRibbonImage(), nullptr);
    EXPECT_NE(cell->getMoreImage(), nullptr);
    EXPECT_NE(cell->getDiscountLabel(), nullptr);
    EXPECT_NE(cell->getItemQuantityLabel(), nullptr);
    EXPECT_NE(cell->getItemPriceLabel(), nullptr);
    EXPECT_NE(cell->getAdLabel(), nullptr);
    EXPECT_NE(cell->getDiaImage(), nullptr);
    for (LabelTTF* label : {cell->getDiscountLabel(), cell->getItemQuantityLabel(), cell->getItemPriceLabel(),
                            cell->getAdLabel()})
        EXPECT_EQ(label->getParent(), cell) << "a direct child, so the font reset reaches it";

    // For the friend rows only the class is checked: a plain node in place of the right class
    // makes the cast null.
    EXPECT_NE(dynamic_cast<FBRequestCell*>(Utils::readNodeFromLayoutFile("ui/ui_cell_fb_request.ccbi", 0, 0)), nullptr);
    EXPECT_NE(dynamic_cast<FBFriendCell*>(Utils::readNodeFromLayoutFile("ui/ui_cell_fb_friend.ccbi", 0, 0)), nullptr);
    EXPECT_NE(dynamic_cast<FBFriendInviteCell*>(Utils::readNodeFromLayoutFile("ui/ui_cell_fb_invite.ccbi", 0, 0)),
              nullptr);
    EXPECT_NE(dynamic_cast<FBFriendAskCell*>(Utils::readNodeFromLayoutFile("ui/ui_cell_fb_ask.ccbi", 0, 0)), nullptr);
    // Fails on a line with the reader's tag at whatever level, which catches complaints about a
    // layout that the checks above would not notice.
    for (const auto& line : log.lines()) EXPECT_NE(line.tag, "LayoutReader") << line.text;

    node = nullptr;
    // Giving up the Ref is not enough while the pool may still hold the cell; the destructor's
    // line is looked for after both have let go.
    pool.drain();
    EXPECT_TRUE(log.contains(LogLevel::Debug, "CashItemCell", "~CashItemCell"));
}

// One cell is filled again and again, as when the table recycles it: first the free item, then a
// pack, then the social kinds. Each filling has to undo what the one before left behind, so the
// order of the steps is part of the test.
TEST_F(ListPanelTest, RowsShowTheirOfferAndARecycledRowKeepsOneGetFreeLabel) {
    Ref<Node> node(Utils::readNodeFromLayoutFile(CashItemCell::kLayoutFile, 92, 205));
    auto* cell = dynamic_cast<CashItemCell*>(node.get());
    ASSERT_NE(cell, nullptr);
    const std::vector<CashItem> items = dm->getCashItemList();
    ASSERT_EQ(items.size(), 4u);
    const CashItem& free = items[0];
    const CashItem& medium = items[2];
    // The text "10% OFF" expected further down depends on this rate, so a changed catalogue stops
    // the test here.
    ASSERT_EQ(medium.discount_rate, 10);

    cell->setCashItem(free);
    // The quantity is written although its label is hidden, so a recycled row keeps no number from
    // the pack shown before.
    EXPECT_EQ(cell->getItemQuantityLabel()->getString(), "0");
    EXPECT_FALSE(cell->getItemQuantityLabel()->isVisible());
    EXPECT_FALSE(cell->getDiaImage()->isVisible());
    EXPECT_FALSE(cell->getMoreImage()->isVisible());
    EXPECT_FALSE(cell->getRibbonImage()->isVisible());
    EXPECT_FALSE(cell->getAdLabel()->isVisible());
    EXPECT_EQ(cell->getItemPriceLabel()->getString(), dm->getLocalizedString("free"));
    EXPECT_FLOAT_EQ(cell->getItemPriceLabel()->getPositionX(), 0.f);
    EXPECT_TRUE(showsFrame(cell->getIconImage(), "diamond_5.png"));
    EXPECT_TRUE(showsFrame(cell->getBuyBtnImage(), "btn_freediamond.png"));
    auto* getFree = dynamic_cast<LabelTTF*>(cell->getChildByTag(CASHCELL_TAG_GET_FREE));
    ASSERT_NE(getFree, nullptr);
    EXPECT_EQ(getFree->getString(), dm->getLocalizedString("get_free"));
    EXPECT_EQ(getFree->getPosition(), Point(0, -74));
    EXPECT_FLOAT_EQ(getFree->getFontSize(), 35.f);
    EXPECT_EQ(getFree->getColor(), Color3B(254, 121, 86));
    EXPECT_EQ(getFree->getZOrder(), 100);

    cell->setCashItem(free);
    cell->setCashItem(free);
    EXPECT_EQ(getFreeLabels(cell), 1u) << "refilled, still one label";

    cell->setCashItem(medium);
    EXPECT_EQ(getFreeLabels(cell), 0u) << "a pack loses it";
    // These parts were hidden by the free item just before, so filling in a pack must show them
    // again and not only set their texts.
    EXPECT_TRUE(cell->getItemQuantityLabel()->isVisible());
    EXPECT_EQ(cell->getItemQuantityLabel()->getString(), "300");
    EXPECT_TRUE(cell->getDiaImage()->isVisible());
    EXPECT_TRUE(cell->getMoreImage()->isVisible());
    EXPECT_TRUE(cell->getDiscountLabel()->isVisible());
    EXPECT_EQ(cell->getDiscountLabel()->getString(), "10% OFF");
    EXPECT_EQ(cell->getItemPriceLabel()->getString(), medium.appstore_price);
    EXPECT_TRUE(showsFrame(cell->getIconImage(), "diamond_pack2.png"));
    EXPECT_TRUE(showsFrame(cell->getBuyBtnImage(), "btn_buy.png"));

    // The other social kinds: the get-free kind gains it, a share row has none.
    struct Case {
        int type;
        std::size_t labels;
    } cases[] = {{SOCIAL_GET_FREE, 1}, {SOCIAL_FACEBOOK_SHARE, 0}, {SOCIAL_FREE_DIAMONDS, 1},
                 {SOCIAL_KAKAOSTORY_SHARE, 0}};
    // Kinds with and without the label alternate. Starting from the pack's 0 the count goes 1, 0,
    // 1, 0, which shows that the label is removed as well as added.
    for (const Case& c : cases) {
        cell->setIsSocialItem(true);
        cell->setSocialType(c.type);
        EXPECT_EQ(getFreeLabels(cell), c.labels) << c.type;
    }
    cell->setIsSocialItem(true);
    // Marking the row as social moves the price to 20, while filling in the free item above left
    // it at 0.
    EXPECT_FLOAT_EQ(cell->getItemPriceLabel()->getPositionX(), 20.f);

    // A frame the cache does not have changes nothing.
    cell->setIconImage("no_such_frame.png");
    EXPECT_TRUE(showsFrame(cell->getIconImage(), "diamond_pack2.png"));
    cell->setIsADFreeItem(true);
    EXPECT_TRUE(cell->getRibbonImage()->isVisible());
    EXPECT_EQ(cell->getAdLabel()->getString(), dm->getLocalizedString("ad_free"));
    // Comes last because it hides the price label that the earlier checks read.
    cell->setPriceLabelHidden(true);
    EXPECT_FALSE(cell->getItemPriceLabel()->isVisible());
}

TEST_F(ListPanelTest, ADownloadedDiscountTextWithOtherConversionsShowsAsItStands) {
    // The catalogue's English overrides gain the downloaded format.
    std::string text = contentCatalogue();
    const std::size_t strings = text.find("\"string\"");
    ASSERT_NE(strings, std::string::npos);
    // The search for the language starts at the string section, so an "en" earlier in the
    // catalogue is not taken for it. The brace found next opens the English texts.
    const std::size_t english = text.find('{', text.find("\"en\"", strings));
    ASSERT_NE(english, std::string::npos);
    // Inserted right behind the brace as the first member; the trailing comma joins it to the
    // members that follow.
    text.insert(english + 1, "\"format_discount_rate\": \"%s%s\", ");
    loadCatalogue(text);
    // Makes sure that the new format is in use, since the checks below would otherwise say nothing
    // about it.
    ASSERT_EQ(dm->getLocalizedString("format_discount_rate"), "%s%s");
    Ref<Node> node(Utils::readNodeFromLayoutFile(CashItemCell::kLayoutFile, 0, 0));
    auto* cell = dynamic_cast<CashItemCell*>(node.get());
    ASSERT_NE(cell, nullptr);
    // The rate is a number, and formatting it with %s would read it as a pointer. The expected
    // result is therefore the format text itself, unchanged and visible.
    cell->setDiscountRate(20);
    EXPECT_EQ(cell->getDiscountLabel()->getString(), "%s%s");
    EXPECT_TRUE(cell->getDiscountLabel()->isVisible());
    // A rate of 0 means no offer, which hides both the label and the picture that goes with it.
    cell->setDiscountRate(0);
    EXPECT_FALSE(cell->getDiscountLabel()->isVisible());
    EXPECT_FALSE(cell->getMoreImage()->isVisible());
}

TEST_F(ListPanelTest, AHighlightedRowGrowsItsIconAndTheKoreanFontGetsLargerSizes) {
    PanelMenu* layer = openPanelMenu();
    ASSERT_NE(layer, nullptr);
    layer->showDiamondShop();
    CashItemCell* row = shopRow(layer, 1);
    ASSERT_NE(row, nullptr);
    TableCell* cell = layer->mListTable->cellAtIndex(1);
    // The table's callbacks are called directly, so the test depends on the animation's timing and
    // not on a touch.
    layer->tableCellHighlight(layer->mListTable, cell);
    // After 0.05 seconds the icon must be strictly between 1 and 1.2, which proves that it grows
    // gradually. After 0.15 seconds in total it has to stand at exactly 1.2.
    launcherAdvance(0.05f);
    EXPECT_GT(row->getIconImage()->getScale(), 1.f);
    EXPECT_LT(row->getIconImage()->getScale(), 1.2f);
    launcherAdvance(0.1f);
    EXPECT_FLOAT_EQ(row->getIconImage()->getScale(), 1.2f);
    layer->tableCellUnhighlight(layer->mListTable, cell);
    launcherAdvance(0.15f);
    EXPECT_FLOAT_EQ(row->getIconImage()->getScale(), 1.f);
    EXPECT_FLOAT_EQ(row->getItemPriceLabel()->getFontSize(), 30.f) << "the layout's size";
    EXPECT_EQ(row->getItemPriceLabel()->getFontName(), Utils::getFontName());
    layer->onCloseTableView(nullptr);

    // The shop was closed before the change and is opened again after it, so that its cells are
    // built with the new language's font and sizes.
    Device::setLanguageCode("ko");
    ASSERT_NE(std::string(Utils::getFontName()).find("NanumPen"), std::string::npos);
    layer->showDiamondShop();
    row = shopRow(layer, 1);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->getItemPriceLabel()->getFontName(), Utils::getFontName());
    EXPECT_FLOAT_EQ(row->getItemQuantityLabel()->getFontSize(), 40.f);
    EXPECT_FLOAT_EQ(row->getItemPriceLabel()->getFontSize(), 50.f);
    EXPECT_FLOAT_EQ(row->getDiscountLabel()->getFontSize(), 30.f);
    EXPECT_FLOAT_EQ(row->getAdLabel()->getFontSize(), 30.f);
    // The language belongs to the device and not to this menu, so it is set back for the tests
    // that follow.
    Device::setLanguageCode("en");
}

// ---- the free diamonds and the offer wall ----

TEST_F(ListPanelTest, TheFreeRowAtTheLimitClosesTheShopAndSaysSo) {
    PanelMenu* layer = openPanelMenu(14999);
    ASSERT_NE(layer, nullptr);
    layer->onBuy(nullptr);
    ASSERT_NE(layer->mListPanel.get(), nullptr);
    // The shop cannot be opened at the limit, so the test opens it one diamond below and adds the
    // last one while it is open. The row has to check the balance itself and cannot rely on the
    // check made at the opening.
    dm->gainDiamond(1, false);
    ASSERT_EQ(dm->getUserDiamond(), 15000);
    JavaSide::clearCalls();
    AudioEngine::getInstance()->reset();
    layer->tableCellTouched(layer->mListTable, layer->mListTable->cellAtIndex(0));
    EXPECT_EQ(layer->mListPanel.get(), nullptr);
    EXPECT_EQ(layer->mMenuState, MENU_IDLE);
    // Comparing the whole list also rules out a second box.
    EXPECT_EQ(boxMessages(), std::vector<std::string>{dm->getLocalizedString("msg_cannot_enter_free_dia")});
    EXPECT_TRUE(JavaSide::calls("GameActivity.showAdList").empty());
    EXPECT_EQ(buttonSounds(), 0u);

    // The free-diamond button says the same.
    JavaSide::clearCalls();
    layer->onFreeDiamond(nullptr);
    EXPECT_EQ(boxMessages(), std::vector<std::string>{dm->getLocalizedString("msg_cannot_enter_free_dia")});
    EXPECT_TRUE(JavaSide::calls("GameActivity.showAdList").empty());
}

TEST_F(ListPanelTest, ATapOnTheFreeRowOpensTheOfferWallWithTheMenuListening) {
    PanelMenu* layer = openPanelMenu(10);
    ASSERT_NE(layer, nullptr);
    // Cleared first, so that finding the menu there afterwards shows that the tap itself
    // registered it.
    TNKManager::sharedManager()->delegate = nullptr;
    layer->onBuy(nullptr);
    CashItemCell* free = shopRow(layer, 0);
    ASSERT_NE(free, nullptr);
    launcherFrame();
    JavaSide::clearCalls();
    AudioEngine::getInstance()->reset();
    // A real touch this time, so the table's own handling decides which row is meant. The point is
    // given in the cell's space and converted to the world space that the injector is set to use.
    TouchInjector(TouchInjector::Coords::GL).tap(free->convertToWorldSpace(Point(0, -100)));
    launcherFrame();
    EXPECT_EQ(layer->mListPanel.get(), nullptr) << "the shop closed first";
    // The points are asked for before the wall is shown, and the comparison fails if the two calls
    // change places.
    EXPECT_EQ(javaCallsOf({"GameActivity.queryPoints", "GameActivity.showAdList"}),
              (std::vector<std::string>{"GameActivity.queryPoints", "GameActivity.showAdList"}));
    EXPECT_EQ(TNKManager::sharedManager()->delegate, static_cast<TNKDelegate*>(layer));
    EXPECT_EQ(buttonSounds(), 1u);

    // A pack row is not a social row: it does nothing.
    layer->onBuy(nullptr);
    JavaSide::clearCalls();
    layer->tableCellTouched(layer->mListTable, layer->mListTable->cellAtIndex(2));
    EXPECT_NE(layer->mListPanel.get(), nullptr);
    EXPECT_TRUE(JavaSide::calls().empty());

    // Opened by the costume shop's detour, the close reopens that shop and
    // the wall stays shut.
    layer->mReopenCostumeShop = true;
    layer->costumeTakesState = true;
    layer->tableCellTouched(layer->mListTable, layer->mListTable->cellAtIndex(0));
    EXPECT_EQ(layer->costumeOpens, 1);
    // The reopened costume shop has taken the menu's state by the time the tap could go on to the
    // wall, so the menu is not idle and no wall is shown.
    EXPECT_EQ(layer->mMenuState, MENU_COSTUME_SHOP);
    EXPECT_TRUE(JavaSide::calls("GameActivity.showAdList").empty());
}

TEST_F(ListPanelTest, OfferWallDiamondsReachTheLabelHalfASecondAfterTheReport) {
    PanelMenu* layer = openPanelMenu(10);
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(layer->getUserDiamondLabel(), nullptr);
    // Set before the button is pressed, because the press starts the query that returns these
    // points.
    JavaSide::setOfferWallPoints(5);
    layer->onFreeDiamond(nullptr);
    // The points come back (after what the menu's opening left queued), and
    // all five are spent.
    for (int i = 0; i < 20 && JavaSide::calls("GameActivity.purchaseItem").empty(); ++i) JavaSide::pump();
    // The loop above gives up after 20 rounds, so a purchase that never comes fails here instead
    // of blocking the run.
    ASSERT_EQ(JavaSide::calls("GameActivity.purchaseItem").size(), 1u);
    EXPECT_EQ(JavaSide::calls("GameActivity.purchaseItem")[0].args[0], "5");
    // The grant is added and saved before the listener hears of it.
    while (JavaSide::pendingCallbacks() > 0) JavaSide::pump();  // the diamonds: the menu is told
    // The label still shows the old 10 although the grant has been made. It is unchanged after 0.4
    // seconds, and after 0.6 it is past the half-second delay and shows 10 + 5 = 15.
    EXPECT_EQ(layer->getUserDiamondLabel()->getString(), "10");
    launcherAdvance(0.4f);
    EXPECT_EQ(layer->getUserDiamondLabel()->getString(), "10") << "not yet";
    launcherAdvance(0.2f);
    EXPECT_EQ(layer->getUserDiamondLabel()->getString(), "15");

    // No points, nothing spent and nothing told.
    JavaSide::setOfferWallPoints(0);
    // Removes the purchase recorded above, so that the empty list at the end speaks for the second
    // press only.
    JavaSide::clearCalls();
    layer->onFreeDiamond(nullptr);
    launcherFrames(2);
    EXPECT_TRUE(JavaSide::calls("GameActivity.purchaseItem").empty());
}

TEST_F(ListPanelTest, AReportAfterTheMenuHasLeftReachesNoListener) {
    PanelMenu* layer = openPanelMenu(10);
    ASSERT_NE(layer, nullptr);
    layer->onFreeDiamond(nullptr);
    ASSERT_EQ(TNKManager::sharedManager()->delegate, static_cast<TNKDelegate*>(layer));
    layer->onTnkPurchaseItem();  // a refresh still pending when the menu goes
    // The menu goes only when its last holders do: the frames let the new scene take over, then
    // the test's own reference is dropped and the pool is drained.
    Director::getInstance()->replaceScene(Scene::create());
    launcherFrames(2);
    scene = nullptr;
    pool.drain();
    // Must hold before the delegate is looked at: the point is that the link is gone once the menu
    // has been destroyed.
    ASSERT_TRUE(log.contains(LogLevel::Debug, "MainMenuLayer", "~MainMenuLayer()"));
    EXPECT_EQ(TNKManager::sharedManager()->delegate, nullptr);
    JavaSide::fire("GameActivity.onTnkPurchaseItem", {"5"});
    // Gives both the Java report and the refresh left pending by the menu time to arrive. A link
    // that outlived the menu would lead to a destroyed object here.
    launcherFrames(40);
    EXPECT_EQ(TNKManager::sharedManager()->delegate, nullptr);
}
