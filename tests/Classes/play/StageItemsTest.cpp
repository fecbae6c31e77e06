/*
 * Gives the player items on a running stage and checks what they do to the board, the ball, the
 * event log and the progress. Items are bits in a mask, handed over either by touching rows in the
 * pause menu, which charges diamonds, or by calling the layer's onResume() with the mask directly.
 * Either way they wait in STATE_APPLYING_ITEMS until a short timer applies them, so tests let some
 * frames pass before looking. Effect counts are compared with a baseline taken beforehand.
 */
#include <gtest/gtest.h>

#include "BallTestAccess.h"
#include "CreateMapScene.h"
#include "Effect.h"
#include "MapTile.h"
#include "StageItemsFixture.h"
#include "engine/scene/Director.h"
#include "engine/textures/SpriteFrameCache.h"

using namespace engine;
using testsupport::JavaSide;

namespace {

// Effects the removal and the ball's modes add at z 10.
int effectsAtZ10(GameLayer* game) {
    int n = 0;
    for (Node* child : game->getChildren())
        if (dynamic_cast<Effect*>(child) && child->getZOrder() == 10) ++n;
    return n;
}

int countOf(const std::vector<GameObject*>& objects, int type) {
    int n = 0;
    for (GameObject* object : objects)
        if (object->getType() == type) ++n;
    return n;
}

// Computes the centre of a 48 unit cell and compares it exactly: row 1, column 4 is (216, 72). It
// therefore suits objects that rest on the grid, not moving ones.
GameObject* objectAt(const std::vector<GameObject*>& objects, int row, int column, int type) {
    const Point centre(24 + 48 * column, 24 + 48 * row);
    for (GameObject* object : objects)
        if (object->getType() == type && object->getPosition() == centre) return object;
    return nullptr;
}

// A missing object, sprite or frame counts as not shown, so a misspelt frame name fails the check
// instead of crashing.
bool shows(GameObject* object, const std::string& frame) {
    SpriteFrame* f = SpriteFrameCache::getInstance()->spriteFrameByName(frame);
    return object && object->getSprite() && f && object->getSprite()->isFrameDisplayed(f);
}

}  // namespace

TEST_F(StageItemsTest, NewItemsAreLoggedInBitOrderAfterTheCharge) {
    GameLayer* game = play(0, 4);
    setDiamonds(100);
    PauseMenu* menu = pause(game);
    // The rows are touched in the opposite order to the expected events: item4 has the lower bit,
    // so its purchase is logged first although it was chosen second.
    touchItem(menu, "item3");
    touchItem(menu, "item4");
    menu->onResume(nullptr);
    // 0x14 is 4 + 16, one bit for each of the two items.
    EXPECT_EQ(GameLayerTestAccess::itemState(game), 0x14);
    const std::vector<std::string> lines = JavaSide::webLog();
    std::vector<std::string> buys;
    for (const std::string& line : lines)
        if (line.find("\"name\":\"BUY_") != std::string::npos) buys.push_back(line);
    ASSERT_EQ(buys.size(), 2u);
    EXPECT_NE(buys[0].find("BUY_ITEM_REMOVE_ENEMY"), std::string::npos);
    EXPECT_NE(buys[1].find("BUY_ITEM_RAINBOW"), std::string::npos);
    for (const std::string& line : buys) {
        EXPECT_NE(line.find("[\"stage\",\"stage.w1.s5\"]"), std::string::npos) << line;
        // The items cost 40 and 20, leaving 40 of the 100 diamonds. Both events report 40, so the
        // whole sum is charged before the first one is sent; charging one by one would show 80
        // first.
        EXPECT_NE(line.find("[\"user_diamond\",\"40\"]"), std::string::npos) << line;
    }

    // Touches do not steer while the items wait to apply.
    EXPECT_EQ(GameLayerTestAccess::gameState(game), STATE_APPLYING_ITEMS);
    // 0.2 seconds are 12 frames, enough for the timer to fire and play to resume.
    advance(0.2f);
    EXPECT_EQ(GameLayerTestAccess::gameState(game), STATE_PLAYING);
    const int effects = effectsAtZ10(game);

    // Opening and closing with nothing new: no event, no second effect.
    const std::size_t sent = JavaSide::webLog().size();
    // The item state still holds both items here, so this checks that resuming tells newly bought
    // items from those already applied.
    menu = pause(game);
    menu->onResume(nullptr);
    advance(0.2f);
    EXPECT_EQ(JavaSide::webLog().size(), sent);
    EXPECT_EQ(effectsAtZ10(game), effects);
}

