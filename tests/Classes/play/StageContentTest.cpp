/*
 * Loads the generated layout files through the game's own readers and checks that each one gives
 * the right kind of node, with the timelines and named children its users ask for. Layout tests go
 * through read(), which also inspects the log, and pass nodes on to expectSequences(). Stage tests
 * take cells from the data manager as 260 entries, row by row from the bottom, and own one
 * reference to each. The final test feeds those cells to a single open play layer and rebuilds it
 * for stage after stage. A world has to be selected before paths or stages that depend on it are
 * asked for.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Ball.h"
#include "BallTestAccess.h"
#include "Bullet.h"
#include "DataManager.h"
#include "Effect.h"
#include "GameLayerTestAccess.h"
#include "GameObject.h"
#include "JsonTreeConverter.h"
#include "MapTile.h"
#include "Tutorial.h"
#include "Utils.h"
#include "engine/layout/AnimationManager.h"
#include "engine/text/LabelTTF.h"
#include "support/TempDir.h"
#include "support/jvm/PlayDriver.h"

using namespace engine;
using BallAccess = BallTestAccess;
using LayerAccess = GameLayerTestAccess;

namespace {

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the address sanitizer with a macro, Clang through __has_feature. The second test
// is nested because a preprocessor without __has_feature could not parse it as part of the same
// condition. The flag thins out the stage list in EveryGeneratedStageBuildsWhole.
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

class StageContentTest : public testsupport::PlayTest {
protected:
    // Reads a layout file with the game's loaders; no line of the reader may
    // complain about it.
    Node* read(const std::string& file) {
        // The log is emptied first so that the two checks below speak for this file alone; a
        // complaint left by an earlier read would otherwise be blamed on it.
        log.clear();
        Node* node = Utils::readNodeFromLayoutFile(file, 0, 0);
        // A failed EXPECT does not leave the function, so a null node still goes back to the
        // caller. Callers that dereference the result need their own ASSERT; a dynamic_cast of
        // null simply stays null.
        EXPECT_NE(node, nullptr) << file;
        EXPECT_FALSE(log.contains(LogLevel::Warn, "LayoutReader", "")) << file << "\n" << log.dump();
        EXPECT_FALSE(log.contains(LogLevel::Error, "LayoutReader", "")) << file << "\n" << log.dump();
        return node;
    }
    // Returns void because ASSERT_NE needs that. A missing manager ends this helper only, and the
    // calling test carries on with its next check.
    static void expectSequences(Node* node, const std::vector<std::string>& names, const std::string& file) {
        AnimationManager* manager = AnimationManager::fromNode(node);
        ASSERT_NE(manager, nullptr) << file;
        for (const std::string& name : names)
            EXPECT_TRUE(manager->hasSequence(name)) << file << ": " << name;
    }
};

TEST_F(StageContentTest, EveryObjectLayoutOfEveryThemeLoads) {
    std::vector<int> worlds;
    for (int i = 0; i < 34; ++i)
        worlds.push_back(i);
    worlds.push_back(-1);  // a special world
    // Shared by all the worlds: many object files come up again in each world, and a file is read
    // just once, at its first appearance. At the end the set doubles as the list to compare with
    // the folder.
    std::set<std::string> named;
    for (int world : worlds) {
        if (world < 0)
            selectSpecialStage("special01", 0);
        else
            selectStage(world, 0);
        // The art name is the part of the file name that varies by world. Worlds with "hell" in
        // their id share the pictures of world04, and the special stage uses darkworld.
        std::string art = world < 0 ? "darkworld" : dm->getWorldID(world);
        if (art.find("hell") != std::string::npos) art = "world04";
        // Keyed by path, so types that share a layout collapse into one entry and the highest type
        // number wins, as the loop runs upwards. That winner is the type the loaded object has to
        // report.
        std::map<std::string, int> files;
        for (int type = OBJ_BALL; type <= OBJ_SPIKE_MOVE; ++type)
            files[Utils::getLayoutFilePathForGameobject(type)] = type;
        // Plain blocks come in two pictures for the checkerboard. This one is entered by hand, for
        // example gameobjects/block_normal02_world01.ccbi, so that it is checked as a normal block
        // and counted in the folder comparison.
        files["gameobjects/block_normal02_" + art + ".ccbi"] = OBJ_NORMAL;
        for (const auto& [file, type] : files) {
            if (!named.insert(file).second) continue;
            SCOPED_TRACE(file);
            auto* object = dynamic_cast<GameObject*>(read(file));
            ASSERT_NE(object, nullptr);
            EXPECT_EQ(object->getType(), type);
            EXPECT_NE(object->mSprite, nullptr);
            // Fatal, unlike the sprite check above it, because the size checks below dereference
            // the box.
            ASSERT_NE(object->mBoundingBox, nullptr);
            if (type == OBJ_BALL) {
                auto* ball = dynamic_cast<Ball*>(object);
                ASSERT_NE(ball, nullptr);
                EXPECT_NE(BallAccess::ironEye(ball), nullptr);
                EXPECT_NE(BallAccess::ironBack(ball), nullptr);
                // The ball's box is smaller than the 48 by 48 of a tile, which leaves it 8 units
                // of slack in a gap one cell wide.
                EXPECT_EQ(ball->mBoundingBox->getContentSize(), Size(40, 40));
            } else if (type == OBJ_BULLET) {
                EXPECT_NE(dynamic_cast<Bullet*>(object), nullptr);
            } else {
                EXPECT_NE(dynamic_cast<MapTile*>(object), nullptr);
                EXPECT_EQ(object->mBoundingBox->getContentSize(), Size(48, 48));
            }
            // Only types listed here have their timeline names checked. A type that gains a
            // timeline the game plays by name needs an entry, or a layout without it would still
            // pass.
            static const std::map<int, std::vector<std::string>> timelines = {
                {OBJ_BLINK, {"appear", "disappear"}}, {OBJ_SPIKE_MOVE, {"up", "down", "stay up", "stay down"}},
                {OBJ_ENEMY_FALL, {"shake", "stop"}},  {OBJ_THIEF, {"fill"}},
                {OBJ_ROCKET, {"spin", "stop"}},       {OBJ_JUMP, {"bounce"}},
            };
            auto wanted = timelines.find(type);
            if (wanted != timelines.end()) expectSequences(object, wanted->second, file);
        }
    }
    // Nothing else is in the folder.
    for (const std::string& name : namesIn(std::string(TUMBLEROO_GENERATED_CONTENT_DIR) + "/gameobjects"))
        EXPECT_TRUE(named.count("gameobjects/" + name)) << name;
    // The loop above shows that the folder holds nothing unexpected; equal counts then show the
    // reverse, that no expected file is absent from it.
    EXPECT_EQ(named.size(), namesIn(std::string(TUMBLEROO_GENERATED_CONTENT_DIR) + "/gameobjects").size());
}

TEST_F(StageContentTest, TheBallHasEveryAnimationItIsAskedFor) {
    auto* ball = dynamic_cast<Ball*>(read("gameobjects/ball.ccbi"));
    ASSERT_NE(ball, nullptr);
    std::vector<std::string> names = {"naked",
                                      "bounce_vertical_naked",
                                      "bounce_horizontal_naked",
                                      "doublejump",
                                      "infinite_doublejump",
                                      "float",
                                      "reverse",
                                      "invincible",
                                      "normal"};
    // Each base gives five names, the bare one and four with a suffix, so 19 names are gathered
    // before the costumes add theirs.
    for (const char* base : {"bounce_vertical", "bounce_horizontal"}) {
        names.push_back(base);
        for (const char* suffix : {"_infinite_doublejump", "_doublejump", "_reverse", "_invincible"})
            names.push_back(std::string(base) + suffix);
    }
    // Every sample costume's, the Korean-only ones too.
    Dictionary* catalogue = JsonTreeConverter::sharedConverter()->dictionaryFrom(contentCatalogue().c_str());
    auto* costumes = dynamic_cast<Dictionary*>(
        dynamic_cast<Dictionary*>(catalogue->objectForKey("costume_set"))->objectForKey("data"));
    ASSERT_NE(costumes, nullptr);
    // Guards the loop below: with an empty catalogue it would add no names and the costume part
    // would pass without checking anything.
    EXPECT_GE(costumes->count(), 7u);
    for (const auto& costume : *costumes)
        for (const char* key : {"bounce", "v_bounce", "h_bounce"})
            if (auto* name = dynamic_cast<String*>(static_cast<Dictionary*>(costume.object)->objectForKey(key)))
                names.push_back(name->str());
    expectSequences(ball, names, "gameobjects/ball.ccbi");

    // On the play field: decorations hidden, the picture's size times its
    // scale for the rectangle.
    ball->mSprite->setScale(1.5f);
    ball->setPosition(Point(200, 100));
    // The stage has to be selected before open() builds the play screen. The ball's scale is set
    // before it joins the layer, so the size it works out on entering must already include it.
    selectStage(0, 1);
    open()->addChild(ball);
    EXPECT_FALSE(BallAccess::ironEye(ball)->isVisible());
    EXPECT_FALSE(BallAccess::ironBack(ball)->isVisible());
    // A scale other than 1 gives these checks their force: a picture 40 wide has to report 60,
    // while at scale 1 a forgotten multiplication would go unnoticed.
    EXPECT_FLOAT_EQ(ball->mWidth, ball->mSprite->getContentSize().width * 1.5f);
    EXPECT_FLOAT_EQ(ball->mHeight, ball->mSprite->getContentSize().height * 1.5f);
}

TEST_F(StageContentTest, PlayScreenLayoutsLoadWithTheirNames) {
    selectStage(0, 1);
    open();  // the play scene registers the tutorial's loader
    Node* panel = read("ui/ui_stage_clear_count.ccbi");
    EXPECT_NE(dynamic_cast<Effect*>(panel), nullptr);
    EXPECT_NE(dynamic_cast<LabelTTF*>(Utils::getChildByTagRecursive(panel, TAG_CLEAR_COUNT_LABEL)), nullptr);
    EXPECT_NE(AnimationManager::fromNode(panel)->getAutoPlaySequenceName(), "");

    Node* start = read("tutorial/tutorial_start.ccbi");
    // Walks the tags by number, so the hand and text tags must stay consecutive in their enum; a
    // tag put between them would be looked for here too.
    for (int tag = TAG_TUTORIAL_HAND_RIGHT; tag <= TAG_TUTORIAL_TEXT_3; ++tag)
        EXPECT_NE(Utils::getChildByTagRecursive(start, tag), nullptr) << tag;
    expectSequences(start, {"right", "left"}, "tutorial/tutorial_start.ccbi");

    // Every tutorial the catalogue names.
    for (const char* uid : {"stage.w1.s4", "stage.w1.s6", "stage.w1.s9"}) {
        // The layout's file name is built from the id in the catalogue, so this ties the two
        // together: renaming a tutorial in one place alone makes the read below fail.
        const std::string id = dm->getTutorialForStage(uid);
        SCOPED_TRACE(id);
        ASSERT_FALSE(id.empty()) << uid;
        auto* tutorial = dynamic_cast<Tutorial*>(read("tutorial/" + id + ".ccbi"));
        ASSERT_NE(tutorial, nullptr);
        ASSERT_NE(tutorial->mBtnDone, nullptr);
        // The button must report to the tutorial node that was loaded with it, otherwise a press
        // would not reach the tutorial on screen.
        EXPECT_EQ(tutorial->mBtnDone->getTarget(), tutorial);
        EXPECT_NE(tutorial->getChildByTag(Tutorial::kBackgroundTag), nullptr);
        EXPECT_NE(AnimationManager::fromNode(tutorial)->getAutoPlaySequenceName(), "");
    }
    for (int world = 1; world <= 29; ++world) {
        std::string file = Utils::stringFormat("effect/effect_world%02d.ccbi", world);
        EXPECT_NE(dynamic_cast<Effect*>(read(file)), nullptr) << file;
    }
    // The tiles' bursts: one short timeline that plays once.
    std::vector<std::string> bursts = {"theif", "scutepi", "spike", "enemy_fall", "cannon"};
    for (int world = 1; world <= 34; ++world)
        bursts.push_back(Utils::stringFormat("enemy%02d", world));
    for (const std::string& name : bursts) {
        const std::string file = "effect/effect_burst_" + name + ".ccbi";
        auto* effect = dynamic_cast<Effect*>(read(file));
        ASSERT_NE(effect, nullptr) << file;
        AnimationManager* manager = AnimationManager::fromNode(effect);
        ASSERT_NE(manager, nullptr) << file;
        // An effect starts by itself, so its autoplay timeline has to be the one Effect knows by
        // name. Being the sole timeline and at most one second long keeps a burst from lingering
        // over the play field.
        EXPECT_EQ(manager->getAutoPlaySequenceName(), Effect::kDefaultTimeline) << file;
        EXPECT_EQ(manager->sequenceCount(), 1u) << file;
        EXPECT_LE(manager->getSequenceDuration(Effect::kDefaultTimeline), 1.f) << file;
    }
}

TEST_F(StageContentTest, FixedStagesOfTheFirstWorld) {
    // Each cell arrives with a reference owned by the caller. The type is copied out before the
    // release, since the cell may be gone afterwards.
    auto types = [this](const std::string& uid) {
        std::vector<int> out;
        for (MapData* cell : dm->getMapdataForStage(uid)) {
            out.push_back(cell->getType());
            cell->release();
        }
        return out;
    };
    std::vector<int> first = types("stage.w1.s1");
    // 260 is 13 rows of 20 columns, and a cell's index is row * 20 + column, with row 0 at the
    // bottom. Fatal because the fixed indices below rely on it.
    ASSERT_EQ(first.size(), 260u);
    for (int column = 0; column < 20; ++column)
        EXPECT_EQ(first[column], OBJ_NORMAL) << "the floor";
    // Despite its name this is row 1, indices 20 to 39: the cells standing on the floor, where the
    // ball and the goals are.
    std::vector<int> floorRow(first.begin() + 20, first.begin() + 40);
    int ball = -1;
    std::vector<int> goals;
    for (int column = 0; column < 20; ++column) {
        if (floorRow[column] == OBJ_BALL) ball = column;
        if (floorRow[column] == OBJ_GOAL) goals.push_back(column);
    }
    // The ball must be in one of the four middle columns. The -1 of a missing ball fails here as
    // well, before the column is used as an index.
    ASSERT_GE(ball, 8);
    ASSERT_LE(ball, 11);
    ASSERT_EQ(goals.size(), 2u);
    // Goals were collected from left to right, so the first has to be left of the ball and the
    // second right of it.
    EXPECT_LT(goals[0], ball);
    EXPECT_GT(goals[1], ball);
    EXPECT_EQ(types("stage.w1.s2"), first);
    std::vector<int> spike = types("stage.w1.s3");
    // Uses the ball's column from the first stage. With the ball in column 9, a spike is expected
    // at index 30 or 28.
    EXPECT_TRUE(spike[20 + ball + 1] == OBJ_SPIKE || spike[20 + ball - 1] == OBJ_SPIKE) << "a spike beside the ball";
    EXPECT_EQ(dm->getTutorialForStage("stage.w1.s2"), "");

    // The tile stage: each tile where it can be seen acting.
    const std::string tiles = "stage.w1.s8";
    EXPECT_EQ(dm->getTutorialForStage(tiles), "");
    EXPECT_TRUE(dm->getDialogTextForStage(tiles).empty());
    EXPECT_FALSE(dm->isBuyPopupStage(tiles));
    std::vector<MapData*> cells = dm->getMapdataForStage(tiles);
    ASSERT_EQ(cells.size(), 260u);
    // The references held here are taken before the loop drops the ones that came with the cells.
    // The lambdas below read the cells through this vector until the test ends.
    std::vector<Ref<MapData>> held(cells.begin(), cells.end());
    for (MapData* cell : cells)
        cell->release();
    auto type = [&](int row, int column) {
        // Positions outside the grid count as empty, so a scan may run over an edge without a
        // check of its own.
        return row < 0 || row > 12 || column < 0 || column > 19 ? OBJ_NONE : held[row * 20 + column]->getType();
    };
    // Looks at the rows strictly between the tile and bottom. From row 5, a bottom of -1 covers
    // rows 4 to 0 and so demands a hole in the floor, while 0 stops at row 1 and ignores the
    // floor.
    auto clearBelow = [&](int row, int column, int bottom) {
        for (int r = row - 1; r > bottom; --r)
            if (type(r, column) != OBJ_NONE) return false;
        return true;
    };
    // Indices go in from low to high, so the first entry of a type is its lowest tile. Asking for
    // an absent type creates an empty list, which makes the size checks below fail cleanly.
    std::map<int, std::vector<int>> byType;
    for (int i = 0; i < 260; ++i)
        byType[held[i]->getType()].push_back(i);
    ASSERT_EQ(byType[OBJ_BALL].size(), 1u);
    EXPECT_GE(byType[OBJ_GOAL].size(), 2u);
    ASSERT_EQ(byType[OBJ_BLINK].size(), 1u);
    EXPECT_FLOAT_EQ(held[byType[OBJ_BLINK][0]]->getDelay(), 1.5f);
    EXPECT_EQ(byType[OBJ_SPIKE_MOVE].size(), 1u);
    ASSERT_EQ(byType[OBJ_ENEMY].size(), 1u);
    MapData* enemy = held[byType[OBJ_ENEMY][0]];
    // In a path point, first is the row and second the column, so equal firsts mean a horizontal
    // path.
    EXPECT_EQ(enemy->getStartPoint().first, enemy->getEndPoint().first) << "a row path";
    EXPECT_NE(enemy->getStartPoint().second, enemy->getEndPoint().second);
    ASSERT_EQ(byType[OBJ_ENEMY_FALL].size(), 1u);
    const int fall = byType[OBJ_ENEMY_FALL][0];
    EXPECT_TRUE(clearBelow(fall / 20, fall % 20, -1)) << "over a gap";
    ASSERT_EQ(byType[OBJ_FALL].size(), 2u);
    const int lower = byType[OBJ_FALL][0];
    // One row up is 20 indices further on, so this means the same column, directly above.
    EXPECT_EQ(byType[OBJ_FALL][1], lower + 20) << "stacked";
    EXPECT_GE(lower / 20, 2);
    EXPECT_TRUE(clearBelow(lower / 20, lower % 20, 0)) << "space below";
    ASSERT_EQ(byType[OBJ_THIEF].size(), 1u);
    MapData* thief = held[byType[OBJ_THIEF][0]];
    const int row = thief->getStartPoint().first;
    ASSERT_EQ(thief->getEndPoint().first, row);
    // A path may run in either direction; sorting its ends keeps the loop from being skipped when
    // it starts on the right.
    const int from = std::min(thief->getStartPoint().second, thief->getEndPoint().second);
    const int to = std::max(thief->getStartPoint().second, thief->getEndPoint().second);
    bool crosses = false;
    for (int column = from; column <= to; ++column)
        crosses = crosses || type(row, column) == OBJ_GOAL;
    EXPECT_TRUE(crosses) << "its path crosses a goal";
    ASSERT_EQ(byType[OBJ_CANNON].size(), 1u);
    MapData* cannon = held[byType[OBJ_CANNON][0]];
    ASSERT_EQ(cannon->getFiredirection(), FIRE_RIGHT);
    const int cannonRow = byType[OBJ_CANNON][0] / 20;
    for (int column = byType[OBJ_CANNON][0] % 20 + 1; column < 20; ++column)
        EXPECT_EQ(type(cannonRow, column), OBJ_NONE) << "an open row, column " << column;
}

TEST_F(StageContentTest, EveryGeneratedStageBuildsWhole) {
    selectStage(0, 1);
    GameLayer* game = open();
    std::vector<std::pair<std::string, int>> stages;  // uid, world index (-1: special)
    for (const std::string& uid : dm->getStageList()) {
        WorldStageIndex at = dm->getWorldStageIdxFromUid(uid);
        const bool hell = uid.rfind("stage.h", 0) == 0;
        const int last = hell ? 20 : 27;
        // Under the sanitizer only the first and last stage of each world are built, to keep the
        // run short. Stage indices start at 0, so 27 is s28, and the dense stage checked at the
        // end stays in the list.
        if (kSanitized && at.stage != 0 && at.stage != last) continue;
        stages.emplace_back(uid, at.world);
    }
    for (const std::string& uid : dm->getSpecialWorldList()) {
        SpecialWorldInfo* world = dm->getSpecialWorldInfoByUid(uid);
        if (!world || world->type != "normal") continue;
        // Special stages are numbered from 1 by a suffix on the world's uid, as in special01_1.
        // They carry -1 because they have no index in the normal world list.
        for (int n = 1; n <= world->stage_count; ++n)
            stages.emplace_back(Utils::stringFormat("%s_%d", uid.c_str(), n), -1);
    }
    ASSERT_GT(stages.size(), 70u);
    int dense = 0;
    for (const auto& [uid, world] : stages) {
        SCOPED_TRACE(uid);
        if (world < 0) {
            dm->setIsSpecialWorldSelected(true);
        } else {
            dm->setIsSpecialWorldSelected(false);
            dm->setSelectedWorldIndex(world);
        }
        std::vector<MapData*> cells = dm->getMapdataForStage(uid);
        ASSERT_EQ(cells.size(), 260u);
        // The grid is replaced before restartStage(), which rebuilds the layer from it, and before
        // the releases below, so that each cell has another owner by then.
        LayerAccess::mapData(game).assign(cells.begin(), cells.end());
        // The stage file's cells came with a reference each; the layer holds its own.
        for (MapData* cell : cells)
            cell->release();
        log.clear();
        game->restartStage();
        EXPECT_FALSE(log.contains(LogLevel::Warn, "GameLayer", "")) << log.dump();
        int balls = 0;
        int built = 0;
        for (Node* child : game->getChildren())
            if (auto* object = dynamic_cast<GameObject*>(child)) {
                ++built;
                if (object->getType() == OBJ_BALL) ++balls;
            }
        // Exactly one ball also shows that the rebuild cleared the previous stage, whose ball
        // would otherwise make two.
        EXPECT_EQ(balls, 1);
        EXPECT_GE(LayerAccess::goalsLeft(game), 1);
        // If this stage were dropped or renamed, dense would stay 0 and the last check would fail.
        if (uid == "stage.w29.s28") dense = built;
    }
    EXPECT_GE(dense, 200) << "the dense stage of the rebuild benchmark";
}

}  // namespace
