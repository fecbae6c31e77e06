/*
 * Shared fixture and recording classes for tests that read layout files. LayoutTest builds a
 * loader library and a running scene, and its read and show helpers make a new reader per call on
 * that library. While a file loads, the reader asks Owner or Dialog to bind members and resolve
 * handlers by name, and they keep what they are given as public fields for a test to inspect.
 * Bound nodes are held by reference and released in the destructors, so a new member needs both a
 * binding and a release.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/layout/LayoutReader.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/LabelTTF.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/ui/ControlButton.h"
#include "engine/ui/MenuItem.h"
#include "support/FrameDriver.h"
#include "support/LogCapture.h"
#include "support/ResourceScope.h"

namespace layouttest {

// What a screen looks like to the reader: members, handlers, timeline
// callbacks and the completion delegate, with a record of what it was told.
class Owner : public engine::Node,
              public engine::MemberAssigner,
              public engine::SelectorResolver,
              public engine::CallbackResolver,
              public engine::AnimationDelegate {
public:
    static Owner* create() { return engine::createAutoreleased<Owner>(); }
    // Gives back the references taken when members were bound. Members that stayed null, such as
    // mBadge after a type mismatch, go through the same call.
    ~Owner() override {
        engine::safeRelease(mSprite);
        engine::safeRelease(mTitle);
        engine::safeRelease(mCloseItem);
        engine::safeRelease(mBadge);
        engine::safeRelease(mPanel);
        engine::safeRelease(mOnShow);
        engine::safeRelease(mInnerRoot);
    }

    // The macros are not handed target or memberName, yet they depend on the parameters around
    // them, so these names must stay as they are. A name that matches none of them falls through
    // to false.
    bool onAssignMember(engine::Object* target, const std::string& memberName, engine::Node* node) override {
        LAYOUT_MEMBER(this, "mSprite", engine::Sprite, mSprite);
        LAYOUT_MEMBER(this, "mTitle", engine::LabelTTF, mTitle);
        LAYOUT_MEMBER(this, "mCloseItem", engine::MenuItemImage, mCloseItem);
        LAYOUT_MEMBER(this, "mBadge", engine::Sprite, mBadge);
        LAYOUT_MEMBER(this, "mPanel", engine::Layer, mPanel);
        LAYOUT_MEMBER(this, "mOnShow", engine::Node, mOnShow);
        LAYOUT_MEMBER(this, "mInnerRoot", engine::Node, mInnerRoot);
        return false;
    }
    // Null for an unknown name leaves the menu item without a handler; the load goes on.
    engine::SelMenuHandler onResolveMenuSelector(engine::Object* target, const std::string& selectorName) override {
        LAYOUT_MENU_SELECTOR(this, "onClose", Owner::onClose);
        return nullptr;
    }
    engine::SelControlHandler onResolveControlSelector(engine::Object* target,
                                                       const std::string& selectorName) override {
        LAYOUT_CONTROL_SELECTOR(this, "onGo", Owner::onGo);
        return nullptr;
    }
    engine::FiniteTimeAction* onResolveTimelineCallback(engine::Node* target, const std::string& name) override {
        // Answers for itself alone, so a callback aimed at another target gets no action from this
        // owner.
        if (target != this) return nullptr;
        // The name is copied into the lambda because the reference ends with this call. The owner
        // is captured as a plain pointer, so it has to be alive when the action runs.
        return engine::CallLambda::create([this, name] { callbacks.push_back(name); });
    }
    void animationCompleted(const std::string& name) override { completed.push_back(name); }

    void onClose(engine::Object*) { ++closes; }
    void onGo(engine::Object*, engine::ControlEvent) { ++gos; }

    engine::Sprite* mSprite = nullptr;
    engine::LabelTTF* mTitle = nullptr;
    engine::MenuItemImage* mCloseItem = nullptr;
    engine::Sprite* mBadge = nullptr;
    engine::Layer* mPanel = nullptr;
    engine::Node* mOnShow = nullptr;
    engine::Node* mInnerRoot = nullptr;
    int closes = 0;
    int gos = 0;
    // Names are appended as the timeline reaches them, so order and repeats are both kept.
    std::vector<std::string> callbacks;
    std::vector<std::string> completed;
};

// A custom class of the game as its loader builds it: a coloured node that
// binds its own members and takes the integer property "mType".
class Dialog : public engine::ColoredNode, public engine::MemberAssigner {
public:
    static Dialog* create() { return engine::createAutoreleased<Dialog>(); }
    // Reports success without calling ColoredNode::init, so a dialog's state comes from its field
    // defaults and the layout.
    bool init() override { return true; }
    ~Dialog() override {
        engine::safeRelease(mTitleLabel);
        engine::safeRelease(mBlockLayer);
    }
    bool onAssignMember(engine::Object* target, const std::string& memberName, engine::Node* node) override {
        LAYOUT_MEMBER(this, "mTitleLabel", engine::LabelTTF, mTitleLabel);
        LAYOUT_MEMBER(this, "mBlockLayer", engine::LayerColor, mBlockLayer);
        return false;
    }
    // Starts at a value the fixtures do not use, which tells a property that was never delivered
    // from one that was.
    int mType = -1;
    engine::LabelTTF* mTitleLabel = nullptr;
    engine::LayerColor* mBlockLayer = nullptr;
    std::vector<std::string> seen;  // the custom properties, as "name=kind:value"
};

class DialogBuilderLoader : public engine::NodeLoader {
public:
    static DialogBuilderLoader* create() { return engine::createAutoreleased<DialogBuilderLoader>(); }
    engine::Node* createNode(engine::Node*, engine::LayoutReader*) override { return Dialog::create(); }
    bool onHandleProperty(engine::Node* node, engine::Node* parent, const std::string& name,
                          const engine::LayoutValue& value, engine::LayoutReader* reader) override {
        // Valid because createNode above makes a Dialog for this loader's nodes.
        auto* d = static_cast<Dialog*>(node);
        using K = engine::LayoutValue::Kind;
        if (name == "mType") {
            d->mType = value.asInt();
            return true;
        }
        // The kind is checked along with the name. A "speed" of another kind skips this branch and
        // ends up at the base loader, so a wrongly parsed value does not appear in seen.
        if (name == "speed" && value.kind() == K::Float) {
            d->seen.push_back("speed=" + std::to_string(value.asFloat()));
            return true;
        }
        if (name == "area" && value.kind() == K::List) {
            // The sizes are cut to whole numbers for a short text: 64 by 32 is recorded as
            // "area=64x32".
            d->seen.push_back("area=" + std::to_string(static_cast<int>(value.asSize().width)) + "x" +
                              std::to_string(static_cast<int>(value.asSize().height)));
            return true;
        }
        if (name == "enabled" && value.kind() == K::Check) {
            d->seen.push_back(std::string("enabled=") + (value.asBool() ? "true" : "false"));
            return true;
        }
        if (name == "caption" && value.kind() == K::Text) {
            d->seen.push_back("caption=" + value.asString());
            return true;
        }
        if (name == "panel" && value.kind() == K::File) {
            d->seen.push_back("panel=" + value.fileName());
            // The loader has to place the nested node itself, as the reader only hands it over.
            // The file name is recorded even when there is no node to add.
            if (value.asNode()) d->addChild(value.asNode());
            return true;
        }
        return engine::NodeLoader::onHandleProperty(node, parent, name, value, reader);
    }
};

// Every layout test: a fresh director, the fixtures as resources, the test
// sheet loaded, a library of its own with "Dialog" registered, and a running
// scene to put roots on.
class LayoutTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        testsupport::EngineTest::SetUp();
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheets/ui_test.plist");
        library = engine::NodeLoaderLibrary::createDefault();
        // createDefault returns an object this fixture does not own yet. The extra reference keeps
        // the library usable through the test and is given back in TearDown.
        library->retain();
        library->registerNodeLoader("Dialog", DialogBuilderLoader::create());
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        // Runs one frame with no time passing, so the scene is in place before the test body
        // begins and no animation has moved.
        testsupport::FrameDriver::frame(0);
    }
    void TearDown() override {
        // The engine is taken down first and the library released after it, the reverse of the
        // order in SetUp.
        testsupport::EngineTest::TearDown();
        engine::safeRelease(library);
    }

    engine::Node* read(const std::string& file, engine::Object* owner = nullptr) {
        return engine::LayoutReader::create(library)->read(file, owner);
    }
    // Reads and puts the root on stage.
    engine::Node* show(const std::string& file, engine::Object* owner = nullptr) {
        engine::Node* root = read(file, owner);
        // A failed read is handed back as null without touching the scene, so the caller can
        // assert on it.
        if (root) scene->addChild(root);
        return root;
    }

    // Members are destroyed in reverse order of declaration, so being first makes the pool go
    // last. Autoreleased nodes and loaders therefore outlive the log capture and the resource
    // scope; moving this line would change that.
    engine::ReleasePool pool;
    ResourceScope resources{TUMBLEROO_FIXTURES_DIR};
    LogCapture log;
    engine::NodeLoaderLibrary* library = nullptr;
    engine::Scene* scene = nullptr;
};

}  // namespace layouttest
