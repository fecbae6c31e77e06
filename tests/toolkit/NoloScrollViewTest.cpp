/*
 * Checks how a NoloScrollView turns touches, flings, pinches and direct calls into offsets and
 * zoom, and how it clips drawing and touches. The fixture places a 300 x 300 view on the scene.
 * Tests move the clock by hand between touch moves, since fling speed comes from those times, then
 * drive frames until the finish listener reports rest. Offsets are those of the content's lower
 * left corner: they run from view size minus content size, which shows the top, up to 0, which
 * shows the bottom.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "NoloScrollView.h"
#include "NoloViewFixture.h"
#include "engine/input/Touch.h"
#include "engine/render/Renderer.h"

using namespace engine;
using testsupport::FrameDriver;

namespace {

// Counts rather than flags, so an axis that reports rest twice is caught.
struct FinishRecorder final : NoloScrollViewScrollFinishedListener {
    void onScrollViewXScrollFinished(NoloScrollView*) override { ++x; }
    void onScrollViewYScrollFinished(NoloScrollView*) override { ++y; }
    int x = 0;
    int y = 0;
};

struct ScrollRecorder : NoloScrollViewDelegate {
    void scrollViewDidScroll(NoloScrollView* view) override {
        ++scrolls;
        // Read during the call, so the list shows the offset the delegate would see at that
        // moment.
        offsets.push_back(view->getContentOffset());
    }
    void scrollViewDidZoom(NoloScrollView*) override { ++zooms; }
    int scrolls = 0;
    int zooms = 0;
    std::vector<Point> offsets;
};

// Records what the renderer's scissor state is while it draws.
class ScissorProbe : public Node {
public:
    static ScissorProbe* create() { return createAutoreleased<ScissorProbe>(); }
    // Runs while the enclosing views draw their children, which is the one time their scissor is
    // in force; after the frame it would be off again.
    void draw() override {
        Renderer* r = Director::getInstance()->getRenderer();
        drawn = true;
        enabled = r->isScissorEnabled();
        rect = r->getScissorRect();
    }
    bool drawn = false;
    bool enabled = false;
    Rect rect;
};

// A parent that records the point a child hands up.
class ClipParent : public Node {
public:
    static ClipParent* create() { return createAutoreleased<ClipParent>(); }
    bool checkClipped(const Point& p) const override {
        asked = p;
        return answer;
    }
    // Mutable because the overridden method is const. The starting (-1, -1) stands for "not
    // asked".
    mutable Point asked{-1, -1};
    bool answer = true;
};

}  // namespace

class NoloScrollViewTest : public NoloViewTest {
protected:
    // A 300 x 300 view at (100, 100) onto content of the given size.
    NoloScrollView* makeView(Size content = Size(300, 4000)) {
        // With no container given the view makes an empty one of its own. The default 4000-point
        // content gives y offsets from 300 - 4000 = -3700 up to 0.
        NoloScrollView* view = NoloScrollView::create(Size(300, 300), nullptr);
        view->setContentSize(content);
        view->setPosition(100, 100);
        // The view keeps reporting to this member, so a test that makes several views resets the
        // counts and removes each view before the next.
        view->scrollFinishedListener = &finished;
        scene->addChild(view);
        return view;
    }

    // Finger 0 goes down at `from` and moves by `step` `moves` times, `ms`
    // apart on the clock; it stays down.
    void flick(const Point& from, const Point& step, int moves, int ms) {
        touch.began(0, from);
        Point p = from;
        for (int i = 0; i < moves; ++i) {
            // The clock has to advance before the move is sent, as the interval between moves is
            // what sets the speed.
            millis(ms);
            p += step;
            touch.moved(0, p);
        }
        last = p;
    }

    // Frames until the vertical fling reports rest; -1 if it never does.
    int framesUntilYRests(int limit = 1000) {
        // Checks after each frame, so a count left over from an earlier fling would make it return
        // 1. Reset the recorder first when reusing it.
        for (int n = 1; n <= limit; ++n) {
            FrameDriver::frame();
            if (finished.y > 0) return n;
        }
        return -1;
    }

    FinishRecorder finished;
    Point last;
};

// ---- slop ----

struct SlopCase {
    const char* name;
    Size frame;
    int dpi;
    float ignored;  // a move this far from touch-down does nothing
    float arms;     // a move this far passes the slop, scrolling nothing
};

class NoloScrollViewSlop : public NoloScrollViewTest, public ::testing::WithParamInterface<SlopCase> {};

TEST_P(NoloScrollViewSlop, FirstMovePastSlopScrollsNothingAndTheNextScrolls) {
    const SlopCase& c = GetParam();
    Director::getInstance()->setFrameSize(c.frame);
    Device::setDPI(c.dpi);
    NoloScrollView* view = makeView();
    view->setContentOffset(Point(0, -2000));

    touch.began(0, {250, 200});
    // For the first case the finger goes 200, 206, 208, 218. Nothing happens at 206, the drag arms
    // at 208, and the last 10 points take the offset from -2000 to -1990.
    touch.moved(0, {250, 200 + c.ignored});
    EXPECT_EQ(view->getContentOffset(), Point(0, -2000));
    touch.moved(0, {250, 200 + c.arms});
    EXPECT_EQ(view->getContentOffset(), Point(0, -2000)) << "the move past the slop only arms the drag";
    touch.moved(0, {250, 210 + c.arms});
    EXPECT_EQ(view->getContentOffset(), Point(0, -1990));
    touch.ended(0, {250, 210 + c.arms});
}

INSTANTIATE_TEST_SUITE_P(Surfaces, NoloScrollViewSlop,
                         ::testing::Values(SlopCase{"Scale1", Size(1136, 640), 160, 6.f, 8.f},
                                           SlopCase{"Scale2HalvesThePoints", Size(2272, 1280), 160, 3.f, 4.f},
                                           SlopCase{"Dpi0CountsAs160", Size(1136, 640), 0, 6.f, 8.f}),
                         [](const ::testing::TestParamInfo<SlopCase>& param) { return param.param.name; });

// ---- fling ----

TEST_F(NoloScrollViewTest, FlingAt2000TravelsTheCurveAndReportsEachAxisOnce) {
    NoloScrollView* view = makeView();
    view->setContentOffset(Point(0, -3700));
    // 20 points every 10 ms is 2000 points per second. One move arms and three scroll, so the
    // content has gone 60 points, from -3700 to -3640, when the finger lifts.
    flick({250, 150}, {0, 20}, 4, 10);
    float released = view->getContentOffset().y;
    EXPECT_FLOAT_EQ(released, -3640.f) << "the first of four moves only passes the slop";
    touch.ended(0, last);

    FrameDriver::frame();
    EXPECT_EQ(finished.x, 1) << "a vertical view's horizontal fling rests on its first frame";
    EXPECT_EQ(finished.y, 0);
    // The added 1 is the frame already driven above to see the horizontal axis finish.
    int frames = 1 + framesUntilYRests();
    float travel = view->getContentOffset().y - released;
    // The reach is about 666.67 x (speed / 2000)^1.5, so close to 667 at this speed; the fling
    // stops slightly short of it.
    EXPECT_NEAR(travel, 664.f, 1.5f);
    EXPECT_NEAR(frames, 51, 1);
    EXPECT_EQ(view->getContentOffset().x, 0.f);

    FrameDriver::frames(30);
    EXPECT_EQ(finished.x, 1);
    EXPECT_EQ(finished.y, 1);
    EXPECT_EQ(view->getContentOffset().y, released + travel) << "at rest the content stays";
}

TEST_F(NoloScrollViewTest, FlingSpeedIsCappedAt4000) {
    struct Case {
        Point step;
        int ms;
    };
    // 4000 exactly, then 8000, which the cap cuts to 4000.
    for (Case c : {Case{{0, 20}, 5}, Case{{0, 40}, 5}}) {
        // By the same curve 4000 per second gives 666.67 x 2^1.5 = 1886. Both steps must land
        // there; uncapped, 8000 would run about 5333 points, far past the edge.
        SCOPED_TRACE(c.step.y);
        finished = FinishRecorder();
        NoloScrollView* view = makeView();
        view->setContentOffset(Point(0, -3700));
        flick({250, 110}, c.step, 4, c.ms);
        // The two cases release at different offsets, 60 and 120 points from the start, so the
        // travel is measured from here.
        float released = view->getContentOffset().y;
        touch.ended(0, last);
        int frames = framesUntilYRests();
        EXPECT_NEAR(view->getContentOffset().y - released, 1883.f, 2.f);
        EXPECT_NEAR(frames, 75, 1);
        view->removeFromParent();
    }
}

TEST_F(NoloScrollViewTest, OnlyTheLastThreeMovesSetTheSpeed) {
    // Each sample carries the interval of the move before it. A slow start
    // then three quick moves: the last three samples are 20 points over
    // 100 + 10 + 10 ms, which is 500 per second, as four steady moves of 5
    // points 10 ms apart are.
    auto travelAfter = [&](const std::vector<std::pair<int, float>>& moves) {
        finished = FinishRecorder();
        NoloScrollView* view = makeView();
        view->setContentOffset(Point(0, -3700));
        Point p(250, 110);
        touch.began(0, p);
        for (auto [ms, dy] : moves) {
            millis(ms);
            p.y += dy;
            touch.moved(0, p);
        }
        float released = view->getContentOffset().y;
        touch.ended(0, p);
        framesUntilYRests();
        float travel = view->getContentOffset().y - released;
        view->removeFromParent();
        return travel;
    };
    // The first move of 20 points is there to pass the slop; the three of 5 points that follow set
    // the speed, 15 points in 30 ms.
    float steady = travelAfter({{10, 20}, {10, 5}, {10, 5}, {10, 5}});
    float slowStart = travelAfter({{100, 20}, {100, 20}, {10, 20}, {10, 20}, {10, 20}});
    // Guards the comparison below, which two flings that never moved would also satisfy. At 500
    // per second the curve gives 666.67 x 0.25^1.5 = 83 points.
    EXPECT_GT(steady, 70.f);
    EXPECT_EQ(slowStart, steady);
}

TEST_F(NoloScrollViewTest, TheCapCutsEachAxisOnItsOwn) {
    NoloScrollView* view = makeView(Size(4000, 4000));
    view->setDirection(NoloScrollView::kDirectionBoth);
    view->setContentOffset(Point(-3700, -3700));
    // x: 120 points in 15 ms = 8000 per second, cut to 4000; y: 15 points in
    // 15 ms = 1000 per second, kept (a shared scale would leave it 500).
    flick({110, 110}, {40, 5}, 4, 5);
    Point released = view->getContentOffset();
    touch.ended(0, last);
    // The axes have different speeds and so rest at different times; the loop waits for both and
    // gives up after 200 frames.
    for (int i = 0; i < 200 && (finished.x == 0 || finished.y == 0); ++i)
        FrameDriver::frame();
    Point travel = view->getContentOffset() - released;
    EXPECT_NEAR(travel.x, 1883.f, 2.f);
    // 666.67 * (1000 / 2000)^1.5 = 235.7 less the sub-point tail.
    EXPECT_GT(travel.y, 225.f);
    EXPECT_LT(travel.y, 236.f);
}

TEST_F(NoloScrollViewTest, TapTellsBothAxesOnTheirFirstFrame) {
    NoloScrollView* view = makeView();
    view->setContentOffset(Point(0, -1000));
    // A tap leaves no speed, yet the release still runs a fling of zero length, so listeners
    // waiting for rest are told in this case too.
    touch.tap({250, 250});
    FrameDriver::frame();
    EXPECT_EQ(finished.x, 1);
    EXPECT_EQ(finished.y, 1);
    EXPECT_EQ(view->getContentOffset(), Point(0, -1000));
}

// ---- edges ----

TEST_F(NoloScrollViewTest, WithoutMarginsAFlingStopsAtTheEdge) {
    NoloScrollView* view = makeView(Size(300, 1000));
    view->setContentOffset(Point(0, -200));
    // Offsets run from 300 - 1000 = -700 to 0. Release comes at -200 + 60 = -140, so a fling with
    // a reach of 664 points has to meet the edge at 0.
    flick({250, 110}, {0, 20}, 4, 10);
    touch.ended(0, last);
    Point lo = view->minContainerOffset();
    Point hi = view->maxContainerOffset();
    int frames = 0;
    while (finished.y == 0 && frames < 200) {
        FrameDriver::frame();
        ++frames;
        float y = view->getContentOffset().y;
        ASSERT_GE(y, lo.y);
        ASSERT_LE(y, hi.y);
    }
    EXPECT_EQ(finished.y, 1);
    EXPECT_EQ(view->getContentOffset().y, hi.y);
    // The full curve at this speed takes about 51 frames, so resting before 40 shows that the edge
    // cut it short.
    EXPECT_LT(frames, 40) << "it rests at the edge, not after the whole curve";
}

TEST_F(NoloScrollViewTest, AFlingPastAMarginSlowsReturnsAndEndsExactlyAtTheEdge) {
    // The fling crosses the edge 140 points in, with 524 of its reach left.
    struct Case {
        float margin;
        float furthestAtMost;
    };
    // With a margin of 100 the margin itself is the limit. With 1000 it is far out of reach, so
    // staying under 150 can only come from the slowing.
    for (Case c : {Case{100, 100}, Case{1000, 150}}) {
        SCOPED_TRACE(c.margin);
        finished = FinishRecorder();
        NoloScrollView* view = makeView(Size(300, 1000));
        view->setTailBounceHeight(c.margin);
        view->setContentOffset(Point(0, -200));
        flick({250, 110}, {0, 20}, 4, 10);
        touch.ended(0, last);
        std::vector<float> path;
        while (finished.y == 0 && path.size() < 300) {
            FrameDriver::frame();
            path.push_back(view->getContentOffset().y);
        }
        auto peak = std::max_element(path.begin(), path.end());
        EXPECT_GT(*peak, 10.f) << "the content ran past the edge";
        EXPECT_LE(*peak, c.furthestAtMost) << "past the edge the fling loses a fifth of its speed a frame";
        // max_element gives the first of equal peaks, so a pause at the furthest point counts with
        // the way back. Together the two checks rule out a second swing.
        EXPECT_TRUE(std::is_sorted(path.begin(), peak)) << "out";
        EXPECT_TRUE(std::is_sorted(peak, path.end(), std::greater<float>())) << "then back";
        EXPECT_EQ(view->getContentOffset().y, 0.f);
        EXPECT_EQ(finished.y, 1);
        view->removeFromParent();
    }
}

TEST_F(NoloScrollViewTest, UnOverScrollEasesBackToMaxExactly) {
    NoloScrollView* view = makeView(Size(300, 1000));
    view->setTailBounceHeight(100);
    // The tail margin is needed first: without it this offset would be clamped to 0 and there
    // would be nothing to ease back.
    view->setContentOffset(Point(0, 50));
    ASSERT_EQ(view->getContentOffset().y, 50.f);
    view->checkAndDoUnOverScroll();
    int frames = framesUntilYRests();
    EXPECT_GT(frames, 5);
    EXPECT_EQ(view->getContentOffset(), Point(0, 0));
    EXPECT_EQ(finished.x, 0) << "the axis within its limits is left alone";
}

TEST_F(NoloScrollViewTest, ShortAndNarrowContentRestsTopLeft) {
    NoloScrollView* view = makeView(Size(200, 100));
    // The content is shorter than the view, so its height decides: 300 - 100 = 200 puts its top at
    // the view's top. Lower and upper limits coincide, which leaves no room to scroll on either
    // axis.
    EXPECT_EQ(view->minContainerOffset(), Point(0, 200));
    EXPECT_EQ(view->maxContainerOffset(), Point(0, 200));
    view->setContentOffset(Point(-50, -40));
    EXPECT_EQ(view->getContentOffset(), Point(0, 200)) << "content top at the view's top, at the left";
    // A scaled container counts at its drawn size.
    view->getContainer()->setScale(4);
    EXPECT_EQ(view->minContainerOffset(), Point(-500, -100));
    EXPECT_EQ(view->maxContainerOffset(), Point(0, 0));
}

// ---- offsets ----

TEST_F(NoloScrollViewTest, SetContentOffsetClampsAndTellsTheDelegate) {
    NoloScrollView* view = makeView(Size(300, 1000));
    ScrollRecorder rec;
    view->setDelegate(&rec);
    view->setHeadBounceHeight(30);
    // Both axes are out of range: x has no room, as the content is as wide as the view, and y may
    // go below -700 by the head margin alone.
    view->setContentOffset(Point(25, -5000));
    EXPECT_EQ(view->getContentOffset(), Point(0, -730)) << "min y -700 less the 30-point head margin";
    EXPECT_EQ(rec.scrolls, 1);
}

TEST_F(NoloScrollViewTest, AnimatedOffsetMovesUnclampedAndTellsEveryFrame) {
    NoloScrollView* view = makeView(Size(300, 1000));
    ScrollRecorder rec;
    view->setDelegate(&rec);
    // An offset of 500 is far above the upper limit of 0. The delegate hears nothing from the call
    // itself, just from the frames that follow.
    view->setContentOffset(Point(0, 500), true);
    EXPECT_EQ(rec.scrolls, 0);
    std::vector<int> perFrame;
    // The tween runs as an action on the container, so its end shows in the action count; the cap
    // of 60 keeps a stuck tween from hanging the test.
    while (view->getContainer()->numberOfRunningActions() > 0 && perFrame.size() < 60) {
        int before = rec.scrolls;
        FrameDriver::frame();
        perFrame.push_back(rec.scrolls - before);
    }
    EXPECT_NEAR(perFrame.size(), 9u, 1u) << "0.15 s";
    for (int n : perFrame)
        EXPECT_EQ(n, 1);
    EXPECT_EQ(rec.offsets.back(), Point(0, 500)) << "the last call comes at the target, which is not clamped";
    EXPECT_LT(rec.offsets.front().y, 500.f);
    // Five idle frames must add no calls: the per-frame report has to end together with the tween.
    FrameDriver::frames(5);
    EXPECT_EQ(rec.scrolls, static_cast<int>(perFrame.size()));
}

// ---- touch bookkeeping ----

TEST_F(NoloScrollViewTest, MoveOutsideTheViewOnlyMovesTheDragPoint) {
    NoloScrollView* view = makeView();
    view->setContentOffset(Point(0, -2000));
    touch.began(0, {250, 200});
    touch.moved(0, {250, 210});  // arms
    // Outside the view the finger's position is taken over without scrolling. The next move is
    // then 390 - 450 = -60, giving -2060; measured from 210 it would have been +180.
    touch.moved(0, {250, 450});  // above the view (its top is at 400)
    EXPECT_EQ(view->getContentOffset().y, -2000.f);
    touch.moved(0, {250, 390});
    EXPECT_EQ(view->getContentOffset().y, -2060.f) << "measured from 450, not from 210";
}

TEST_F(NoloScrollViewTest, AThirdTouchIsTakenAndIgnoredAFourthRefused) {
    NoloScrollView* view = NoloScrollView::create(Size(300, 300), 0.5f, 2.f, nullptr);
    view->setContentSize(Size(1000, 1000));
    view->setPosition(100, 100);
    scene->addChild(view);
    view->setContentOffset(Point(-300, -300));
    // The touches go straight to the view's own methods, because the return value of touchBegan is
    // what is tested. Touch positions are in UI space, hence the conversion.
    auto at = [](int id, float x, float y) { return Touch::create(id, Director::getInstance()->convertToUI({x, y})); };
    Touch* t1 = at(1, 200, 200);
    Touch* t2 = at(2, 300, 200);
    Touch* t3 = at(3, 250, 300);
    Touch* t4 = at(4, 250, 350);
    EXPECT_TRUE(view->touchBegan(t1));
    EXPECT_TRUE(view->touchBegan(t2));
    EXPECT_TRUE(view->touchBegan(t3));
    EXPECT_FALSE(view->touchBegan(t4));
    // Moving a finger by 90 points would be far past the slop, or a wide pinch, with fewer fingers
    // down.
    t2->setTouchInfo(2, Director::getInstance()->convertToUI({390, 200}));
    view->touchMoved(t2);
    t3->setTouchInfo(3, Director::getInstance()->convertToUI({250, 390}));
    view->touchMoved(t3);
    EXPECT_EQ(view->getZoomScale(), 1.f) << "three fingers neither zoom nor scroll";
    EXPECT_EQ(view->getContentOffset(), Point(-300, -300));
}

TEST_F(NoloScrollViewTest, LiftingOneFingerOfAPinchStartsNoFling) {
    NoloScrollView* view = makeView();
    view->setContentOffset(Point(0, -2000));
    touch.began(0, {200, 200});
    touch.began(1, {300, 200});
    touch.ended(1, {300, 200});
    FrameDriver::frames(3);
    EXPECT_EQ(finished.x + finished.y, 0);
    // Steps of 60 and 40 points would arm and scroll a new one-finger drag. The finger left over
    // from a pinch must not become one.
    touch.moved(0, {200, 260});
    touch.moved(0, {200, 300});
    EXPECT_EQ(view->getContentOffset(), Point(0, -2000)) << "the remaining finger does not scroll";
}

TEST_F(NoloScrollViewTest, DisablingTouchesDropsTheTrackedOnes) {
    NoloScrollView* view = makeView();
    view->setContentOffset(Point(0, -2000));
    touch.began(0, {250, 200});
    touch.moved(0, {250, 220});
    view->setTouchEnabled(false);
    view->setTouchEnabled(true);
    // Were finger 0 still tracked, finger 1 would be refused (the drag has
    // passed the slop) or would make a pinch.
    touch.began(1, {250, 200});
    // The first move arms and the second scrolls its 15 points, from -2000 to -1985, exactly as
    // for a first touch.
    touch.moved(1, {250, 220});
    touch.moved(1, {250, 235});
    EXPECT_EQ(view->getContentOffset().y, -1985.f);
}

TEST_F(NoloScrollViewTest, ATouchEndingWhileHiddenIsLetGo) {
    NoloScrollView* view = makeView();
    view->setContentOffset(Point(0, -2000));
    touch.began(0, {250, 200});
    touch.moved(0, {250, 220});
    view->setVisible(false);
    // The end must reach the view's bookkeeping even though it is hidden; otherwise finger 0 would
    // stay tracked and block the touches below.
    touch.ended(0, {250, 220});
    FrameDriver::frames(2);
    EXPECT_EQ(finished.y, 0) << "no fling from a hidden view";
    view->setVisible(true);
    touch.began(1, {250, 200});
    touch.moved(1, {250, 220});
    touch.moved(1, {250, 230});
    EXPECT_EQ(view->getContentOffset().y, -1990.f) << "the view takes new touches again";
}

TEST_F(NoloScrollViewTest, HiddenAncestorMeansNoTouch) {
    Node* holder = Node::create();
    scene->addChild(holder);
    NoloScrollView* view = NoloScrollView::create(Size(300, 300), nullptr);
    holder->addChild(view);
    holder->setVisible(false);
    // The holder and the view both sit at the origin, so the point is inside the view and
    // visibility alone decides the answer.
    Touch* t = Touch::create(1, Director::getInstance()->convertToUI({50, 50}));
    EXPECT_FALSE(view->touchBegan(t));
    holder->setVisible(true);
    EXPECT_TRUE(view->touchBegan(t));
}

TEST_F(NoloScrollViewTest, NullContainerChangesNothingAndChildrenGoIntoTheContainer) {
    NoloScrollView* view = makeView();
    Node* container = view->getContainer();
    Node* child = Node::create();
    // A child added to the view is handed to its container and given a lower left anchor that
    // counts for its position.
    view->addChild(child, 3, 42);
    EXPECT_EQ(child->getParent(), container);
    EXPECT_EQ(child->getAnchorPoint(), Point(0, 0));
    EXPECT_FALSE(child->isIgnoreAnchorPointForPosition());
    view->setContainer(nullptr);
    EXPECT_EQ(view->getContainer(), container);
    EXPECT_EQ(view->getChildrenCount(), 1u);
    EXPECT_EQ(container->getChildByTag(42), child);

    Node* other = Node::create();
    other->setContentSize(Size(10, 20));
    // The new container replaces the old one instead of joining it, and its 10 x 20 becomes the
    // content size while the window keeps its own.
    view->setContainer(other);
    EXPECT_EQ(view->getContainer(), other);
    EXPECT_EQ(view->getChildrenCount(), 1u);
    EXPECT_EQ(view->getContentSize(), Size(10, 20)) << "the content size is the container's";
    EXPECT_EQ(view->getViewSize(), Size(300, 300));
    EXPECT_EQ(view->boundingBox(), Rect(100, 100, 300, 300)) << "the box is the view's, not the content's";
}

// ---- zoom ----

TEST_F(NoloScrollViewTest, PinchZoomKeepsTheMidpointAndClamps) {
    ScrollRecorder rec;
    NoloScrollView* view = NoloScrollView::create(Size(300, 300), 0.5f, 2.f, nullptr);
    view->setContentSize(Size(1000, 1000));
    view->setPosition(100, 100);
    view->setDelegate(&rec);
    scene->addChild(view);
    view->setContentOffset(Point(-350, -350));
    const Point mid(250, 250);
    // Taken before the fingers go down: this is the content point that must stay under the
    // midpoint whatever the zoom.
    Point under = view->getContainer()->convertToNodeSpace(mid);

    touch.began(0, {200, 250});
    touch.began(1, {300, 250});
    // The fingers go from 100 to 150 points apart, so the zoom is 1.5. It is centred on the
    // midpoint at the start, 250, though the midpoint of the fingers has moved to 275.
    touch.moved(1, {350, 250});
    EXPECT_FLOAT_EQ(view->getZoomScale(), 1.5f);
    EXPECT_TRUE(view->getContainer()->convertToWorldSpace(under).fuzzyEquals(mid, 0.01f));
    EXPECT_GE(rec.zooms, 1);

    // 250 points apart would ask for 2.5. The midpoint has to hold for the clamped scale, not for
    // the one asked for.
    touch.moved(1, {450, 250});
    EXPECT_FLOAT_EQ(view->getZoomScale(), 2.f) << "clamped to the maximum";
    EXPECT_TRUE(view->getContainer()->convertToWorldSpace(under).fuzzyEquals(mid, 0.01f));

    touch.moved(1, {201, 250});
    EXPECT_FLOAT_EQ(view->getZoomScale(), 0.5f) << "clamped to the minimum";
}

TEST_F(NoloScrollViewTest, ZoomTweensAndStaysOffWhenDisabled) {
    NoloScrollView* plain = makeView();
    // Views made without zoom limits keep scale 1 whatever is asked of them.
    plain->setZoomScale(2.f, false);
    EXPECT_EQ(plain->getZoomScale(), 1.f);

    NoloScrollView* view = NoloScrollView::create(Size(300, 300), 0.5f, 3.f, nullptr);
    view->setContentSize(Size(1000, 1000));
    scene->addChild(view);
    view->setZoomScale(2.f, true);
    EXPECT_EQ(view->getZoomScale(), 1.f);
    // One frame has to show a value in between, so the zoom neither jumps at once nor waits;
    // twelve more are enough to finish it.
    FrameDriver::frame();
    float partway = view->getZoomScale();
    EXPECT_GT(partway, 1.f);
    EXPECT_LT(partway, 2.f);
    FrameDriver::frames(12);
    EXPECT_FLOAT_EQ(view->getZoomScale(), 2.f);
}

// ---- geometry ----

TEST_F(NoloScrollViewTest, ViewRectFollowsTheScalesOfAncestors) {
    Node* parent = Node::create();
    parent->setPosition(10, 20);
    parent->setScale(2);
    scene->addChild(parent);
    NoloScrollView* view = NoloScrollView::create(Size(100, 50), nullptr);
    view->setPosition(5, 5);
    parent->addChild(view);
    // The parent's scale applies to the view's position and size alike: x = 10 + 2 x 5 = 20, y =
    // 20 + 2 x 5 = 30, size 2 x (100, 50).
    EXPECT_EQ(view->getViewRect(), Rect(20, 30, 200, 100));

    parent->setScale(1);
    parent->setScaleX(-1);
    parent->setPosition(500, 20);
    // Mirrored: the view spans x 395..495 on screen.
    EXPECT_EQ(view->getViewRect(), Rect(395, 25, 100, 50));
}

TEST_F(NoloScrollViewTest, CheckClippedRefusesOutsideAndAsksTheParentInside) {
    ClipParent* parent = ClipParent::create();
    scene->addChild(parent);
    NoloScrollView* view = NoloScrollView::create(Size(100, 50), nullptr);
    view->setPosition(5, 5);
    parent->addChild(view);
    EXPECT_TRUE(view->hasClippingArea());
    // Points are in the view's own space and true means clipped. (10, 51) is one point above the
    // 50-point height.
    EXPECT_TRUE(view->checkClipped(Point(-1, 10)));
    EXPECT_TRUE(view->checkClipped(Point(10, 51)));
    EXPECT_EQ(parent->asked, Point(-1, -1)) << "outside, the view answers itself";

    EXPECT_TRUE(view->checkClipped(Point(10, 10)));
    // (10, 10) plus the view's position (5, 5). The parent's answer is then passed on unchanged,
    // so a clip further up the tree counts too.
    EXPECT_EQ(parent->asked, Point(15, 15)) << "inside, the parent gets the point in its own space";
    parent->answer = false;
    EXPECT_FALSE(view->checkClipped(Point(10, 10)));

    NoloScrollView* orphan = NoloScrollView::create(Size(100, 50), nullptr);
    // With no parent to ask, a point inside the view is not clipped.
    EXPECT_FALSE(orphan->checkClipped(Point(10, 10)));
}

// ---- drawing ----

TEST_F(NoloScrollViewTest, DrawingSetsItsOwnScissorAndTurnsItOff) {
    NoloScrollView* view = makeView();
    ScissorProbe* probe = ScissorProbe::create();
    view->addChild(probe);
    Renderer* renderer = Director::getInstance()->getRenderer();
    FrameDriver::frame();
    ASSERT_TRUE(probe->drawn);
    EXPECT_TRUE(probe->enabled);
    EXPECT_EQ(probe->rect, Rect(100, 100, 300, 300));
    EXPECT_FALSE(renderer->isScissorEnabled());
}

TEST_F(NoloScrollViewTest, NestedViewsNarrowTheScissorAndRestoreIt) {
    struct Case {
        const char* name;
        Point innerAt;
        Rect whileInner;
    };
    // The outer view covers 0 to 250. An inner one from 100 to 400 leaves 100 to 250, hence 150 x
    // 150; one that starts at 300 shares nothing with it, and the outer rectangle stays in force.
    for (Case c : {Case{"overlapping", Point(100, 100), Rect(100, 100, 150, 150)},
                   Case{"apart", Point(300, 300), Rect(0, 0, 250, 250)}}) {
        SCOPED_TRACE(c.name);
        NoloScrollView* outer = NoloScrollView::create(Size(250, 250), nullptr);
        scene->addChild(outer);
        NoloScrollView* inner = NoloScrollView::create(Size(300, 300), nullptr);
        inner->setPosition(c.innerAt);
        outer->addChild(inner, 0);
        ScissorProbe* inside = ScissorProbe::create();
        inner->addChild(inside);
        ScissorProbe* after = ScissorProbe::create();
        // The higher z order draws this probe after the inner view, so it sees the scissor as the
        // inner view left it.
        outer->addChild(after, 1);

        FrameDriver::frame();
        EXPECT_TRUE(inside->enabled);
        EXPECT_EQ(inside->rect, c.whileInner);
        EXPECT_TRUE(after->enabled);
        EXPECT_EQ(after->rect, Rect(0, 0, 250, 250)) << "the enclosing scissor comes back";
        EXPECT_FALSE(Director::getInstance()->getRenderer()->isScissorEnabled());
        outer->removeFromParent();
    }
}
