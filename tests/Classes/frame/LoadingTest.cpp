/*
 * Steps the loading overlay through exact frame times and checks its row of blocks, its hold on
 * touches and its answer to the back key. Elapsed time decides how many blocks there should be,
 * and the row starts over when it is full. Entering the scene lowers the touch priority and puts
 * the overlay on top for the back key; leaving undoes the registrations. In the last test a
 * scripted message box stands in for the player's answer.
 */
#include <gtest/gtest.h>

#include "AppDelegate.h"
#include "BaseLayer.h"
#include "DataManager.h"
#include "MsgBoxId.h"
#include "PopupFixture.h"
#include "engine/nodes/Sprite.h"
#include "engine/textures/SpriteFrame.h"

using namespace engine;
using testsupport::FrameDriver;
using testsupport::JavaSide;

namespace {

// dt that sums without rounding.
constexpr float kStep = 0.25f;

// Stands for the screen under the overlay. Its count stays at 0 as long as the overlay takes the
// back key.
class CountingScreen : public BaseLayer {
public:
    static CountingScreen* create() { return createAutoreleased<CountingScreen>(); }
    void onBackBtnClicked() override { ++presses; }
    int presses = 0;
};

// Null for an index past the end of the row, or for a child that is no sprite.
Sprite* blockAt(Loading* loading, std::size_t i) {
    const auto& blocks = loading->mProgressRoot->getChildren();
    return i < blocks.size() ? dynamic_cast<Sprite*>(blocks[i]) : nullptr;
}

std::size_t blockCount(Loading* loading) { return loading->mProgressRoot->getChildrenCount(); }

}  // namespace

class LoadingTest : public PopupTest {
protected:
    Loading* show() {
        Loading* loading = read<Loading>("ui/ui_loading.ccbi");
        EXPECT_NE(loading, nullptr);
        if (!loading) return nullptr;
        loading->setAnchorPoint(Point(0, 0));
        scene->addChild(loading, 1000);
        return loading;
    }
    // Gives null until the block sheet is in the cache, so it is of use only after the overlay has
    // made its first block.
    static SpriteFrame* frame(int n) {
        return SpriteFrameCache::getInstance()->spriteFrameByName(n == 1 ? "block_normal01_world03.png"
                                                                         : "block_normal02_world03.png");
    }
};

TEST_F(LoadingTest, TheLayoutBindsItsMembersAndTakesTheGameFont) {
    Loading* loading = read<Loading>("ui/ui_loading.ccbi");
    ASSERT_NE(loading, nullptr);
    ASSERT_NE(loading->mProgressRoot, nullptr);
    ASSERT_NE(loading->mDialogText, nullptr);
    // A font that differs from the game's, so that the change made on showing can be seen.
    loading->mDialogText->setFontName("Helvetica");
    scene->addChild(loading);
    EXPECT_EQ(loading->mDialogText->getFontName(), Utils::getFontName());
    EXPECT_EQ(blockCount(loading), 0u);
}

TEST_F(LoadingTest, BlocksPopUpOneEveryStartedTwoSecondsAndAlternate) {
    Loading* loading = show();
    // A block is due as soon as a two-second span has begun, so 0.25 seconds already gives the
    // first.
    FrameDriver::frame(kStep);
    ASSERT_EQ(blockCount(loading), 1u);
    Sprite* first = blockAt(loading, 0);
    EXPECT_EQ(first->getPosition(), Point(-325, 0));
    EXPECT_EQ(first->getColor(), Color3B(220, 220, 220));
    ASSERT_NE(frame(1), nullptr) << "the sheet was loaded for the block";
    EXPECT_TRUE(first->isFrameDisplayed(frame(1)));
    EXPECT_EQ(first->getScale(), 0.f);
    FrameDriver::frames(2, kStep);
    EXPECT_FLOAT_EQ(first->getScale(), 1.f) << "it bounces up to full size";

    FrameDriver::frames(5, kStep);
    ASSERT_EQ(loading->getElapsed(), 2.f);
    EXPECT_EQ(blockCount(loading), 1u);
    // Exactly 2.0 seconds still gives one block; 2.01 has entered the second span and gives two.
    FrameDriver::frame(0.01f);
    EXPECT_EQ(blockCount(loading), 2u);

    FrameDriver::frames(40, kStep);
    // Ten more seconds make 12.01, which is six full spans and the start of a seventh.
    ASSERT_EQ(blockCount(loading), 7u);
    for (std::size_t i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(blockAt(loading, i)->getPositionX(), -325.f + 50.f * i);
        EXPECT_TRUE(blockAt(loading, i)->isFrameDisplayed(frame(i % 2 == 0 ? 1 : 2)));
    }
}

