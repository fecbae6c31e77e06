#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Ball.h"
#include "BallTestAccess.h"
#include "BaseLayer.h"
#include "Effect.h"
#include "GameLayer.h"
#include "GameLayerTestAccess.h"
#include "BuilderLoader.h"
#include "GameObject.h"
#include "MapTile.h"
#include "SaveDataFixture.h"
#include "SoundManager.h"
#include "support/FrameDriver.h"
#include "support/ResourceScope.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "support/ChatScope.h"

using BallAccess = BallTestAccess;
using LayerAccess = GameLayerTestAccess;

// A game object built without a layout file: its box is centred on its
// position; its step moves it by its velocity; it records its contacts.
class TestObject : public GameObject {
public:
    TestObject() = default;
    static TestObject* make(int type, const engine::Point& at, const engine::Size& size = engine::Size(48, 48)) {
        TestObject* o = engine::createAutoreleased<TestObject>();
        o->mType = type;
        o->setPosition(at);
        o->setBox(size);
        return o;
    }
    void setBox(const engine::Size& size) {
        mBoundingBox = engine::Node::create();
        mBoundingBox->setContentSize(size);
        mBoundingBox->setAnchorPoint(engine::Point(0.5f, 0.5f));
        mBoundingBox->setPosition(engine::Point(0, 0));
    }
    void update(float dt) override {
        ++steps;
        setPosition(getPositionX() + mVx * dt, getPositionY() + mVy * dt);
        mMoving = mVx != 0 || mVy != 0;
        if (onStep) onStep(this);
    }
    void handleCollisionWith(GameObject* other) override {
        touched.push_back(other);
        if (onTouch) onTouch(this, other);
    }

    int steps = 0;
    std::vector<GameObject*> touched;
    std::function<void(TestObject*)> onStep;
    std::function<void(TestObject*, GameObject*)> onTouch;
};

// A tile built without a layout file, for the tiles the ball treats by type.
inline MapTile* makeTile(int type, const engine::Point& at, const engine::Size& size = engine::Size(48, 48)) {
    MapTile* tile = MapTile::create();
    tile->mType = type;
    tile->setPosition(at);
    tile->mBoundingBox = engine::Node::create();
    tile->mBoundingBox->setContentSize(size);
    tile->mBoundingBox->setAnchorPoint(engine::Point(0.5f, 0.5f));
    tile->mPassThrough = type == OBJ_GOAL || type == OBJ_ITEM_DOUBLEJUMP || type == OBJ_ITEM_INFINITE_DOUBLEJUMP ||
                         type == OBJ_ITEM_FLOAT || type == OBJ_ITEM_REVERSE || type == OBJ_ITEM_INVINCIBLE;
    return tile;
}

// A ball with a 40 x 40 box centred on its position, and the rates it takes
// when it enters the play screen.
inline Ball* makeBall(const engine::Point& at) {
    Ball* ball = Ball::create();
    ball->mBoundingBox = engine::Node::create();
    ball->mBoundingBox->setContentSize(engine::Size(40, 40));
    ball->mBoundingBox->setAnchorPoint(engine::Point(0.5f, 0.5f));
    ball->mMover = true;
    ball->mType = OBJ_BALL;
    // At the point, with the rates of play.
    ball->reset(at);
    return ball;
}

// A play layer that is not on screen, holding objects built in the test, over
// the fixture catalogue (with "stage.w1.s2" worth 3 diamonds) and a new save.
class PlayFieldTest : public SaveDataTest {
protected:
    void SetUp() override {
        SaveDataTest::SetUp();
        dm->parseGameDataFromJSON(fixture("gamedata/complete.json").c_str());
        ASSERT_TRUE(dm->loadUserData());
        dm->makeDataNewType();
        resources = std::make_unique<ResourceScope>(contentDir(), std::vector<std::string>{TUMBLEROO_GENERATED_CONTENT_DIR});
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ccbResources/ui001.plist");
        registerBuilderLoader<Effect, engine::NodeLoader>("Effect");
        chatScope = std::make_unique<ChatScope>(dm->getMaxChannel(), dm->getMaxUser(), "others", dm->messageFadeTime());
        layer = GameLayer::create();
        layer->retain();
        BaseLayer::setRunningLayer(layer);
        engine::AudioEngine::getInstance()->reset();
    }
    void TearDown() override {
        chatScope.reset();
        BaseLayer::setRunningLayer(nullptr);
        engine::Director::getInstance()->reset();
        layer->release();
        pool.drain();
        resources.reset();
        SaveDataTest::TearDown();
    }

    Ball* addBall(const engine::Point& at) {
        Ball* ball = makeBall(at);
        LayerAccess::ball(layer) = ball;
        layer->addChild(ball, 5);
        return ball;
    }
    TestObject* add(int type, const engine::Point& at, int z = 1) {
        TestObject* o = TestObject::make(type, at);
        layer->addChild(o, z);
        return o;
    }
    // Puts the layer on a running scene, so timers and actions run.
    void showLayer() {
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(layer);
        engine::Director::getInstance()->runWithScene(scene);
        testsupport::FrameDriver::frame();
        BaseLayer::setRunningLayer(layer);
        // Entering froze the objects until the start.
        for (engine::Node* child : layer->getChildren())
            if (auto* object = dynamic_cast<GameObject*>(child)) object->resume();
    }

    // The effects played since the test began (or the last clear), in order.
    static std::vector<int> played() {
        std::vector<int> out;
        for (const engine::AudioCall& call : engine::AudioEngine::getInstance()->calls("playEffect"))
            for (int fx = 0; fx < SoundManager::kFXCount; ++fx)
                if (SoundManager::sharedManager()->getFXFileName(fx) == call.path) out.push_back(fx);
        return out;
    }
    static void clearPlayed() { engine::AudioEngine::getInstance()->clearCalls(); }

    // The effects read from this file and added to the layer.
    int effectsOn(int z) const {
        int n = 0;
        for (engine::Node* child : layer->getChildren())
            if (dynamic_cast<Effect*>(child) && child->getZOrder() == z) ++n;
        return n;
    }

    GameLayer* layer = nullptr;
    std::unique_ptr<ResourceScope> resources;
    std::unique_ptr<ChatScope> chatScope;
};
