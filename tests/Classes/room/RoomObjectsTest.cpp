// The saved room on screen: objects by slot, the food's picture and time
// bar, visitor figures, storing an object away, the side menu, and the
// generated visitor and object layouts.
#include <gtest/gtest.h>

#include <cmath>

#include "DataManager.h"
#include "Dialog.h"
#include "MyRoomScene.h"
#include "RoomCharacterNode.h"
#include "Utils.h"
#include "engine/layout/AnimationManager.h"
#include "engine/layout/LayoutReader.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/textures/SpriteFrameCache.h"
#include "support/jvm/LauncherFrames.h"
#include "support/jvm/RoomDriver.h"

using namespace engine;

namespace {

// Whether the node is a sprite showing that frame of the cache.
bool shows(Node* node, const std::string& frame) {
    // A sprite is compared by texture and rectangle, not by name. Frames packed in one sheet share
    // a texture, so the rectangle is what separates them. A null node, a node that is no sprite
    // and a frame missing from the cache give false.
    auto* sprite = dynamic_cast<Sprite*>(node);
    SpriteFrame* expected = SpriteFrameCache::getInstance()->spriteFrameByName(frame);
    return sprite && expected && sprite->getTexture() == expected->getTexture() &&
           sprite->getTextureRect() == expected->getRect();
}

// The null check ends this helper alone, not the test that called it; it keeps the position reads
// off a null node. The text in what is added to each failure, which helps where many nodes are
// checked in a row.
void expectAt(Node* node, float x, float y, const std::string& what) {
    ASSERT_NE(node, nullptr) << what;
    EXPECT_NEAR(node->getPositionX(), x, 0.01) << what;
    EXPECT_NEAR(node->getPositionY(), y, 0.01) << what;
}

}  // namespace

// On the room fixture's catalogue: "box" (a 100 × 100 picture at (200, 100)
// on slots 1, 7, 9 and 12), "short" (slots 1 and 8, one position), "lamp1"
// (a layout of its own), "../x", "seat" for the figures, visitor "bo"
// (picture 2) and the foods, food0 lasting 0 s.
class RoomObjectsTest : public testsupport::RoomTest {
protected:
    // The file is read once and kept in a static, since it is the same for the whole class.
    std::string catalogue() const override {
        static const std::string text = readFile(std::string(TUMBLEROO_FIXTURES_DIR) + "/gamedata/room_screen.json");
        return text;
    }
    // A room past its tutorial, checked a minute ago.
    void loadRoom(const std::string& placed, const std::string& visitors = "{}", const std::string& food = "{}") {
        // The three arguments are complete JSON objects, braces included. This only loads the
        // save; openRoom draws it, so a test can change the save data or files in between.
        loadSave(savePastTutorial(R"("check_time":")" + timeFrom(kNow, -60) + R"(","room_status":{"item_location":)" +
                                  placed + R"(,"visitor_location":)" + visitors + R"(,"food":)" + food + "}"));
    }
    // An object's node carries 1000 plus its slot as tag and a figure's 2000 plus it, so both can
    // be looked up for one slot without clashing. Null means no room, or nothing drawn at that
    // slot.
    Node* object(int slot) const {
        return room() && room()->getRootObject() ? room()->getRootObject()->getChildByTag(1000 + slot) : nullptr;
    }
    Node* figure(int slot) const {
        return room() && room()->getRootObject() ? room()->getRootObject()->getChildByTag(2000 + slot) : nullptr;
    }
    // Builds a food record whose serving time lies the given seconds before the fixed clock. An
    // empty type leaves the member out entirely, as for foods that have no variants.
    std::string served(const std::string& id, int secondsAgo, const std::string& type = "") {
        return R"({"id":")" + id + R"(","time":")" + timeFrom(kNow, -secondsAgo) + "\"" +
               (type.empty() ? "" : R"(,"type":")" + type + "\"") + "}";
    }
};

