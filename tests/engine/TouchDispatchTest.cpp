/*
 * Checks which handlers hear a touch, in what order, and what happens when handlers or touches
 * come and go in the middle of it. Recorder handlers write their calls into one shared journal,
 * and tests compare it with the expected lines. One-by-one handlers are asked first and may claim
 * or swallow a touch; what is not swallowed goes on to the all-at-once handlers as a set. Later
 * cases cover the dispatch switch, transitions, host input queued to the frame, and layers that
 * register themselves while on stage.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/input/HostInput.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"
#include "support/FrameDriver.h"
#include "support/TouchInjector.h"

using namespace engine;
using testsupport::FrameDriver;
using testsupport::TouchInjector;

namespace {

using Lines = std::vector<std::string>;

// A handler of either kind that writes "<name>.<call>" into a journal. A
// one-by-one handler claims touches inside its rectangle (view points) and
// notes "+" or "-" on began. Hooks let a test act inside a callback.
class Rec : public Object, public TouchDelegate, public TouchesDelegate {
public:
    // The journal is borrowed and must outlive the recorder. The object comes back autoreleased,
    // so the test's pool or the dispatcher keeps it alive.
    static Rec* create(Lines* journal, const std::string& name, const Rect& claims = Rect(0, 0, 2000, 2000)) {
        auto* r = new Rec();
        r->journal = journal;
        r->name = name;
        r->claims = claims;
        r->autorelease();
        return r;
    }

    bool touchBegan(Touch* t) override {
        // The claim is settled before the hook runs, so nothing the hook does can change the
        // answer given to the dispatcher.
        bool claimed = claims.containsPoint(t->getLocationInView());
        add(std::string(".began") + (claimed ? "+" : "-"));
        if (onBegan) onBegan(t);
        return claimed;
    }
    void touchMoved(Touch*) override { add(".moved"); }
    void touchEnded(Touch* t) override {
        add(".ended");
        // The hook comes last because it may give up the recorder's references; no member is used
        // after it.
        if (onEnded) onEnded(t);
    }
    void touchCancelled(Touch*) override { add(".cancelled"); }
    void touchesBegan(Set* s) override { add(".touchesBegan" + ids(s)); }
    void touchesMoved(Set* s) override { add(".touchesMoved" + ids(s)); }
    void touchesEnded(Set* s) override { add(".touchesEnded" + ids(s)); }
    void touchesCancelled(Set* s) override { add(".touchesCancelled" + ids(s)); }

    Lines* journal = nullptr;
    std::string name;
    Rect claims;
    std::function<void(Touch*)> onBegan;
    std::function<void(Touch*)> onEnded;

private:
    void add(const std::string& call) { journal->push_back(name + call); }
    // The ids are joined without a separator, so touches 8 and 9 read "(89)". This is clear only
    // while ids have one digit.
    static std::string ids(Set* s) {
        std::string out = "(";
        for (Object* o : *s) out += std::to_string(static_cast<Touch*>(o)->getID());
        return out + ")";
    }
};

const Rect kAll(0, 0, 2000, 2000);

// Describes one handler for add. An all-at-once handler uses neither swallows nor claims: it is
// registered without the first, and its callbacks do not look at the rectangle.
struct Spec {
    std::string name;
    bool allAtOnce;
    int priority;
    bool swallows;
    Rect claims;
};

}  // namespace

class TouchDispatchTest : public testsupport::EngineTest {
protected:
    TouchDispatcher* dispatcher() { return Director::getInstance()->getTouchDispatcher(); }

    // The cast that picks the handler kind is implicit: Rec derives from both delegate types and
    // each registration call takes its own. Calls that accept either kind need the explicit
    // static_cast seen in the tests.
    Rec* add(const Spec& s) {
        Rec* r = Rec::create(&journal, s.name, s.claims);
        if (s.allAtOnce)
            dispatcher()->addAllAtOnceDelegate(r, s.priority);
        else
            dispatcher()->addOneByOneDelegate(r, s.priority, s.swallows);
        return r;
    }

    ReleasePool pool;
    Lines journal;
    TouchInjector touch;
};

// Handler sets as the screens build them (registration order as listed):
// the screen's all-at-once layer, a scroll view at 0 not swallowing, a menu
// at -128 whose button covers (0,0)-(100,100); dialogs and blockers on top.
TEST_F(TouchDispatchTest, RoutingTable) {
    // Lower numbers are asked first, and among equals the later registration. At (300, 300) the
    // menu refuses, the scroll view claims without swallowing, and the layer then gets the touch
    // too. Moves and ends go to claimants only, so the menu's refusal is its single line.
    const Spec layer{"layer", true, 0, false, {}};
    const Spec scroll{"scroll", false, 0, false, Rect(0, 0, 600, 600)};
    const Spec menu{"menu", false, -128, true, Rect(0, 0, 100, 100)};
    const Spec dialog{"dialog", false, -100009, true, Rect(500, 300, 100, 50)};
    const Spec dim{"dim", false, -100008, true, Rect(0, 0, 2000, 2000)};
    const Spec consume{"consume", false, -128, true, Rect(0, 0, 2000, 2000)};
    const Spec popupA{"popupA", false, -100019, true, Rect(0, 0, 2000, 2000)};
    const Spec popupB{"popupB", false, -100019, true, Rect(0, 0, 2000, 2000)};

    struct Row {
        const char* what;
        std::vector<Spec> handlers;
        Point at;
        Lines expected;
    };
    const std::vector<Row> rows = {
        {"menu button swallows: nobody else hears the touch",
         {layer, scroll, menu},
         {50, 50},
         {"menu.began+", "menu.moved", "menu.ended"}},
        {"off the button: the scroll view claims without swallowing, the layer hears it too",
         {layer, scroll, menu},
         {300, 300},
         {"menu.began-", "scroll.began+", "layer.touchesBegan(0)", "scroll.moved", "layer.touchesMoved(0)",
          "scroll.ended", "layer.touchesEnded(0)"}},
        {"outside every claim: only the all-at-once layer",
         {layer, scroll, menu},
         {900, 620},
         {"menu.began-", "scroll.began-", "layer.touchesBegan(0)", "layer.touchesMoved(0)",
          "layer.touchesEnded(0)"}},
        {"dialog button first",
         {layer, scroll, menu, dim, dialog},
         {520, 320},
         {"dialog.began+", "dialog.moved", "dialog.ended"}},
        {"outside the dialog's buttons the dimmed layer swallows",
         {layer, scroll, menu, dim, dialog},
         {50, 50},
         {"dialog.began-", "dim.began+", "dim.moved", "dim.ended"}},
        {"a blocker at -128 registered after the menus goes before them",
         {layer, scroll, menu, consume},
         {50, 50},
         {"consume.began+", "consume.moved", "consume.ended"}},
        {"two popups at one priority: the newer first",
         {layer, menu, popupA, popupB},
         {50, 50},
         {"popupB.began+", "popupB.moved", "popupB.ended"}},
        {"all-at-once handlers come last whatever their numbers",
         {Spec{"early", true, -200000, false, {}}, scroll},
         {10, 10},
         {"scroll.began+", "early.touchesBegan(0)", "scroll.moved", "early.touchesMoved(0)", "scroll.ended",
          "early.touchesEnded(0)"}},
    };

    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Handlers of the previous row are still registered and would otherwise answer in this
        // one.
        dispatcher()->removeAllDelegates();
        journal.clear();
        for (const Spec& s : row.handlers) add(s);
        touch.began(0, row.at);
        touch.moved(0, row.at);
        touch.ended(0, row.at);
        EXPECT_EQ(journal, row.expected);
        // An ended touch must leave the dispatcher's table, or a later touch with the same id
        // would meet it.
        EXPECT_EQ(dispatcher()->activeTouchCount(), 0u);
    }
}

TEST_F(TouchDispatchTest, CancellationReachesClaimantsAndAllAtOnce) {
    add({"layer", true, 0, false, {}});
    add({"scroll", false, 0, false, Rect(0, 0, 600, 600)});
    add({"menu", false, -128, true, Rect(0, 0, 100, 100)});
    touch.began(1, {300, 300});  // scroll + layer
    touch.began(2, {50, 50});    // menu, swallowed
    // Only the lines written by the cancellation are compared.
    journal.clear();
    dispatcher()->touchesCancelled({{1, {300, 300}}, {2, {50, 50}}});
    // Single handlers hear their cancellations touch by touch, then the layer gets one set. It
    // holds only touch 1, since the menu swallowed touch 2.
    EXPECT_EQ(journal, (Lines{"scroll.cancelled", "menu.cancelled", "layer.touchesCancelled(1)"}));
    EXPECT_EQ(dispatcher()->activeTouchCount(), 0u);
}

TEST_F(TouchDispatchTest, MultiTouchKeepsOneObjectPerFingerAndSetsHoldUnclaimedTouches) {
    add({"layer", true, 0, false, {}});
    Rec* menu = add({"menu", false, -128, true, Rect(0, 0, 100, 100)});
    // The pointers are only compared, never followed, as the touches may be gone by then.
    std::vector<Touch*> seen;
    menu->onBegan = [&](Touch* t) { seen.push_back(t); };
    menu->onEnded = [&](Touch* t) { seen.push_back(t); };

    // Three fingers arrive in one call. The menu swallows 7, so the layer's set holds 8 and 9.
    dispatcher()->touchesBegan({{7, {50, 50}}, {8, {300, 300}}, {9, {400, 400}}});
    Touch* seven = dispatcher()->activeTouch(7);
    ASSERT_NE(seven, nullptr);
    dispatcher()->touchesMoved({{7, {60, 60}}, {8, {310, 310}}});
    EXPECT_EQ(seven, dispatcher()->activeTouch(7));
    // The previous location is that of the last event and the start that of the beginning; after a
    // single move both are (50, 50).
    EXPECT_EQ(seven->getPreviousLocationInView(), Point(50, 50));
    EXPECT_EQ(seven->getStartLocationInView(), Point(50, 50));
    EXPECT_EQ(seven->getLocation(), Point(60, 640 - 60)) << "GL points are y up";
    dispatcher()->touchesEnded({{7, {60, 60}}, {8, {310, 310}}, {9, {400, 400}}});

    // The menu is asked about each finger before the layer hears its one set. Finger 9 did not
    // move, so the moved set holds 8 alone.
    EXPECT_EQ(journal, (Lines{"menu.began+", "menu.began-", "menu.began-", "layer.touchesBegan(89)", "menu.moved",
                              "layer.touchesMoved(8)", "menu.ended", "layer.touchesEnded(89)"}));
    ASSERT_EQ(seen.size(), 4u);  // began for 7, 8 and 9; ended for 7 only
    EXPECT_EQ(seen[0], seen[3]) << "the same object from began to ended";
    EXPECT_EQ(dispatcher()->activeTouchCount(), 0u);
}

TEST_F(TouchDispatchTest, PriorityChangeMakesMostRecentAndKeepsClaims) {
    Rec* a = add({"a", false, 0, true, kAll});
    add({"b", false, 0, true, kAll});
    touch.began(0, {10, 10});
    // Both have priority 0, so the newer b is asked first and swallows the touch.
    EXPECT_EQ(journal.front(), "b.began+");

    // a moves to the front of its equals while b holds touch 0.
    dispatcher()->setPriority(0, static_cast<TouchDelegate*>(a));
    // Setting the number a already had still made it the newest of its equals, so it takes touch 1
    // ahead of b.
    touch.began(1, {10, 10});
    dispatcher()->addOneByOneDelegate(a, -5, true);  // registering again replaces
    // A second entry for the same handler would make it hear each touch twice.
    EXPECT_EQ(dispatcher()->handlerCount(), 2u);
    EXPECT_EQ(dispatcher()->getPriority(static_cast<TouchDelegate*>(a)), -5);
    journal.clear();
    // The touches end in reverse order, so the journal shows that each goes to its own claimant,
    // although a now stands before b for new touches.
    touch.ended(1, {10, 10});
    touch.ended(0, {10, 10});
    EXPECT_EQ(journal, (Lines{"a.ended", "b.ended"})) << "claims survive re-registration";
}

TEST_F(TouchDispatchTest, FarBelowMinusHundredThousandAndManyRegistrations) {
    for (int i = 0; i < 2000; ++i) {
        Rec* r = Rec::create(&journal, "r");
        // The priorities run from -100009 down to -100499 and repeat every 50 rounds; each handler
        // is removed at once, so none may remain.
        dispatcher()->addOneByOneDelegate(r, -100009 - 10 * (i % 50), true);
        dispatcher()->removeDelegate(static_cast<TouchDelegate*>(r));
    }
    EXPECT_EQ(dispatcher()->handlerCount(), 0u);
    // The two priorities lie 4,000,000,000 apart, more than a 32-bit int holds, so the order has
    // to come from comparing them and not from subtracting.
    add({"low", false, -2000000000, true, Rect(0, 0, 10, 10)});
    add({"high", false, 2000000000, true, kAll});
    touch.tap({5, 5});
    touch.tap({50, 50});
    // A tap is a began and an ended without a move. The first falls inside the 10 x 10 claim of
    // low, which swallows it; the second is refused there and reaches high.
    EXPECT_EQ(journal, (Lines{"low.began+", "low.ended", "low.began-", "high.began+", "high.ended"}));
}

// A popup that closes itself on touch-ended: it leaves the dispatcher and
// gives up its last reference while its own callback runs.
TEST_F(TouchDispatchTest, HandlerRemovingItselfDuringDispatch) {
    Rec* below = add({"below", false, 10, false, kAll});
    (void)below;
    Rec* popup = Rec::create(&journal, "popup");
    popup->retain();  // the "screen" holds the popup
    // The function being run is itself a member of popup, so the dispatcher has to keep the object
    // alive until the callback returns, although both holders let go inside it.
    popup->onEnded = [this, popup](Touch*) {
        dispatcher()->removeDelegate(static_cast<TouchDelegate*>(popup));
        popup->release();
    };
    dispatcher()->addOneByOneDelegate(popup, -10, false);
    pool.drain();  // only the screen and the dispatcher hold it now

    // Neither handler swallows, so both claim both touches, and each would normally hear two ends.
    touch.began(1, {10, 10});
    touch.began(2, {20, 20});
    journal.clear();
    dispatcher()->touchesEnded({{1, {10, 10}}, {2, {20, 20}}});
    // Removed while ending touch 1: no call for touch 2.
    EXPECT_EQ(journal, (Lines{"popup.ended", "below.ended", "below.ended"}));
    EXPECT_EQ(dispatcher()->handlerCount(), 1u);
}

TEST_F(TouchDispatchTest, HandlersRemovedOrAddedDuringDispatch) {
    Rec* victim = add({"victim", false, -10, true, kAll});
    Rec* opener = add({"opener", false, -20, false, kAll});
    Rec* newcomer = nullptr;
    // Both steps run once only: the cleared victim and the kept newcomer make later calls of the
    // hook do nothing.
    opener->onBegan = [&](Touch*) {
        if (victim) {
            dispatcher()->removeDelegate(static_cast<TouchDelegate*>(victim));
            victim = nullptr;
        }
        // The new entry sorts ahead of the handler now running. It must not receive the current
        // touch, nor make opener hear it a second time.
        if (!newcomer) newcomer = add({"newcomer", false, -30, true, kAll});  // opens a popup above
    };
    touch.began(0, {10, 10});
    EXPECT_EQ(journal, (Lines{"opener.began+"})) << "neither the removed nor the added handler hears it";
    touch.ended(0, {10, 10});
    journal.clear();
    // With the dispatch over, the newcomer at -30 is asked first and swallows, so opener at -20
    // stays silent.
    touch.tap({10, 10}, 1);
    EXPECT_EQ(journal, (Lines{"newcomer.began+", "newcomer.ended"}));
}

TEST_F(TouchDispatchTest, GlobalSwitchDropsEventsAndForgetsEndedTouches) {
    add({"a", false, 0, true, kAll});
    touch.began(0, {10, 10});
    dispatcher()->setDispatchEvents(false);
    touch.moved(0, {20, 20});
    // The end still clears touch 0 from the table, though the handler that claimed it hears
    // nothing.
    touch.ended(0, {20, 20});
    touch.began(1, {10, 10});
    EXPECT_EQ(dispatcher()->activeTouchCount(), 0u);
    dispatcher()->setDispatchEvents(true);
    touch.ended(1, {10, 10});  // began while off: unknown now
    EXPECT_EQ(journal, (Lines{"a.began+"}));
    touch.tap({10, 10}, 2);
    // Normal service resumes with a new touch; nothing held back while the switch was off is
    // delivered late.
    EXPECT_EQ(journal, (Lines{"a.began+", "a.began+", "a.ended"}));
}

TEST_F(TouchDispatchTest, NoDispatchDuringTransition) {
    add({"a", false, 0, true, kAll});
    Director* d = Director::getInstance();
    d->runWithScene(Scene::create());
    FrameDriver::frame();
    d->replaceScene(TransitionCrossFade::create(1.f, Scene::create()));
    // The transition starts with this frame, not with the call to replaceScene.
    FrameDriver::frame();
    ASSERT_TRUE(d->isInTransition());
    touch.tap({10, 10});
    EXPECT_TRUE(journal.empty());
    // Slightly longer than the fade of one second, so that the transition is over.
    FrameDriver::advance(1.1f);
    ASSERT_FALSE(d->isInTransition());
    touch.tap({10, 10});
    EXPECT_EQ(journal, (Lines{"a.began+", "a.ended"}));
}

TEST_F(TouchDispatchTest, HostInputIsQueuedToTheFrameAndConvertsPixels) {
    Director* d = Director::getInstance();
    d->setFrameSize(Size(2272, 1280));  // twice the design size
    Rec* a = add({"a", false, 0, true, Rect(0, 0, 200, 200)});
    Point where;
    a->onBegan = [&](Touch* t) { where = t->getLocationInView(); };

    // This call takes frame pixels. The frame is twice the design size, so (200, 100) becomes the
    // point (100, 50).
    HostInput::touchBegan(3, 200, 100);
    EXPECT_TRUE(journal.empty()) << "nothing before the frame";
    FrameDriver::frame();
    EXPECT_EQ(journal, (Lines{"a.began+"}));
    EXPECT_EQ(where, Point(100, 50));
    // The same place given in design points, which must not be halved again.
    HostInput::touches(TouchPhase::Ended, {{3, 100, 50}}, HostInput::Units::DesignPoints);
    FrameDriver::frame();
    EXPECT_EQ(journal, (Lines{"a.began+", "a.ended"}));
}

TEST_F(TouchDispatchTest, BeganForAnIdStillDownCancelsTheOldTouch) {
    add({"a", false, 0, true, kAll});
    touch.began(4, {10, 10});
    Touch* first = dispatcher()->activeTouch(4);
    // Keeping the old touch alive prevents its address from being reused for the new one, which
    // would make the comparison below fail by chance.
    first->retain();
    touch.began(4, {30, 30});
    // The old touch is closed before the new one opens, so a handler never has two open touches
    // with one id.
    EXPECT_EQ(journal, (Lines{"a.began+", "a.cancelled", "a.began+"}));
    EXPECT_NE(dispatcher()->activeTouch(4), first);
    first->release();
}

// ---- layers ----

namespace {
// Implements the began call of both handler kinds, so the line in the journal tells how the layer
// was registered. Returning true from touchBegan claims the touch.
class TouchLayer : public Layer {
public:
    static TouchLayer* create(Lines* j) {
        auto* l = new TouchLayer();
        l->init();
        l->journal = j;
        l->autorelease();
        return l;
    }
    bool touchBegan(Touch*) override {
        journal->push_back("layer.began");
        return true;
    }
    void touchesBegan(Set*) override { journal->push_back("layer.touchesBegan"); }
    Lines* journal = nullptr;
};
}  // namespace

TEST_F(TouchDispatchTest, LayerRegistersWhileOnStageByItsSettings) {
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    FrameDriver::frame();
    TouchLayer* layer = TouchLayer::create(&journal);
    // Off stage this only stores the wish; registration follows when the layer enters the running
    // scene.
    layer->setTouchEnabled(true);
    EXPECT_FALSE(dispatcher()->isRegistered(static_cast<TouchesDelegate*>(layer))) << "off stage";
    scene->addChild(layer);
    EXPECT_TRUE(dispatcher()->isRegistered(static_cast<TouchesDelegate*>(layer)));

    // On stage, a new mode takes effect at once: the layer leaves the all-at-once handlers and
    // joins the one-by-one ones, and does not stand in both.
    layer->setTouchMode(TouchMode::OneByOne);
    layer->setTouchPriority(-7);
    EXPECT_FALSE(dispatcher()->isRegistered(static_cast<TouchesDelegate*>(layer)));
    EXPECT_EQ(dispatcher()->getPriority(static_cast<TouchDelegate*>(layer)), -7);
    touch.tap({1, 1});
    EXPECT_EQ(journal, (Lines{"layer.began"}));

    layer->setTouchEnabled(false);
    EXPECT_EQ(dispatcher()->handlerCount(), 0u);
    layer->setTouchEnabled(true);
    // Leaving the stage unregisters the layer even though touch is enabled, so no touch reaches a
    // node that is no longer shown.
    layer->removeFromParent();
    EXPECT_EQ(dispatcher()->handlerCount(), 0u);
}
