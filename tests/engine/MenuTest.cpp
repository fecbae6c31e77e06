/*
 * Drives a Menu with injected touches and checks which of them fire its item. The fixture puts one
 * 200 x 80 button on a running scene and registers a second touch delegate behind the menu.
 * Touches go through the Director's dispatcher, so a test reads two results: the senders recorded
 * by the target, and the touches that got past the menu. The last test leaves touches aside and
 * checks the pictures and scale of an image item directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/nodes/Sprite.h"
#include "engine/platform/Application.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/ui/Menu.h"
#include "support/FrameDriver.h"
#include "support/TouchInjector.h"

using namespace engine;
using testsupport::FrameDriver;
using testsupport::TouchInjector;

namespace {

// Records the sender of each activation, so a test can check both how often an item fired and
// which one it was.
class Target : public Object {
public:
    void onItem(Object* sender) { fired.push_back(sender); }
    std::vector<Object*> fired;
};

// Sees every touch the menu does not swallow.
class Below : public Object, public TouchDelegate {
public:
    bool touchBegan(Touch*) override {
        ++began;
        // Not claiming the touch means that just its start is counted, and that the delegate does
        // not disturb later steps.
        return false;
    }
    int began = 0;
};

// One event of a scripted touch; play() sends a list of them in order.
struct Step {
    TouchPhase phase;
    Point at;  // GL points
};

}  // namespace

class MenuTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        // Running one frame first puts the scene on stage, so the menu added below joins a running
        // scene.
        FrameDriver::frame();
        // Made with new, so the fixture holds a reference that TearDown gives back.
        target = new Target();
        // A 200 x 80 button centred at (300, 200) in GL points.
        item = MenuItem::create(target, selMenu(&Target::onItem));
        item->setContentSize(Size(200, 80));
        item->setPosition(Point(300, 200));
        menu = Menu::create(item, nullptr);
        menu->setPosition(Point(0, 0));
        scene->addChild(menu);
        // Registered without swallowing at priority 100, behind the menu: a touch that the menu
        // claims does not get here.
        Director::getInstance()->getTouchDispatcher()->addOneByOneDelegate(&below, 100, false);
    }
    void TearDown() override {
        EngineTest::TearDown();
        // Released after the base class has torn down, so the target is still alive if anything in
        // the scene refers to it until then.
        target->release();
    }

    // Sends the steps as one finger, touch id 0.
    void play(const std::vector<Step>& steps) const {
        for (const Step& s : steps) {
            switch (s.phase) {
                case TouchPhase::Began:
                    touch.began(0, s.at);
                    break;
                case TouchPhase::Moved:
                    touch.moved(0, s.at);
                    break;
                case TouchPhase::Ended:
                    touch.ended(0, s.at);
                    break;
                case TouchPhase::Cancelled:
                    touch.cancelled(0, s.at);
                    break;
            }
        }
    }

    // Keeps the autoreleased menu and item alive while a test moves them about, until the test
    // drains it or ends.
    ReleasePool pool;
    Scene* scene = nullptr;
    Target* target = nullptr;
    MenuItem* item = nullptr;
    Menu* menu = nullptr;
    Below below;
    TouchInjector touch{TouchInjector::Coords::GL};
};

TEST_F(MenuTest, ItemFiresOnlyWhenTheFingerIsLiftedOnIt) {
    using P = TouchPhase;
    // The button covers x 200 to 400 and y 160 to 240. So alsoOn is inside near the top right
    // corner, and off is 60 points above the top edge.
    const Point on(300, 200), alsoOn(390, 230), off(300, 300);
    struct Row {
        const char* what;
        std::vector<Step> steps;
        int fired;
        int reachedBelow;
    };
    // The two numbers in each row are the expected activations and the expected touches that reach
    // the delegate below.
    const std::vector<Row> rows = {
        {"tap", {{P::Began, on}, {P::Ended, on}}, 1, 0},
        {"slide within the item", {{P::Began, on}, {P::Moved, alsoOn}, {P::Ended, alsoOn}}, 1, 0},
        {"finger leaves and lifts outside", {{P::Began, on}, {P::Moved, off}, {P::Ended, off}}, 0, 0},
        {"finger leaves and comes back", {{P::Began, on}, {P::Moved, off}, {P::Moved, on}, {P::Ended, on}}, 1, 0},
        {"lifted outside without a move", {{P::Began, on}, {P::Ended, off}}, 0, 0},
        {"cancelled", {{P::Began, on}, {P::Cancelled, on}}, 0, 0},
        {"outside: not claimed, not swallowed", {{P::Began, off}, {P::Ended, off}}, 0, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The rows share one fixture, so both records start afresh each time.
        target->fired.clear();
        below.began = 0;
        play(row.steps);
        EXPECT_EQ(static_cast<int>(target->fired.size()), row.fired);
        if (row.fired) {
            EXPECT_EQ(target->fired[0], item) << "the item is the sender";
        }
        EXPECT_EQ(below.began, row.reachedBelow);
        // However the touch went, the menu must end up idle, or the next row would start with a
        // stuck touch.
        EXPECT_FALSE(item->isSelected());
        EXPECT_FALSE(menu->isTrackingTouch());
    }
}

TEST_F(MenuTest, SelectionFollowsTheFinger) {
    touch.began(0, {300, 200});
    EXPECT_TRUE(item->isSelected());
    EXPECT_EQ(menu->getSelectedItem(), item);
    // Still the same touch, now above the button: the item loses its selection, but the menu keeps
    // following the finger.
    touch.moved(0, {300, 300});
    EXPECT_FALSE(item->isSelected());
    touch.moved(0, {300, 210});
    EXPECT_TRUE(item->isSelected());
    touch.began(1, {300, 200});  // one touch at a time
    // The menu is busy with touch 0, so touch 1 is not claimed and passes through to the delegate
    // below.
    EXPECT_EQ(below.began, 1);
    touch.ended(1, {300, 200});
    touch.ended(0, {300, 210});
    // Lifting finger 1 on the item fires nothing; the single activation belongs to finger 0.
    EXPECT_EQ(target->fired.size(), 1u);
}

TEST_F(MenuTest, NothingIsClaimedWhenDisabledOrHidden) {
    struct Row {
        const char* what;
        std::function<void(bool)> set;
    };
    Layer* holder = Layer::create();
    scene->addChild(holder);
    // The menu moves under a layer so that an ancestor can be hidden without hiding the scene. The
    // pool keeps it alive between the two parents.
    menu->removeFromParent();
    holder->addChild(menu);
    // Each setter applies its obstacle when given true and lifts it when given false.
    const std::vector<Row> rows = {
        {"disabled item", [&](bool off) { item->setEnabled(!off); }},
        {"hidden item", [&](bool off) { item->setVisible(!off); }},
        {"disabled menu", [&](bool off) { menu->setEnabled(!off); }},
        {"hidden menu", [&](bool off) { menu->setVisible(!off); }},
        {"hidden ancestor", [&](bool off) { holder->setVisible(!off); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        target->fired.clear();
        below.began = 0;
        row.set(true);
        touch.tap({300, 200});
        EXPECT_TRUE(target->fired.empty());
        EXPECT_EQ(below.began, 1);
        row.set(false);
        // The same tap fires once the obstacle is lifted, which shows that the obstacle alone had
        // blocked it.
        touch.tap({300, 200});
        EXPECT_EQ(target->fired.size(), 1u);
    }
}

TEST_F(MenuTest, ActivateOnTouchBeganFiresOnceAtTheStart) {
    menu->setActivateOnTouchBegan(true);
    touch.began(0, {300, 200});
    EXPECT_EQ(target->fired.size(), 1u);
    // The item has already fired, so it is not left selected, and the later move and lift must not
    // fire it again.
    EXPECT_FALSE(item->isSelected());
    touch.moved(0, {310, 200});
    touch.ended(0, {310, 200});
    EXPECT_EQ(target->fired.size(), 1u);
    EXPECT_EQ(below.began, 0) << "still swallowed";
}

TEST_F(MenuTest, ScrollToleranceDropsATouchThatMovedTooFar) {
    // The limit is 30 points and is inclusive: from x 250, ending at 280 (30 away) fires and 281
    // (31 away) does not. It applies to each axis separately: (280, 170) is 30 off on both, about
    // 42 in a straight line, and still fires.
    menu->setIgnoreTouchWhileScrolling(true, 30);
    struct Row {
        Point to;
        bool fires;
    };
    // From (250, 200); every end point lies on the button.
    const std::vector<Row> rows = {
        {{280, 200}, true}, {{281, 200}, false}, {{220, 200}, true}, {{219, 200}, false},
        {{250, 230}, true}, {{250, 231}, false}, {{280, 170}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "to " << row.to.x << "," << row.to.y);
        target->fired.clear();
        touch.began(0, {250, 200});
        touch.moved(0, row.to);
        // The selection is dropped at the move itself, before the finger is lifted.
        EXPECT_EQ(item->isSelected(), row.fires);
        touch.ended(0, row.to);
        EXPECT_EQ(target->fired.size(), row.fires ? 1u : 0u);
    }
    // Without the option the same drag fires.
    menu->setIgnoreTouchWhileScrolling(false);
    target->fired.clear();
    touch.drag({250, 200}, {281, 200});
    EXPECT_EQ(target->fired.size(), 1u);
}

TEST_F(MenuTest, CancelTouchUnselectsWithoutFiring) {
    touch.began(0, {300, 200});
    ASSERT_TRUE(menu->isTrackingTouch());
    menu->cancelTouch();
    EXPECT_FALSE(item->isSelected());
    // The finger is still down after the cancel, but the rest of its touch must be ignored, even
    // though it ends on the item.
    touch.moved(0, {300, 205});
    touch.ended(0, {300, 205});
    EXPECT_TRUE(target->fired.empty());
    // A new touch works again, so cancelling left nothing behind.
    touch.tap({300, 200});
    EXPECT_EQ(target->fired.size(), 1u);
}

TEST_F(MenuTest, PriorityAndRegistration) {
    TouchDispatcher* d = Director::getInstance()->getTouchDispatcher();
    // The cast selects the TouchDelegate base, the type under which the dispatcher knows the menu.
    EXPECT_EQ(d->getPriority(static_cast<TouchDelegate*>(menu)), Menu::kDefaultPriority);
    menu->setTouchPriority(-100009);
    EXPECT_EQ(d->getPriority(static_cast<TouchDelegate*>(menu)), -100009);
    // Leaving the scene must also take the menu out of the dispatcher, which would otherwise keep
    // a delegate that is off stage.
    menu->removeFromParent();
    EXPECT_FALSE(d->isRegistered(static_cast<TouchDelegate*>(menu)));
}

// The dispatcher was off when the finger lifted; the menu must not stay
// stuck on that touch.
TEST_F(MenuTest, ATouchLostWhileDispatchWasOffDoesNotBlockTheMenu) {
    TouchDispatcher* d = Director::getInstance()->getTouchDispatcher();
    touch.began(0, {300, 200});
    d->setDispatchEvents(false);
    // Not delivered, so the menu still believes that touch 0 is down.
    touch.ended(0, {300, 200});
    d->setDispatchEvents(true);
    EXPECT_TRUE(target->fired.empty());
    // A different touch id, so the menu has to give up the lost touch before it can claim this
    // one.
    touch.tap({300, 200}, 1);
    EXPECT_EQ(target->fired.size(), 1u);
}

TEST_F(MenuTest, ItemThatRemovesTheMenuWhileFiring) {
    struct Closer : Object {
        Menu* menu = nullptr;
        int fired = 0;
        void close(Object*) {
            ++fired;
            // Drops the scene's reference while the menu is still handling the touch. After the
            // drain below that is the last one, so the menu has to stay valid until its handler
            // returns.
            menu->removeFromParent();
        }
    };
    Closer closer;
    closer.menu = menu;
    // Takes the place of the fixture's target, so the activation is counted in closer.
    item->setTarget(&closer, selMenu(&Closer::close));
    pool.drain();  // only the scene holds the menu
    touch.tap({300, 200});
    EXPECT_EQ(closer.fired, 1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

namespace {
// An application whose game mode can be switched during a test.
class GameApp : public Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
    bool isGameMode() const override { return game; }
    bool game = true;
};
}  // namespace

TEST_F(MenuTest, ImageItemsShowTheirStatesAndZoomInGameMode) {
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    frames->addFakeSheet("ui.plist", {{"btn.png", {100, 40}}, {"btn_on.png", {100, 40}}, {"btn_off.png", {90, 30}}});
    frames->addSpriteFramesWithFile("ui.plist");
    auto* image = MenuItemImage::create();
    image->setNormalSpriteFrame(frames->spriteFrameByName("btn.png"));
    image->setSelectedSpriteFrame(frames->spriteFrameByName("btn_on.png"));
    image->setDisabledSpriteFrame(frames->spriteFrameByName("btn_off.png"));
    EXPECT_EQ(image->getContentSize(), Size(100, 40));
    EXPECT_EQ(image->getVisibleImage(), image->getNormalImage());

    // The item is not handed app, yet its zoom follows app.game: constructing an Application makes
    // it the current one.
    GameApp app;
    image->setScale(2.f);
    image->selected();
    EXPECT_EQ(image->getVisibleImage(), image->getSelectedImage());
    // The zoom multiplies the item's own scale of 2, and unselecting must bring back 2, not 1.
    EXPECT_FLOAT_EQ(image->getScale(), 2.f * MenuItemImage::kPressedZoom);
    image->unselected();
    EXPECT_FLOAT_EQ(image->getScale(), 2.f);
    image->setEnabled(false);
    EXPECT_EQ(image->getVisibleImage(), image->getDisabledImage());

    app.game = false;
    // Enabled again first, since the item was left disabled above.
    image->setEnabled(true);
    image->selected();
    EXPECT_FLOAT_EQ(image->getScale(), 2.f) << "no zoom outside game mode";

    // A new normal picture replaces the old one and sets the size.
    image->setNormalImage(Sprite::createWithSpriteFrame(frames->spriteFrameByName("btn_off.png")));
    EXPECT_EQ(image->getContentSize(), Size(90, 30));
    // Still three pictures, normal, selected and disabled: the old normal one was removed, not
    // just covered.
    EXPECT_EQ(image->getChildrenCount(), 3u);
}