// ---- objects ----

TEST_F(RoomObjectsTest, ObjectsTakeTheirSlotsScaleOrderAndPosition) {
    // Besides good slots this holds the odd ones: 8 lies past the end of short's position list, 10
    // is not among box's slots, ../x cannot be a file name, and 0, 15 and x are no slots at all.
    loadRoom(R"({"1":"box","7":"box","9":"box","8":"short","10":"box","3":"../x","0":"box","15":"box","x":"box"})");
    ASSERT_NE(openRoom(), nullptr);

    // Slot 1: scale 2, z 1; (200, 100) from the top left is (200, 540), the
    // 100 × 100 picture's centre 100 further right and down.
    ASSERT_NE(object(1), nullptr);
    EXPECT_FLOAT_EQ(object(1)->getScale(), 2.f);
    EXPECT_EQ(object(1)->getZOrder(), 1);
    expectAt(object(1), 300, 440, "slot 1");
    EXPECT_FLOAT_EQ(object(7)->getScale(), 1.f);
    EXPECT_EQ(object(7)->getZOrder(), 2);
    // At scale 1 the centre is just half the picture away from the corner: 200 + 50 = 250 and 540
    // - 50 = 490. Slot 1 has twice that offset because its scale is 2.
    expectAt(object(7), 250, 490, "slot 7");
    EXPECT_EQ(object(9)->getZOrder(), 4);
    // A slot beyond the object's position list, and one it does not list.
    expectAt(object(8), 50, 590, "slot 8 of the short list");
    // Both fall back to the corner (0, 0) from the top left, which is (0, 640) here; half of the
    // 100 × 100 picture then gives (50, 590). The slot's depth still applies, the scale becomes 1.
    expectAt(object(10), 50, 590, "slot 10, not listed");
    EXPECT_FLOAT_EQ(object(10)->getScale(), 1.f);
    EXPECT_EQ(object(10)->getZOrder(), 3);
    // A uid that cannot name a file is drawn as its picture.
    EXPECT_NE(dynamic_cast<Sprite*>(object(3)), nullptr);
    EXPECT_TRUE(log.contains("\"../x\" names no layout file")) << log.dump();
    for (const char* key : {"\"0\"", "\"15\"", "\"x\""})
        EXPECT_TRUE(log.contains(std::string("item_location ") + key + " is not a slot")) << key;
    EXPECT_EQ(object(0), nullptr);
    EXPECT_EQ(object(15), nullptr);
    // Drawing at a fallback place, or as a bare picture, must not drop the entry from the save.
    for (const char* key : {"1", "7", "9", "8", "10", "3"}) EXPECT_NE(roomStatus("item_location")->objectForKey(key), nullptr);
}

TEST_F(RoomObjectsTest, AnObjectWithALayoutOfItsOwnIsDrawnAsThatLayout) {
    loadRoom(R"({"9":"lamp1"})");
    ASSERT_NE(openRoom(), nullptr);
    Node* lamp = object(9);
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(dynamic_cast<Sprite*>(lamp), nullptr) << "the layout's root, not the plain picture";
    ASSERT_NE(AnimationManager::fromNode(lamp), nullptr);
    EXPECT_EQ(AnimationManager::fromNode(lamp)->getRunningSequenceName(), "sway");
    const Size picture = Sprite::createWithSpriteFrameName("agit_lamp1.png")->getContentSize();
    // The catalogue's point (980, 260) counts from the top left, so y is 640 - 260. The half size
    // added to it comes from the object's picture even though a layout is drawn, so the layout's
    // own size does not shift it.
    expectAt(lamp, 980 + picture.width / 2, 640 - 260 - picture.height / 2, "from the picture's size");
    EXPECT_EQ(lamp->getZOrder(), 4);
}