TEST_F(StageItemsTest, RemovalTakesEnemiesAndObstaclesAndReplacesSolidOnes) {
    GameLayer* game = play(0, 4,
                           {{cellIndex(5, 4), R"({"type":12})"},
                            {cellIndex(5, 6), R"({"type":6})"},
                            {cellIndex(5, 8), R"({"type":15,"interval":99,"firedirection":0})"},
                            {cellIndex(1, 4), R"({"type":3})"},
                            {cellIndex(1, 5), R"({"type":3})"},
                            {cellIndex(1, 7), R"({"type":11})"},
                            {cellIndex(1, 10), R"({"type":25})"}});
    const int blocksBefore = countOf(objects(), OBJ_NORMAL);
    game->onPause(nullptr);
    game->onResume(ITEM_REMOVE_ENEMY | ITEM_REMOVE_OBSTACLE);
    // The baseline is taken after resuming but before the timer fires, so the difference below
    // counts just the effects of the removal.
    const int effectsBefore = effectsAtZ10(game);
    AudioEngine::getInstance()->clearCalls();
    advance(0.2f);
    // Seven objects burst in the same step, yet the sound is expected once, not once per object.
    EXPECT_EQ(playedFX(FX_BURST), 1);
    const std::vector<GameObject*> now = objects();
    for (int type : {OBJ_ENEMY, OBJ_ENEMY_FALL, OBJ_CANNON, OBJ_SPIKE, OBJ_ELECTRIC, OBJ_SPIKE_MOVE})
        EXPECT_EQ(countOf(now, type), 0) << type;
    // One effect for each of the seven objects added to the stage above.
    EXPECT_EQ(effectsAtZ10(game) - effectsBefore, 7);
    // Spikes and electric blocks leave plain blocks of the checkerboard; the
    // moving spike already stood on one.
    EXPECT_EQ(countOf(now, OBJ_NORMAL), blocksBefore + 3);
    struct Cell {
        int row, column;
        const char* frame;
    };
    // The picture follows from row plus column: 1 + 4 is odd and gives block_normal02, while 1 + 5
    // and 1 + 7 are even and give block_normal01.
    for (const Cell& c : {Cell{1, 4, "block_normal02_world01.png"}, Cell{1, 5, "block_normal01_world01.png"},
                          Cell{1, 7, "block_normal01_world01.png"}}) {
        GameObject* block = objectAt(now, c.row, c.column, OBJ_NORMAL);
        ASSERT_NE(block, nullptr) << c.row << "," << c.column;
        EXPECT_EQ(block->getZOrder(), 1);
        EXPECT_TRUE(shows(block, c.frame)) << c.row << "," << c.column;
    }
}

TEST_F(StageItemsTest, ObstaclesVanishAgainAfterAGameOver) {
    GameLayer* game = play(0, 4, {{cellIndex(1, 12), R"({"type":3})"}});
    game->onPause(nullptr);
    game->onResume(ITEM_REMOVE_OBSTACLE);
    advance(0.2f);
    ASSERT_EQ(countOf(objects(), OBJ_SPIKE), 0);
    // Sets the flag that the layer acts on in its next frame, which saves steering the ball into
    // something deadly. The rebuilt stage shows its spike for a moment, until the remembered item
    // is applied again.
    GameLayerTestAccess::gameOverPending(game) = true;
    frame();
    EXPECT_EQ(countOf(objects(), OBJ_SPIKE), 1) << "the rebuilt stage has its spike";
    advance(0.15f);
    EXPECT_EQ(countOf(objects(), OBJ_SPIKE), 0);
}

