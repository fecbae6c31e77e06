// The visitor collection: its cards, four to a row, what each card shows of
// the visitor, the badges on cards with something unseen, the visitor's
// detail with its twelve photo slots, and closing both through the room.
#include <gtest/gtest.h>
#include <json/json.h>

#include <sstream>
#include <string>
#include <vector>

#include "DataManager.h"
#include "MyRoomLayer.h"
#include "MyRoomVisitorCollection.h"
#include "MyRoomVisitorDetail.h"
#include "PhotoCell.h"
#include "VisitorCell.h"
#include "engine/nodes/Sprite.h"
#include "engine/text/LabelTTF.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "RoomPhotoFixture.h"

using namespace engine;

namespace {

// bora seen, bo seen and checked, momo only missed, v4 never came, v5 seen
// with a last visit that is no date.
const char* const kHistory =
    R"("visit_history":{"bora":{"observed":true,"visit_count":3,"last_visit":"20140815"},)"
    R"("bo":{"observed":true,"visit_count":1,"last_visit":"20140812"},)"
    R"("momo":{"visit_count":2,"last_visit":"20140810"},)"
    R"("v5":{"observed":true,"visit_count":1,"last_visit":"2014"}})";

// Searches depth first: each child is tested itself, then its whole subtree, before the next
// sibling is looked at. The node passed in is not tested. A null node, or a tree without a Menu,
// gives null, so callers assert the result before reading from it.
Menu* firstMenu(Node* node) {
    if (!node) return nullptr;
    for (Node* child : node->getChildren()) {
        if (auto* menu = dynamic_cast<Menu*>(child)) return menu;
        if (Menu* inner = firstMenu(child)) return inner;
    }
    return nullptr;
}

}  // namespace

// Sets up a nine-visitor catalogue over a fixed visit history and reads the result back from the
// node tree. The helpers go by node type, tag or z order and return null, false or an empty list
// when nothing matches, so a missing card shows up as a failed expectation in the test that wanted
// it.
class VisitorCollectionTest : public RoomPhotoTest {
protected:
    // The order matters: the base fixture first, then the pictures of v4 to v9, then the
    // catalogue. Loaded before its pictures were registered, the catalogue would drop the six
    // extra visitors and the tests that expect nine cards would fail.
    void SetUp() override {
        RoomPhotoTest::SetUp();
        // The catalogue keeps only visitors whose picture is known.
        std::vector<SpriteFrameCache::FakeFrame> pictures;
        // The frame name is the uid followed by the image number: i = 4 gives
        // "agit_friend_v41.png", visitor "v4" with image "1". The "1" has to agree with the
        // default_image_number that catalogue() writes.
        for (int i = 4; i <= 9; ++i)
            pictures.push_back({"agit_friend_v" + std::to_string(i) + "1.png", Size(140, 180)});
        SpriteFrameCache::getInstance()->addFakeSheet("test/more_visitors.plist", pictures);
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile("test/more_visitors.plist");
        dm = loadCatalogue(catalogue());
    }

    // The content pack's catalogue with six more visitors, "v4" to "v9",
    // drawn like momo: nine in all.
    std::string catalogue() const override {
        // Parses the base catalogue, adds to it and writes it out again as text. A parse failure
        // is reported with EXPECT_TRUE, since the ASSERT macros return without a value and so
        // cannot be used in a function that returns a string.
        Json::Value root;
        Json::CharReaderBuilder reader;
        std::string errors;
        std::istringstream in(contentCatalogue());
        EXPECT_TRUE(Json::parseFromStream(reader, in, &root, &errors)) << errors;
        Json::Value& visitors = root["room_visitor"];
        for (int i = 4; i <= 9; ++i) {
            const std::string uid = "v" + std::to_string(i);
            visitors["order"].append(uid);
            // Assigning a Json::Value copies the whole record, so the name and image number set
            // next change the new visitor and leave momo as it was.
            visitors["data"][uid] = visitors["data"]["momo"];
            visitors["data"][uid]["name"] = "Visitor " + std::to_string(i);
            visitors["data"][uid]["default_image_number"] = "1";
        }
        return Json::writeString(Json::StreamWriterBuilder(), root);
    }

