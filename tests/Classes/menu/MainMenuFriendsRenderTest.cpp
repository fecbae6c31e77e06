/*
 * Draws the friends' photos for real and reads back the pixel in the middle of each. The session,
 * one served picture and the friends' progress are set up before the menu opens; the answers for
 * "me" and the friends then fill the managers. The ranking panel is opened, read and closed before
 * the photos on the world button are read, and a screenshot of each view is kept.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AnimatingButton.h"
#include "FBFriendCell.h"
#include "FBFriendPhoto.h"
#include "FBManager.h"
#include "ListPanelRenderFixture.h"
#include "PlayerAPIManager.h"
#include "RZImageSprite.h"
#include "engine/platform/UserDefault.h"
#include "engine/textures/Image.h"
#include "support/FBUIBridgeScope.h"
#include "support/PlayerAPIManagerTestAccess.h"
#include "support/SocialManagersReset.h"

using namespace engine;
using testsupport::colourNear;
using testsupport::JavaSide;
using testsupport::launcherAdvance;

namespace {

// The served picture's one colour.
const Color4B kFace(200, 120, 40, 255);

// The ranking panel opened by its button and a world button with its
// friends' photos, with a Facebook session the stand-in answers.
class MainMenuFriendsRenderTest : public testsupport::ListPanelRenderTest {
protected:
    // No frame is replaced by a solid colour here: the served picture is itself one colour, so the
    // photos can be recognised without it.
    std::vector<SolidFrame> solidFrames() const override { return {}; }
    std::vector<const char*> sheets() const override { return {}; }
    void SetUp() override {
        ListPanelRenderTest::SetUp();
        resetSocialManagers();
        PlayerAPIManagerTestAccess::reset();
    }
    // The menu goes first, while the managers it works with still stand; they are reset
    // afterwards.
    void TearDown() override {
        ListPanelRenderTest::TearDown();
        resetSocialManagers();
    }
    // Saves the current context's pixels in the test's temporary directory and records the path
    // with the test result. A failed assertion in here leaves only this helper, and the calling
    // test goes on.
    void screenshot(const std::string& name) {
        const std::string shot = ::testing::TempDir() + name;
        Image image;
        ASSERT_TRUE(GLContext::current() && GLContext::current()->readPixels(image) && image.saveToPNG(shot, false));
        RecordProperty("screenshot", shot);
    }
    // Takes the centre in the node's own space, for example (25, 25) for a 50 x 50 node, moves it
    // to world space and reads that pixel. One world unit is taken as one pixel of the context,
    // and fractions are cut off.
    Color4B middleOf(Node* node) const {
        const Point p =
            node->convertToWorldSpace(Point(node->getContentSize().width / 2, node->getContentSize().height / 2));
        return gl()->readPixel(static_cast<int>(p.x), static_cast<int>(p.y));
    }
    // Alternates delivery and a frame, so that what one frame asks for can be delivered in the
    // next round.
    static void settle() {
        for (int i = 0; i < 30; ++i) {
            JavaSide::pump();
            testsupport::launcherFrames(1);
        }
    }
};

}  // namespace

TEST_F(MainMenuFriendsRenderTest, TheRankingPanelAndTheFriendsOnAWorldButtonAreDrawn) {
    testsupport::FBUIBridgeScope facebook;
    facebook.loggedIn = true;
    facebook.token = std::string("token");
    UserDefault::getInstance()->setStringForKey("FB_CURRENT_USER_ID", "100001");
    const std::string face = std::string(TUMBLEROO_FIXTURES_DIR) + "/images/face50.png";
    // All three people get the same picture, so the colour checks prove that a photo is drawn but
    // not whose it is.
    for (const char* id : {"100001", "200001", "200002"}) JavaSide::serveDownload(RZImageSprite::photoUrl(id), face);
    // Both friends have reached stages of world 1, which is why two photos are expected on the
    // button of world01.
    JavaSide::seedFriendMeta("200001", R"({"player_info":{"reached_stage":"stage.w1.s5"}})");
    JavaSide::seedFriendMeta("200002", R"({"player_info":{"reached_stage":"stage.w1.s9"}})");

    testsupport::PanelMenu* layer = openPanelMenu();
    ASSERT_NE(layer, nullptr);
    FBManager* fb = FBManager::sharedManager();
    fb->onApi("me", R"({"id":"100001","name":"Pat"})");
    fb->onApi("friends", R"({"data":[{"id":"200001","name":"Alice","installed":true},)"
                         R"({"id":"200002","name":"Bob","installed":true}]})");
    settle();
    layer->getMetaDataFinished(true);

    // The friends' progress put two photos on the first world's button.
    AnimatingButton* world = layer->worldButtonFor("world01");
    ASSERT_NE(world, nullptr);
    std::vector<FBFriendPhoto*> photos;
    for (Node* child : world->getChildren())
        if (auto* photo = dynamic_cast<FBFriendPhoto*>(child)) photos.push_back(photo);
    ASSERT_EQ(photos.size(), 2u);

    layer->onFriendList(nullptr);
    ASSERT_EQ(layer->mMenuState, MENU_FRIEND_RANK);
    settle();
    launcherAdvance(0.1f);
    ASSERT_NE(layer->mListTable.get(), nullptr);
    // Alice, Bob and the player, who is ranked among the friends.
    ASSERT_EQ(layer->numberOfCellsInTableView(layer->mListTable), 3u);
    for (unsigned i = 0; i < 3; ++i) {
        TableCell* cell = layer->mListTable->cellAtIndex(i);
        ASSERT_NE(cell, nullptr) << i;
        auto* row = dynamic_cast<FBFriendCell*>(cell->getChildByTag(MAINMENU_CELL_TAG_FRIEND));
        ASSERT_NE(row, nullptr) << i;
        const Color4B got = middleOf(row->getFriendPhoto());
        EXPECT_TRUE(colourNear(got, kFace, 8)) << row->getFBID() << ": " << int(got.r) << "," << int(got.g) << ","
                                               << int(got.b);
    }
    screenshot("tumbleroo_friends_ranking_panel.png");

    layer->onCloseTableView(nullptr);
    // The closed panel has to be gone from a newly drawn frame before pixels of the world button
    // behind it are read.
    launcherAdvance(0.1f);
    for (FBFriendPhoto* photo : photos) {
        const Color4B got = middleOf(photo->getHolder());
        EXPECT_TRUE(colourNear(got, kFace, 8)) << photo->getFBID() << ": " << int(got.r) << "," << int(got.g) << ","
                                               << int(got.b);
    }
    screenshot("tumbleroo_world_button_friends.png");
}
