/*
 * Drives the map editor as a user would, with palette picks, taps, drags and input box answers,
 * then compares the map's cells, the pictures drawn and the boxes sent to Java. The grid has 13
 * rows of 20 columns and a cell's index is row * 20 + column. On a tap, a type that needs a value
 * is placed once the answer arrives, while a route type is placed at once and the editor then
 * stays in route mode until an end cell is chosen.
 */
#include <gtest/gtest.h>

#include <set>

#include "EditorFixture.h"
#include "MsgBoxId.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/textures/TextureCache.h"

using namespace engine;
using testsupport::JavaSide;

namespace {

// A type 12 cell whose route runs along row 3 from column 2 to column 5. That is four cells, hence
// the four overlay squares expected wherever it is used.
constexpr const char* kMover = "{\"type\":12,\"start_point_row\":3,\"start_point_col\":2,\"end_point_row\":3,"
                               "\"end_point_col\":5}";

class CreateMapLayerTest : public EditorTest {
protected:
    // The anchor must be in the middle and must not be ignored; then the square's position is its
    // centre, which centredOn depends on. The size is compared exactly, so a near value fails.
    static bool isSquare(Node* node, const Color4B& colour) {
        auto* square = dynamic_cast<LayerColor*>(node);
        return square && square->getColor() == Color3B(colour.r, colour.g, colour.b) &&
               square->getOpacity() == colour.a && square->getContentSize().width == 38.4f &&
               square->getContentSize().height == 38.4f && square->getAnchorPoint() == Point(0.5f, 0.5f) &&
               !square->isIgnoreAnchorPointForPosition();
    }
    // A null node gives false, so a missing picture fails the expectation instead of crashing the
    // test.
    static bool centredOn(Node* node, int row, int column) {
        return node && node->getPosition() == Utils::getOriginForGrid(row, column, true);
    }
    // A touch that begins at a view point and moves onto a cell.
    void slideInto(const Point& from, int row, int column) const {
        touch.began(0, from);
        touch.moved(0, viewPointOf(row, column));
        touch.ended(0, viewPointOf(row, column));
    }
    // The seq number of the last box, as Java got it.
    static int lastSeq() { return std::stoi(*boxes().back().args[2]); }
};

TEST_F(CreateMapLayerTest, ThePaletteOffersEveryTypeButTheBulletAndTheEraser) {
    Sprite* background = Sprite::create();
    CreateMapLayer* layer = CreateMapLayer::create();
    // The background has to be bound before initMenu, which gives it the world's picture.
    CreateMapLayerTestAccess::bindBackground(layer, background);
    editor = layer;
    layer->initMenu();
    EXPECT_EQ(background->getTexture(), TextureCache::getInstance()->addImage("ccbResources/bg_world01.png"));
    EXPECT_NE(background->getTexture(), nullptr);
    EXPECT_TRUE(log.contains("file : ccbResources/bg_world01.png"));

    Node* palette = layer->getChildByTag(995);
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(palette->getPosition(), Point(0, 0));
    std::vector<int> tags;
    for (Node* child : palette->getChildren()) tags.push_back(child->getTag());
    std::vector<int> expected;
    // Type 16 has no palette item and the eraser, tagged -1, comes last: 25 types and 26 children
    // in all.
    for (int type = 0; type <= 25; ++type)
        if (type != 16) expected.push_back(type);
    expected.push_back(-1);
    EXPECT_EQ(tags, expected);
    // Here n counts places, not types, so after the gap place 16 holds type 17. Places 0 to 17 run
    // along the bottom from x = 89 to 854; 18 to 24 climb at x = 887 from y = 70 to 340, and the
    // eraser follows 45 higher at 385.
    for (int n = 0; n < 25; ++n) {
        Node* item = palette->getChildren()[n];
        const Point want = n <= 17 ? Point(89 + 45 * n, 30) : Point(887, 70 + 45 * (n - 18));
        EXPECT_EQ(item->getPosition(), want) << n;
        EXPECT_FLOAT_EQ(item->getScale(), 0.7f);
        EXPECT_TRUE(shows(dynamic_cast<MenuItemSprite*>(item)->getNormalImage(),
                          Utils::getSpriteFileNameForGameobject(item->getTag())))
            << n;
    }
    Node* eraser = palette->getChildren().back();
    EXPECT_EQ(eraser->getPosition(), Point(887, 385));
    EXPECT_FLOAT_EQ(eraser->getScale(), 0.7f);
    EXPECT_TRUE(shows(dynamic_cast<MenuItemSprite*>(eraser)->getNormalImage(), "trash.png"));
}

TEST_F(CreateMapLayerTest, PicksMoveTheHighlightAndTheCannonTurnsFromItsSecondPick) {
    openEditor();
    // A touch on the palette item picks it.
    const Point ball = paletteItem(0)->getPosition();
    // Touches use view coordinates, shifted by 88 in x and counted from the top of a height of
    // 640. The item at (89, 30) is therefore tapped at (177, 610).
    touch.tap(Point(ball.x + 88, 640 - ball.y));
    EXPECT_EQ(editor->getEditorMap().getSelectedType(), 0);
    EXPECT_EQ(typeAt(0, 0), -1) << "the palette's touch placed nothing";
    LayerColor* highlight = CreateMapLayerTestAccess::highlight(editor);
    ASSERT_NE(highlight, nullptr);
    EXPECT_EQ(highlight->getContentSize(), Size(48, 48));
    EXPECT_EQ(highlight->getColor(), Color3B(255, 0, 0));
    EXPECT_EQ(highlight->getOpacity(), 80);
    EXPECT_EQ(highlight->getAnchorPoint(), Point(0.5f, 0.5f));
    EXPECT_EQ(highlight->getPosition(), ball);

    MenuItem* cannon = paletteItem(15);
    pick(15);
    EXPECT_EQ(highlight->getPosition(), cannon->getPosition());
    EXPECT_EQ(cannon->getRotation(), 0);
    std::vector<std::pair<int, float>> turns;
    // The first pick of the cannon only selects it. Each further pick adds a quarter turn and the
    // fourth comes back to direction 0.
    for (int i = 0; i < 4; ++i) {
        pick(15);
        turns.emplace_back(editor->getEditorMap().getCannonDirection(), cannon->getRotation());
    }
    EXPECT_EQ(turns, (std::vector<std::pair<int, float>>{{1, 90}, {2, 180}, {3, 270}, {0, 0}}));
    pick(15);
    ASSERT_EQ(editor->getEditorMap().getCannonDirection(), 1);
    // The direction reached in the palette goes into the placed cell, and its picture is turned to
    // match.
    placeWithValue(15, 4, 4, "2");
    EXPECT_EQ(cell(4, 4)->getFiredirection(), 1);
    EXPECT_EQ(tile(4, 4)->getRotation(), 90);

    // In route mode a pick is refused with the notice and keeps the type.
    pick(13);
    tapCell(6, 6);
    ASSERT_TRUE(editor->getEditorMap().isRouteMode());
    // Cleared so that the box found below can only come from the refused pick.
    JavaSide::clearCalls();
    pick(2);
    EXPECT_EQ(lastBox(), (std::vector<std::string>{"시작/끝 위치 설정을 완료하세요", "", "0"}));
    EXPECT_EQ(buttons(), (std::vector<std::string>{"확인"}));
    EXPECT_EQ(editor->getEditorMap().getSelectedType(), 13);
    EXPECT_EQ(highlight->getPosition(), paletteItem(13)->getPosition());
}

TEST_F(CreateMapLayerTest, TouchesPlaceTheSelectedTypeButNotOnTheDarkCellsWhereTheEraserWorks) {
    giveMap(map({{12 * 20 + 5, "{\"type\":2}"}}));
    openEditor();
    ASSERT_NE(tile(12, 5), nullptr);
    tapCell(12, 5);
    EXPECT_EQ(typeAt(12, 5), -1) << "the eraser is the tool before any pick";
    EXPECT_EQ(tile(12, 5), nullptr);

    pick(2);
    tapCell(12, 8);
    // Column 2 lies in the same row but is not dark, so row 12 is closed only in part.
    tapCell(12, 2);
    EXPECT_EQ(typeAt(12, 8), -1);
    EXPECT_EQ(typeAt(12, 2), 2);
    EXPECT_NE(tile(12, 2), nullptr);

    // The map written as text compares all the cells at once. The four points lie to the left, to
    // the right, below and above the grid.
    const std::string before = FDFileManager::mapTextFrom(editor->getEditorMap().getMapData());
    for (const Point& outside : {Point(60, 300), Point(1100, 300), Point(500, 630), Point(500, 10)})
        touch.tap(outside);
    EXPECT_EQ(FDFileManager::mapTextFrom(editor->getEditorMap().getMapData()), before);
}

TEST_F(CreateMapLayerTest, ValueTypesAskWithTheirPromptAndPlaceOnlyANumber) {
    openEditor();
    const std::vector<std::pair<int, std::string>> prompts = {{5, "초기 딜레이 입력(정수/소수)"},
                                                              {25, "초기 딜레이 입력(정수/소수)"},
                                                              {15, "발사 간격 입력(정수/소수)"},
                                                              {22, "초당 회전수 입력(정수/소수)"},
                                                              {24, "지속시간 입력(정수/소수, 0:무제한)"}};
    // Id 1001 marks the box that asks for a cell's value. Nothing is answered here, so each tap
    // must leave the cell empty and the next type can use the same one.
    for (const auto& prompt : prompts) {
        JavaSide::clearCalls();
        pick(prompt.first);
        tapCell(2, 2);
        EXPECT_EQ(lastBoxKind(), "QVGameMsgBox.showMsgInputBox");
        EXPECT_EQ(lastBox(), (std::vector<std::string>{prompt.second, "<null>", "1001"}));
        EXPECT_EQ(buttons(), (std::vector<std::string>{"취소", "확인"}));
        EXPECT_EQ(typeAt(2, 2), -1) << "nothing until the answer";
    }

    pick(5);
    // A leading space is accepted, while the trailing space in the next list is not.
    for (const auto& answer : std::vector<std::pair<std::string, float>>{{"1.5", 1.5f}, {" 2", 2.f}}) {
        tapCell(3, 3);
        editor->onQVGameMsgInputBoxResult(1001, 1, answer.first);
        EXPECT_EQ(typeAt(3, 3), 5);
        EXPECT_EQ(cell(3, 3)->getDelay(), answer.second);
    }
    EXPECT_TRUE(log.contains("{\"type\":5}"));
    // The planted bullet tells whether the previews restarted: a restart sweeps it away, and as
    // long as it stands none has happened.
    const Ref<Node> marker = plantBullet();
    // The text must be a finite number to its very end. "1.5 " has a character left over, and 1e39
    // is beyond the largest float, about 3.4e38.
    for (const char* text : {"1.5 ", "abc", "", "nan", "1e39"}) {
        SCOPED_TRACE(text);
        JavaSide::clearCalls();
        tapCell(4, 4);
        editor->onQVGameMsgInputBoxResult(1001, 1, text);
        EXPECT_EQ(lastBox(), (std::vector<std::string>{"알림", "정수/소수로 입력하세요!", "0"}));
        // With no handler registered for the notice, closing it cannot come back to the editor as
        // an answer.
        EXPECT_EQ(QVGameMsgBox::sharedInstance()->getSeqId2Info(lastSeq(), false).handler, nullptr)
            << "shown with no listener";
        EXPECT_EQ(typeAt(4, 4), -1);
    }
    tapCell(4, 4);
    // The second argument is the button's position in the order shown: 0 cancels and 1 confirms.
    // The number sent along with a cancel is ignored.
    editor->onQVGameMsgInputBoxResult(1001, 0, "3");
    EXPECT_EQ(typeAt(4, 4), -1) << "cancelled";
    EXPECT_FALSE(swept(marker)) << "no restart without a value";

    // The answer through the Java side.
    JavaSide::scriptMsgBoxAnswer(1, "0.25", MSGBOX_CELL_VALUE_INPUT);
    // The tap opens the box and the scripted answer waits as a callback, so the queue is pumped
    // until it is empty before the cell is read.
    tapCell(5, 5);
    while (JavaSide::pendingCallbacks() > 0) JavaSide::pump();
    EXPECT_EQ(cell(5, 5)->getDelay(), 0.25f);
    EXPECT_TRUE(swept(marker)) << "the previews restarted";
}

TEST_F(CreateMapLayerTest, TheRocketAsksForItsFactorUntilANumberComes) {
    openEditor();
    pick(22);
    tapCell(2, 2);
    Ref<Node> marker = plantBullet();
    JavaSide::clearCalls();
    // The first answer already places the rocket with its speed of 2, then opens the second box,
    // id 1002, for the factor.
    editor->onQVGameMsgInputBoxResult(1001, 1, "2");
    EXPECT_TRUE(swept(marker)) << "restarted after the first value";
    // The first bullet is gone, so a new one is needed to notice the second restart.
    marker = plantBullet();
    EXPECT_EQ(typeAt(2, 2), 22);
    EXPECT_NE(tile(2, 2), nullptr) << "the rocket shows already";
    EXPECT_EQ(lastBox(), (std::vector<std::string>{"탈출속도 가중치 입력", "<null>", "1002"}));
    EXPECT_EQ(buttons(), (std::vector<std::string>{"취소", "확인"}));
    // Neither cancelling nor a bad text ends the question; the same box is opened again.
    for (const auto& answer : std::vector<std::pair<int, std::string>>{{0, "1"}, {1, "x"}}) {
        JavaSide::clearCalls();
        editor->onQVGameMsgInputBoxResult(1002, answer.first, answer.second);
        EXPECT_EQ(lastBox()[2], "1002");
    }
    // Kept only to compare addresses. The cell is replaced by the next answer, so this pointer
    // must not be followed afterwards.
    MapData* first = cell(2, 2);
    editor->onQVGameMsgInputBoxResult(1002, 1, "0.5");
    EXPECT_NE(cell(2, 2), first) << "a fresh rocket cell";
    EXPECT_EQ(cell(2, 2)->getRotationSpeed(), 2.f);
    EXPECT_EQ(cell(2, 2)->getRocketFireWeightFactor(), 0.5f);
    // Three keys: the type, the rotation speed from the first answer and the factor from the
    // second.
    EXPECT_EQ(cell(2, 2)->count(), 3u);
    EXPECT_TRUE(swept(marker)) << "and after the second";
}

TEST_F(CreateMapLayerTest, CannonInvincibilityAndRisingSpikeTakeTheirKeys) {
    openEditor();
    pick(15);
    // The repeated pick turns the cannon to direction 1 before it is placed.
    pick(15);
    placeWithValue(15, 1, 1, "1.5");
    EXPECT_EQ(cell(1, 1)->getInterval(), 1.5f);
    EXPECT_EQ(cell(1, 1)->getFiredirection(), 1);
    placeWithValue(24, 1, 2, "0");
    // Zero is a real answer here, meaning no time limit, so the key must be present and not merely
    // read as 0.
    EXPECT_TRUE(cell(1, 2)->hasNumber("effective_time"));
    EXPECT_EQ(cell(1, 2)->getEffectiveTime(), 0.f);
    placeWithValue(25, 1, 3, "2");
    EXPECT_EQ(cell(1, 3)->getDelay(), 2.f);
    // The rising spike gets one extra picture on its own cell: a normal block at about half
    // opacity, 127 of 255.
    std::vector<Node*> base = overlays(1, 3);
    ASSERT_EQ(base.size(), 1u);
    EXPECT_TRUE(shows(base[0], "block_normal01_world01.png"));
    EXPECT_EQ(dynamic_cast<Sprite*>(base[0])->getOpacity(), 127);
    EXPECT_FLOAT_EQ(base[0]->getScale(), 0.8f);
    EXPECT_TRUE(centredOn(base[0], 1, 3));
}

TEST_F(CreateMapLayerTest, DragsPaintCellByCellExceptForTypesThatIgnoreThem) {
    openEditor();
    pick(2);
    // The stroke crosses a dark cell and goes on, so skipping that cell must not end the drag.
    dragOver({{0, 0}, {0, 1}, {1, 1}, {12, 6}, {1, 2}});
    EXPECT_EQ(typeAt(0, 0), 2);
    EXPECT_EQ(typeAt(0, 1), 2);
    EXPECT_EQ(typeAt(1, 1), 2);
    EXPECT_EQ(typeAt(1, 2), 2);
    EXPECT_EQ(typeAt(12, 6), -1) << "dark cells are skipped";
    // A stroke leaves none of these types behind. It starts outside the grid, so the beginning of
    // the touch cannot place anything either.
    for (int type : {5, 12, 13, 18, 20, 21}) {
        SCOPED_TRACE(type);
        pick(type);
        slideInto(Point(60, 300), 5, 5);
        EXPECT_EQ(typeAt(5, 5), -1);
    }
    pick(15);
    JavaSide::clearCalls();
    slideInto(Point(60, 300), 6, 6);
    // A dragged cannon has no interval because no box was opened, and with the palette at
    // direction 0 its cell holds the type alone.
    EXPECT_EQ(cellText(6, 6), "{\"type\":15}");
    EXPECT_TRUE(boxes().empty()) << "a drag asks nothing";

    // The route starts at (7, 7), and (7, 9) on the same row would be a valid end if tapped. A
    // drag over it must neither place a cell nor finish the route.
    pick(13);
    tapCell(7, 7);
    ASSERT_TRUE(editor->getEditorMap().isRouteMode());
    // From a dark cell, where a touch does nothing even in route mode.
    slideInto(viewPointOf(12, 5), 7, 9);
    EXPECT_EQ(typeAt(7, 9), -1) << "nothing in route mode";
    EXPECT_TRUE(editor->getEditorMap().isRouteMode());
}

TEST_F(CreateMapLayerTest, ReplacingACellTakesAwayItsOverlaysAndItsCannonAction) {
    giveMap(map({{0, "{\"type\":0}"},
                 {3 * 20 + 2, kMover},
                 {4 * 20 + 1, "{\"type\":13,\"start_point_row\":4,\"start_point_col\":1,\"end_point_row\":8,"
                              "\"end_point_col\":1}"},
                 {5 * 20 + 1, "{\"type\":21,\"start_point_row\":5,\"start_point_col\":1,\"end_point_row\":9,"
                              "\"end_point_col\":9}"},
                 {6 * 20 + 1, "{\"type\":25,\"delay\":1}"},
                 {7 * 20 + 1, "{\"type\":15}"}}));
    openEditor();
    // The route of type 12 has a square for each of its four cells, type 13 a picture at either
    // end, type 21 one target square and type 25 one base.
    EXPECT_EQ(overlays(3, 2).size(), 4u);
    EXPECT_EQ(overlays(4, 1).size(), 2u);
    EXPECT_EQ(overlays(5, 1).size(), 1u);
    EXPECT_EQ(overlays(6, 1).size(), 1u);
    // A running cannon preview of cell 141.
    Action* firing = RepeatForever::create(DelayTime::create(1));
    // A cannon's preview is tagged 997 plus the cell's index, 7 * 20 + 1 = 141. It is both run and
    // listed by hand, because replacing the cell has to take it out of both places.
    firing->setTag(997 + 141);
    editor->runAction(firing);
    CreateMapLayerTestAccess::previewActions(editor).emplace_back(firing);

    pick(2);
    for (const GridPoint& at : {GridPoint(3, 2), GridPoint(4, 1), GridPoint(5, 1), GridPoint(6, 1), GridPoint(7, 1)})
        tapCell(at.first, at.second);
    for (const GridPoint& at : {GridPoint(3, 2), GridPoint(4, 1), GridPoint(5, 1), GridPoint(6, 1)})
        EXPECT_TRUE(overlays(at.first, at.second).empty()) << at.first << "," << at.second;
    EXPECT_EQ(editor->getActionByTag(997 + 141), nullptr);
    EXPECT_TRUE(CreateMapLayerTestAccess::previewActions(editor).empty());

    // A second ball leaves one, the new one.
    pick(0);
    // The map holds at most one ball, so this tap also has to clear the old one at (0, 0), cell
    // and picture alike.
    tapCell(2, 2);
    int balls = 0;
    for (MapData* c : editor->getEditorMap().getMapData()) balls += c->getType() == 0;
    EXPECT_EQ(balls, 1);
    EXPECT_EQ(typeAt(2, 2), 0);
    EXPECT_EQ(tile(0, 0), nullptr);
    EXPECT_NE(tile(2, 2), nullptr);
}

TEST_F(CreateMapLayerTest, RouteEndsDrawTheirSquaresAndEndPictures) {
    openEditor();
    pick(13);
    tapCell(3, 3);
    ASSERT_TRUE(editor->getEditorMap().isRouteMode());
    // (4, 4) is diagonal to the start and (3, 3) is the start itself. Both are refused without
    // leaving route mode, so the next tap can still finish the route.
    for (const GridPoint& wrong : {GridPoint(4, 4), GridPoint(3, 3)}) {
        JavaSide::clearCalls();
        tapCell(wrong.first, wrong.second);
        EXPECT_EQ(lastBox(), (std::vector<std::string>{"경로는 직선만 가능합니다.", "", "0"}));
        EXPECT_TRUE(editor->getEditorMap().isRouteMode());
    }
    const Ref<Node> marker = plantBullet();
    tapCell(3, 6);
    EXPECT_FALSE(editor->getEditorMap().isRouteMode());
    EXPECT_EQ(cell(3, 3)->getStartPoint(), GridPoint(3, 3));
    EXPECT_EQ(cell(3, 3)->getEndPoint(), GridPoint(3, 6));
    EXPECT_TRUE(swept(marker));
    std::vector<Node*> ends = overlays(3, 3);
    // Type 13 draws its two ends and nothing on the cells between them.
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_TRUE(shows(ends[0], "block_move_world01.png"));
    EXPECT_TRUE(centredOn(ends[0], 3, 3));
    EXPECT_TRUE(centredOn(ends[1], 3, 6));
    EXPECT_FLOAT_EQ(ends[1]->getScale(), 0.8f);

    pick(12);
    tapCell(5, 4);
    tapCell(8, 4);
    // From (5, 4) to (8, 4) there are four squares in route order; the start is green and the rest
    // are red.
    std::vector<Node*> squares = overlays(5, 4);
    ASSERT_EQ(squares.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(isSquare(squares[i], i == 0 ? Color4B(0, 255, 0, 80) : Color4B(255, 0, 0, 80))) << i;
        EXPECT_TRUE(centredOn(squares[i], 5 + i, 4)) << i;
    }

    // A warp may target any other cell; beside the grid the nearest edge cell.
    pick(21);
    tapCell(9, 9);
    // Subtracting from 640 turns the height of row 2 into a view height. The x lies to the right
    // of the last column, so the end is held at column 19; it is also off any straight line from
    // (9, 9), which this type allows.
    touch.tap(Point(1120, 640 - Utils::getOriginForGrid(2, 0, true).y));
    std::vector<Node*> target = overlays(9, 9);
    ASSERT_EQ(target.size(), 1u);
    EXPECT_TRUE(isSquare(target[0], Color4B(0, 0, 255, 80)));
    EXPECT_TRUE(centredOn(target[0], 2, 19));
    EXPECT_EQ(cell(9, 9)->getEndPoint(), GridPoint(2, 19));
}

TEST_F(CreateMapLayerTest, TilePicturesTakeTheirFrameTagScaleAndDrawOrder) {
    openEditor();
    for (int type = 0; type <= 25; ++type) {
        if (type == 16) continue;
        SCOPED_TRACE(type);
        // Each type gets a cell of its own, for example type 13 at (1, 3), whose index is 23 and
        // whose picture is tagged 10023.
        const int row = type / 10;
        const int column = type % 10;
        editor->modifyMapData(row, column, type);
        Sprite* picture = tile(row, column);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->getTag(), 10000 + row * 20 + column);
        EXPECT_FLOAT_EQ(picture->getScale(), 0.8f);
        EXPECT_TRUE(centredOn(picture, row, column));
        // These four types are drawn one step above the other tiles.
        const bool above = type == 12 || type == 13 || type == 18 || type == 20;
        EXPECT_EQ(picture->getZOrder(), above ? 4 : 3);
        const std::string frame = type == 5    ? "block_blink_fill_world01.png"
                                  : type == 13 ? "block_normal01_world01.png"
                                               : Utils::getSpriteFileNameForGameobject(type);
        EXPECT_TRUE(shows(picture, frame)) << frame;
        // A route type leaves the editor waiting for an end. The next column is a straight and
        // valid one, so the loop continues outside route mode.
        if (editor->getEditorMap().isRouteMode()) editor->setRouteEnd(row, column + 1);
    }
    // A hell world draws world03's.
    dm->setSelectedWorldIndex(dm->indexOfWorldID("hell01"));
    editor->modifyMapData(8, 0, 5);
    editor->modifyMapData(8, 1, 13);
    EXPECT_TRUE(shows(tile(8, 0), "block_blink_fill_world03.png"));
    EXPECT_TRUE(shows(tile(8, 1), "block_normal01_world03.png"));
}

