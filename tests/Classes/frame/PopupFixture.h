#pragma once

#include <memory>
#include <string>

#include "BackBtnManager.h"
#include "Dialog.h"
#include "Effect.h"
#include "ImageDialog.h"
#include "IntroScene.h"
#include "BuilderLoader.h"
#include "Loading.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/ui/Menu.h"
#include "support/ResourceScope.h"
#include "support/TouchInjector.h"
#include "support/jvm/JavaSide.h"

// A running scene over the content pack (its generated sheets included), with
// the loaders of the popups registered as the title and main-menu scenes
// register them, and the main UI sheet loaded.
class PopupTest : public testsupport::JavaSideTest {
protected:
    void SetUp() override {
        JavaSideTest::SetUp();
        resources = std::make_unique<ResourceScope>(contentDir(),
                                                    std::vector<std::string>{TUMBLEROO_GENERATED_CONTENT_DIR});
        IntroScene::registerLoaders();
        // The main menu's own.
        registerBuilderLoader<ImageDialog, engine::NodeLoader>("ImageDialog");
        BackBtnManager::Inst()->clear();
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ccbResources/ui001.plist");
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        testsupport::FrameDriver::frame();
    }
    void TearDown() override {
        engine::Director::getInstance()->reset();
        BackBtnManager::Inst()->clear();
        resources.reset();
        JavaSideTest::TearDown();
    }

    static engine::TouchDispatcher* touches() { return engine::Director::getInstance()->getTouchDispatcher(); }
    // The registered one-by-one priority of a layer (menus, blockers).
    static int priorityOf(engine::Layer* layer) {
        return touches()->getPriority(static_cast<engine::TouchDelegate*>(layer));
    }
    static bool registered(engine::Layer* layer) {
        return touches()->isRegistered(static_cast<engine::TouchDelegate*>(layer));
    }

    template <typename T>
    static T* read(const std::string& file, float x = 568, float y = 320) {
        return dynamic_cast<T*>(Utils::readNodeFromLayoutFile(file, x, y));
    }

    std::unique_ptr<ResourceScope> resources;
    engine::Scene* scene = nullptr;
    testsupport::TouchInjector gl{testsupport::TouchInjector::Coords::GL};
};

// A menu item that counts its activations, on a menu at the screens' own
// priority.
class CountingTarget : public engine::Object {
public:
    void onTap(engine::Object*) { ++taps; }
    int taps = 0;
};

// A screen-wide menu with one item covering the whole design area.
inline engine::Menu* screenMenu(CountingTarget* target) {
    engine::MenuItem* item = engine::MenuItem::create(target, engine::selMenu(&CountingTarget::onTap));
    item->setContentSize(engine::Size(1136, 640));
    item->setAnchorPoint(engine::Point(0, 0));
    item->setPosition(engine::Point(0, 0));
    engine::Menu* menu = engine::Menu::create(item, nullptr);
    menu->setPosition(engine::Point(0, 0));
    return menu;
}