TEST_F(RoomObjectsTest, AnUnknownObjectIsNeitherDrawnNorRecorded) {
    loadRoom(R"({"1":"box"})");
    MyRoomLayer* layer = openRoom();
    ASSERT_NE(layer, nullptr);
    // The uid is not in the catalogue, and the record must stay out as well: an entry for
    // something undrawable would come back with the next load.
    layer->locateRoomItem(LOCATION_SLOT_14, "nothere");
    EXPECT_EQ(object(14), nullptr);
    EXPECT_EQ(roomStatus("item_location")->objectForKey("14"), nullptr);
    // Drawing again at a slot replaces what was there.
    layer->locateRoomItem(LOCATION_WALL, "short");
    int walls = 0;
    // A comparison adds 0 or 1, so this counts the nodes tagged for slot 1. Two would mean that
    // the old wall was left under the new one; getChildByTag alone would not show that.
    for (Node* child : layer->getRootObject()->getChildren()) walls += child->getTag() == 1001;
    EXPECT_EQ(walls, 1);
    EXPECT_EQ(dynamic_cast<String*>(roomStatus("item_location")->objectForKey("1"))->str(), "short");
}

// ---- visitors ----

TEST_F(RoomObjectsTest, FiguresSitAtTheirObjectsInFrontByTheirSlot) {
    // This figure has a sequence named after the slot it will sit at, 10, and a picture scaled to
    // 0.75. Both are chosen so that the default picture and scale would be noticed if they were
    // applied over it.
    stageFiles.write("visitor/tl.ccbi", R"({"root": {"class": "RoomCharacter", "children": [
        {"class": "Sprite", "frame": "agit_friend_bora3.png", "scale": 0.75},
        {"class": "Sprite", "member": "mBubbleImage", "frame": "agit_bubble.png"},
        {"class": "LabelTTF", "member": "mCommentLabel", "text": "", "font": "Helvetica", "fontSize": 12}]},
        "sequences": [{"name": "10", "length": 1.0}]})");
    // This figure has no sprite at all, so there is no picture size to place it by.
    stageFiles.write("visitor/plain.ccbi", R"({"root": {"class": "RoomCharacter", "children": [
        {"class": "LabelTTF", "member": "mCommentLabel", "text": "", "font": "Helvetica", "fontSize": 12}]}})");
    // The seat is saved on slot 2, yet the visitors are drawn at their own slots: location gives
    // slot and depth, itemId gives the position. The last four are the refusals: no layout file, a
    // uid with a slash, a slot out of range and an unknown object.
    loadRoom(R"({"2":"seat"})",
             R"({"bo":{"location":"12","itemId":"seat"},"tl":{"location":"10","itemId":"seat"},)"
             R"("plain":{"location":"9","itemId":"seat"},"nobody":{"location":"5","itemId":"seat"},)"
             R"("a/b":{"location":"11","itemId":"seat"},"far":{"location":"15","itemId":"seat"},)"
             R"("lost":{"location":"13","itemId":"nothere"}})");
    ASSERT_NE(openRoom(), nullptr);

    auto* bo = dynamic_cast<RoomCharacterNode*>(figure(12));
    ASSERT_NE(bo, nullptr);
    EXPECT_EQ(bo->getUid(), "bo");
    EXPECT_EQ(bo->getZOrder(), 7);
    auto* picture = dynamic_cast<Sprite*>(bo->getChildren()[0]);
    // The catalogue gives bo picture 2, and that number ends the frame's name.
    EXPECT_TRUE(shows(picture, "agit_friend_bo2.png")) << "the visitor's own picture";
    EXPECT_FLOAT_EQ(picture->getScale(), 1.f);
    const Size size = picture->getContentSize();
    // The seat's point is (400, 300) from the top left, so (400, 340) from the bottom; bo is
    // centred half a picture right of it and below it.
    expectAt(bo, 400 + size.width / 2, 340 - size.height / 2, "bo at the seat");
    EXPECT_NE(bo->getCommentLabel(), nullptr);
    EXPECT_NE(bo->getBubbleImage(), nullptr);

    // Its own timeline for the slot: it runs, and the picture and scale stay.
    Node* tl = figure(10);
    ASSERT_NE(tl, nullptr);
    EXPECT_EQ(tl->getZOrder(), 5);
    EXPECT_EQ(AnimationManager::fromNode(tl)->getRunningSequenceName(), "10");
    EXPECT_TRUE(shows(tl->getChildren()[0], "agit_friend_bora3.png"));
    EXPECT_FLOAT_EQ(tl->getChildren()[0]->getScale(), 0.75f);

    // Without a picture the figure's position is the point itself.
    expectAt(figure(9), 400, 340, "a figure without a picture");
    // On slots 9 and 10 a figure's depth is two above the object's there: 6 over 4 and 5 over 3.
    // That keeps a visitor in front of what it sits at.
    EXPECT_EQ(figure(9)->getZOrder(), 6);

    EXPECT_EQ(figure(5), nullptr) << "no layout file";
    EXPECT_EQ(figure(11), nullptr) << "a uid that cannot name a file";
    EXPECT_TRUE(log.contains("\"a/b\" names no layout file")) << log.dump();
    EXPECT_EQ(figure(13), nullptr) << "an unknown object";
    EXPECT_TRUE(log.contains("visitor \"far\" is at no slot")) << log.dump();
}