TEST_F(CreateMapLayerTest, EveryFrameTheEditorNamesIsInItsTwoSheets) {
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    // The cache is emptied first so that only the two sheets loaded next can supply frames; one
    // left from earlier loading would hide a gap.
    frames->removeSpriteFrames();
    frames->addSpriteFramesWithFile("ccbResources/ui001.plist");
    frames->addSpriteFramesWithFile("ccbResources/ui005.plist");
    std::vector<int> worlds;
    // Builds world01 to world29; with hell01 that makes 30 worlds to go through.
    for (int i = 0; i < 29; ++i) worlds.push_back(dm->indexOfWorldID(Utils::stringFormat("world%02d", i + 1)));
    worlds.push_back(dm->indexOfWorldID("hell01"));
    for (int world : worlds) {
        ASSERT_GE(world, 0);
        dm->setSelectedWorldIndex(world);
        std::vector<std::string> names = {"trash.png", "bullet.png", "block_normal01_world01.png",
                                          "block_move_" + CreateMapLayer::getArtWorld() + ".png"};
        // Both names are checked because the tile on the map and the palette item can differ, as
        // they do for types 5 and 13.
        for (int type = 0; type <= 25; ++type) {
            names.push_back(CreateMapLayer::tileFrameName(type));
            names.push_back(Utils::getSpriteFileNameForGameobject(type));
        }
        for (const std::string& name : names)
            EXPECT_NE(frames->spriteFrameByName(name), nullptr) << dm->getWorldID(world) << " " << name;
    }
}