    // The room with that history and these checked lists (JSON arrays).
    MyRoomLayer* openRoomWith(const std::string& checkedVisitors, const std::string& checkedPhotos) {
        // The pieces are joined as JSON members, each starting with its own comma, so the
        // arguments must be complete array texts such as ["bo"]. The last check is put one minute
        // before kNow.
        std::string save = savePastTutorial(std::string(kTwoVisitors) + R"(,"checked_visitors":)" + checkedVisitors +
                                            R"(,"checked_photos":)" + checkedPhotos + R"(,"check_time":")" +
                                            timeFrom(kNow, -60) + "\"");
        // The history goes in by text replacement. This relies on the save spelling its empty
        // history exactly like this: if the text were not found, replace() would get npos and
        // throw std::out_of_range.
        const std::string empty = "\"visit_history\":{}";
        save.replace(save.find(empty), empty.size(), kHistory);
        loadSave(save);
        return openRoom();
    }
    // Opens the collection the way the button does and then asks the room what is on top. The cast
    // gives null when no popup, or one of another kind, is up.
    MyRoomVisitorCollection* openCollection() {
        room()->onBtnVisitorCollection(nullptr);
        return dynamic_cast<MyRoomVisitorCollection*>(room()->getCurrentPopup());
    }
    // Keeps the order of the container's children, which the layout test compares with the
    // catalogue order. Children of another type are skipped, and a null collection gives an empty
    // list.
    static std::vector<VisitorCell*> cardsOf(MyRoomVisitorCollection* collection) {
        std::vector<VisitorCell*> cards;
        if (collection && collection->getScrollView())
            for (Node* child : collection->getScrollView()->getContainer()->getChildren())
                if (auto* card = dynamic_cast<VisitorCell*>(child)) cards.push_back(card);
        return cards;
    }
    static VisitorCell* cardOf(MyRoomVisitorCollection* collection, const std::string& uid) {
        for (VisitorCell* card : cardsOf(collection))
            if (card->getUid() == uid) return card;
        return nullptr;
    }
    // The detail's header lives in the same container as the slots, and the cast leaves it out, so
    // index 0 is the first photo slot.
    static std::vector<PhotoCell*> slotsOf(MyRoomVisitorDetail* detail) {
        std::vector<PhotoCell*> slots;
        if (detail && detail->getScrollView())
            for (Node* child : detail->getScrollView()->getContainer()->getChildren())
                if (auto* slot = dynamic_cast<PhotoCell*>(child)) slots.push_back(slot);
        return slots;
    }
    // Cards and photo slots both draw their badge as a sprite at z order 10, so one test serves
    // both. Direct children alone are looked at, which keeps a nested sprite from counting as a
    // badge.
    static bool badged(Node* node) {
        for (Node* child : node->getChildren())
            if (child->getZOrder() == 10 && dynamic_cast<Sprite*>(child)) return true;
        return false;
    }
    // The search is recursive because the button hangs inside the card's menu and is not a direct
    // child. A tag found on a node of another type gives null, like a tag not found.
    static MenuItem* button(Node* node, int tag) {
        return dynamic_cast<MenuItem*>(Utils::getChildByTagRecursive(node, tag));
    }
    static LabelTTF* label(Node* node, int tag) {
        return dynamic_cast<LabelTTF*>(Utils::getChildByTagRecursive(node, tag));
    }
};

// ---- the collection ----

