/*
 * Drives the map editor screen through its buttons, grid touches, palette picks and the back key,
 * then checks the cells, tiles, file label, message boxes and running scene that result. A map
 * reaches the editor in two ways: handed over through dm before openScreen(), or written as a file
 * and loaded from the list. The cells handed over in dm are shared by the editor, the play screen
 * and the next visit, so several tests compare them with the editor's own cells. Recorded Java
 * calls pile up until JavaSide::clearCalls(), which is why it runs before the presses whose boxes
 * are counted.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <set>

#include "BackBtnManager.h"
#include "EditorFixture.h"
#include "GameLayer.h"
#include "GameLayerTestAccess.h"
#include "GameScene.h"
#include "GridView.h"
#include "MainMenuLayer.h"
#include "MainMenuScene.h"
#include "MsgBoxId.h"
#include "SoundManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Transition.h"
#include "engine/ui/ControlButton.h"
#include "support/jvm/MenuDriver.h"

using namespace engine;
using testsupport::JavaSide;
using testsupport::TouchInjector;

namespace {

// The layout's controls, in its order.
enum Control { START, SAVE, LOAD, RESET, BACK, RENAME, UP, LEFT, RIGHT, DOWN };

// Cell texts for the map() helper: type 0 is the ball and type 1 the goal, the pair a test play
// asks for.
constexpr const char* kBall = "{\"type\":0}";
constexpr const char* kGoal = "{\"type\":1}";

// Adds to the editor fixture what these tests share: pressing a control by its place in the
// layout, reading the file list, and turning layer points into touch points.
class CreateMapSceneTest : public EditorTest {
protected:
    // Only direct children of the editor count, in child order, and the Control values index into
    // that order. The close button of the file list sits under the panel, so an open list does not
    // change the count.
    std::vector<ControlButton*> controls() const {
        std::vector<ControlButton*> out;
        for (Node* child : editor->getChildren())
            if (auto* button = dynamic_cast<ControlButton*>(child)) out.push_back(button);
        return out;
    }
    // Sends the event straight to the button, so no touch position is involved. A failed ASSERT
    // here leaves only this helper; the calling test runs on.
    void press(Control control) const {
        std::vector<ControlButton*> all = controls();
        ASSERT_EQ(all.size(), 10u);
        all[control]->sendActionsForControlEvents(control::kTouchUpInside);
    }
    std::string shownLabel() const { return label ? label->getString() : "<unbound>"; }
    // The keys are cell indexes, row * 20 + column, so 25 stands for row 1, column 5.
    void writeMap(const std::string& name, const std::map<int, std::string>& cells) const {
        writable.write(name, map(cells));
    }
    // Null while no list is open, which rowText() relies on.
    NoloTableView* fileTable() const {
        Node* panel = editor->getFileListPanel();
        if (!panel) return nullptr;
        for (Node* child : panel->getChildren())
            if (auto* table = dynamic_cast<NoloTableView*>(child)) return table;
        return nullptr;
    }
    // "<no row>" keeps a missing row apart from a row whose text is empty, a state the file list
    // test expects once a file has vanished.
    std::string rowText(unsigned idx) const {
        TableCell* row = fileTable() ? fileTable()->cellAtIndex(idx) : nullptr;
        auto* text = row ? dynamic_cast<LabelTTF*>(row->getChildByTag(999)) : nullptr;
        return text ? text->getString() : "<no row>";
    }
    // A view point of the layer's point.
    static Point viewOf(const Point& onLayer) { return Point(onLayer.x + 88, 640 - onLayer.y); }
    // The third value is the box id. A plain notice carries 0, while a box that asks something
    // carries one of the MSGBOX_ ids in the same place.
    static std::vector<std::string> noticeOf(const std::string& title, const std::string& message = "") {
        return {title, message, "0"};
    }
};

TEST_F(CreateMapSceneTest, EnteringBindsTheLayoutAndBuildsTheScreen) {
    // Music and recorded audio calls are cleared first, so that the lobby track checked below must
    // have been started by opening this screen.
    SoundManager::sharedManager()->stopBG();
    AudioEngine::getInstance()->reset();
    ASSERT_NE(openScreen(), nullptr);
    EXPECT_EQ(editor->getParent(), scene);
    EXPECT_NE(label, nullptr);
    EXPECT_NE(CreateMapLayerTestAccess::background(editor), nullptr);
    EXPECT_NE(CreateMapLayerTestAccess::background(editor)->getTexture(), nullptr);
    EXPECT_EQ(shownLabel(), "File : ");
    EXPECT_EQ(BaseLayer::getRunningLayer(), editor);
    EXPECT_EQ(BackBtnManager::Inst()->getCurrHandler(), editor);
    EXPECT_TRUE(editor->isTouchEnabled());
    EXPECT_EQ(editor->getTouchMode(), TouchMode::AllAtOnce);
    EXPECT_EQ(SoundManager::sharedManager()->getCurrentBG(), BG_LOBBY);
    const std::vector<AudioCall> music = AudioEngine::getInstance()->calls("playBackgroundMusic");
    ASSERT_FALSE(music.empty());
    EXPECT_TRUE(music.back().loop);
    // The layer is placed by its centre: 568 - 960 / 2 = 88, the offset that viewOf() adds and the
    // grid test subtracts.
    EXPECT_EQ(editor->getPosition(), Point(568, 320));
    EXPECT_EQ(editor->getContentSize(), Size(960, 640));
    for (const char* frame : {"btn_editor.png", "btn_editor_up.png", "bullet.png", "trash.png"})
        EXPECT_NE(SpriteFrameCache::getInstance()->spriteFrameByName(frame), nullptr) << frame;

    ASSERT_FALSE(editor->getChildren().empty());
    int grids = 0;
    for (Node* child : editor->getChildren()) grids += dynamic_cast<GridView*>(child) ? 1 : 0;
    EXPECT_EQ(grids, 1);

    // Each dark square is matched by position against the 20 cell origins of row 12, which turns
    // positions back into column numbers. Columns 3 to 16 must be covered, with none before or
    // after.
    std::set<int> darkColumns;
    for (Node* child : editor->getChildren()) {
        auto* square = dynamic_cast<LayerColor*>(child);
        if (!square || square->getZOrder() != 10) continue;
        EXPECT_EQ(square->getContentSize(), Size(38.4f, 38.4f));
        EXPECT_EQ(square->getColor(), Color3B(0, 0, 0));
        EXPECT_EQ(square->getOpacity(), 120);
        for (int column = 0; column < 20; ++column)
            if (square->getPosition() == Utils::getOriginForGrid(12, column, true)) darkColumns.insert(column);
    }
    std::set<int> expected;
    for (int column = 3; column <= 16; ++column) expected.insert(column);
    EXPECT_EQ(darkColumns, expected);

    // Every handler is bound: each control does its own thing.
    ASSERT_EQ(controls().size(), 10u);
    for (const char* name : {"onStart", "onSave", "onLoad", "onReset", "onBack", "onRename", "onUp", "onDown", "onLeft",
                             "onRight"})
        EXPECT_NE(editor->onResolveControlSelector(editor, name), nullptr) << name;
    JavaSide::clearCalls();
    press(START);
    EXPECT_EQ(lastBox(), noticeOf("알림", "공/목표를 배치하세요"));
    press(LOAD);
    EXPECT_EQ(lastBox(), noticeOf("저장된 파일 없음!"));
    press(RENAME);
    EXPECT_EQ(lastBox(), noticeOf("변경할 맵 데이터를 로드하세요"));
    // With no current file, saving has to ask for a name first, so the box is told by its id and
    // not by its text.
    press(SAVE);
    EXPECT_EQ(lastBox()[2], std::to_string(MSGBOX_SAVE_INPUT));
    editor->modifyMapData(5, 5, 2);
    // Rows grow upwards, so the cell goes from (5, 5) to (6, 5), (6, 6), (5, 6) and back to (5,
    // 5). A shift bound to the wrong button would end the walk elsewhere.
    for (Control shift : {UP, RIGHT, DOWN, LEFT}) press(shift);
    EXPECT_EQ(typeAt(5, 5), 2) << "up, right, down and left again";
    press(UP);
    EXPECT_EQ(typeAt(6, 5), 2);
    press(RESET);
    EXPECT_EQ(typeAt(6, 5), -1);
    press(BACK);
    // The scene change shows only after a frame has run, so the running scene is read after it.
    frame();
    EXPECT_NE(dynamic_cast<MainMenuScene*>(Director::getInstance()->getRunningScene()), nullptr);
}

// The grid has 13 rows of 20 columns. A handed map of another size is not cut or padded; the
// editor starts with 260 empty cells instead.
TEST_F(CreateMapSceneTest, TheMapOnEnteringIsTheHandedOneOnlyWhenItHas260Cells) {
    struct Case {
        int count;
        bool kept;
    };
    for (const Case& c : {Case{0, false}, Case{260, true}, Case{259, false}, Case{261, false}}) {
        SCOPED_TRACE(c.count);
        // The references keep the cells alive during the case, because the vector handed to dm
        // holds plain pointers.
        std::vector<Ref<MapData>> cells;
        for (int i = 0; i < c.count; ++i) {
            cells.emplace_back(MapData::create());
            // Cell 7, row 0 and column 7, is the marker. Type -1 is an empty cell, so a refused
            // map reads -1 there and a kept one reads 2.
            cells.back()->setType(i == 7 ? 2 : -1);
        }
        dm->setEditingMapData(std::vector<MapData*>(cells.begin(), cells.end()));
        openScreen();
        const std::vector<MapData*> shown = editor->getEditorMap().getMapData();
        ASSERT_EQ(shown.size(), 260u);
        EXPECT_EQ(typeAt(0, 7), c.kept ? 2 : -1);
        EXPECT_EQ(tile(0, 7) != nullptr, c.kept);
        if (c.kept) {
            EXPECT_EQ(shown[7], cells[7].get()) << "the very cells, kept";
        }
    }
}

// Records the lines asked of the default renderer.
class LineRecorder : public Renderer {
public:
    struct Line {
        Point from, to;
        float width;
        Color4B colour;
    };
    // Applies the current matrix before storing, so the recorded points are in world space and
    // include the layer's offset. The base class is not called; the line is only noted, with the
    // width and colour set at that moment.
    void drawLine(const Point& from, const Point& to) override {
        const AffineTransform& m = currentMatrix();
        auto apply = [&m](const Point& p) { return Point(m.a * p.x + m.c * p.y + m.tx, m.b * p.x + m.d * p.y + m.ty); };
        lines.push_back({apply(from), apply(to), getLineWidth(), getDrawColor()});
    }
    std::vector<Line> lines;
};

TEST_F(CreateMapSceneTest, TheGridDrawsItsLinesEveryFrame) {
    openScreen();
    auto recorder = std::make_unique<LineRecorder>();
    // The Director takes ownership of the recorder below. This plain pointer stays valid until
    // another renderer replaces it at the end of the test.
    LineRecorder* lines = recorder.get();
    Director::getInstance()->setRenderer(std::move(recorder));
    for (int round = 0; round < 2; ++round) {
        // Cleared each round, so the second frame must draw the full set again and cannot pass on
        // the lines of the first.
        lines->lines.clear();
        frame();
        // 20 columns need 21 vertical lines and 13 rows need 14 horizontal ones, 35 together.
        ASSERT_EQ(lines->lines.size(), 35u);
        // In the layer's own space: its origin lies 88 points in.
        for (int i = 0; i <= 20; ++i) {
            const LineRecorder::Line& l = lines->lines[i];
            EXPECT_NEAR(l.from.x - 88, 96 + 38.4 * i, 1e-3) << i;
            EXPECT_NEAR(l.to.x - 88, 96 + 38.4 * i, 1e-3) << i;
            EXPECT_NEAR(l.from.y, 64, 1e-3);
            EXPECT_NEAR(l.to.y, 563.2, 1e-3);
        }
        for (int j = 0; j <= 13; ++j) {
            // The horizontal lines follow the 21 vertical ones, so line j is found at index 21 +
            // j.
            const LineRecorder::Line& l = lines->lines[21 + j];
            EXPECT_NEAR(l.from.y, 64 + 38.4 * j, 1e-3) << j;
            EXPECT_NEAR(l.to.y, 64 + 38.4 * j, 1e-3) << j;
            EXPECT_NEAR(l.from.x - 88, 96, 1e-3);
            EXPECT_NEAR(l.to.x - 88, 864, 1e-3);
        }
        for (const LineRecorder::Line& l : lines->lines) {
            EXPECT_EQ(l.width, 2.f);
            EXPECT_EQ(l.colour, Color4B(255, 255, 255, 100));
        }
    }
    // Puts a plain renderer back so that later tests do not draw into the recorder, which is
    // destroyed here.
    Director::getInstance()->setRenderer(std::make_unique<Renderer>());
}

// Walks through the states that must stop a test play (ball alone, goal alone, unfinished route,
// open file list) before the one that starts it. It then follows the cells into the play screen
// and back.
TEST_F(CreateMapSceneTest, TestPlayNeedsABallAndAGoalAndComesBackWithTheSameCells) {
    giveMap(map({{3, kBall}}));
    openScreen();
    JavaSide::clearCalls();
    press(START);
    EXPECT_EQ(lastBox(), noticeOf("알림", "공/목표를 배치하세요"));
    EXPECT_EQ(buttons(), (std::vector<std::string>{"ok"}));
    EXPECT_FALSE(dm->isEditorTestPlay);
    // Swaps the ball for a goal, so that each half of the condition is tried alone.
    editor->modifyMapData(0, 3, OBJ_NONE);
    editor->modifyMapData(0, 5, OBJ_GOAL);
    press(START);
    EXPECT_FALSE(dm->isEditorTestPlay) << "a goal alone";

    // In route mode, and with the panel open.
    editor->modifyMapData(0, 3, OBJ_BALL);
    // Type 13 needs two taps, a start and an end. After the first one the editor is in route mode
    // and refuses to start until the second tap at (4, 6) completes the route.
    pick(13);
    tapCell(4, 4);
    JavaSide::clearCalls();
    press(START);
    EXPECT_EQ(lastBox(), noticeOf("시작/끝 위치 설정을 완료하세요"));
    tapCell(4, 6);
    // The list opens only when at least one saved map exists; otherwise LOAD answers with a
    // notice.
    writeMap("a.dat", {});
    press(LOAD);
    ASSERT_NE(editor->getFileListPanel(), nullptr);
    JavaSide::clearCalls();
    press(START);
    // An open list makes START do nothing at all, without even a notice, unlike the refusals
    // above.
    EXPECT_TRUE(boxes().empty());
    EXPECT_FALSE(dm->isEditorTestPlay);
    TouchInjector::back();
    ASSERT_EQ(editor->getFileListPanel(), nullptr);

    editor->updateStageLabel("mine.dat");
    // Taken before the start, to show that the play screen gets copies: the pointers must differ
    // while the JSON text of each pair is equal. Play can then change its cells without touching
    // the editor's.
    const std::vector<MapData*> own = editor->getEditorMap().getMapData();
    press(START);
    EXPECT_TRUE(dm->isEditorTestPlay);
    EXPECT_EQ(dm->getCurrentFile(), "mine.dat");
    const std::vector<MapData*> handed = dm->getEditingMapData();
    ASSERT_EQ(handed.size(), 260u);
    for (int i = 0; i < 260; ++i) {
        EXPECT_NE(handed[i], own[i]);
        EXPECT_EQ(JsonTreeConverter::sharedConverter()->strFrom(handed[i]),
                  JsonTreeConverter::sharedConverter()->strFrom(own[i]));
    }
    frame();
    auto* game = dynamic_cast<GameLayer*>(BaseLayer::getRunningLayer());
    ASSERT_NE(game, nullptr);
    EXPECT_NE(dynamic_cast<GameScene*>(Director::getInstance()->getRunningScene()), nullptr);
    ASSERT_NE(GameLayerTestAccess::editBtn(game), nullptr);
    EXPECT_TRUE(GameLayerTestAccess::editBtn(game)->isVisible());
    const std::vector<MapData*> played(GameLayerTestAccess::mapData(game).begin(),
                                       GameLayerTestAccess::mapData(game).end());
    // No second copy is made on the way into the game; it plays the very cells that dm holds.
    EXPECT_EQ(played, handed);

    GameLayerTestAccess::gameState(game) = STATE_PLAYING;
    GameLayerTestAccess::editBtn(game)->sendActionsForControlEvents(control::kTouchUpInside);
    // After five frames the cross fade is still the running scene; the next twelve outlast its
    // quarter of a second and leave the editor scene running.
    frames(5);
    auto* fade = dynamic_cast<TransitionCrossFade*>(Director::getInstance()->getRunningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), 0.25f);
    frames(12);
    ASSERT_NE(dynamic_cast<CreateMapScene*>(Director::getInstance()->getRunningScene()), nullptr);
    // Coming back builds a new layer, so the fixture's pointer has to be set again before its
    // helpers are used.
    editor = dynamic_cast<CreateMapLayer*>(BaseLayer::getRunningLayer());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->getEditorMap().getMapData(), played) << "the cells the play screen handed back";
    // Read from the new layer and not through shownLabel(), because the fixture's label was bound
    // to the layer of the first visit.
    EXPECT_EQ(CreateMapLayerTestAccess::stageName(editor)->getString(), "File : mine.dat");
    EXPECT_EQ(typeAt(4, 4), 13);
    EXPECT_NE(tile(0, 3), nullptr);
}

// Shifting moves the route points along with their cells and does not clamp them, so an end point
// may leave the grid. Playing such a map must still work.
TEST_F(CreateMapSceneTest, AMapShiftedOffTheGridPlaysWithoutACrash) {
    giveMap(map({{0 * 20 + 5, kBall},
                 {0 * 20 + 9, kGoal},
                 {3 * 20 + 1, "{\"type\":12,\"start_point_row\":3,\"start_point_col\":1,\"end_point_row\":3,"
                              "\"end_point_col\":0}"},
                 {6 * 20 + 1, "{\"type\":13,\"start_point_row\":6,\"start_point_col\":1,\"end_point_row\":9,"
                              "\"end_point_col\":1}"},
                 {8 * 20 + 2, "{\"type\":21,\"start_point_row\":8,\"start_point_col\":2,\"end_point_row\":8,"
                              "\"end_point_col\":0}"},
                 {10 * 20 + 1, "{\"type\":20,\"start_point_row\":10,\"start_point_col\":1,\"end_point_row\":10,"
                               "\"end_point_col\":0}"}}));
    openScreen();
    press(LEFT);
    press(UP);
    // The type 12 route from (3, 1) to (3, 0) moves one left and one up, giving (4, 0) to (4, -1).
    // In the same way the type 21 route from (8, 2) to (8, 0) ends at (9, -1).
    EXPECT_EQ(cell(4, 0)->getEndPoint(), GridPoint(4, -1));
    EXPECT_EQ(cell(9, 1)->getEndPoint(), GridPoint(9, -1));
    press(START);
    ASSERT_TRUE(dm->isEditorTestPlay);
    frame();
    ASSERT_NE(dynamic_cast<GameLayer*>(BaseLayer::getRunningLayer()), nullptr);
    // Runs long past the opening, so that the objects whose routes end outside the grid get time
    // to act.
    frames(300);
    EXPECT_NE(dynamic_cast<GameScene*>(Director::getInstance()->getRunningScene()), nullptr);
}

// Goes through three states in order, since each builds on the one before: no current file, a
// current file that exists on disk, and an unfinished route.
TEST_F(CreateMapSceneTest, SaveAndRenameAskOrRefuseByTheirState) {
    openScreen();
    editor->modifyMapData(2, 2, 2);
    // No current file: the name box; a typed name writes and shows it.
    JavaSide::clearCalls();
    // The answer has to be scripted before the press that opens the box. It comes back as a queued
    // callback, which the loop below pumps until none is left.
    JavaSide::scriptMsgBoxAnswer(1, "first", MSGBOX_SAVE_INPUT);
    press(SAVE);
    EXPECT_EQ(lastBoxKind(), "QVGameMsgBox.showMsgInputBox");
    EXPECT_EQ(lastBox()[2], std::to_string(MSGBOX_SAVE_INPUT));
    while (JavaSide::pendingCallbacks() > 0) JavaSide::pump();
    // The typed name carries no extension; ".dat" is added by the editor.
    EXPECT_EQ(shownLabel(), "File : first.dat");
    EXPECT_EQ(editor->getCurrentFile(), "first.dat");
    // Reads the file back from disk to show that the cells were written, not just the label
    // changed. Row 2, column 2 is index 2 * 20 + 2 = 42.
    std::vector<Ref<MapData>> saved = FDFileManager::readMapText(PlayTest::readFile(writable.file("first.dat")));
    EXPECT_EQ(saved[2 * 20 + 2]->getType(), 2);

    // With one: the existing file brings the overwrite question.
    JavaSide::clearCalls();
    press(SAVE);
    EXPECT_EQ(lastBox()[2], std::to_string(MSGBOX_SAVE_OVERWRITE));
    JavaSide::clearCalls();
    press(RENAME);
    EXPECT_EQ(lastBoxKind(), "QVGameMsgBox.showMsgInputBox");
    EXPECT_EQ(lastBox()[2], std::to_string(MSGBOX_RENAME_INPUT));

    // Route mode refuses both with their own notices.
    pick(12);
    tapCell(4, 4);
    ASSERT_TRUE(editor->getEditorMap().isRouteMode());
    JavaSide::clearCalls();
    press(SAVE);
    EXPECT_EQ(lastBox(), noticeOf("경로 설정을 완료하세요"));
    press(RENAME);
    EXPECT_EQ(lastBox(), noticeOf("경로 위치 설정을 완료하세요"));
    press(LOAD);
    EXPECT_EQ(lastBox(), noticeOf("경로 위치 설정을 완료하세요"));
    EXPECT_EQ(editor->getFileListPanel(), nullptr);
    // One button for each of the three refusals since the calls were last cleared.
    EXPECT_EQ(buttons(), (std::vector<std::string>{"확인", "확인", "확인"}));
}

// Follows one open list through loading, blocked controls, a vanished file and both ways of
// closing it. The steps depend on each other, as the label and cells of one are the starting point
// of the next.
TEST_F(CreateMapSceneTest, TheFileListShowsTheSavedMapsAndLoadsATouchedOne) {
    writeMap("a.dat", {{1, kBall}});
    writeMap("b.dat", {{2, kGoal}, {3, "{\"type\":15,\"interval\":2,\"fire_direction\":1}"}});
    openScreen();
    press(LOAD);
    Node* panel = editor->getFileListPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getParent(), editor);
    EXPECT_EQ(panel->getZOrder(), 10);
    // The order of the children matters to the lookups below: the backdrop, the close button, then
    // the table.
    ASSERT_EQ(panel->getChildren().size(), 3u);
    auto* back = dynamic_cast<LayerColor*>(panel->getChildren()[0]);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getContentSize(), Size(200, 640));
    EXPECT_EQ(back->getPosition(), Point(760, 0));
    EXPECT_EQ(back->getColor(), Color3B(0, 0, 0));
    EXPECT_EQ(back->getOpacity(), 155);
    auto* close = dynamic_cast<ControlButton*>(panel->getChildren()[1]);
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->getPosition(), Point(860, 100));
    EXPECT_EQ(close->getTitleForState(ControlState::Normal), "닫기");
    EXPECT_EQ(close->getTitleTTFForState(ControlState::Normal), "Helvetica");
    EXPECT_EQ(close->getTitleTTFSizeForState(ControlState::Normal), 35);
    NoloTableView* table = fileTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->getViewSize(), Size(200, 400));
    EXPECT_EQ(table->getPosition(), Point(760, 150));
    EXPECT_EQ(table->getVerticalFillOrder(), NoloTableView::kFillTopDown);
    EXPECT_EQ(table->getDirection(), NoloScrollView::kDirectionVertical);
    EXPECT_EQ(editor->numberOfCellsInTableView(table), 2u);
    EXPECT_EQ(editor->cellSizeForTable(table), Size(200, 50));
    EXPECT_EQ(rowText(0), "a.dat");
    EXPECT_EQ(rowText(1), "b.dat");
    auto* text = dynamic_cast<LabelTTF*>(table->cellAtIndex(1)->getChildByTag(999));
    EXPECT_EQ(text->getColor(), Color3B(255, 255, 255));
    EXPECT_EQ(text->getFontName(), "Helvetica");
    EXPECT_EQ(text->getFontSize(), 20);
    // The text box is wider than the 200 point row, but it is centred on the row's middle at (100,
    // 25), so the name still appears centred.
    EXPECT_EQ(text->getDimensions(), Size(300, 50));
    EXPECT_EQ(text->getHorizontalAlignment(), TextAlignment::Center);
    EXPECT_EQ(text->getPosition(), Point(100, 25));
    EXPECT_TRUE(log.contains("cell idx : 0"));
    EXPECT_TRUE(log.contains("cell idx : 1"));

    // A touch on the second row loads it; the panel stays.
    touch.tap(viewOf(Point(860, 150 + 400 - 75)));
    EXPECT_EQ(shownLabel(), "File : b.dat");
    EXPECT_EQ(typeAt(0, 2), 1);
    // Cell 1 holds the ball in a.dat only. Finding it empty shows that the touched row was loaded
    // and not the first one.
    EXPECT_EQ(typeAt(0, 1), -1);
    EXPECT_NE(tile(0, 3), nullptr);
    // The cannon's fire_direction of 1 shows as a quarter turn of its tile.
    EXPECT_EQ(tile(0, 3)->getRotation(), 90);
    EXPECT_EQ(editor->getFileListPanel(), panel);
    EXPECT_EQ(dm->getEditingMapData()[2]->getType(), 1) << "a load hands the map over";

    // While it is open the grid, the palette, start, save, load and rename
    // do nothing; the shift acts.
    JavaSide::clearCalls();
    pick(2);
    EXPECT_EQ(editor->getEditorMap().getSelectedType(), -1);
    tapCell(6, 6);
    EXPECT_EQ(typeAt(6, 6), -1);
    for (Control ignored : {START, SAVE, LOAD, RENAME}) press(ignored);
    EXPECT_TRUE(boxes().empty());
    // The shift buttons are not blocked by the list. DOWN then undoes the move, so the checks
    // below find the goal at (0, 2) again.
    press(UP);
    EXPECT_EQ(typeAt(1, 2), 1);
    press(DOWN);

    // A file gone while the list is open leaves its row empty and deaf.
    ASSERT_EQ(::unlink(writable.file("b.dat").c_str()), 0);
    // Makes the table ask for this row again, now that its file is gone.
    table->updateCellAtIndex(1);
    EXPECT_EQ(rowText(1), "");
    // The table spans y = 150 to 550 with rows 50 high from the top, so the second row's middle is
    // 550 - 75 = 475. As a touch, viewOf() turns (860, 475) into (948, 165).
    touch.tap(viewOf(Point(860, 150 + 400 - 75)));
    EXPECT_EQ(shownLabel(), "File : b.dat");
    EXPECT_EQ(typeAt(0, 2), 1) << "nothing was reset";
    touch.tap(viewOf(Point(860, 150 + 400 - 25)));
    EXPECT_EQ(shownLabel(), "File : a.dat");

    // "닫기" closes it, and the back key too; the next one leaves.
    close->sendActionsForControlEvents(control::kTouchUpInside);
    EXPECT_EQ(editor->getFileListPanel(), nullptr);
    EXPECT_EQ(panel->getParent(), nullptr);
    press(LOAD);
    ASSERT_NE(editor->getFileListPanel(), nullptr);
    TouchInjector::back();
    EXPECT_EQ(editor->getFileListPanel(), nullptr);
    // A frame is run to prove that the first back key only closed the list; a scene change asked
    // for by mistake would show by now.
    frame();
    EXPECT_NE(dynamic_cast<CreateMapScene*>(Director::getInstance()->getRunningScene()), nullptr);
    TouchInjector::back();
    frame();
    EXPECT_NE(dynamic_cast<MainMenuScene*>(Director::getInstance()->getRunningScene()), nullptr);
}

// Differs from a file that has vanished, whose row ignores the touch and leaves the map as it was.
// Here the name still exists but reading fails, so both the map and the current name must be
// empty; a kept name would let the next save overwrite that map.
TEST_F(CreateMapSceneTest, AFileThatCannotBeReadLeavesNoNameToSaveOver) {
    writeMap("a.dat", {{1, kBall}});
    openScreen();
    // Gives the editor a name to lose; without it the empty label at the end would prove nothing.
    editor->updateStageLabel("old.dat");
    press(LOAD);
    ASSERT_NE(fileTable(), nullptr);
    // Unreadable: a folder under the name.
    ASSERT_EQ(::unlink(writable.file("a.dat").c_str()), 0);
    writable.write("a.dat/x", "");
    touch.tap(viewOf(Point(860, 150 + 400 - 25)));
    EXPECT_EQ(shownLabel(), "File : ");
    EXPECT_EQ(editor->getCurrentFile(), "");
    EXPECT_EQ(typeAt(0, 1), -1);
}

// Sets up everything a reset has to clear (a loaded file, a flying bullet, a picked type, a half
// set route) next to the two things it must leave alone, the cannon direction and the map handed
// over in dm.
TEST_F(CreateMapSceneTest, ResetEmptiesTheMapAndForgetsTheFileButNotTheCannonDirection) {
    writeMap("a.dat", {{1, kBall}, {2, "{\"type\":15,\"interval\":2,\"fire_direction\":1}"}});
    openScreen();
    press(LOAD);
    touch.tap(viewOf(Point(860, 150 + 400 - 25)));
    // The list must be closed first, because the palette and the grid ignore input while it is
    // open.
    TouchInjector::back();
    ASSERT_EQ(shownLabel(), "File : a.dat");
    frames(3);
    ASSERT_FALSE(tagged(998).empty()) << "a bullet flies";
    // Kept as text, so the comparison after the reset covers the contents of every cell.
    const std::string handed = FDFileManager::mapTextFrom(dm->getEditingMapData());
    // Picking type 15 twice leaves the cannon direction at 1, the value that has to outlive the
    // reset.
    pick(15);
    pick(15);
    ASSERT_EQ(editor->getEditorMap().getCannonDirection(), 1);
    pick(12);
    tapCell(5, 5);
    ASSERT_TRUE(editor->getEditorMap().isRouteMode());

    press(RESET);
    EXPECT_TRUE(tagged(998).empty());
    EXPECT_TRUE(CreateMapLayerTestAccess::previewActions(editor).empty());
    for (int i = 0; i < 260; ++i) ASSERT_EQ(editor->getEditorMap().cellAt(i)->getType(), -1) << i;
    EXPECT_TRUE(editor->getEditorMap().getPlacedCells().empty());
    for (Node* child : editor->getChildren()) EXPECT_LT(child->getTag(), 10000);
    EXPECT_EQ(shownLabel(), "File : ");
    EXPECT_EQ(editor->getEditorMap().getSelectedType(), -1);
    EXPECT_EQ(CreateMapLayerTestAccess::highlight(editor), nullptr);
    EXPECT_FALSE(editor->getEditorMap().isRouteMode());
    EXPECT_EQ(editor->getEditorMap().getCannonDirection(), 1);
    EXPECT_EQ(FDFileManager::mapTextFrom(dm->getEditingMapData()), handed);
    // More frames show that the cannon itself has stopped; clearing only the bullets in flight
    // would let a new one appear here.
    frames(3);
    EXPECT_TRUE(tagged(998).empty());
    JavaSide::clearCalls();
    press(RENAME);
    EXPECT_EQ(lastBox(), noticeOf("변경할 맵 데이터를 로드하세요"));
}

TEST_F(CreateMapSceneTest, BackGoesToTheMainMenuAndTheNextVisitShowsTheHandedMap) {
    giveMap(map({{1, kBall}}));
    openScreen();
    // Changes only the editor's own map. Leaving with the back button does not hand it over, so
    // the second visit starts from the map given at the top.
    editor->modifyMapData(4, 4, 2);
    pick(12);
    tapCell(6, 6);
    press(BACK);
    frame();
    EXPECT_NE(dynamic_cast<MainMenuScene*>(Director::getInstance()->getRunningScene()), nullptr)
        << "whatever the route mode";
    openScreen();
    EXPECT_EQ(typeAt(0, 1), 0);
    EXPECT_EQ(typeAt(4, 4), -1) << "the change was not handed over";
}

TEST_F(CreateMapSceneTest, LeavingStopsEverythingAndALateAnswerFindsNoLayer) {
    giveMap(map({{2, "{\"type\":15,\"interval\":2,\"fire_direction\":1}"}, {25, "{\"type\":5,\"delay\":4}"}}));
    openScreen();
    frames(2);
    // These references keep the layer and the tile alive after the scene is gone, so that their
    // actions and children can still be checked.
    Ref<CreateMapLayer> kept(editor);
    Sprite* blinking = tile(1, 5);
    ASSERT_NE(blinking, nullptr);
    Ref<Sprite> keptTile(blinking);
    ASSERT_GT(editor->numberOfRunningActions(), 0u);
    press(RESET);
    press(RENAME);
    // This argument is the box's sequence number, under which the box keeps the layer that waits
    // for the answer.
    const int seq = std::stoi(*boxes().back().args[2]);
    ASSERT_EQ(QVGameMsgBox::sharedInstance()->getSeqId2Info(seq, false).handler, editor);

    Director::getInstance()->replaceScene(Scene::create());
    frame();
    EXPECT_EQ(kept->numberOfRunningActions(), 0u);
    EXPECT_TRUE(kept->getChildren().empty());
    EXPECT_EQ(keptTile->numberOfRunningActions(), 0u);
    EXPECT_EQ(CreateMapLayerTestAccess::stageName(kept), nullptr);
    EXPECT_EQ(CreateMapLayerTestAccess::background(kept), nullptr);
    EXPECT_NE(BaseLayer::getRunningLayer(), kept.get());
    // Releases the last hold on the layer. After the pool is drained its destructor has run, and
    // the waiting box must no longer point to it.
    kept = nullptr;
    editor = nullptr;
    frame();
    pool.drain();
    EXPECT_TRUE(log.contains("~CreateMapScene"));
    EXPECT_TRUE(log.contains("~~CreateMapLayer()"));
    EXPECT_EQ(QVGameMsgBox::sharedInstance()->getSeqId2Info(seq, false).handler, nullptr);
    // The answer arrives after the layer's end; pumping it must pass without a handler.
    JavaSide::scriptMsgBoxAnswer(0);
    while (JavaSide::pendingCallbacks() > 0) JavaSide::pump();
}

TEST_F(CreateMapSceneTest, EveryScreenShapeShowsTheEditorAtTheSamePlace) {
    for (const Size& frameSize : {Size(1136, 640), Size(2400, 1080), Size(1024, 768)}) {
        SCOPED_TRACE(frameSize.width);
        // Each shape starts from a fresh Director, and the frame size is set before the screen is
        // opened.
        Director::getInstance()->reset();
        useFrame(frameSize.width, frameSize.height);
        openScreen();
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->getPosition(), Point(568, 320));
        pick(2);
        tapCell(5, 7);
        EXPECT_EQ(typeAt(5, 7), 2);
        // Every control lies in what the screen shows of the design area.
        const Director* director = Director::getInstance();
        const Rect visible(director->getVisibleOrigin(), director->getVisibleSize());
        for (ControlButton* control : controls()) {
            const Rect box = control->boundingBox();
            // Button boxes are in the layer's space while the visible area is in world space, so
            // both corners are converted before they are compared.
            const Point low = editor->convertToWorldSpace(box.origin);
            const Point high = editor->convertToWorldSpace(Point(box.getMaxX(), box.getMaxY()));
            EXPECT_GE(low.x, visible.getMinX()) << control->getPosition().x;
            EXPECT_LE(high.x, visible.getMaxX()) << control->getPosition().x;
            EXPECT_GE(low.y, visible.getMinY());
            EXPECT_LE(high.y, visible.getMaxY());
        }
    }
}

// The same editor helpers on top of the menu fixture, since this test enters the editor from the
// main menu and not through openScreen().
class EditorDoorTest : public EditorTestBase<testsupport::MenuTest> {};

TEST_F(EditorDoorTest, ADevelopersMainMenuShowsTheDoorWhichOpensTheEditorAtOnce) {
    app->setKey2Str("editor_door", "1");
    // World 5 and the special flag are set only to be seen cleared: opening the editor through the
    // door must bring back world 0 and no special world.
    dm->setSelectedWorldIndex(5);
    dm->setIsSpecialWorldSelected(true);
    MainMenuLayer* menuLayer = openMenu();
    ASSERT_NE(menuLayer, nullptr);
    ControlButton* door = menuLayer->getBtnMapEdit();
    ASSERT_NE(door, nullptr);
    EXPECT_TRUE(door->isVisible());
    door->sendActionsForControlEvents(control::kTouchUpInside);
    // A single frame is enough, as the door replaces the scene directly; with a transition, the
    // running scene would not yet be the editor's.
    testsupport::launcherFrame();
    EXPECT_NE(dynamic_cast<CreateMapScene*>(Director::getInstance()->getRunningScene()), nullptr) << "no transition";
    editor = dynamic_cast<CreateMapLayer*>(BaseLayer::getRunningLayer());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(dm->getSelectedWorldIndex(), 0);
    EXPECT_FALSE(dm->getIsSpecialWorldSelected());
    EXPECT_EQ(CreateMapLayerTestAccess::stageName(editor)->getString(), "File : ");
    EXPECT_EQ(BackBtnManager::Inst()->getCurrHandler(), editor);
}

}  // namespace