TEST_F(CreateMapLayerTest, DrawingAWholeMapTurnsCannonsDrawsRoutesAndHandsOverACopy) {
    giveMap(map({{0, "{\"type\":15,\"fire_direction\":1}"},
                 {1, "{\"type\":15,\"fire_direction\":5}"},
                 {2, "{\"type\":15,\"fire_direction\":3}"},
                 {3 * 20 + 2, kMover},
                 {4 * 20, "{\"type\":20,\"start_point_row\":4,\"start_point_col\":0,\"end_point_row\":4,"
                          "\"end_point_col\":1000000}"},
                 {5 * 20, "{\"type\":18}"},
                 {6 * 20, "{\"type\":13,\"start_point_row\":6}"},
                 {7 * 20, "{\"type\":21,\"start_point_row\":7,\"start_point_col\":0,\"end_point_row\":1,"
                          "\"end_point_col\":1}"},
                 {8 * 20, "{\"type\":30}"},
                 {9 * 20, "{\"type\":\"x\"}"}}));
    openEditor();
    EXPECT_EQ(tile(0, 0)->getRotation(), 90);
    // Direction 5 is out of range and is drawn unturned; it is not wrapped round to 1, which would
    // give 90.
    EXPECT_EQ(tile(0, 1)->getRotation(), 0);
    EXPECT_EQ(tile(0, 2)->getRotation(), 270);
    std::vector<Node*> route = overlays(3, 2);
    ASSERT_EQ(route.size(), 4u);
    EXPECT_TRUE(isSquare(route[0], Color4B(0, 255, 0, 80)));
    EXPECT_TRUE(isSquare(route[3], Color4B(255, 0, 0, 80)));
    // The stored end column is 1000000, but only columns 0 to 19 of row 4 get a square.
    EXPECT_EQ(overlays(4, 0).size(), 20u) << "only the route's cells on the grid";
    // A route type without a complete route draws its tile but no overlay.
    EXPECT_TRUE(overlays(5, 0).empty());
    EXPECT_TRUE(overlays(6, 0).empty());
    ASSERT_EQ(overlays(7, 0).size(), 1u);
    EXPECT_TRUE(centredOn(overlays(7, 0)[0], 1, 1));
    EXPECT_EQ(tile(8, 0), nullptr);
    EXPECT_TRUE(log.contains("no picture for type 30"));
    EXPECT_EQ(tile(9, 0), nullptr);
    std::vector<int> previews;
    for (const Ref<Action>& action : CreateMapLayerTestAccess::previewActions(editor)) previews.push_back(action->getTag());
    // The tags are 997 plus cell indexes 0, 1 and 2, so the odd direction does not keep the second
    // cannon from having a preview.
    EXPECT_EQ(previews, (std::vector<int>{997, 998, 999})) << "the three cannons preview";
    // Unfinished routes in a loaded map do not put the editor into route mode.
    EXPECT_FALSE(editor->getEditorMap().isRouteMode());

    const std::vector<MapData*> handed = dm->getEditingMapData();
    const std::vector<MapData*> own = editor->getEditorMap().getMapData();
    ASSERT_EQ(handed.size(), 260u);
    // A set drops repeated pointers, so a size of 260 proves that no two positions share a cell
    // object. The loop then checks that the copies differ from the editor's cells in address but
    // not in content.
    std::set<MapData*> distinct(handed.begin(), handed.end());
    EXPECT_EQ(distinct.size(), 260u);
    for (int i = 0; i < 260; ++i) {
        EXPECT_NE(handed[i], own[i]);
        EXPECT_EQ(JsonTreeConverter::sharedConverter()->strFrom(handed[i]),
                  JsonTreeConverter::sharedConverter()->strFrom(own[i]));
    }
}

