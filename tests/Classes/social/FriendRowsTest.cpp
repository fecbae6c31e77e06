/*
 * Builds the friend, ask, invite and request rows from their layout files, puts them on a running
 * scene and checks what they show, then does the same for a framed picture made in code. The
 * fixture loads sprite frames and registers the row classes before a test reads a layout, because
 * the layouts need both. Rows act on entering and leaving the stage, so tests set ids first, add
 * the row to the shared scene, and advance frames by hand where an action or timer must run.
 * Pictures are judged by the address their face holds, so no test here waits for a download.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BuilderLoader.h"
#include "DataManager.h"
#include "FBFriendAskCell.h"
#include "FBFriendCell.h"
#include "FBFriendInviteCell.h"
#include "FBFriendPhoto.h"
#include "FBManager.h"
#include "FBRequestCell.h"
#include "RZImageSprite.h"
#include "SocialFixture.h"
#include "Utils.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Scheduler.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/textures/SpriteFrameCache.h"
#include "support/LogCapture.h"
#include "support/ResourceScope.h"

using namespace engine;
using testsupport::FrameDriver;

namespace {

constexpr const char* kFriend = "ui/ui_cell_fb_friend.ccbi";
constexpr const char* kAsk = "ui/ui_cell_fb_ask.ccbi";
constexpr const char* kInvite = "ui/ui_cell_fb_invite.ccbi";
constexpr const char* kRequest = "ui/ui_cell_fb_request.ccbi";

// The address shown by the face in a picture holder, "-" for none.
std::string shownUrl(Node* holder) {
    // Demanding exactly one child makes each address comparison also a check that no second face
    // was stacked on the first: an empty holder and one with two faces both give "-". An empty
    // string is different, as it means a face is there but has no address.
    if (!holder || holder->getChildrenCount() != 1) return "-";
    auto* face = dynamic_cast<RZImageSprite*>(holder->getChildren().front());
    return face ? face->getUrl() : "-";
}

}  // namespace

// Adds real layouts and a live scene to the social fixture. Tests rely on the scene already
// running when they add a row, since entering is what triggers a row's own setup.
class FriendRowsTest : public SocialTest {
protected:
    void SetUp() override {
        SocialTest::SetUp();
        // The resource paths have to be in place before the plist below and the layouts are
        // opened. The generated content directory is given as an extra place to look.
        resources = std::make_unique<ResourceScope>(contentDir(),
                                                    std::vector<std::string>{TUMBLEROO_GENERATED_CONTENT_DIR});
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ccbResources/ui001.plist");
        // The layout reader makes custom nodes by class name. These names must match the ones in
        // the layout files, or read() would get a root of another type and return null.
        registerBuilderLoader<FBFriendCell, NodeLoader>("FBFriendCell");
        registerBuilderLoader<FBFriendAskCell, NodeLoader>("FBFriendAskCell");
        registerBuilderLoader<FBFriendInviteCell, NodeLoader>("FBFriendInviteCell");
        registerBuilderLoader<FBRequestCell, NodeLoader>("FBRequestCell");
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        FrameDriver::frame();
    }
    // Undone in the reverse order of SetUp: the director lets go of the scene and its rows while
    // the resources and the base fixture's state still exist.
    void TearDown() override {
        Director::getInstance()->reset();
        resources.reset();
        SocialTest::TearDown();
    }
    // The cast gives null both when the layout can't be read and when its root is of another
    // class, so callers check the result before using it. The row belongs to the engine's
    // reference counting and isn't deleted here.
    template <typename T>
    T* read(const char* file) {
        return dynamic_cast<T*>(Utils::readNodeFromLayoutFile(file, 452, 55));
    }

    // Held by pointer so that it can start after the base SetUp and end before the base TearDown,
    // which a plain member could not do.
    std::unique_ptr<ResourceScope> resources;
    Scene* scene = nullptr;
};

// Capturing the log first lets the last check cover all four reads. A null getter means a member
// name in the layout and the one in the class no longer agree.
TEST_F(FriendRowsTest, EachRowLayoutBindsEveryMember) {
    LogCapture log;
    FBFriendCell* ranking = read<FBFriendCell>(kFriend);
    ASSERT_NE(ranking, nullptr);
    for (Node* member : std::vector<Node*>{ranking->getMedalImage(), ranking->getRankLabel(), ranking->getFriendPhoto(),
                                           ranking->getFriendNameLabel(), ranking->getChallangingLabel(),
                                           ranking->getSendBtnImage()})
        EXPECT_NE(member, nullptr);
    FBFriendAskCell* ask = read<FBFriendAskCell>(kAsk);
    ASSERT_NE(ask, nullptr);
    for (Node* member : std::vector<Node*>{ask->getFriendPhoto(), ask->getFriendNameLabel(), ask->getMsgLabel(),
                                           ask->getSendBtnImage(), ask->getCheckImage()})
        EXPECT_NE(member, nullptr);
    FBFriendInviteCell* invite = read<FBFriendInviteCell>(kInvite);
    ASSERT_NE(invite, nullptr);
    for (Node* member : std::vector<Node*>{invite->getFriendPhoto(), invite->getFriendNameLabel(),
                                           invite->getBtnLabel(), invite->getNotInvited(), invite->getInvited()})
        EXPECT_NE(member, nullptr);
    FBRequestCell* request = read<FBRequestCell>(kRequest);
    ASSERT_NE(request, nullptr);
    for (Node* member : std::vector<Node*>{request->getCheckImage(), request->getSenderPhoto(),
                                           request->getIconImage(), request->getSenderNameLabel(),
                                           request->getMessageLabel()})
        EXPECT_NE(member, nullptr);
    // Lines with other tags are tolerated; one line from the layout reader fails the test, with
    // its text as the message.
    for (const auto& line : log.lines()) EXPECT_NE(line.tag, "LayoutReader") << line.text;
}

TEST_F(FriendRowsTest, EnteringSetsTheFontAndOnePictureAndLeavingClearsTheRow) {
    FBFriendCell* ranking = read<FBFriendCell>(kFriend);
    FBFriendAskCell* ask = read<FBFriendAskCell>(kAsk);
    FBRequestCell* request = read<FBRequestCell>(kRequest);
    ASSERT_TRUE(ranking && ask && request);
    // The ids go in before the rows enter, as the picture is made on entering. The ask row is left
    // without one on purpose, to see what a missing id does.
    ranking->setFBID("100001");
    request->setFBID("100002");
    for (Node* row : std::vector<Node*>{ranking, ask, request}) {
        scene->addChild(row);
        // Looks at direct children alone; a label nested deeper is not checked.
        for (Node* child : row->getChildren()) {
            if (auto* label = dynamic_cast<LabelTTF*>(child)) {
                EXPECT_EQ(label->getFontName(), Utils::getFontName());
            }
        }
    }
    EXPECT_EQ(shownUrl(ranking->getFriendPhoto()), RZImageSprite::photoUrl("100001"));
    EXPECT_EQ(shownUrl(request->getSenderPhoto()), RZImageSprite::photoUrl("100002"));
    EXPECT_EQ(shownUrl(ask->getFriendPhoto()), "") << "an ask row has no id: an empty face";
    EXPECT_EQ(ask->getMsgLabel()->getString(), dm->getLocalizedString("msg_request_key"));

    // Coming back replaces the face rather than adding one.
    ranking->retain();
    // Gives the row one of each thing that leaving must clear: a running action, a user object and
    // a scheduled callback. The action lasts 5 seconds and no frame passes before the removal, so
    // it can't have ended by itself.
    ranking->runAction(ScaleTo::create(5.f, 2.f));
    ranking->setUserObject(Node::create());
    Director::getInstance()->getScheduler()->schedule([](float) {}, ranking, 1.f, Scheduler::kRepeatForever, 0.f, "tick");
    // The extra reference taken above keeps the row alive here; otherwise the scene could hold the
    // last one and the checks below would read a freed object.
    ranking->removeFromParent();
    EXPECT_EQ(ranking->numberOfRunningActions(), 0u);
    EXPECT_EQ(ranking->getUserObject(), nullptr);
    EXPECT_FALSE(Director::getInstance()->getScheduler()->isScheduled("tick", ranking));
    scene->addChild(ranking);
    // Given back after the scene has taken its own reference, so the count doesn't reach zero in
    // between.
    ranking->release();
    // Two children here would mean that entering again added a face on top of the old one.
    EXPECT_EQ(ranking->getFriendPhoto()->getChildrenCount(), 1u);
}

TEST_F(FriendRowsTest, OnlyTheFirstThreeRanksShowAMedalAndANumber) {
    FBFriendCell* row = read<FBFriendCell>(kFriend);
    ASSERT_NE(row, nullptr);
    const char* medals[] = {"medal01.png", "medal02.png", "medal03.png"};
    // Ranks count from zero, so rank 2 shows medal03.png and the text "3". The shuffled order
    // proves that each call sets the whole state: 0 after 2 must swap the medal, and 3 after 1
    // must hide what was visible.
    for (int rank : {2, 0, 1, 3, 7}) {
        SCOPED_TRACE(rank);
        row->setRanking(rank);
        const bool medal = rank < 3;
        EXPECT_EQ(row->getMedalImage()->isVisible(), medal);
        EXPECT_EQ(row->getRankLabel()->isVisible(), medal);
        if (!medal) continue;
        EXPECT_TRUE(row->getMedalImage()->isFrameDisplayed(SpriteFrameCache::getInstance()->spriteFrameByName(medals[rank])));
        EXPECT_EQ(row->getRankLabel()->getString(), std::to_string(rank + 1));
    }
}

TEST_F(FriendRowsTest, TheSendButtonShowsOneGiftMarkerOrTheFriendsWaitingTime) {
    FBFriendCell* row = read<FBFriendCell>(kFriend);
    ASSERT_NE(row, nullptr);
    Sprite* button = row->getSendBtnImage();
    // An empty save holds no record of a gift, so this friend can be sent one.
    useSave("{}");
    row->setFBID("200001");
    row->checkGiftAvailable();
    // The repeated call must leave two markers, not four. A row is refreshed many times during its
    // life.
    row->checkGiftAvailable();
    ASSERT_EQ(button->getChildrenCount(), 2u);
    Node* diamond = Utils::getChildByTagRecursive(button, FRIEND_CELL_TAG_DIAMOND);
    Node* arrow = Utils::getChildByTagRecursive(button, FRIEND_CELL_TAG_ARROW);
    ASSERT_TRUE(diamond && arrow);
    EXPECT_EQ(diamond->getPosition(), Point(60, 45));
    EXPECT_EQ(arrow->getPosition(), Point(110, 45));

    // The row is reused for a friend who had a gift an hour ago.
    testsupport::JavaSide::advanceClock(-3600);
    // With the clock set back by 3600 seconds, the gift is stamped one hour in the past; moving it
    // forward again restores the present. The wait is 24 hours, of which one is gone, hence
    // "23:00" below.
    dm->sendGiftComplete("200002");
    testsupport::JavaSide::advanceClock(3600);
    row->setFBID("200002");
    row->checkGiftAvailable();
    // Switching to a waiting friend has to remove both markers, or the time would be drawn over
    // them.
    EXPECT_EQ(Utils::getChildByTagRecursive(button, FRIEND_CELL_TAG_DIAMOND), nullptr);
    EXPECT_EQ(Utils::getChildByTagRecursive(button, FRIEND_CELL_TAG_ARROW), nullptr);
    auto* time = dynamic_cast<LabelTTF*>(Utils::getChildByTagRecursive(button, FRIEND_CELL_TAG_TIME));
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(time->getString(), "23:00");
    EXPECT_EQ(time->getString(), dm->getRemaingTimeToSendGift("200002"));
    EXPECT_FLOAT_EQ(time->getFontSize(), 40.f);
    EXPECT_EQ(time->getPosition(), Point(button->getContentSize().width / 2, button->getContentSize().height / 2));
    row->checkGiftAvailable();
    // One child after a second check shows that the time label was updated in place.
    EXPECT_EQ(button->getChildrenCount(), 1u) << "the label is reused";

    // The player's own row: the border once, a transparent button, no markers.
    row->setFBID("200001");
    row->checkGiftAvailable();
    row->setIsMyCell(true);
    row->setIsMyCell(true);
    EXPECT_EQ(button->getChildrenCount(), 0u);
    EXPECT_EQ(button->getOpacity(), 0);
    int borders = 0;
    // Counts by tag rather than looking up one child, because a lookup would find the first border
    // and miss a duplicate from the second call.
    for (Node* child : row->getChildren())
        if (child->getTag() == FRIEND_CELL_TAG_MY_BORDER) {
            ++borders;
            EXPECT_FLOAT_EQ(child->getScaleX(), 2.f);
            EXPECT_EQ(child->getPosition(), Point(0, 0));
        }
    EXPECT_EQ(borders, 1);
    row->setIsMyCell(false);
    EXPECT_EQ(Utils::getChildByTagRecursive(row, FRIEND_CELL_TAG_MY_BORDER), nullptr);
    EXPECT_EQ(button->getOpacity(), 255);
    // Clearing the flag restores the button's opacity and drops the border, but the markers need
    // another checkGiftAvailable.
    EXPECT_EQ(button->getChildrenCount(), 0u) << "the markers do not come back";
}

TEST_F(FriendRowsTest, HighlightsScaleTheSendButtonOfAFriendTheOtherRowsThemselvesAndNothingOfOnesOwn) {
    FBRecorder listener;
    FBManager::sharedManager()->setDelegate(&listener);
    // Makes 100001 the current user. The rows compare their id with this one to tell the player's
    // own row from a friend's, so it has to be known before highlighting.
    answer("me", R"({"id":"100001","name":"Pat"})");
    ASSERT_EQ(FBManager::sharedManager()->getCurrUserID(), "100001");
    FBFriendCell* own = read<FBFriendCell>(kFriend);
    FBFriendCell* other = read<FBFriendCell>(kFriend);
    FBFriendInviteCell* invite = read<FBFriendInviteCell>(kInvite);
    ASSERT_TRUE(own && other && invite);
    own->setFBID("100001");
    other->setFBID("200001");
    for (Node* row : std::vector<Node*>{own, other, invite}) scene->addChild(row);
    own->onHighlight();
    other->onHighlight();
    invite->onHighlight();
    // The scaling runs as an action over time, so the scales are read after 0.2 seconds, when it
    // has finished.
    FrameDriver::advance(0.2f);
    EXPECT_FLOAT_EQ(own->getScale(), 1.f);
    // Neither the player's own row nor its button reacts, while a friend's row stays at 1 and its
    // button grows to 1.05. An invite row grows as a whole.
    EXPECT_FLOAT_EQ(own->getSendBtnImage()->getScale(), 1.f);
    EXPECT_FLOAT_EQ(other->getScale(), 1.f);
    EXPECT_FLOAT_EQ(other->getSendBtnImage()->getScale(), 1.05f);
    EXPECT_FLOAT_EQ(invite->getScale(), 1.05f);
    other->onUnHighlight();
    invite->onUnHighlight();
    FrameDriver::advance(0.2f);
    EXPECT_FLOAT_EQ(other->getSendBtnImage()->getScale(), 1.f);
    EXPECT_FLOAT_EQ(invite->getScale(), 1.f);
}

TEST_F(FriendRowsTest, InviteAndRequestRowsShowTheirState) {
    // Defines both texts, so the two states of the button have different labels to tell apart.
    dm->parseGameDataFromJSON(R"({"string": {"invited": {"en": "Invited"}, "invite": {"en": "Invite"}}})");
    FBFriendInviteCell* invite = read<FBFriendInviteCell>(kInvite);
    ASSERT_NE(invite, nullptr);
    invite->toggleInvited(true);
    EXPECT_TRUE(invite->getInvited()->isVisible());
    EXPECT_FALSE(invite->getNotInvited()->isVisible());
    EXPECT_EQ(invite->getBtnLabel()->getString(), dm->getLocalizedString("invited"));
    // The label's place and drawing order are set along with the text; the order of 5 is part of
    // what toggleInvited promises.
    EXPECT_FLOAT_EQ(invite->getBtnLabel()->getPositionX(), 291.f);
    EXPECT_EQ(invite->getBtnLabel()->getZOrder(), 5);
    invite->toggleInvited(false);
    EXPECT_FALSE(invite->getInvited()->isVisible());
    EXPECT_TRUE(invite->getNotInvited()->isVisible());
    EXPECT_EQ(invite->getBtnLabel()->getString(), dm->getLocalizedString("invite"));

    FBRequestCell* request = read<FBRequestCell>(kRequest);
    ASSERT_NE(request, nullptr);
    EXPECT_FALSE(request->isSelected());
    // toggleChecked flips the current state, so the test first confirms that the row starts
    // unselected. setChecked sets the state outright.
    request->toggleChecked();
    EXPECT_TRUE(request->isSelected());
    EXPECT_TRUE(request->getCheckImage()->isVisible());
    request->setChecked(false);
    EXPECT_FALSE(request->getCheckImage()->isVisible());
    SpriteFrame* icon = SpriteFrameCache::getInstance()->spriteFrameByName("icon_request.png");
    // Establishes the starting icon; without it, the check after the unknown name would prove
    // nothing.
    ASSERT_TRUE(request->getIconImage()->isFrameDisplayed(icon));
    // A frame name missing from the cache leaves the old icon in place rather than blanking the
    // sprite.
    request->setIconImage("no_such_frame.png");
    EXPECT_TRUE(request->getIconImage()->isFrameDisplayed(icon));
    request->setIconImage("medal02.png");
    EXPECT_TRUE(request->getIconImage()->isFrameDisplayed(SpriteFrameCache::getInstance()->spriteFrameByName("medal02.png")));
    request->setSenderName("Sam");
    request->setMessage("Here is a key");
    EXPECT_EQ(request->getSenderNameLabel()->getString(), "Sam");
    EXPECT_EQ(request->getMessageLabel()->getString(), "Here is a key");
}

// ---- the framed picture ----

TEST_F(FriendRowsTest, AFramedPictureCyclesEveryOneAndAHalfSecondsWhileOnTheStage) {
    FBFriendPhoto* photo = FBFriendPhoto::create();
    // An id given before the picture is on the stage is accepted, but the holder is made only on
    // entering.
    photo->setPhotoPath("100001");
    EXPECT_EQ(photo->getHolder(), nullptr) << "no holder before the stage";
    scene->addChild(photo);
    ASSERT_NE(photo->getHolder(), nullptr);
    ASSERT_EQ(photo->getChildrenCount(), 2u) << "the holder and its frame above it";
    EXPECT_TRUE(photo->getHolder()->isFrameDisplayed(SpriteFrameCache::getInstance()->spriteFrameByName("user.png")));

    const std::string a = RZImageSprite::photoUrl("100001"), b = RZImageSprite::photoUrl("100002");
    // The first id of the list appears at once, without waiting for the timer.
    photo->setMultiPhoto({"100001", "100002"});
    EXPECT_EQ(shownUrl(photo->getHolder()), a);
    EXPECT_TRUE(photo->containsFBID("100002"));
    // "1000" is the beginning of both ids, so this shows that whole ids are compared.
    EXPECT_FALSE(photo->containsFBID("1000"));
    // Keeps the old face alive after it is replaced. Otherwise a new face could be allocated at
    // the same address and the pointer comparison would see no change.
    Ref<Node> face(photo->getHolder()->getChildren().front());
    FrameDriver::advance(1.45f);
    EXPECT_EQ(photo->getHolder()->getChildren().front(), face.get()) << "not yet";
    // The total is now 1.55 seconds, just past the first tick at 1.5. That tick loads the first id
    // again, so the address stays the same but the face is new. The next ticks, at 3.0 and 4.5,
    // bring b and then a.
    FrameDriver::advance(0.1f);
    EXPECT_EQ(shownUrl(photo->getHolder()), a);
    EXPECT_NE(photo->getHolder()->getChildren().front(), face.get()) << "loaded again";
    FrameDriver::advance(1.5f);
    EXPECT_EQ(shownUrl(photo->getHolder()), b);
    FrameDriver::advance(1.5f);
    EXPECT_EQ(shownUrl(photo->getHolder()), a);

    // Off the stage the timer waits.
    photo->retain();
    // Leaving without cleanup keeps the timer scheduled but paused, and the reference taken above
    // keeps the picture alive meanwhile.
    photo->removeFromParentAndCleanup(false);
    face = photo->getHolder()->getChildren().front();
    // Three seconds would be two ticks on the stage; the same face proves that neither happened.
    FrameDriver::advance(3.f);
    EXPECT_EQ(photo->getHolder()->getChildren().front(), face.get());
    scene->addChild(photo);
    photo->release();
    FrameDriver::advance(1.5f);
    // The cycle goes on from where it stopped: a was showing, so the next tick gives b instead of
    // starting over.
    EXPECT_EQ(shownUrl(photo->getHolder()), b);

    // An empty list stops it.
    photo->setMultiPhoto({});
    // The last face stays visible after the list is emptied, though the current id becomes empty.
    face = photo->getHolder()->getChildren().front();
    FrameDriver::advance(3.f);
    EXPECT_EQ(photo->getHolder()->getChildren().front(), face.get());
    EXPECT_EQ(photo->getCurrentPhotoID(), "");
}

TEST_F(FriendRowsTest, ASingleIdIsLoadedAgainEveryOneAndAHalfSeconds) {
    FBFriendPhoto* photo = FBFriendPhoto::create();
    scene->addChild(photo);
    photo->setMultiPhoto({"100001"});
    Ref<Node> face(photo->getHolder()->getChildren().front());
    // With one id the index wraps back to itself, and the tick still makes a new face for the same
    // address. The held reference again keeps the two pointers distinct.
    FrameDriver::advance(1.55f);
    EXPECT_NE(photo->getHolder()->getChildren().front(), face.get());
    EXPECT_EQ(shownUrl(photo->getHolder()), RZImageSprite::photoUrl("100001"));
    EXPECT_EQ(photo->getCurrentPhotoID(), "100001");
}