TEST_F(StageItemsTest, BallModesComeWithTheirEffect) {
    GameLayer* game = play(0, 4);
    Ball* ball = GameLayerTestAccess::ball(game);
    // Reverse controls with the finger held to the right.
    ball->setMode(false, false, false, true, false);
    // Set after setMode(), so the finger counts as held while the controls are reversed. Leaving
    // that mode has to flip the value to -1; flipping it twice would bring back 1.
    BallTestAccess::direction(ball) = 1;
    game->onPause(nullptr);
    game->onResume(ITEM_INFINITE_DOUBLE_JUMP);
    const int before = effectsAtZ10(game);
    advance(0.2f);
    EXPECT_TRUE(ball->hasInfiniteDoubleJump());
    EXPECT_TRUE(ball->hasDoubleJump());
    EXPECT_FALSE(ball->isReversed());
    EXPECT_EQ(BallTestAccess::direction(ball), -1) << "the held input turns round once";
    EXPECT_EQ(effectsAtZ10(game) - before, 1);

    ball->setVx(120);
    ball->setVy(-300);
    game->onPause(nullptr);
    game->onResume(ITEM_RAINBOW);
    EXPECT_EQ(GameLayerTestAccess::gameState(game), STATE_APPLYING_ITEMS);
    // Seven frames are enough for the timer. The ball then floats and has lost its infinite double
    // jump, as the new mode replaces the old one instead of adding to it.
    advance(0.11f);
    EXPECT_TRUE(ball->isFloating());
    EXPECT_FALSE(ball->hasInfiniteDoubleJump());
}

TEST_F(StageItemsTest, FloatZeroesTheSpeed) {
    GameLayer* game = play(0, 4);
    Ball* ball = GameLayerTestAccess::ball(game);
    game->onPause(nullptr);
    game->onResume(ITEM_RAINBOW);
    frames(5);
    ball->setVx(120);
    ball->setVy(-300);
    GameLayerTestAccess::ball(game) = ball;
    // Applied straight from the timer's callback.
    GameLayerTestAccess::itemState(game) = ITEM_RAINBOW;
    // Called directly so that no frame runs between applying the item and reading the speed;
    // movement in a frame could change the zeroes checked below.
    game->applyBoughtItems();
    EXPECT_TRUE(ball->isFloating());
    EXPECT_FLOAT_EQ(ball->getVx(), 0);
    EXPECT_FLOAT_EQ(ball->getVy(), 0);
}

TEST_F(StageItemsTest, ASkipMovesOnWithoutADialog) {
    GameLayer* game = play(0, 4);
    game->onPause(nullptr);
    game->onResume(ITEM_SKIP_STAGE);
    advance(0.15f);
    const auto clears = events("stage_clear");
    ASSERT_EQ(clears.size(), 1u);
    EXPECT_NE(clears[0].find("[\"item_skip\",\"o\"]"), std::string::npos) << clears[0];
    EXPECT_TRUE(dm->isSkippedStageUid("stage.w1.s5"));
    EXPECT_EQ(childrenTagged(TAG_RESULT_DIALOG).size(), 0u);
    // Play began at stage index 4, so the skip has moved the selection on by one. The cleared item
    // state below means the next stage does not start with the skip still set.
    EXPECT_EQ(dm->getSelectedStageIndex(), 5);
    EXPECT_EQ(GameLayerTestAccess::itemState(game), 0);
}

TEST_F(StageItemsTest, ASkipInTestPlayReturnsToTheEditor) {
    // Test play takes its map as text and has no stage in the world list, which is why run() is
    // used here without play() selecting one.
    testPlay(stageText());
    GameLayer* game = run();
    game->onPause(nullptr);
    game->onResume(ITEM_SKIP_STAGE);
    advance(0.15f);
    EXPECT_TRUE(events("stage_clear").empty());
    // The return to the editor is a scene change, so half a second of frames passes before the
    // running scene is examined.
    frames(30);
    EXPECT_NE(dynamic_cast<CreateMapScene*>(Director::getInstance()->getRunningScene()), nullptr);
}

TEST_F(StageItemsTest, TheFreeItemIconGoesOnlyWithAUsedGrantedItem) {
    GameLayer* game = play(0, 2);  // grants "item1" only
    ASSERT_EQ(childrenTagged(TAG_FREE_ITEM_ICON).size(), 1u);
    game->onPause(nullptr);
    game->onResume(ITEM_SKIP_STAGE);
    advance(0.15f);
    // The skip is not the item this stage grants, so using it leaves the icon in place.
    EXPECT_EQ(childrenTagged(TAG_FREE_ITEM_ICON).size(), 1u);

    GameLayer* other = play(0, 1);  // grants "item4"
    ASSERT_EQ(childrenTagged(TAG_FREE_ITEM_ICON).size(), 1u);
    other->onPause(nullptr);
    // This is the bit of item4, the granted item, so using it takes the icon away.
    other->onResume(ITEM_REMOVE_ENEMY);
    advance(0.15f);
    EXPECT_EQ(childrenTagged(TAG_FREE_ITEM_ICON).size(), 0u);
}