TEST_F(RoomObjectsTest, AFigureAtASlotItsObjectDoesNotListSitsAtTheOriginAtScaleOne) {
    // The box lists slots 1, 7, 9 and 12, not 4. The point falls back to the top left corner, so y
    // is 640 less half the picture.
    loadRoom(R"({"1":"box"})", R"({"bo":{"location":"4","itemId":"box"}})");
    ASSERT_NE(openRoom(), nullptr);
    Node* bo = figure(4);
    ASSERT_NE(bo, nullptr);
    const Size size = bo->getChildren()[0]->getContentSize();
    expectAt(bo, size.width / 2, 640 - size.height / 2, "origin");
    EXPECT_FLOAT_EQ(bo->getChildren()[0]->getScale(), 1.f);
}

TEST_F(RoomObjectsTest, EveryVisitorLayoutOfTheSamplePackLoadsWithItsBubbleAndLabel) {
    loadCatalogue(contentCatalogue());
    // No room is opened here, so the test registers the loaders itself before it reads a layout;
    // the cast to RoomCharacterNode depends on them.
    MyRoomScene::registerLoaders();
    for (const std::string& uid : dm->getRoomVisitorList()) {
        Node* node = Utils::readNodeFromLayoutFile("visitor/" + uid + ".ccbi", 0, 0);
        auto* visitor = dynamic_cast<RoomCharacterNode*>(node);
        ASSERT_NE(visitor, nullptr) << uid;
        EXPECT_NE(visitor->getCommentLabel(), nullptr) << uid;
        EXPECT_NE(visitor->getBubbleImage(), nullptr) << uid;
        // The sprite must be the first child because that is where the figure's picture is looked
        // for; a layout with the bubble first would fail here.
        EXPECT_NE(dynamic_cast<Sprite*>(visitor->getChildren()[0]), nullptr) << uid << ": the picture first";
    }
}

// ---- food ----