TEST_F(VisitorCollectionTest, NineVisitorsGiveThreeRowsWithTheFirstAtTheTopOfTheView) {
    ASSERT_NE(openRoomWith("[]", "[]"), nullptr);
    MyRoomVisitorCollection* collection = openCollection();
    ASSERT_NE(collection, nullptr);
    EXPECT_EQ(collection->mDelegate, room());
    NoloScrollView* view = collection->getScrollView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getParent(), collection);
    EXPECT_EQ(view->getZOrder(), 3);
    EXPECT_EQ(view->getViewSize(), Size(1136, 470));
    EXPECT_EQ(view->getPosition(), Point(0, 85));
    EXPECT_EQ(view->getAnchorPoint(), Point(0.5f, 0.5f));
    EXPECT_EQ(view->getDirection(), NoloScrollView::kDirectionVertical);
    EXPECT_EQ(view->getTouchPriority(), -500);
    // Nine cards at four to a row need three rows, and 3 × 260 = 780.
    EXPECT_EQ(view->getContainer()->getContentSize(), Size(1136, 780));

    const std::vector<VisitorCell*> cards = cardsOf(collection);
    ASSERT_EQ(cards.size(), 9u);
    const std::vector<std::string>& uids = dm->getRoomVisitorList();
    // Row centres, measured up from the bottom of the 780 high content: half a row below the top
    // is 780 - 130 = 650, and each further row lies 260 lower. The ninth card has the last row to
    // itself.
    const float rows[] = {650, 650, 650, 650, 390, 390, 390, 390, 130};
    for (std::size_t i = 0; i < cards.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cards[i]->getUid(), uids[i]);
        // Columns start at 223 and are 230 apart. Card 5, for example, is in column 5 % 4 = 1 of
        // the second row, so it stands at (453, 390).
        EXPECT_EQ(cards[i]->getPosition(), Point(223 + 230 * (i % 4), rows[i]));
        EXPECT_EQ(cards[i]->getScale(), 0.8f);
        EXPECT_EQ(cards[i]->mDelegate, collection);
        ASSERT_NE(firstMenu(cards[i]), nullptr);
        EXPECT_EQ(firstMenu(cards[i])->getTouchPriority(), -500);
        EXPECT_TRUE(firstMenu(cards[i])->isIgnoreTouchWhileScrolling());
        EXPECT_EQ(firstMenu(cards[i])->getScrollTolerance(), 30.f);
    }
    // Compared in world coordinates, so that the scroll offset counts and not just the place in
    // the container. With the content's top at the top of the 470 high view, heights 310 to 780
    // are on show: the first card at 650 is inside, the ninth at 130 is not.
    const Rect shown = view->getViewRect();
    const Point first = worldOf(cards[0]);
    EXPECT_TRUE(shown.containsPoint(first)) << first.x << "," << first.y;
    EXPECT_FALSE(shown.containsPoint(worldOf(cards[8]))) << "the last row waits below";
}

// One row per state in the history: seen, missed but not seen, never came, and seen with an
// unusable date. Being seen decides the name, the picture and the button, while having come at all
// is enough for the date and the "hidden" frame.
TEST_F(VisitorCollectionTest, ACardShowsWhatThePlayerKnowsOfItsVisitor) {
    ASSERT_NE(openRoomWith("[]", "[]"), nullptr);
    MyRoomVisitorCollection* collection = openCollection();
    ASSERT_NE(collection, nullptr);
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    struct Case {
        const char* uid;
        bool name;
        const char* date;
        const char* frame;
        bool picture;
        bool enabled;
    } cases[] = {
        {"bora", true, "2014-08-15", "agit_pic_found.png", true, true},
        {"momo", false, "2014-08-10", "agit_pic_hidden.png", false, false},
        {"v4", false, "", "agit_pic_unknown.png", false, false},
        {"v5", true, "", "agit_pic_found.png", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uid);
        VisitorCell* card = cardOf(collection, c.uid);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->isSeen(), c.enabled);
        LabelTTF* name = label(card, VisitorCell::kNameTag);
        LabelTTF* date = label(card, VisitorCell::kDateTag);
        ASSERT_NE(name, nullptr);
        ASSERT_NE(date, nullptr);
        EXPECT_EQ(name->isVisible(), c.name);
        // The text of a hidden name label is left unchecked, as the player cannot read it.
        if (c.name) {
            EXPECT_EQ(name->getString(), dm->getRoomVisitorByUid(c.uid)->name);
        }
        EXPECT_EQ(date->getString(), c.date);
        // v5 keeps its date label visible although the text is empty. The label is hidden for the
        // visitor who never came, not for a date that cannot be read.
        EXPECT_EQ(date->isVisible(), std::string(c.uid) != "v4");
        auto* frame = dynamic_cast<Sprite*>(card->getChildByTag(VisitorCell::kFrameTag));
        ASSERT_NE(frame, nullptr);
        EXPECT_TRUE(frame->isFrameDisplayed(frames->spriteFrameByName(c.frame)));
        Sprite* picture = nullptr;
        // The picture is found by its z order. For an unseen visitor the pointer must stay null:
        // the picture is not merely invisible, it is not among the card's children.
        for (Node* child : card->getChildren())
            if (child->getZOrder() == VisitorCell::kPictureZOrder) picture = dynamic_cast<Sprite*>(child);
        EXPECT_EQ(picture != nullptr, c.picture);
        if (picture) {
            EXPECT_EQ(picture->getPosition(), Point(0, 30));
            EXPECT_TRUE(picture->isFrameDisplayed(
                frames->spriteFrameByName("agit_friend_" + std::string(c.uid) + "1.png")));
        }
        ASSERT_NE(button(card, VisitorCell::kButtonTag), nullptr);
        EXPECT_EQ(button(card, VisitorCell::kButtonTag)->isEnabled(), c.enabled);
    }
    // A date needs eight digits. The first text has seven characters, the second has eight but one
    // of them is a dash, and both give an empty text, as "2014" does for v5.
    EXPECT_EQ(VisitorCell::dateTextOf("2014081"), "");
    EXPECT_EQ(VisitorCell::dateTextOf("2014-815"), "");
}

