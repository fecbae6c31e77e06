/*
 * Tests a menu that sits inside a scroll view and shares its touches with it. build() nests an
 * item, the menu, a container and the view in the running scene of the popup fixture. The tests
 * then inject touches in world coordinates and read the counting target, the item's selection and
 * the scroll offset. A tap counts only if it ends within 30 points of its start on both axes.
 */
#include <gtest/gtest.h>

#include "NoloScrollView.h"
#include "PopupFixture.h"
#include "ScrollMenu.h"
#include "support/ClockScope.h"

using namespace engine;

namespace {

// An item 100 x 100 centred at (250, 200) in the world, in a horizontal
// scroll view whose view starts at (100, 100).
struct ScrollingMenu {
    NoloScrollView* view = nullptr;
    ScrollMenu* menu = nullptr;
    MenuItem* item = nullptr;
};

}  // namespace

class ScrollMenuTest : public PopupTest {
protected:
    // The item's centre is (150, 100) in the container, and the view adds (100, 100), which makes
    // (250, 200) in the world. The container is 1200 wide in a view of 600, so there is room to
    // scroll sideways.
    ScrollingMenu build() {
        ScrollingMenu s;
        s.item = MenuItem::create(&target, selMenu(&CountingTarget::onTap));
        s.item->setContentSize(Size(100, 100));
        s.item->setAnchorPoint(Point(0.5f, 0.5f));
        s.item->setPosition(Point(150, 100));
        s.menu = ScrollMenu::create(s.item, nullptr);
        s.menu->setPosition(Point(0, 0));
        Node* container = Node::create();
        container->setContentSize(Size(1200, 200));
        container->addChild(s.menu);
        s.view = NoloScrollView::create(Size(600, 200), container);
        s.view->setDirection(NoloScrollView::kDirectionHorizontal);
        s.view->setPosition(Point(100, 100));
        scene->addChild(s.view);
        return s;
    }
    // The item calls this object when it is tapped, so it has to outlive build().
    CountingTarget target;
    ClockScope clock{1700000000};
};

TEST_F(ScrollMenuTest, AReleaseMoreThanThirtyPointsAwayFiresNothing) {
    ScrollingMenu s = build();
    EXPECT_EQ(priorityOf(s.menu), 0);
    // (220, 170) is about 42 points away in a straight line and still fires, so the limit of 30
    // holds for each axis by itself. The item spans 200 to 300 by 150 to 250, so even the refused
    // releases end on it and only the distance stops them.
    struct Case {
        Point end;
        bool fires;
    } cases[] = {
        {{280, 200}, true},   // exactly 30 to the right
        {{220, 170}, true},   // 30 left and 30 down
        {{281, 200}, false},  // 31 to the right, still on the item
        {{250, 231}, false},  // 31 up, still on the item
        {{219, 200}, false},
    };
    // The target counts on through the cases, so a running total is compared.
    int expected = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.end.x << "," << c.end.y);
        gl.began(1, Point(250, 200));
        EXPECT_TRUE(s.item->isSelected());
        gl.ended(1, c.end);
        if (c.fires) ++expected;
        EXPECT_EQ(target.taps, expected);
        EXPECT_FALSE(s.item->isSelected());
        EXPECT_FALSE(s.menu->isTrackingTouch());
        // Both locations can still be read after the touch has ended.
        EXPECT_EQ(s.menu->getTouchDownLocation(), Point(250, 200));
        EXPECT_EQ(s.menu->getTouchUpLocation(), c.end);
    }
}

TEST_F(ScrollMenuTest, TheScrollViewBeneathGetsTheSameTouchAndADragFiresNothing) {
    ScrollingMenu s = build();
    gl.began(1, Point(250, 200));
    EXPECT_TRUE(s.item->isSelected()) << "the menu took the touch";
    gl.moved(1, Point(200, 200));
    gl.moved(1, Point(150, 200));
    EXPECT_LT(s.view->getContentOffset().x, 0.f) << "and the scroll view follows it too";
    gl.ended(1, Point(150, 200));
    // The release is 100 points from the start, well over the limit.
    EXPECT_EQ(target.taps, 0);
    EXPECT_FALSE(s.item->isSelected());
}

TEST_F(ScrollMenuTest, NullItemsGiveAnEmptyMenuAtZeroThatDoesNotSwallow) {
    // The argument list ends at its first null, so this menu gets no items; the two-item call
    // below needs its closing nullptr for the same reason.
    ScrollMenu* empty = ScrollMenu::create(nullptr);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getChildrenCount(), 0u);
    ScrollMenu* fromNull = ScrollMenu::createWithArray(nullptr);
    ASSERT_NE(fromNull, nullptr);
    EXPECT_EQ(fromNull->getChildrenCount(), 0u);
    ScrollMenu* two = ScrollMenu::create(MenuItem::create(), MenuItem::create(), nullptr);
    EXPECT_EQ(two->getChildrenCount(), 2u);

    scene->addChild(empty);
    EXPECT_EQ(priorityOf(empty), 0);
    EXPECT_EQ(empty->getTouchPriority(), 0);
    // Taking a touch without swallowing it is what lets the scroll view follow the same finger.
    EXPECT_FALSE(empty->isSwallowsTouches());
}
