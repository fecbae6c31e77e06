/*
 * Checks which layers receive the back and menu keys, in what order and under which serial number.
 * Each KeyLayer appends its presses to one shared log, so a comparison of the whole list covers
 * receivers, order and serials together. Presses from TouchInjector are delivered inside the call,
 * while those from HostInput wait for the next frame. A layer takes part only while it is both
 * enabled and on stage.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/input/HostInput.h"
#include "engine/input/Keypad.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "support/FrameDriver.h"
#include "support/TouchInjector.h"

using namespace engine;
using testsupport::FrameDriver;
using testsupport::TouchInjector;

namespace {

struct Press {
    std::string who;
    Key key;
    unsigned long serial;
    bool operator==(const Press& o) const { return who == o.who && key == o.key && serial == o.serial; }
};

// Lets the test framework print a readable list when two logs differ, for example "screen:back:7".
std::ostream& operator<<(std::ostream& os, const Press& p) {
    return os << p.who << (p.key == Key::Back ? ":back:" : ":menu:") << p.serial;
}

class KeyLayer : public Layer {
public:
    // The keypad is enabled before the layer has a parent, so it starts to receive keys only once
    // it is added to the running scene.
    static KeyLayer* create(std::vector<Press>* log, const std::string& name) {
        auto* l = new KeyLayer();
        l->init();
        l->log = log;
        l->name = name;
        l->setKeypadEnabled(true);
        l->autorelease();
        return l;
    }
    void keyBackClicked(const KeyEvent& e) override {
        log->push_back({name, e.key, e.serial});
        // Runs after the press is logged and as the last step, so whatever the callback adds or
        // removes cannot change the order of the entries.
        if (onBack) onBack();
    }
    void keyMenuClicked(const KeyEvent& e) override { log->push_back({name, e.key, e.serial}); }

    std::vector<Press>* log = nullptr;
    std::string name;
    std::function<void()> onBack;
};

}  // namespace

class KeypadTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        FrameDriver::frame();
    }
    KeypadDispatcher* keypad() { return Director::getInstance()->getKeypadDispatcher(); }

    ReleasePool pool;
    Scene* scene = nullptr;
    std::vector<Press> log;
};

TEST_F(KeypadTest, EveryEnabledDelegateGetsThePressWithOneSerial) {
    KeyLayer* screen = KeyLayer::create(&log, "screen");
    KeyLayer* popup = KeyLayer::create(&log, "popup");
    KeyLayer* quiet = KeyLayer::create(&log, "quiet");
    quiet->setKeypadEnabled(false);
    // Enabled but never added to the scene, so its name must not turn up in the log.
    KeyLayer* offStage = KeyLayer::create(&log, "offStage");
    (void)offStage;
    scene->addChild(screen);
    scene->addChild(popup);
    scene->addChild(quiet);

    unsigned long first = TouchInjector::back();
    unsigned long second = TouchInjector::menu();
    EXPECT_NE(first, second);
    // Both layers get the same serial for one press, in the order they were added, and the next
    // press gets a new one.
    EXPECT_EQ(log, (std::vector<Press>{{"screen", Key::Back, first},
                                       {"popup", Key::Back, first},
                                       {"screen", Key::Menu, second},
                                       {"popup", Key::Menu, second}}));

    log.clear();
    quiet->setKeypadEnabled(true);  // on stage: registers at once
    popup->removeFromParent();
    unsigned long third = TouchInjector::back();
    // The popup is gone, and quiet comes after screen because it registered last.
    EXPECT_EQ(log, (std::vector<Press>{{"screen", Key::Back, third}, {"quiet", Key::Back, third}}));
}

// A back key that closes the popup it reaches and opens another one.
TEST_F(KeypadTest, DelegatesAddedOrRemovedDuringThePress) {
    KeyLayer* screen = KeyLayer::create(&log, "screen");
    KeyLayer* popup = KeyLayer::create(&log, "popup");
    KeyLayer* next = KeyLayer::create(&log, "next");
    // This layer is not in the scene yet, so without its own reference the drain below would
    // destroy it.
    next->retain();
    scene->addChild(screen);
    scene->addChild(popup);
    // Together with the scene's reference this makes two after the drain. The callback gives up
    // both, and the popup dies in the middle of the delivery.
    popup->retain();
    screen->onBack = [&] {
        // Acts on the first press only, since the pointer is null afterwards.
        if (popup) {
            popup->removeFromParent();
            popup->release();  // the last reference goes during the press
            popup = nullptr;
            scene->addChild(next);
        }
    };
    // Drops the references from creation. The running scene, and through it the screen layer, stay
    // alive.
    pool.drain();
    unsigned long s1 = TouchInjector::back();
    unsigned long s2 = TouchInjector::back();
    // The first press reaches neither the popup, removed before its turn, nor the layer added
    // meanwhile. From the second press on, the new layer takes part.
    EXPECT_EQ(log, (std::vector<Press>{{"screen", Key::Back, s1}, {"screen", Key::Back, s2}, {"next", Key::Back, s2}}));
    next->release();
}

TEST_F(KeypadTest, HostKeysArriveInTheNextFrame) {
    scene->addChild(KeyLayer::create(&log, "screen"));
    HostInput::keyBack();
    EXPECT_TRUE(log.empty());
    FrameDriver::frame();
    ASSERT_EQ(log.size(), 1u);
    // The dispatcher's last serial is the one the layer was given, so it can be used to recognise
    // a press later.
    EXPECT_EQ(log[0].serial, keypad()->lastSerial());
}