TEST_F(VisitorCollectionTest, ABadgeMarksACardWithSomethingUnseenAndOnlyItsOwnPhotosCount) {
    putPhoto("bora_20140815143005.png");
    // The seen visitors are listed as checked, which rules out an unopened detail as the reason
    // for a badge. What is left is the photo of bora, which is in no checked list. momo is
    // unchecked too, but was never seen and so gets no badge.
    ASSERT_NE(openRoomWith(R"(["bo","bora","v5"])", "[]"), nullptr);
    MyRoomVisitorCollection* collection = openCollection();
    ASSERT_NE(collection, nullptr);
    EXPECT_TRUE(badged(cardOf(collection, "bora"))) << "a photo not shown yet";
    EXPECT_FALSE(badged(cardOf(collection, "bo"))) << "checked, and bora's photo is not bo's";
    EXPECT_FALSE(badged(cardOf(collection, "momo")));
    Node* badge = cardOf(collection, "bora")->getChildByTag(VisitorCell::kBadgeTag);
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->getPosition(), Point(120, 140));
    EXPECT_EQ(badge->getScale(), 1.5f);
    // The collection is closed and opened anew around the next photo, so that the cards read below
    // were built with the photo in place.
    room()->onBtnClose(nullptr);

    putPhoto("bo_20140815143005.png");
    collection = openCollection();
    EXPECT_TRUE(badged(cardOf(collection, "bo"))) << "until a new photo of it is taken";
    room()->onBtnClose(nullptr);

    // A seen visitor whose detail was never opened.
    Director::getInstance()->reset();
    // The opposite setup: both photos count as checked and no visitor does, so a badge here can
    // come from the unopened detail alone. v4 has no visit and stays without one.
    ASSERT_NE(openRoomWith("[]", R"(["bora_20140815143005.png","bo_20140815143005.png"])"), nullptr);
    collection = openCollection();
    EXPECT_TRUE(badged(cardOf(collection, "bo")));
    EXPECT_TRUE(badged(cardOf(collection, "v5")));
    EXPECT_FALSE(badged(cardOf(collection, "v4")));
}

// ---- the detail ----

