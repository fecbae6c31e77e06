/*
 * Tests what game objects do as nodes of a running scene: their collision rectangles, pausing,
 * timelines, the flags they take on entering, and the way to game over. The fixture sets up a fake
 * sprite sheet, a loader library and a scene, then show() reads a layout file into that scene.
 * Layout nodes of class "MapTile" are built as RecordingTile, which logs finished timelines. Time
 * moves only through FrameDriver, so positions and timeline ends can be predicted.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Ball.h"
#include "GameLayer.h"
#include "GameLayerTestAccess.h"
#include "GameObject.h"
#include "BuilderLoader.h"
#include "MapTile.h"
#include "engine/actions/Actions.h"
#include "engine/layout/LayoutReader.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/textures/SpriteFrameCache.h"
#include "support/FrameDriver.h"
#include "support/ResourceScope.h"

using namespace engine;
using LayerAccess = GameLayerTestAccess;
using testsupport::FrameDriver;

namespace {

// A tile that remembers the ends of its timelines.
class RecordingTile : public MapTile {
public:
    // Autoreleased, so a pool must exist; the fixture's pool member provides it.
    static RecordingTile* create() { return createAutoreleased<RecordingTile>(); }
    // Names are appended and never cleared, so a test tells a second run of the same timeline by
    // the size growing from 1 to 2.
    void animationCompleted(const std::string& name) override { ended.push_back(name); }
    std::vector<std::string> ended;
};

class GameObjectTest : public testsupport::EngineTest {
protected:
    // The order matters: the fake sheet must be known before its frames are added, and the frames
    // before a layout asks for "tile.png".
    void SetUp() override {
        EngineTest::SetUp();
        SpriteFrameCache::getInstance()->addFakeSheet("objects.plist", {{"tile.png", Size(48, 48)}});
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile("objects.plist");
        library = NodeLoaderLibrary::createDefault();
        // Keeps the library for the whole test, beyond the pool's hold on it; TearDown gives this
        // reference back.
        library->retain();
        // Files that name "MapTile" now yield a RecordingTile, which the cast in show() relies on.
        library->registerNodeLoader("MapTile", BuilderLoader<RecordingTile, GameObjectLoader>::create());
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        // A frame of no length lets the scene start before tiles are added, since tiles set
        // themselves up on entering.
        FrameDriver::frame(0);
    }
    void TearDown() override {
        EngineTest::TearDown();
        safeRelease(library);
        SpriteFrameCache::getInstance()->reset();
    }
    RecordingTile* show(const std::string& file, const Point& at) {
        auto* tile = dynamic_cast<RecordingTile*>(LayoutReader::create(library)->read("layouts/" + file));
        // EXPECT and a null return instead of ASSERT, which works only in functions returning
        // void. Callers assert on the result.
        EXPECT_NE(tile, nullptr) << file;
        if (!tile) return nullptr;
        // Placed before it is added, because a tile records its origin as it enters.
        tile->setPosition(at);
        scene->addChild(tile);
        return tile;
    }

    ReleasePool pool;
    ResourceScope resources{TUMBLEROO_FIXTURES_DIR};
    NodeLoaderLibrary* library = nullptr;
    Scene* scene = nullptr;
};

// The rectangle comes from the box if there is one, else from the picture, else it is empty. With
// scale applied, the 40 x 40 box would read 80 x 80.
TEST_F(GameObjectTest, CollisionRectangles) {
    RecordingTile* boxed = show("object_with_box.ccbi", Point(100, 100));
    ASSERT_NE(boxed, nullptr);
    EXPECT_EQ(boxed->getType(), OBJ_NORMAL) << "the loader sets the type from \"mType\"";
    boxed->setScale(2);
    boxed->setRotation(45);
    EXPECT_EQ(boxed->getBoundingRect(), Rect(80, 80, 40, 40)) << "the box alone, unscaled and unturned";

    // The 48 x 48 picture is centred on the tile, so a tile at 24 gives a rectangle from 0 to 48.
    RecordingTile* pictured = show("object_with_sprite.ccbi", Point(24, 24));
    ASSERT_NE(pictured, nullptr);
    EXPECT_EQ(pictured->getType(), OBJ_WEAK);
    EXPECT_EQ(pictured->getBoundingRect(), Rect(0, 0, 48, 48)) << "the picture's own size, not its scale";

    RecordingTile* bare = show("object_bare.ccbi", Point(300, 200));
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->getBoundingRect(), Rect());
}

TEST_F(GameObjectTest, PauseReachesChildrenButNotGrandchildren) {
    MapTile* tile = MapTile::create();
    Node* child = Node::create();
    Node* grandchild = Node::create();
    tile->addChild(child);
    child->addChild(grandchild);
    scene->addChild(tile);
    // The cast gives the braced list a single element type, which the loop needs to deduce it.
    for (Node* n : {static_cast<Node*>(tile), child, grandchild})
        n->runAction(MoveBy::create(1, Point(100, 0)));

    // Each node moves 100 in one second within its parent's space, so half a second is worth 50.
    // Only the grandchild gets there, as pause() stops at direct children.
    tile->pause();
    FrameDriver::advance(0.5f);
    EXPECT_EQ(tile->getPositionX(), 0);
    EXPECT_EQ(child->getPositionX(), 0);
    EXPECT_NEAR(grandchild->getPositionX(), 50, 0.5);

    // The held moves go on from where they stopped: half a second more brings 50, not 100.
    tile->resume();
    FrameDriver::advance(0.5f);
    EXPECT_NEAR(tile->getPositionX(), 50, 0.5);
    EXPECT_NEAR(child->getPositionX(), 50, 0.5);
}

TEST_F(GameObjectTest, TimelinesRunOnlyWithAManager) {
    RecordingTile* plain = RecordingTile::create();
    scene->addChild(plain);
    // Built in code, this tile has no animation manager; both calls must do nothing rather than
    // fail.
    plain->runAnimation("appear");
    plain->setAnimationStretchFactor(2);
    FrameDriver::advance(1);
    EXPECT_TRUE(plain->ended.empty());

    RecordingTile* tile = show("object_with_box.ccbi", Point(100, 100));
    ASSERT_NE(tile, nullptr);
    tile->runAnimation("appear");
    FrameDriver::advance(0.25f);
    EXPECT_EQ(tile->ended, std::vector<std::string>{"appear"});
    EXPECT_EQ(tile->mBoundingBox->getPosition(), Point(-20, -10));

    // The factor multiplies the duration. "appear" ended within 0.25 s before; doubled, it must
    // still run at 0.3 s and be over at 0.45 s.
    tile->setAnimationStretchFactor(2);
    tile->runAnimation("appear");
    FrameDriver::advance(0.3f);
    EXPECT_EQ(tile->ended.size(), 1u) << "twice as long now";
    FrameDriver::advance(0.15f);
    EXPECT_EQ(tile->ended.size(), 2u);

    // Leaving drops the manager and the children.
    tile->removeFromParent();
    EXPECT_EQ(AnimationManager::fromNode(tile), nullptr);
    EXPECT_EQ(tile->getChildrenCount(), 0u);
}

TEST_F(GameObjectTest, TilesTakeTheirFlagsByTypeWhenTheyEnter) {
    // Relies on the type values being consecutive; a type numbered after OBJ_SPIKE_MOVE falls
    // outside the loop until the bound is moved.
    for (int type = OBJ_BALL; type <= OBJ_SPIKE_MOVE; ++type) {
        MapTile* tile = MapTile::create();
        // Type and position go in before addChild, since the flags and the origin are taken from
        // them on entering.
        tile->setType(type);
        tile->setPosition(Point(72, 120));
        scene->addChild(tile);
        const bool mover = type == OBJ_ENEMY_FALL || type == OBJ_FALL || type == OBJ_THIEF || type == OBJ_SCUTEPI;
        const bool through = type == OBJ_GOAL || type == OBJ_ITEM_DOUBLEJUMP || type == OBJ_ITEM_INFINITE_DOUBLEJUMP ||
                             type == OBJ_ITEM_FLOAT || type == OBJ_ITEM_REVERSE || type == OBJ_ITEM_INVINCIBLE;
        EXPECT_EQ(tile->mMover, mover) << type;
        EXPECT_EQ(tile->mPassThrough, through) << type;
        EXPECT_EQ(tile->mDisabled, type == OBJ_SPIKE_MOVE) << "a moving spike starts lowered; " << type;
        EXPECT_FALSE(tile->mRemoved || tile->mFalling || tile->mMoving) << type;
        EXPECT_EQ(tile->mOrigin, Point(72, 120)) << type;
    }
}

// The tile finds the screen through the running layer that BaseLayer holds for the whole program,
// so the GameLayer here needs no scene.
TEST_F(GameObjectTest, GameOverReachesOnlyThePlayScreen) {
    GameLayer* game = GameLayer::create();
    MapTile* tile = MapTile::create();
    BaseLayer::setRunningLayer(game);
    tile->handleGameover();
    EXPECT_TRUE(LayerAccess::gameOverPending(game));

    // Cleared by hand, so that the false below speaks for the second call alone.
    LayerAccess::gameOverPending(game) = false;
    BaseLayer::setRunningLayer(createAutoreleased<BaseLayer>());
    tile->handleGameover();
    EXPECT_FALSE(LayerAccess::gameOverPending(game)) << "another screen is not the play screen";
    // The running layer is shared between tests and must not point to a layer of this one
    // afterwards.
    BaseLayer::setRunningLayer(nullptr);
}

}  // namespace
