/*
 * Checks how a popup takes touches and keys away from what lies beneath it and gives them back on
 * closing. The fixture opens a scene and adds children whose input flags differ; the tests then
 * show popups over it and compare the flags as a short text before, during and after. Each popup
 * restores only what it switched off itself, so nested popups are closed newest first.
 */
#include <gtest/gtest.h>

#include "NoloPopupScene.h"
#include "NoloSceneFixture.h"
#include "engine/input/Keypad.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Menu.h"

using engine::Director;
using engine::Layer;
using engine::Node;
using testsupport::FrameDriver;

namespace {

constexpr const char* kPopupFile = "layouts/toolkit/nolo_popup.ccbi";

// Asks the dispatcher itself, since the touch flag alone does not show whether the handler is
// registered. The cast picks the scene's TouchDelegate base, the type the dispatcher is asked
// about.
bool touchRegistered(NoloScene* scene) {
    return Director::getInstance()->getTouchDispatcher()->isRegistered(static_cast<engine::TouchDelegate*>(scene));
}

}  // namespace

// A running toolkit scene beneath, holding a layer with touches and keys on,
// one with both off, and a menu.
class NoloPopupSceneTest : public NoloSceneTest {
protected:
    void SetUp() override {
        NoloSceneTest::SetUp();
        // The lines below need the opened scene, and a fatal failure here also keeps the test body
        // from running.
        ASSERT_TRUE(open());
        on = Layer::create();
        on->setTouchEnabled(true);
        on->setKeypadEnabled(true);
        off = Layer::create();
        menu = engine::Menu::create();
        scene->addChild(on);
        scene->addChild(off);
        scene->addChild(menu);
        ASSERT_TRUE(menu->isTouchEnabled());
    }

    // With null as the first argument the popup attaches to the running scene. The driven frame
    // lets its entrance finish, after which its own touch handler is on.
    NoloPopupScene* show(NoloPopupScene* popup) {
        popup->showPopup(nullptr, 10);
        FrameDriver::frame();
        return popup;
    }
    Node* popupMenu(NoloPopupScene* popup) const { return NoloUtil::findFirstChildByTag(popup, "popupMenu", true); }
    // What beneath has touches and keys on, as "touches/keys" of the scene,
    // the layer that had them on, the one that had them off and the menu.
    std::string beneath() const {
        auto flag = [](bool b) { return b ? "1" : "0"; };
        return std::string(flag(scene->isTouchEnabled())) + flag(on->isTouchEnabled()) + flag(off->isTouchEnabled()) +
               flag(menu->isTouchEnabled()) + "/" + flag(scene->isKeypadEnabled()) + flag(on->isKeypadEnabled()) +
               flag(off->isKeypadEnabled());
    }

    Layer* on = nullptr;
    Layer* off = nullptr;
    engine::Menu* menu = nullptr;
};

TEST_F(NoloPopupSceneTest, APopupSilencesExactlyWhatWasOnBeneathAndRestoresItOnClose) {
    // Read as scene, on, off and menu for touches, then scene, on and off for keys: everything is
    // on except the layer that was never enabled.
    ASSERT_EQ(beneath(), "1101/110");
    NoloPopupScene* popup = show(NoloPopupScene::create(kPopupFile, 0));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getParent(), scene);
    EXPECT_EQ(popup->getPopupParent(), scene);
    EXPECT_EQ(beneath(), "0000/000");
    EXPECT_FALSE(touchRegistered(scene));
    EXPECT_TRUE(touchRegistered(popup)) << "the popup's own handler comes on after its entrance";
    EXPECT_TRUE(popup->isTouchEnabled());
    auto* ownMenu = dynamic_cast<engine::Menu*>(popupMenu(popup));
    ASSERT_NE(ownMenu, nullptr);
    EXPECT_FALSE(ownMenu->isTouchEnabled()) << "the sweep covers the popup's own layout too";

    // The same tap is repeated after closing and then gives an event, which shows that the popup
    // and not a wrong position kept it away here.
    touch.tap(at(tagged("btn"), 50, 50));
    EXPECT_TRUE(scene->events.empty());

    // Closing takes the popup out of its parent, which may hold the last reference; this one keeps
    // it alive for the checks that follow.
    engine::Ref<NoloPopupScene> keep(popup);
    popup->closePopup();
    EXPECT_EQ(popup->getParent(), nullptr);
    EXPECT_EQ(beneath(), "1101/110") << "the layer that was off stays off";
    EXPECT_TRUE(touchRegistered(scene));
    EXPECT_FALSE(touchRegistered(popup));
    touch.tap(at(tagged("btn"), 50, 50));
    EXPECT_EQ(scene->eventTexts(), std::vector<std::string>{"click:onClick(1)"});
}

TEST_F(NoloPopupSceneTest, TouchesBeneathCanStayOnWhileKeysPause) {
    auto* popup = new NoloPopupScene();
    // The first flag governs touches beneath and the second keys: false leaves the touches at
    // 1101, true turns the keys to 000.
    ASSERT_TRUE(popup->initWithConfig(false, true));
    popup->autorelease();
    ASSERT_TRUE(popup->setMainLayoutFile(kPopupFile, 0));
    show(popup);
    EXPECT_EQ(beneath(), "1101/000");
    popup->closePopup();
    EXPECT_EQ(beneath(), "1101/110");
}

TEST_F(NoloPopupSceneTest, ASecondPopupSilencesTheFirstUntilItCloses) {
    NoloPopupScene* first = show(NoloPopupScene::create(kPopupFile, 0));
    NoloPopupScene* second = show(NoloPopupScene::create(kPopupFile, 0));
    EXPECT_FALSE(first->isTouchEnabled());
    EXPECT_FALSE(first->isKeypadEnabled());
    EXPECT_FALSE(touchRegistered(first));
    EXPECT_TRUE(touchRegistered(second));

    second->closePopup();
    EXPECT_TRUE(first->isTouchEnabled());
    EXPECT_TRUE(first->isKeypadEnabled());
    EXPECT_TRUE(touchRegistered(first));
    // The scene's input was already off when the second popup came, so closing that one must not
    // turn it on.
    EXPECT_EQ(beneath(), "0000/000") << "still the first popup's";
    first->closePopup();
    EXPECT_EQ(beneath(), "1101/110");
}

TEST_F(NoloPopupSceneTest, TheBackKeyClosesThePopupAndNothingElse) {
    engine::Ref<NoloPopupScene> popup(show(NoloPopupScene::create(kPopupFile, 0)));
    testsupport::TouchInjector::back();
    FrameDriver::frame();
    EXPECT_EQ(popup->getParent(), nullptr);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), scene);
    EXPECT_FALSE(Director::getInstance()->isEndRequested());
    EXPECT_EQ(beneath(), "1101/110");

    testsupport::TouchInjector::back();
    // The same key now reaches the scene, which answers by asking the director to end.
    EXPECT_TRUE(Director::getInstance()->isEndRequested()) << "the scene beneath has the key again";
}