TEST_F(VisitorCollectionTest, TheDetailShowsTheVisitorsPhotosOldestFirstAndMarksThemSeen) {
    logIn();
    // The file names hold the uid and a timestamp, so sorting by name is sorting by age. The first
    // one is passed as already checked below, which leaves the other four to be badged.
    const std::vector<std::string> photos = {"bora_20140801100000.png", "bora_20140802100000.png",
                                             "bora_20140803100000.png", "bora_20140804100000.png",
                                             "bora_20140805100000.png"};
    for (const std::string& name : photos) putPhoto(name);
    ASSERT_NE(openRoomWith("[]", R"(["bora_20140801100000.png"])"), nullptr);
    MyRoomVisitorCollection* collection = openCollection();
    ASSERT_NE(collection, nullptr);
    // The count is taken after the room and the collection are open, so uploads made by opening
    // them are not credited to the click.
    const int before = uploads();
    cardOf(collection, "bora")->onClick(nullptr);
    EXPECT_EQ(cardOf(collection, "bora")->getChildByTag(VisitorCell::kBadgeTag), nullptr);
    auto* detail = dynamic_cast<MyRoomVisitorDetail*>(room()->getCurrentPopup());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->getUid(), "bora");
    EXPECT_GT(uploads(), before) << "saved with upload";
    // By now the visitor and the five photos are in the checked lists, yet slots 1 to 4 are still
    // expected to carry badges below. The slots must therefore judge "unseen" by the list as it
    // was before the detail marked it.
    EXPECT_TRUE(Utils::arrayContainsString(dm->getCheckedVisitorList(), "bora"));
    for (const std::string& name : photos)
        EXPECT_TRUE(Utils::arrayContainsString(dm->getCheckedPhotoList(), name)) << name;

    const std::vector<PhotoCell*> slots = slotsOf(detail);
    ASSERT_EQ(slots.size(), 12u);
    for (std::size_t i = 0; i < slots.size(); ++i) {
        SCOPED_TRACE(i);
        // Three rows of four at heights 620, 360 and 100. Slot 11, the last, is in column 3 of row
        // 2: (913, 100). The index is unsigned, but the largest subtraction, 520, stays below 620.
        EXPECT_EQ(slots[i]->getPosition(), Point(223 + 230 * (i % 4), 620 - 260 * (i / 4)));
        EXPECT_EQ(slots[i]->getScale(), 0.8f);
        EXPECT_EQ(slots[i]->getUid(), "bora");
        EXPECT_EQ(slots[i]->mDelegate, detail);
        EXPECT_EQ(slots[i]->getFileName(), i < photos.size() ? photos[i] : "");
        EXPECT_EQ(slots[i]->hasPhoto(), i < photos.size());
        EXPECT_EQ(button(slots[i], PhotoCell::kButtonTag)->isEnabled(), i < photos.size());
        EXPECT_EQ(badged(slots[i]), i >= 1 && i < photos.size()) << "only the unseen";
        EXPECT_EQ(firstMenu(slots[i])->getTouchPriority(), -600);
    }

    NoloScrollView* view = detail->getScrollView();
    EXPECT_EQ(view->getContainer()->getContentSize(), Size(1136, 1080));
    EXPECT_EQ(view->getTouchPriority(), -600);
    // The offset is negative because the content is taller than the view: 470 - 1080 = -610 pulls
    // the container down until its top edge meets that of the view.
    EXPECT_EQ(view->getContentOffset(), Point(0, 470 - 1080)) << "the top of the list in view";
    Node* header = Utils::getChildByTagRecursive(detail, MyRoomVisitorDetail::kHeaderTag);
    ASSERT_NE(header, nullptr);
    // As a child of the container, the header scrolls together with the slots.
    EXPECT_EQ(header->getParent(), view->getContainer());
    EXPECT_EQ(header->getPosition(), Point(568, 730));
    RoomVisitor* bora = dm->getRoomVisitorByUid("bora");
    EXPECT_EQ(label(detail, MyRoomVisitorDetail::kNameTag)->getString(), bora->name);
    EXPECT_EQ(label(detail, MyRoomVisitorDetail::kCommentTag)->getString(), bora->comments_collection);
    EXPECT_EQ(label(detail, MyRoomVisitorDetail::kShareTag)->getString(), dm->getLocalizedString("msg_share_photo"));
    auto* picture = dynamic_cast<Sprite*>(Utils::getChildByTagRecursive(detail, MyRoomVisitorDetail::kPictureTag));
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->isFrameDisplayed(SpriteFrameCache::getInstance()->spriteFrameByName("agit_friend_bora1.png")));
}

TEST_F(VisitorCollectionTest, AVisitorWithoutPhotosShowsTwelveEmptySlots) {
    // The photo is there to prove that it is not used: it belongs to bora, and the detail opened
    // is that of bo. Opening it must neither fill a slot nor mark the photo as checked.
    putPhoto("bora_20140815143005.png");
    ASSERT_NE(openRoomWith("[]", "[]"), nullptr);
    room()->onBtnVisitorCollection(nullptr);
    room()->onVisitorCollectionClick("bo");
    auto* detail = dynamic_cast<MyRoomVisitorDetail*>(room()->getCurrentPopup());
    ASSERT_NE(detail, nullptr);
    const std::vector<PhotoCell*> slots = slotsOf(detail);
    ASSERT_EQ(slots.size(), 12u);
    for (PhotoCell* slot : slots) {
        EXPECT_FALSE(slot->hasPhoto());
        EXPECT_FALSE(button(slot, PhotoCell::kButtonTag)->isEnabled());
        EXPECT_FALSE(badged(slot));
    }
    EXPECT_FALSE(Utils::arrayContainsString(dm->getCheckedPhotoList(), "bora_20140815143005.png"));
}