TEST_F(CreateMapLayerTest, AShiftRebuildsThePicturesAndLeavesTheHandedOverMapAlone) {
    giveMap(map({{3 * 20 + 2, kMover}, {12 * 20 + 1, "{\"type\":2}"}, {5 * 20 + 5, "{\"type\":25,\"delay\":1}"}}));
    openEditor();
    // Index 62 is the mover's cell, 3 * 20 + 2. Its text is kept to show later that the shift did
    // not reach the copy.
    const std::string handedBefore = JsonTreeConverter::sharedConverter()->strFrom(dm->getEditingMapData()[62]);
    const Ref<Node> marker = plantBullet();
    // Direction 3 shifts the map one column to the right; route points move with their cell, so
    // the mover's start becomes (3, 3).
    editor->moveMapData(3);
    EXPECT_TRUE(swept(marker));
    EXPECT_EQ(typeAt(3, 3), 12);
    EXPECT_EQ(cell(3, 3)->getStartPoint(), GridPoint(3, 3));
    EXPECT_EQ(tile(3, 2), nullptr);
    EXPECT_NE(tile(3, 3), nullptr);
    EXPECT_TRUE(overlays(3, 2).empty());
    ASSERT_EQ(overlays(3, 3).size(), 4u);
    EXPECT_TRUE(centredOn(overlays(3, 3)[0], 3, 3));
    EXPECT_EQ(overlays(5, 6).size(), 1u) << "the spike's base again";
    EXPECT_EQ(JsonTreeConverter::sharedConverter()->strFrom(dm->getEditingMapData()[62]), handedBefore);
    // In the handed-over map the cell the mover shifted to is still empty.
    EXPECT_EQ(dm->getEditingMapData()[63]->getType(), -1);

    // The tile stands in the last row, so direction 0 pushes it off the grid. It is not lost:
    // direction 1 brings it back with its type.
    editor->moveMapData(0);
    EXPECT_EQ(tile(12, 2), nullptr) << "off the grid";
    editor->moveMapData(1);
    EXPECT_NE(tile(12, 2), nullptr);
    EXPECT_EQ(typeAt(12, 2), 2);

    // Refused in route mode, with the notice.
    pick(13);
    tapCell(0, 10);
    JavaSide::clearCalls();
    // Planted after route mode began, so it shows that a refused shift leaves the running previews
    // alone.
    const Ref<Node> inRoute = plantBullet();
    editor->moveMapData(2);
    EXPECT_EQ(lastBox(), (std::vector<std::string>{"시작/끝 위치 설정을 완료하세요", "", "0"}));
    EXPECT_EQ(typeAt(0, 10), 13);
    EXPECT_TRUE(editor->getEditorMap().isRouteMode());
    EXPECT_FALSE(swept(inRoute));
}

}  // namespace