TEST_F(RoomObjectsTest, TheBowlShowsTheFoodsFillStage) {
    // A row says how long ago a food was served, its variant if it has one, the frame expected in
    // the bowl and whether the empty signs show.
    struct Case {
        std::string id;
        int ago;
        std::string type;
        std::string frame;
        bool usedUp;
    };
    // The pairs sit on either side of a limit. Food1 lasts 3600 s: full up to 1800, half up to
    // 2520, few until 3600, then empty. The limits belong to the food: food2 lasts 7200 s and is
    // full up to 4320, which is 60 per cent and not 50. With a type, the full picture is named
    // after it, and food0 is empty the moment it is served.
    const std::vector<Case> cases = {
        {"food1", 1800, "", "agit_food1_full.png", false},   {"food1", 1801, "", "agit_food1_half.png", false},
        {"food1", 2520, "", "agit_food1_half.png", false},   {"food1", 2521, "", "agit_food1_few.png", false},
        {"food1", 3600, "", "agit_food1_empty.png", true},   {"food3", 7200, "", "agit_food3_full.png", false},
        {"food3", 10081, "", "agit_food3_few.png", false},   {"food2", 4320, "", "agit_food2_full.png", false},
        {"food2", 4321, "", "agit_food2_half.png", false},   {"food4", 10, "pizza", "agit_food4_pizza.png", false},
        {"food4", 600, "pizza", "agit_food4_empty.png", true}, {"food0", 0, "", "agit_food0_empty.png", true},
    };
    for (const Case& c : cases) {
        const std::string what = c.id + " after " + std::to_string(c.ago) + " s";
        loadRoom("{}", "{}", served(c.id, c.ago, c.type));
        MyRoomLayer* layer = openRoom();
        ASSERT_NE(layer, nullptr) << what;
        Node* bowl = object(LOCATION_FOOD);
        // Some stages have no picture in the cache. The bowl is then absent, but the empty signs
        // below must still be right, so those checks run in both cases.
        if (SpriteFrameCache::getInstance()->spriteFrameByName(c.frame)) {
            ASSERT_NE(bowl, nullptr) << what;
            EXPECT_TRUE(shows(bowl, c.frame)) << what;
            EXPECT_EQ(bowl->getZOrder(), MyRoomLayer::kFoodZOrder);
            expectAt(bowl, 414, 61, what);
        } else {
            EXPECT_EQ(bowl, nullptr) << what << ": no such picture";
        }
        EXPECT_EQ(tagged(ROOM_FOOD_EMPTY_TAG)->isVisible(), c.usedUp) << what;
        auto* noFood = dynamic_cast<LabelTTF*>(tagged(ROOM_NO_FOOD_LABEL_TAG));
        EXPECT_EQ(noFood->isVisible(), c.usedUp) << what;
        if (c.usedUp) {
            EXPECT_EQ(noFood->getString(), dm->getLocalizedString("msg_no_food")) << what;
        }
        // The bar exists even for used up food, but it starts hidden until the bowl is tapped.
        ASSERT_NE(layer->getFoodProgressBar(), nullptr) << what;
        EXPECT_FALSE(layer->getFoodProgressBar()->isVisible()) << what;
        Director::getInstance()->reset();
    }
}

TEST_F(RoomObjectsTest, TheFoodBarRunsDownOverWhatIsLeft) {
    loadRoom("{}", "{}", served("food1", 900));
    MyRoomLayer* layer = openRoom();
    ASSERT_NE(layer, nullptr);
    ProgressTimer* bar = layer->getFoodProgressBar();
    ASSERT_NE(bar, nullptr);
    // 900 of 3600 s have passed, which leaves 2700 / 3600 = 75 per cent.
    EXPECT_NEAR(bar->getPercentage(), 75.f, 0.1f);
    EXPECT_EQ(bar->getPosition(), Point(414, 19));
    EXPECT_EQ(bar->getParent(), layer);
    // The bar runs on frame time. After 1350 s more, 2250 have passed and 1350 / 3600 = 37.5 per
    // cent is left. The next 1351 go one second past the end, where the bar must stop at zero and
    // not go below it.
    for (int i = 0; i < 1350; ++i) frame(1.f);
    EXPECT_NEAR(bar->getPercentage(), 37.5f, 0.2f);
    for (int i = 0; i < 1351; ++i) frame(1.f);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 0.f);

    // One call switches the progress bar and the bar node behind the tag together, so both are
    // checked.
    layer->setFoodProgreeBarVisible(true);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(tagged(ROOM_FOOD_BAR_TAG)->isVisible());
    layer->setFoodProgreeBarVisible(false);
    EXPECT_FALSE(tagged(ROOM_FOOD_BAR_TAG)->isVisible());
}