TEST_F(VisitorCollectionTest, ClosingTheDetailReturnsToTheCollectionAndClosingThatClearsTheBadge) {
    putPhoto("bora_20140815143005.png");
    // With the seen visitors checked, the room's own badge depends on the photo alone, so it can
    // be followed through both closings.
    MyRoomLayer* layer = openRoomWith(R"(["bo","bora","v5"])", "[]");
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(visible(ROOM_NEW_VISITOR_BADGE_TAG)) << "the photo not shown yet";
    MyRoomVisitorCollection* collection = openCollection();
    ASSERT_NE(collection, nullptr);
    VisitorCell* bora = cardOf(collection, "bora");
    bora->onClick(nullptr);
    // While the detail is up, the collection stays the layer beneath it. Its touch, its scrolling
    // and the card buttons are switched off so that a tap cannot reach through.
    EXPECT_FALSE(collection->isTouchEnabled());
    EXPECT_FALSE(collection->getScrollView()->isTouchEnabled());
    EXPECT_FALSE(button(bora, VisitorCell::kButtonTag)->isEnabled());
    auto* detail = dynamic_cast<MyRoomVisitorDetail*>(layer->getCurrentPopup());
    ASSERT_NE(detail, nullptr);

    // The room closes one level at a time: the first call removes the detail and makes the
    // collection current again, the second removes the collection.
    layer->onBtnClose(nullptr);
    EXPECT_EQ(detail->getParent(), nullptr);
    EXPECT_EQ(layer->getCurrentPopup(), collection);
    EXPECT_TRUE(collection->isTouchEnabled());
    EXPECT_TRUE(collection->getScrollView()->isTouchEnabled());
    EXPECT_TRUE(button(bora, VisitorCell::kButtonTag)->isEnabled());
    // Switching the cards back on must respect who was seen. Enabling them without that test would
    // make the cards of unknown visitors open a detail.
    EXPECT_FALSE(button(cardOf(collection, "v4"), VisitorCell::kButtonTag)->isEnabled()) << "still never seen";
    EXPECT_TRUE(visible(ROOM_NEW_VISITOR_BADGE_TAG)) << "the room's badges wait for the collection";

    layer->onBtnClose(nullptr);
    EXPECT_EQ(layer->getCurrentPopup(), nullptr);
    EXPECT_FALSE(visible(ROOM_NEW_VISITOR_BADGE_TAG));

    // Their own close goes through the room too.
    collection = openCollection();
    collection->onVisitorCellClick("");
    EXPECT_EQ(layer->getCurrentPopup(), collection) << "an empty uid goes nowhere";
    collection->onVisitorCellClick("bo");
    detail = dynamic_cast<MyRoomVisitorDetail*>(layer->getCurrentPopup());
    ASSERT_NE(detail, nullptr);
    // The popups' own close handlers must end in the same state as the room's: closing the detail
    // uncovers the collection with its touch restored, and closing the collection brings the
    // room's menu toggle back.
    detail->onClose(nullptr);
    EXPECT_EQ(layer->getCurrentPopup(), collection);
    EXPECT_TRUE(collection->isTouchEnabled());
    collection->onClose(nullptr);
    EXPECT_EQ(layer->getCurrentPopup(), nullptr);
    EXPECT_EQ(collection->getParent(), nullptr);
    EXPECT_TRUE(visible(ROOM_MENU_TOGGLE_TAG));
}

TEST_F(VisitorCollectionTest, DuringTheTutorialTheCardsAndSlotsFireOnTouchDown) {
    // This save is written by hand instead of through openRoomWith(), whose save is past the
    // tutorial. kHistory closes its own braces, so the two added here close "room" and the root.
    loadSave(std::string(R"({"diamond":0,"is_new_user":false,"room":{)") + kHistory + "}}");
    MyRoomLayer* layer = openRoom();
    ASSERT_NE(layer, nullptr);
    // Checked first, because outside the tutorial the expectations below would say nothing about
    // it.
    ASSERT_TRUE(layer->isTutorialRunning());
    MyRoomVisitorCollection* collection = openCollection();
    ASSERT_NE(collection, nullptr);
    for (VisitorCell* card : cardsOf(collection)) EXPECT_TRUE(firstMenu(card)->isActivateOnTouchBegan());
    layer->onVisitorCollectionClick("bora");
    auto* detail = dynamic_cast<MyRoomVisitorDetail*>(layer->getCurrentPopup());
    ASSERT_NE(detail, nullptr);
    for (PhotoCell* slot : slotsOf(detail)) EXPECT_TRUE(firstMenu(slot)->isActivateOnTouchBegan());
}