TEST_F(LoadingTest, AfterTwentyEightSecondsTheRowEmptiesAndStartsAgain) {
    Loading* loading = show();
    // 112 x 0.25 is exactly 28, so the equality check on the elapsed time holds. That is 14 spans
    // of two seconds, and the last block stands at -325 + 13 x 50 = 325.
    FrameDriver::frames(112, kStep);
    ASSERT_EQ(loading->getElapsed(), 28.f);
    ASSERT_EQ(blockCount(loading), 14u);
    EXPECT_EQ(blockAt(loading, 13)->getPositionX(), 325.f);
    // The frame that passes 28 seconds only empties the row and sets the time to 0. The first new
    // block comes one frame later.
    FrameDriver::frame(kStep);
    EXPECT_EQ(blockCount(loading), 0u);
    EXPECT_EQ(loading->getElapsed(), 0.f);
    FrameDriver::frame(kStep);
    ASSERT_EQ(blockCount(loading), 1u);
    EXPECT_EQ(blockAt(loading, 0)->getPositionX(), -325.f);
}

TEST_F(LoadingTest, AMissingFrameAddsNothingUntilItExists) {
    // The sheet loads, but without the block pictures.
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    // Has to be there before the overlay runs, so that the sheet counts as loaded while the block
    // names are still unknown.
    frames->addFakeSheet(Loading::kBlockSheet, {{"something_else.png", Size(8, 8)}});
    Loading* loading = show();
    FrameDriver::frames(3, kStep);
    EXPECT_EQ(blockCount(loading), 0u);
    EXPECT_TRUE(frames->isSheetLoaded(Loading::kBlockSheet));

    frames->addSpriteFrame(SpriteFrame::create(nullptr, Rect(0, 0, 48, 48)), "block_normal01_world03.png");
    FrameDriver::frame(kStep);
    EXPECT_EQ(blockCount(loading), 1u);

    // Without the row's parent the step does nothing at all.
    Loading* bare = Loading::create();
    // Built without a layout, so it has no row to put blocks in. Even its clock stands still.
    scene->addChild(bare);
    FrameDriver::frames(3, kStep);
    EXPECT_EQ(bare->getElapsed(), 0.f);
}

TEST_F(LoadingTest, ItSwallowsTouchesOneStepLowerAtEachShowing) {
    CountingTarget screen;
    scene->addChild(screenMenu(&screen));
    Loading* loading = show();
    EXPECT_EQ(priorityOf(loading), -302);
    gl.tap(Point(100, 100));
    EXPECT_EQ(screen.taps, 0);

    // Keeps the overlay alive out of the scene, so that the same object can be shown a second
    // time.
    loading->retain();
    loading->removeFromParent();
    EXPECT_FALSE(registered(loading));
    EXPECT_EQ(BackBtnManager::Inst()->getCurrHandler(), nullptr);
    gl.tap(Point(100, 100));
    EXPECT_EQ(screen.taps, 1);
    const std::size_t before = blockCount(loading);
    FrameDriver::frames(20, kStep);
    EXPECT_EQ(blockCount(loading), before) << "its step stopped with it";

    scene->addChild(loading);
    // The scene holds it again, so the test's own reference can go.
    loading->release();
    EXPECT_EQ(priorityOf(loading), -303);
    EXPECT_EQ(loading->getLoadingTouchPriority(), -303);
}

TEST_F(LoadingTest, TheBackKeyAsksWhetherToQuitInsteadOfReachingTheScreen) {
    // Must exist before the key is pressed, as it is what receives the answer to the box and ends
    // the program.
    AppDelegate app;
    CountingScreen* screen = CountingScreen::create();
    scene->addChild(screen);
    show();
    JavaSide::clearCalls();
    // The answer is prepared before the key is pressed but delivered only by the pump further
    // down. That gap lets the test look at the box while nothing has been decided. Answer 0 is the
    // first button added.
    JavaSide::scriptMsgBoxAnswer(0, "", MSGBOX_EXIT);

    testsupport::TouchInjector::back();
    EXPECT_EQ(screen->presses, 0);
    DataManager* data = DataManager::sharedManager();
    auto buttons = JavaSide::calls("QVGameMsgBox.addBtn");
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0].args[0], data->getLocalizedString("ok"));
    EXPECT_EQ(buttons[1].args[0], data->getLocalizedString("cancel"));
    // Guards the two checks above: had the lookup just returned its key, they would compare
    // unresolved names with each other.
    EXPECT_NE(data->getLocalizedString("ok"), "ok") << "resolved from the string table";
    auto boxes = JavaSide::calls("QVGameMsgBox.showMsgBox");
    ASSERT_EQ(boxes.size(), 1u);
    ASSERT_EQ(boxes[0].args.size(), 4u);
    EXPECT_EQ(boxes[0].args[0], data->getLocalizedString("notice"));
    EXPECT_EQ(boxes[0].args[1], data->getLocalizedString("msg_exit"));
    EXPECT_EQ(boxes[0].args[3], std::to_string(MSGBOX_EXIT));
    EXPECT_FALSE(JavaSide::terminateRequested());

    // The overlay stays; the application object takes the answer, "ok".
    JavaSide::pump();
    EXPECT_TRUE(JavaSide::terminateRequested());
    EXPECT_EQ(screen->presses, 0);
}