TEST_F(RoomObjectsTest, ServingFoodDrawsItFullAndRestartsTheBar) {
    loadRoom("{}", "{}", served("food1", 3700));
    MyRoomLayer* layer = openRoom();
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(tagged(ROOM_FOOD_EMPTY_TAG)->isVisible());
    // The purchase records the food, and the drawing call comes second. The food served 3700 s ago
    // was past its 3600, so the room starts with its empty signs up.
    dm->buyRoomFood("food2", true);
    layer->locateRoomFood("food2");
    int bowls = 0;
    // 1006 is the food slot's object tag. A count of one shows that the old bowl was replaced and
    // not covered.
    for (Node* child : layer->getRootObject()->getChildren()) bowls += child->getTag() == 1006;
    EXPECT_EQ(bowls, 1);
    EXPECT_TRUE(shows(object(LOCATION_FOOD), "agit_food2_full.png"));
    EXPECT_FALSE(tagged(ROOM_FOOD_EMPTY_TAG)->isVisible());
    EXPECT_FALSE(tagged(ROOM_NO_FOOD_LABEL_TAG)->isVisible());
    ProgressTimer* bar = layer->getFoodProgressBar();
    EXPECT_FLOAT_EQ(bar->getPercentage(), 100.f);
    // Food2 lasts 7200 s, so an hour leaves exactly half. Had the bar kept food1's duration, it
    // would be at zero here.
    for (int i = 0; i < 3600; ++i) frame(1.f);
    EXPECT_NEAR(bar->getPercentage(), 50.f, 0.2f);
}

// ---- storing an object away ----

TEST_F(RoomObjectsTest, StoringAnObjectAVisitorSitsAtAsksFirstAndChangesNothing) {
    logIn();
    loadRoom(R"({"1":"box","9":"seat"})", R"({"bo":{"location":"9","itemId":"seat"}})");
    MyRoomLayer* layer = openRoom();
    ASSERT_NE(layer, nullptr);
    // Opening the room may upload too, so the calls are forgotten first and the counts below
    // belong to the removal alone.
    testsupport::JavaSide::clearCalls();
    layer->removeRoomItem("seat");
    Dialog* dialog = layer->getDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getTag(), ROOM_DIALOG_REMOVE_ITEM);
    EXPECT_EQ(dialog->getParent(), layer);
    EXPECT_EQ(dialog->getZOrder(), MyRoomLayer::kDialogZOrder);
    EXPECT_EQ(dialog->getPosition(), Point(568, 320));
    EXPECT_EQ(dialog->mTitleStr, dm->getLocalizedString("notice"));
    EXPECT_EQ(dialog->mMsgStr, dm->getLocalizedString("msg_remove_visitor"));
    EXPECT_EQ(dialog->mBtnStr, dm->getLocalizedString("item_remove"));
    EXPECT_EQ(dialog->mDelegate, layer);
    // The layer keeps the visitor and the slot while the dialog is open, because the answer
    // arrives in a later call that carries neither.
    EXPECT_EQ(layer->getVisitorToRemove(), "bo");
    EXPECT_EQ(layer->getSelectedLocation(), 9);
    // Until the dialog is answered the entry, the node and the server's copy stay untouched, so
    // closing it needs no undo.
    EXPECT_NE(roomStatus("item_location")->objectForKey("9"), nullptr);
    EXPECT_NE(object(9), nullptr);
    EXPECT_EQ(uploads(), 0);

    layer->onDialogClose(dialog);
    EXPECT_EQ(layer->getDialog(), nullptr);
    int dialogs = 0;
    for (Node* child : layer->getChildren()) dialogs += dynamic_cast<Dialog*>(child) != nullptr;
    EXPECT_EQ(dialogs, 0);
    EXPECT_NE(roomStatus("item_location")->objectForKey("9"), nullptr) << "closing cancels";
}

