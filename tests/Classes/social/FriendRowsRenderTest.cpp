/*
 * Draws the friend ranking and a framed friend picture in the menu and checks the result by
 * reading pixels. Medal, border and photo each get one solid colour, so a single pixel shows
 * whether the right image was drawn in the right place. The order matters: pictures are served
 * before the menu opens, the answers come once the menu is the listener, and pixels are read only
 * after the downloads have settled. The social managers are reset before and after, because they
 * are shared between tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FBFriendCell.h"
#include "FBFriendPhoto.h"
#include "FBManager.h"
#include "RZImageSprite.h"
#include "Utils.h"
#include "engine/platform/UserDefault.h"
#include "engine/textures/Image.h"
#include "ListPanelRenderFixture.h"
#include "support/FBUIBridgeScope.h"
#include "support/SocialManagersReset.h"

using namespace engine;
using testsupport::colourNear;
using testsupport::JavaSide;
using testsupport::launcherAdvance;

namespace {

const Color4B kGreen(0, 200, 0, 255);
const Color4B kRed(255, 0, 0, 255);
// The served picture's one colour.
const Color4B kFace(200, 120, 40, 255);

// Three ranking rows and a framed picture over the menu, with the first
// medal solid green and the own row's frame a red band.
class FriendRowsRenderTest : public testsupport::ListPanelRenderTest {
protected:
    // Swaps the first medal for a plain green 60 by 60 frame, which the corner check on the first
    // row relies on.
    std::vector<SolidFrame> solidFrames() const override { return {{"medal01.png", kGreen, 60, 60}}; }
    std::vector<const char*> sheets() const override { return {}; }
    void SetUp() override {
        ListPanelRenderTest::SetUp();
        resetSocialManagers();
        SpriteFrameCache* frames = SpriteFrameCache::getInstance();
        // The frame cache is shared and may already hold this name, so the old entry goes before
        // the test's own is added.
        frames->removeSpriteFrameByName("bar_border.png");
        frames->addSpriteFrame(SpriteFrame::create(testsupport::makeTexture(452, 53,
                                                                             [](int x, int y) {
                                                                                 // The band is 4 pixels wide: x 0 to 3 and 448 to 451
                                                                                 // of 452, y 0 to 3 and 49 to 52 of 53. The inside is
                                                                                 // transparent, so the row stays visible below it.
                                                                                 const bool band = x < 4 || x >= 448 ||
                                                                                                   y < 4 || y >= 49;
                                                                                 return band ? kRed : Color4B(0, 0, 0, 0);
                                                                             }),
                                                   Rect(0, 0, 452, 53)),
                               "bar_border.png");
    }
    void TearDown() override {
        // Taken out again so that later tests do not find the red frame in the shared cache.
        SpriteFrameCache::getInstance()->removeSpriteFrameByName("bar_border.png");
        ListPanelRenderTest::TearDown();
        resetSocialManagers();
    }
    void screenshot(const std::string& name) {
        const std::string shot = ::testing::TempDir() + name;
        Image image;
        // Reads the framebuffer as last drawn, so it belongs after the final frame. A failed
        // assertion here ends only this helper, not the test that called it.
        ASSERT_TRUE(GLContext::current() && GLContext::current()->readPixels(image) && image.saveToPNG(shot, false));
        RecordProperty("screenshot", shot);
    }
    // The drawn pixel under a point of a node.
    Color4B at(Node* node, const Point& local) const {
        // The point is given in the node's own space and converted, so the checks hold wherever
        // the table puts the row. Fractions are cut off to reach a whole pixel.
        const Point p = node->convertToWorldSpace(local);
        return gl()->readPixel(static_cast<int>(p.x), static_cast<int>(p.y));
    }
    static Point middle(Node* node) {
        return Point(node->getContentSize().width / 2, node->getContentSize().height / 2);
    }
    static void settleDownloads() {
        // Each round delivers waiting Java answers and then runs one frame, since a picture may
        // need several of both before it is shown. The fixed count keeps a missing download from
        // hanging the test.
        for (int i = 0; i < 30; ++i) {
            JavaSide::pump();
            testsupport::launcherFrames(1);
        }
    }
};

}  // namespace

TEST_F(FriendRowsRenderTest, ThreeRankingRowsAndAFramedPictureAreDrawn) {
    testsupport::FBUIBridgeScope facebook;
    facebook.loggedIn = true;
    facebook.token = std::string("token");
    UserDefault::getInstance()->setStringForKey("FB_CURRENT_USER_ID", "100001");
    const std::string face = std::string(TUMBLEROO_FIXTURES_DIR) + "/images/face50.png";
    // All three ids get the same picture, so one colour check fits every row.
    for (const char* id : {"100001", "200001", "200002"}) JavaSide::serveDownload(RZImageSprite::photoUrl(id), face);

    testsupport::PanelMenu* layer = openPanelMenu();
    ASSERT_NE(layer, nullptr);
    FBManager* fb = FBManager::sharedManager();
    // The answers below need a listener, and opening the menu has made it the manager's delegate.
    ASSERT_EQ(fb->getDelegate(), static_cast<FBDelegate*>(layer));
    fb->onApi("me", R"({"id":"100001","name":"Pat"})");
    fb->onApi("friends", R"({"data":[{"id":"200001","name":"Alice","installed":true},)"
                         R"({"id":"200002","name":"Bob","installed":true}]})");
    // The list is filled before the table opens, so that the table finds its three rows.
    layer->mFriendRankList = fb->getIntalledFriendRankIncludeMe();
    ASSERT_EQ(layer->mFriendRankList.size(), 3u);
    NoloTableView* table = openList(MENU_FRIEND_RANK, Size(904, 450));
    FBFriendPhoto* photo = FBFriendPhoto::create();
    photo->setPosition(Point(1040, 560));
    layer->addChild(photo, 20);
    // This photo sits outside the table and shows that a picture also loads without a ranking row.
    photo->setPhotoPath("200002");
    settleDownloads();
    launcherAdvance(0.1f);

    std::vector<FBFriendCell*> rows;
    for (unsigned i = 0; i < 3; ++i) {
        TableCell* cell = table->cellAtIndex(i);
        ASSERT_NE(cell, nullptr) << i;
        // The friend cell is a tagged child of the table's cell, and the cast gives null if
        // another kind of node carries that tag.
        rows.push_back(dynamic_cast<FBFriendCell*>(cell->getChildByTag(MAINMENU_CELL_TAG_FRIEND)));
        ASSERT_NE(rows.back(), nullptr) << i;
    }
    // A corner of the medal, clear of its number.
    EXPECT_TRUE(colourNear(at(rows[0]->getMedalImage(), Point(6, 6)), kGreen, 8));
    for (FBFriendCell* row : rows) {
        const Color4B got = at(row->getFriendPhoto(), middle(row->getFriendPhoto()));
        EXPECT_TRUE(colourNear(got, kFace, 8)) << row->getFBID() << ": " << int(got.r) << "," << int(got.g) << ","
                                               << int(got.b);
    }
    // The player's own row comes last (no progress anywhere: the friends first).
    EXPECT_EQ(rows[2]->getFBID(), "100001");
    Node* border = Utils::getChildByTagRecursive(rows[2], FRIEND_CELL_TAG_MY_BORDER);
    ASSERT_NE(border, nullptr);
    // x = 1 lies inside the 4 pixel band and y = 26 is about half of the 53 pixel height, so the
    // point falls on the left edge.
    EXPECT_TRUE(colourNear(at(border, Point(1, 26)), kRed, 8));
    // A friend's row has no border node at all, not merely a hidden one.
    EXPECT_EQ(Utils::getChildByTagRecursive(rows[1], FRIEND_CELL_TAG_MY_BORDER), nullptr);
    EXPECT_TRUE(colourNear(at(photo->getHolder(), middle(photo->getHolder())), kFace, 8));
    screenshot("tumbleroo_friend_ranking.png");
}