TEST_F(RoomObjectsTest, StoringAnObjectNobodySitsAtTakesItOutAndKeepsItOwned) {
    logIn();
    loadRoom(R"({"1":"box","7":"box","9":"seat"})");
    MyRoomLayer* layer = openRoom();
    ASSERT_NE(layer, nullptr);
    testsupport::JavaSide::clearCalls();
    // A copy from before the removal; putting an object away must change where it stands and not
    // whether it is owned.
    const std::vector<std::string> owned = dm->getBoughtRoomItemUidList();
    layer->removeRoomItem("box");
    EXPECT_EQ(dm->getBoughtRoomItemUidList(), owned);
    EXPECT_EQ(layer->getDialog(), nullptr);
    // The box stands on slots 1 and 7. One call clears a single slot, the last one found, and the
    // box on slot 1 stays in the save and on screen.
    EXPECT_EQ(layer->getSelectedLocation(), 7) << "the last slot holding it";
    EXPECT_EQ(roomStatus("item_location")->objectForKey("7"), nullptr);
    EXPECT_NE(roomStatus("item_location")->objectForKey("1"), nullptr);
    EXPECT_EQ(object(7), nullptr);
    EXPECT_NE(object(1), nullptr);
    EXPECT_EQ(uploads(), 1);

    testsupport::JavaSide::clearCalls();
    layer->removeRoomItem("nothere");
    // An object that stands nowhere selects slot 0, which is no slot, so nothing is taken out: the
    // entries for 1 and 9 are the two that remain.
    EXPECT_EQ(layer->getSelectedLocation(), 0);
    EXPECT_EQ(roomStatus("item_location")->count(), 2u);
    EXPECT_EQ(uploads(), 1) << "saved all the same";
}

// ---- the side menu ----

TEST_F(RoomObjectsTest, TheSideMenuUnfoldsAndFoldsWithItsButtonsPicture) {
    loadRoom(R"({"1":"box"})");
    MyRoomLayer* layer = openRoom();
    ASSERT_NE(layer, nullptr);
    AnimationManager* timeline = AnimationManager::fromNode(layer);
    ASSERT_NE(timeline, nullptr);
    auto* toggle = dynamic_cast<MenuItemSprite*>(tagged(ROOM_MENU_TOGGLE_TAG));
    ASSERT_NE(toggle, nullptr);

    // The menu starts folded, so the first press plays the unfolding sequence. The toggle's
    // picture shows what the next press will do: the closing picture while unfolded, the opening
    // one while folded.
    layer->onBtnExpend(nullptr);
    EXPECT_EQ(timeline->getRunningSequenceName(), "expend");
    EXPECT_TRUE(shows(toggle->getNormalImage(), "agit_btn_menuclose.png"));
    EXPECT_TRUE(layer->isMenuExpanded());
    EXPECT_TRUE(log.contains("onBtnExpend. am.0x")) << log.dump();
    testsupport::launcherAdvance(0.5f);
    // Both handlers flip the same state, so this one folds what the button unfolded.
    layer->onExpend();
    EXPECT_EQ(timeline->getRunningSequenceName(), "fold");
    EXPECT_TRUE(shows(toggle->getNormalImage(), "agit_btn_menuopen.png"));
    EXPECT_FALSE(layer->isMenuExpanded());

    // Without a timeline manager only the line is logged.
    layer->setUserObject(nullptr);
    // The timeline manager hangs on the layer as its user object and has just been taken away. The
    // earlier press logged a line with the same beginning, so the log must be emptied for the
    // check below to mean anything.
    log.clear();
    layer->onBtnExpend(nullptr);
    EXPECT_FALSE(layer->isMenuExpanded());
    EXPECT_TRUE(log.contains("onBtnExpend. am.")) << log.dump();
}
