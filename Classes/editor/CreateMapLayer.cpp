/*
 * Shows the edited map as sprites on a grid and turns palette, touch and button input into edits
 * of mEditorMap, which holds the cells. Drawn nodes are found again by tag: a base plus the cell's
 * index, row * GRID_COLUMNS + column. An edit goes to mEditorMap first and then replaces the nodes
 * concerned, while loading or shifting a map clears the pictures and draws the grid anew.
 * restartAllAnimations adds the preview motion and looks pictures up by tag, so it has to run
 * after they are in place.
 */
#include "CreateMapLayer.h"

#include <algorithm>
#include <cmath>

#include "BoxedNumber.h"
#include "DataManager.h"
#include "FDFileManager.h"
#include "GameScene.h"
#include "GridView.h"
#include "JsonTreeConverter.h"
#include "MainMenuScene.h"
#include "MsgBoxId.h"
#include "SoundManager.h"
#include "Utils.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/nodes/LayerColor.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/TextureCache.h"
#include "engine/ui/Menu.h"

using namespace engine;

namespace {

constexpr const char* kTag = "CreateMapLayer";
constexpr float kCell = 38.4f;
constexpr float kPictureScale = 0.8f;
constexpr float kPaletteScale = 0.7f;
const Color4B kRouteStart(0, 255, 0, 80);
const Color4B kRouteRest(255, 0, 0, 80);
const Color4B kWarpTarget(0, 0, 255, 80);
const Color4B kPaletteHighlight(255, 0, 0, 80);
const Color4B kDarkCell(0, 0, 0, 120);
const Color4B kFileListBack(0, 0, 0, 155);
constexpr int kTopZ = 10;
// Points per second; startEnemyAnimation divides the length of a route by it.
constexpr float kMoverSpeed = 104.f;
// One frame: a cannon never fires more often, so its repeat always lasts.
constexpr float kShortestInterval = 1.f / 60.f;
// Longer than the 960 points of the editor area's width, so a bullet fired inside it has left it
// by the time it is removed. Over 5 s this makes 200 points per second.
constexpr float kBulletTravel = 1000.f;
constexpr float kBulletTime = 5.f;
const Size kFileRow(200, 50);

// These four types get z 4 against 3 for the rest, so a picture travelling its route passes over
// the tiles it crosses.
bool drawnAbove(int type) {
    return type == OBJ_ENEMY || type == OBJ_MOVE || type == OBJ_THIEF || type == OBJ_SCUTEPI;
}

// A coloured square centred on its position.
LayerColor* centredSquare(const Color4B& colour, float side) {
    LayerColor* square = LayerColor::create(colour, side, side);
    square->ignoreAnchorPointForPosition(false);
    square->setAnchorPoint(Point(0.5f, 0.5f));
    return square;
}

// Gives null after a warning when the frame is unknown; each caller here tests for that and leaves
// the picture out.
Sprite* frameSprite(const std::string& frame) {
    Sprite* sprite = Sprite::createWithSpriteFrameName(frame);
    if (!sprite) log(LogLevel::Warn, kTag, "missing frame : %s", frame.c_str());
    return sprite;
}

// The layer receives touches as a set, but editing follows a single one of them. Callers must
// allow for null.
Touch* firstTouch(Set* touches) {
    return touches ? dynamic_cast<Touch*>(touches->anyObject()) : nullptr;
}

}  // namespace

CreateMapLayer* CreateMapLayer::create() {
    return createAutoreleased<CreateMapLayer>();
}

CreateMapLayer::~CreateMapLayer() {
    log(LogLevel::Debug, kTag, "~~CreateMapLayer()");
}

// ---- layout binding ----

SelMenuHandler CreateMapLayer::onResolveMenuSelector(Object*, const std::string&) {
    // The palette's items are made in code.
    return nullptr;
}

// The strings are the names used by the layout and can differ from the methods: "onSave" leads to
// onSaveClick. Methods may be renamed freely, but a changed string no longer matches the layout.
SelControlHandler CreateMapLayer::onResolveControlSelector(Object* target, const std::string& selectorName) {
    LAYOUT_CONTROL_SELECTOR(this, "onStart", CreateMapLayer::onStart);
    LAYOUT_CONTROL_SELECTOR(this, "onSave", CreateMapLayer::onSaveClick);
    LAYOUT_CONTROL_SELECTOR(this, "onLoad", CreateMapLayer::onLoadClick);
    LAYOUT_CONTROL_SELECTOR(this, "onReset", CreateMapLayer::onReset);
    LAYOUT_CONTROL_SELECTOR(this, "onBack", CreateMapLayer::onBack);
    LAYOUT_CONTROL_SELECTOR(this, "onRename", CreateMapLayer::onRenameClick);
    LAYOUT_CONTROL_SELECTOR(this, "onUp", CreateMapLayer::onUp);
    LAYOUT_CONTROL_SELECTOR(this, "onDown", CreateMapLayer::onDown);
    LAYOUT_CONTROL_SELECTOR(this, "onLeft", CreateMapLayer::onLeft);
    LAYOUT_CONTROL_SELECTOR(this, "onRight", CreateMapLayer::onRight);
    return nullptr;
}

// Users of these two pointers must allow for null, as updateStageLabel and initMenu do.
bool CreateMapLayer::onAssignMember(Object* target, const std::string& memberName, Node* node) {
    LAYOUT_MEMBER(this, "mStageName", LabelTTF, mStageName);
    LAYOUT_MEMBER(this, "mBgImage", Sprite, mBgImage);
    return false;
}

bool CreateMapLayer::init() {
    if (!BaseLayer::init()) return false;
    // The 960 x 640 editor area, centred on the 1136 x 640 screen.
    setContentSize(Size(960, 640));
    ignoreAnchorPointForPosition(false);
    setAnchorPoint(Point(0.5f, 0.5f));
    // 568 is half of 1136, so the 960 wide area begins at 568 - 480 = 88.
    setPosition(Point(568, 320));
    return true;
}

void CreateMapLayer::onEnter() {
    BaseLayer::onEnter();
    setRunningLayer(this);
    setTouchMode(TouchMode::AllAtOnce);
    setTouchEnabled(true);
    SoundManager::sharedManager()->playBG(BG_LOBBY, true);
    // The same place on every screen shape: touches are read 88 points in.
    setPosition(Point(568, 320));
    // Both sheets go in before initMapdata and initMenu look frames up by name, since frameSprite
    // yields nothing for a frame that is not loaded yet.
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ccbResources/ui001.plist");
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ccbResources/ui005.plist");
    addChild(GridView::create(), 0);
    mPreviewActions.clear();
    DataManager* data = DataManager::sharedManager();
    // onStart leaves the map and its file name with DataManager, so coming back from a test play
    // picks up the same map here.
    mEditorMap.setMapData(data->getEditingMapData());
    mCurrentFile = data->getCurrentFile();
    initMapdata();
    initMenu();
    updateStageLabel(mCurrentFile);
    addDarkCells();
}

void CreateMapLayer::onExit() {
    // The pointers to children are cleared before the children are removed, so none of them
    // outlives its node. onEnter makes a new grid, palette and set of tiles.
    mStageName = nullptr;
    mBgImage = nullptr;
    stopPreviewActions();
    mFileListPanel = nullptr;
    mPaletteHighlight = nullptr;
    removeAllChildrenWithCleanup(true);
    unscheduleAllSelectors();
    stopAllActions();
    BaseLayer::onExit();
}

void CreateMapLayer::addDarkCells() {
    // Shades fourteen cells of the last row at z 10, above the tiles at 3 and 4. The shade is only
    // drawn here; whether a cell accepts a type is for mEditorMap to decide.
    for (int column = 3; column <= 16; ++column) {
        LayerColor* dark = centredSquare(kDarkCell, kCell);
        dark->setPosition(Utils::getOriginForGrid(GRID_ROWS - 1, column, true));
        addChild(dark, kTopZ);
    }
}

// ---- controls ----

void CreateMapLayer::onStart(Object*, ControlEvent) {
    // An open file list blocks this control; mFileListPanel doubles as the flag for that.
    if (mFileListPanel) return;
    // A route with its end still unset would go into the test incomplete.
    if (mEditorMap.isRouteMode()) {
        showNotice("시작/끝 위치 설정을 완료하세요");
        return;
    }
    // One pass over the cells is enough, as the test needs at least one ball and one goal and
    // their places do not matter.
    bool ball = false;
    bool goal = false;
    for (MapData* cell : mEditorMap.getMapData()) {
        ball = ball || cell->getType() == OBJ_BALL;
        goal = goal || cell->getType() == OBJ_GOAL;
    }
    if (!ball || !goal) {
        QVGameMsgBox::sharedInstance()->show(this, MSGBOX_EDITOR_NOTICE, "알림", "공/목표를 배치하세요", "ok",
                                             nullptr);
        return;
    }
    DataManager* data = DataManager::sharedManager();
    // GameScene::create takes no arguments, so the flag, the map and the file name have to be with
    // DataManager before it runs.
    data->isEditorTestPlay = true;
    // The list passed on holds bare pointers, so copies must stay in scope until the call has
    // returned.
    const std::vector<Ref<MapData>> copies = mEditorMap.copyCells();
    data->setEditingMapData(std::vector<MapData*>(copies.begin(), copies.end()));
    data->setCurrentFile(mCurrentFile);
    Utils::replaceScene(GameScene::create());
}

void CreateMapLayer::onSaveClick(Object*, ControlEvent) {
    if (mFileListPanel) return;
    if (mEditorMap.isRouteMode()) {
        showNotice("경로 설정을 완료하세요");
        return;
    }
    // With a current file the map goes straight to that name. An empty name, as after onReset,
    // takes the file manager's own save step, which gets no name from here.
    if (!mCurrentFile.empty()) {
        FDFileManager::sharedInstance()->saveDataToFile(mEditorMap.getMapData(), mCurrentFile);
    } else {
        FDFileManager::sharedInstance()->onSaveClick(mEditorMap.getMapData());
    }
}

void CreateMapLayer::onRenameClick(Object*, ControlEvent) {
    if (mFileListPanel) return;
    if (mEditorMap.isRouteMode()) {
        showNotice("경로 위치 설정을 완료하세요");
        return;
    }
    if (mCurrentFile.empty()) {
        showNotice("변경할 맵 데이터를 로드하세요");
        return;
    }
    FDFileManager::sharedInstance()->onRenameClick(mCurrentFile);
}

void CreateMapLayer::onLoadClick(Object*, ControlEvent) {
    if (mFileListPanel) return;
    if (mEditorMap.isRouteMode()) {
        showNotice("경로 위치 설정을 완료하세요");
        return;
    }
    // This list only fixes the number of rows, because fileNameAt reads the names again. If files
    // have gone since, the surplus rows show an empty label and ignore touches.
    mFileNames = FDFileManager::sharedInstance()->getFileList();
    if (mFileNames.empty()) {
        showNotice("저장된 파일 없음!");
        return;
    }
    openFileList();
}

void CreateMapLayer::openFileList() {
    Node* panel = Node::create();
    LayerColor* back = LayerColor::create(kFileListBack, 200, 640);
    // The panel covers the right edge of the area, 760 + 200 = 960, over its full height of 640.
    back->setPosition(Point(760, 0));
    panel->addChild(back);

    ControlButton* close = ControlButton::create("닫기", "Helvetica", 35);
    close->setPosition(Point(860, 100));
    close->addTargetWithActionForControlEvents(this, selControl(&CreateMapLayer::onFileListClose),
                                               control::kTouchUpInside);
    panel->addChild(close);

    NoloTableView* table = NoloTableView::create(this, Size(200, 400));
    table->setPosition(Point(760, 150));
    table->setDirection(NoloScrollView::kDirectionVertical);
    table->setVerticalFillOrder(NoloTableView::kFillTopDown);
    table->setHeadBounceWidth(100);
    table->setTailBounceWidth(100);
    // Both delegates have to be set before reloadData below, which makes the table ask this layer
    // for its rows.
    table->tableDelegate = this;
    table->setDelegate(this);
    panel->addChild(table);
    mFileListPanel = panel;
    addChild(panel, kTopZ);
    table->reloadData();
}

void CreateMapLayer::onFileListClose(Object*, ControlEvent) {
    // Held until the end: removing may free the panel and the button.
    Ref<Node> panel = mFileListPanel;
    // Cleared at once, since the other handlers read a pointer that is not null as an open list.
    mFileListPanel = nullptr;
    if (panel) panel->removeFromParentAndCleanup(true);
}

// Does not test for an open file list, because tableCellTouched calls it while the list is
// showing. Pictures, cells, file name and palette highlight go together, so that a later save
// cannot write the emptied map to the old name.
void CreateMapLayer::onReset(Object*, ControlEvent) {
    clearMapPictures();
    mEditorMap.reset();
    updateStageLabel("");
    if (mPaletteHighlight) mPaletteHighlight->removeFromParentAndCleanup(true);
    mPaletteHighlight = nullptr;
}

void CreateMapLayer::onBack(Object*, ControlEvent) {
    Utils::replaceScene(MainMenuScene::create());
}

// Shift codes are 0 up, 1 down, 2 left and 3 right. They differ from cannon directions, which run
// clockwise as 0 up, 1 right, 2 down and 3 left, so the two must not be mixed.
void CreateMapLayer::onUp(Object*, ControlEvent) { moveMapData(0); }
void CreateMapLayer::onDown(Object*, ControlEvent) { moveMapData(1); }
void CreateMapLayer::onLeft(Object*, ControlEvent) { moveMapData(2); }
void CreateMapLayer::onRight(Object*, ControlEvent) { moveMapData(3); }

// With the list open the first press only closes it; the next one leaves the editor.
void CreateMapLayer::onBackBtnClicked() {
    if (mFileListPanel) {
        onFileListClose(nullptr, control::kTouchUpInside);
        return;
    }
    onBack(nullptr, control::kTouchUpInside);
}

// ---- the file list ----

std::string CreateMapLayer::fileNameAt(unsigned idx) {
    // Read afresh: a file may have gone since the panel opened.
    const std::vector<std::string> names = FDFileManager::sharedInstance()->getFileList();
    // An index past the end gives an empty name, which tableCellTouched takes as nothing to load.
    return idx < names.size() ? names[idx] : std::string();
}

Size CreateMapLayer::cellSizeForTable(NoloTableView*) {
    return kFileRow;
}

unsigned CreateMapLayer::numberOfCellsInTableView(NoloTableView*) {
    return static_cast<unsigned>(mFileNames.size());
}

TableCell* CreateMapLayer::tableCellAtIndex(NoloTableView* table, unsigned idx) {
    log(LogLevel::Debug, kTag, "cell idx : %d", static_cast<int>(idx));
    // Rows are recycled while scrolling, so the label is looked up by tag and made only for a row
    // that has none; its text is set each time.
    TableCell* cell = table->dequeueCell();
    if (!cell) cell = TableCell::create();
    auto* label = dynamic_cast<LabelTTF*>(cell->getChildByTag(TAG_FILE_ROW_LABEL));
    if (!label) {
        label = LabelTTF::create("", "Helvetica", 20, Size(300, 50), TextAlignment::Center,
                                 VerticalTextAlignment::Center);
        label->setColor(Color3B(255, 255, 255));
        label->setPosition(Point(100, 25));
        cell->addChild(label, 0, TAG_FILE_ROW_LABEL);
    }
    label->setString(fileNameAt(idx));
    return cell;
}

void CreateMapLayer::tableCellTouched(NoloTableView*, TableCell* cell) {
    if (!cell) return;
    const std::string name = fileNameAt(cell->getIndex());
    if (name.empty()) return;
    // The old map is cleared before the outcome of the load is known. A failed load therefore
    // leaves a reset map without a file name.
    onReset(nullptr, control::kTouchUpInside);
    FDFileManager* files = FDFileManager::sharedInstance();
    const std::vector<MapData*> loaded = files->loadData(name);
    if (loaded.empty()) {
        // Keeping the name would let the next save write an empty map over
        // the file that could not be read.
        log(LogLevel::Warn, kTag, "could not load %s", name.c_str());
    } else {
        // The loaded cells are handed to mEditorMap before unloadData gives them up; they must not
        // be used after that.
        mEditorMap.setMapData(loaded);
        files->unloadData(loaded);
        updateStageLabel(name);
    }
    // Runs after a failed load as well, so that the grid and the copy kept by DataManager both
    // match the reset map.
    initMapdata();
}

// Sets the target of the next save besides the label, and does so even when the label is not
// bound.
void CreateMapLayer::updateStageLabel(const std::string& name) {
    mCurrentFile = name;
    if (!mStageName) {
        log(LogLevel::Debug, kTag, "mStageName is not bound");
        return;
    }
    mStageName->setString(Utils::stringFormat("File : %s", name.c_str()));
}

void CreateMapLayer::showNotice(const char* title) {
    QVGameMsgBox::sharedInstance()->show(this, MSGBOX_EDITOR_NOTICE, title, "", "확인", nullptr);
}

// ---- palette and touches ----

void CreateMapLayer::initMenu() {
    DataManager* data = DataManager::sharedManager();
    // A world id of world03, for instance, gives ccbResources/bg_world03.png.
    const std::string background = "ccbResources/bg_" + data->getWorldID(data->getSelectedWorldIndex()) + ".png";
    log(LogLevel::Debug, kTag, "file : %s", background.c_str());
    if (!mBgImage) {
        log(LogLevel::Debug, kTag, "mBgImage is not bound");
    } else if (Texture* texture = TextureCache::getInstance()->addImage(background)) {
        mBgImage->setTexture(texture);
        // The new picture may differ in size from the old one, so the visible part is set to the
        // whole texture.
        mBgImage->setTextureRect(Rect(Point(0, 0), texture->getContentSize()));
    } else {
        log(LogLevel::Warn, kTag, "missing picture : %s", background.c_str());
    }

    // Removing the former palette first lets this run again without stacking a second one.
    removeChildByTag(TAG_EDITOR_PALETTE);
    Menu* palette = Menu::create();
    // With the menu at the origin, item positions are also positions in this layer. onBlockClicked
    // relies on that when it moves the highlight, a child of the layer, to an item.
    palette->setPosition(Point(0, 0));
    auto addItem = [this, palette](const std::string& frame, int tag, const Point& at) {
        Sprite* normal = frameSprite(frame);
        Sprite* selected = frameSprite(frame);
        // A type without a picture gets no item but still uses up its slot, so the other items
        // keep their places.
        if (!normal || !selected) return;
        MenuItemSprite* item = MenuItemSprite::create(normal, selected, this, selMenu(&CreateMapLayer::onBlockClicked));
        item->setTag(tag);
        item->setScale(kPaletteScale);
        item->setPosition(at);
        palette->addChild(item);
    };
    int n = 0;
    for (int type = OBJ_BALL; type <= OBJ_SPIKE_MOVE; ++type) {
        if (type == OBJ_BULLET) continue;
        // The first 18 items form the bottom row, from x 89 to 89 + 45 * 17 = 854. Later ones
        // climb the right edge from y 70 in steps of 45. An item with n at 25 would land on y 385,
        // where the trash item sits, so this layout has room for 25 types.
        const Point at = n <= 17 ? Point(89.f + 45.f * static_cast<float>(n), 30.f)
                                 : Point(887.f, 70.f + 45.f * static_cast<float>(n - 18));
        addItem(Utils::getSpriteFileNameForGameobject(type), type, at);
        ++n;
    }
    // The tag OBJ_NONE makes this the eraser: modifyMapData removes the old picture and
    // addTileImage draws nothing for that type.
    addItem("trash.png", OBJ_NONE, Point(887.f, 385.f));
    addChild(palette, 0, TAG_EDITOR_PALETTE);
}

void CreateMapLayer::onBlockClicked(Object* sender) {
    auto* item = dynamic_cast<MenuItem*>(sender);
    if (mFileListPanel || !item) return;
    const EditorMap::Pick pick = mEditorMap.pick(item->getTag());
    // A refused pick leaves the highlight where it was.
    if (pick.notice == EditorMap::NOTICE_FINISH_ROUTE) {
        showNotice("시작/끝 위치 설정을 완료하세요");
        return;
    }
    // Made on the first pick and again after onReset, which removes it; otherwise the same square
    // just moves.
    if (!mPaletteHighlight) {
        mPaletteHighlight = centredSquare(kPaletteHighlight, 48.f);
        addChild(mPaletteHighlight, 0);
    }
    mPaletteHighlight->setPosition(item->getPosition());
    // Direction 1 turns the item to 90 degrees. addTileImage uses the same angle for a newly
    // placed cannon, so the palette shows which way it will face.
    if (pick.turned) item->setRotation(90.f * static_cast<float>(mEditorMap.getCannonDirection()));
}

void CreateMapLayer::touchesBegan(Set* touches) {
    Touch* touch = firstTouch(touches);
    if (mFileListPanel || !touch) return;
    const std::pair<int, int> cell = Utils::getRowColumForPoint(touch->getLocationInView(), true);
    // mEditorMap decides what the touch means, and this layer only carries out the answer.
    const EditorMap::TouchResult result = mEditorMap.touchBegan(cell.first, cell.second);
    switch (result.action) {
        case EditorMap::TouchAction::Place:
            modifyMapData(result.row, result.column, mEditorMap.getSelectedType());
            break;
        case EditorMap::TouchAction::AskValue:
            // The cell is not placed yet. That happens in onQVGameMsgInputBoxResult, once the box
            // has been answered.
            showDelayInputMenu();
            break;
        case EditorMap::TouchAction::RouteEnd:
            setRouteEnd(result.row, result.column);
            break;
        case EditorMap::TouchAction::None:
            break;
    }
}

void CreateMapLayer::touchesMoved(Set* touches) {
    Touch* touch = firstTouch(touches);
    if (mFileListPanel || !touch) return;
    const std::pair<int, int> cell = Utils::getRowColumForPoint(touch->getLocationInView(), true);
    // Dragging paints the selected type cell by cell; no value box and no route end is handled on
    // this path.
    if (mEditorMap.touchMoved(cell.first, cell.second))
        modifyMapData(cell.first, cell.second, mEditorMap.getSelectedType());
}

void CreateMapLayer::showDelayInputMenu() {
    const char* prompt = nullptr;
    switch (mEditorMap.getSelectedType()) {
        case OBJ_BLINK:
        case OBJ_SPIKE_MOVE:
            prompt = "초기 딜레이 입력(정수/소수)";
            break;
        case OBJ_CANNON:
            prompt = "발사 간격 입력(정수/소수)";
            break;
        case OBJ_ROCKET:
            prompt = "초당 회전수 입력(정수/소수)";
            break;
        case OBJ_ITEM_INVINCIBLE:
            prompt = "지속시간 입력(정수/소수, 0:무제한)";
            break;
        default:
            return;
    }
    // The tag comes back with the answer and tells this box from the rocket's second one,
    // MSGBOX_ROCKET_FACTOR_INPUT.
    QVGameMsgBox::sharedInstance()->showInputBox(this, MSGBOX_CELL_VALUE_INPUT, prompt, nullptr, "취소", "확인",
                                                 nullptr);
}

void CreateMapLayer::showRocketFactorBox() {
    QVGameMsgBox::sharedInstance()->showInputBox(this, MSGBOX_ROCKET_FACTOR_INPUT, "탈출속도 가중치 입력", nullptr,
                                                 "취소", "확인", nullptr);
}

// ---- boxes ----

void CreateMapLayer::onQVGameMsgInputBoxResult(int tag, int button, std::string text) {
    const EditorMap::ValueAnswer answer = mEditorMap.readValueAnswer(tag, button, text);
    switch (answer.kind) {
        case EditorMap::ValueAnswer::Nothing:
            return;
        // Neither the cell nor its picture has been touched at this point, so bad text changes
        // nothing on the map.
        case EditorMap::ValueAnswer::NotANumber:
            QVGameMsgBox::sharedInstance()->show(nullptr, MSGBOX_EDITOR_NOTICE, "알림", "정수/소수로 입력하세요!",
                                                 "확인", nullptr);
            return;
        case EditorMap::ValueAnswer::AskRocketFactorAgain:
            showRocketFactorBox();
            return;
        case EditorMap::ValueAnswer::Place:
            break;
    }
    const int index = mEditorMap.getPendingIndex();
    // Undoes row * GRID_COLUMNS + column.
    const int row = index / GRID_COLUMNS;
    const int column = index % GRID_COLUMNS;
    // The cell takes its type before applyValue stores the number, because placing replaces what
    // the cell held.
    modifyMapData(row, column, answer.type);
    JsonTreeConverter* json = JsonTreeConverter::sharedConverter();
    logText(LogLevel::Debug, kTag, json->strFrom(mEditorMap.cellAt(index)));
    const EditorMap::AfterValue after = mEditorMap.applyValue(tag, answer.value);
    logText(LogLevel::Debug, kTag, json->strFrom(mEditorMap.cellAt(index)));
    // Has to follow modifyMapData, which removes the overlays of a moving spike that stood here
    // and would take a base added earlier with them.
    if (after == EditorMap::AfterValue::SpikeBase) addSpikeBase(row, column);
    // A rocket needs two numbers, so its second box opens once the first is stored. That answer
    // comes back through this same method.
    if (after == EditorMap::AfterValue::AskRocketFactor) showRocketFactorBox();
    // Running previews keep the delays they were built with; only a restart picks up the new
    // value.
    restartAllAnimations();
}

// ---- cells and pictures ----

void CreateMapLayer::modifyMapData(int row, int column, int type) {
    // The data changes first, and a refused placement returns before any picture is touched.
    const EditorMap::Placed placed = mEditorMap.place(row, column, type);
    if (!placed.placed) return;
    removeChildByTag(TAG_EDITOR_TILE_BASE + placed.index);
    switch (placed.replacedType) {
        case OBJ_ENEMY:
        case OBJ_MOVE:
        case OBJ_THIEF:
        case OBJ_SCUTEPI:
        case OBJ_WARP:
        case OBJ_SPIKE_MOVE:
            // These types own nodes besides their tile, such as route squares or a spike's base,
            // which would stay behind on the grid.
            removeOverlays(placed.index);
            break;
        case OBJ_CANNON:
            // A cannon's firing loop runs on the layer and not on its sprite, so removing the tile
            // would not end it.
            stopCannonPreview(placed.index);
            break;
        default:
            break;
    }
    // Balls that mEditorMap cleared to make way for this placement lose their pictures as well.
    for (int ball : placed.clearedBalls) removeChildByTag(TAG_EDITOR_TILE_BASE + ball);
    addTileImage(row, column, type);
}

std::string CreateMapLayer::getArtWorld() {
    DataManager* data = DataManager::sharedManager();
    const std::string id = data->getWorldID(data->getSelectedWorldIndex());
    // World ids containing "hell" borrow the art of world03, as the frame names below are built
    // from this result.
    return id.find("hell") != std::string::npos ? "world03" : id;
}

// A blinking and a moving block take the art of the selected world, say
// block_normal01_world03.png. The moving one looks like a plain block here; drawRoute marks its
// two ends.
std::string CreateMapLayer::tileFrameName(int type) {
    if (type == OBJ_BLINK) return "block_blink_fill_" + getArtWorld() + ".png";
    if (type == OBJ_MOVE) return "block_normal01_" + getArtWorld() + ".png";
    return Utils::getSpriteFileNameForGameobject(type);
}

void CreateMapLayer::addTileImage(int row, int column, int type) {
    // A column outside the grid would produce the tag of a cell in another row, since row 0 with
    // column GRID_COLUMNS equals row 1 with column 0.
    if (type == OBJ_NONE || !EditorMap::inGrid(row, column)) return;
    const std::string frame = tileFrameName(type);
    if (frame.empty()) {
        log(LogLevel::Warn, kTag, "no picture for type %d", type);
        return;
    }
    Sprite* sprite = frameSprite(frame);
    if (!sprite) return;
    sprite->setPosition(Utils::getOriginForGrid(row, column, true));
    sprite->setScale(kPictureScale);
    // This is the direction chosen in the palette, which suits a new cannon. drawCell replaces it
    // with the stored one when it rebuilds a map.
    if (type == OBJ_CANNON) sprite->setRotation(90.f * static_cast<float>(mEditorMap.getCannonDirection()));
    addChild(sprite, drawnAbove(type) ? 4 : 3, TAG_EDITOR_TILE_BASE + row * GRID_COLUMNS + column);
}

// Does not test the cell itself: drawRoute checks a warp's end first, and takes the other cells
// from routeCells.
void CreateMapLayer::addRouteIndicator(int row, int column, int tag, const Color4B& colour) {
    LayerColor* square = centredSquare(colour, kCell);
    square->setPosition(Utils::getOriginForGrid(row, column, true));
    addChild(square, 0, tag);
}

void CreateMapLayer::addOverlaySprite(const std::string& frame, int row, int column, int index) {
    if (!EditorMap::inGrid(row, column)) return;
    Sprite* sprite = frameSprite(frame);
    if (!sprite) return;
    sprite->setScale(kPictureScale);
    sprite->setPosition(Utils::getOriginForGrid(row, column, true));
    // The index is that of the cell owning the overlay, which need not be the cell it lies on.
    // Both end markers of a moving block thus share one tag and go together in removeOverlays.
    addChild(sprite, 0, TAG_EDITOR_OVERLAY_BASE + index);
}

void CreateMapLayer::addSpikeBase(int row, int column) {
    const int index = row * GRID_COLUMNS + column;
    addOverlaySprite("block_normal01_world01.png", row, column, index);
    // Half opacity, 127 of 255, keeps the base apart from a real block. At z 0 it also lies below
    // the spike's tile at 3.
    if (auto* base = dynamic_cast<Sprite*>(getChildByTag(TAG_EDITOR_OVERLAY_BASE + index))) base->setOpacity(127);
}

void CreateMapLayer::drawRoute(int index, int type, const EditorMap::GridPoint& start,
                               const EditorMap::GridPoint& end) {
    const int tag = TAG_EDITOR_OVERLAY_BASE + index;
    switch (type) {
        case OBJ_WARP:
            // Only the target is marked, as the warp's own tile already shows where it starts.
            if (EditorMap::inGrid(end.first, end.second))
                addRouteIndicator(end.first, end.second, tag, kWarpTarget);
            break;
        case OBJ_MOVE: {
            const std::string frame = "block_move_" + getArtWorld() + ".png";
            addOverlaySprite(frame, start.first, start.second, index);
            addOverlaySprite(frame, end.first, end.second, index);
            break;
        }
        case OBJ_ENEMY:
        case OBJ_THIEF:
        case OBJ_SCUTEPI:
            // The start cell is green and the rest of the route red, so the direction of travel
            // can be read from the grid.
            for (const EditorMap::RouteCell& cell : EditorMap::routeCells(start, end))
                addRouteIndicator(cell.cell.first, cell.cell.second, tag, cell.start ? kRouteStart : kRouteRest);
            break;
        default:
            break;
    }
}

void CreateMapLayer::setRouteEnd(int row, int column) {
    const EditorMap::RouteEnd end = mEditorMap.endRoute(row, column);
    if (end.notice == EditorMap::NOTICE_STRAIGHT_ONLY) {
        showNotice("경로는 직선만 가능합니다.");
        return;
    }
    // An end refused without a notice is passed over silently.
    if (!end.accepted) return;
    drawRoute(end.index, end.type, end.start, end.end);
    // The mover now has both ends of its route, so its preview can begin.
    restartAllAnimations();
}

// Rebuilds everything shown for one cell from its stored data, unlike modifyMapData, which draws
// from the current palette choice.
void CreateMapLayer::drawCell(int index) {
    MapData* cell = mEditorMap.cellAt(index);
    const int type = cell ? cell->getType() : OBJ_NONE;
    if (type == OBJ_NONE) return;
    const int row = index / GRID_COLUMNS;
    const int column = index % GRID_COLUMNS;
    addTileImage(row, column, type);
    if (type == OBJ_CANNON) {
        if (Node* picture = getChildByTag(TAG_EDITOR_TILE_BASE + index)) {
            const int direction = cell->getFiredirection();
            // Overrides the palette direction set by addTileImage; a stored value outside 0 to 3
            // is drawn unturned.
            picture->setRotation(direction >= 0 && direction <= 3 ? 90.f * static_cast<float>(direction) : 0.f);
        }
    } else if (type == OBJ_SPIKE_MOVE) {
        addSpikeBase(row, column);
    } else if (EditorMap::takesRoute(type) && EditorMap::hasRoutePoints(cell)) {
        drawRoute(index, type, cell->getStartPoint(), cell->getEndPoint());
    }
}

// Loops because one cell can own several nodes under the same tag, a route having one square per
// cell, and each call removes a single node.
void CreateMapLayer::removeOverlays(int index) {
    while (getChildByTag(TAG_EDITOR_OVERLAY_BASE + index)) removeChildByTag(TAG_EDITOR_OVERLAY_BASE + index);
}

void CreateMapLayer::stopCannonPreview(int index) {
    for (auto it = mPreviewActions.begin(); it != mPreviewActions.end();) {
        if ((*it)->getTag() == TAG_CANNON_PREVIEW_BASE + index) {
            // Stopped before the erase, since the list's reference keeps the action valid up to
            // then.
            stopAction(*it);
            it = mPreviewActions.erase(it);
        } else {
            ++it;
        }
    }
}

void CreateMapLayer::stopPreviewActions() {
    for (const Ref<Action>& action : mPreviewActions) stopAction(action);
    mPreviewActions.clear();
}

void CreateMapLayer::clearMapPictures() {
    stopPreviewActions();
    // Works on a copy of the child list, because removing children alters the original.
    const std::vector<Node*> children = getChildren();
    for (Node* child : children) {
        const int tag = child->getTag();
        // The type counts as well as the tag range: other nodes, such as the palette menu, stay.
        const bool picture = tag >= TAG_EDITOR_TILE_BASE && dynamic_cast<Sprite*>(child);
        const bool square = tag >= TAG_EDITOR_OVERLAY_BASE && dynamic_cast<LayerColor*>(child);
        if (tag == TAG_EDITOR_BULLET || picture || square) removeChild(child);
    }
}

void CreateMapLayer::initMapdata() {
    clearMapPictures();
    mEditorMap.rebuildPlacedCells();
    // The pictures must exist before restartAllAnimations below, which skips any cell whose tile
    // it cannot find.
    for (int i = 0; i < GRID_CELL_COUNT; ++i) drawCell(i);
    restartAllAnimations();
    mEditorMap.endRouteMode();
    // DataManager gets the map as it is now. Edits made after this reach it when onStart hands the
    // map over again.
    const std::vector<Ref<MapData>> copies = mEditorMap.copyCells();
    DataManager::sharedManager()->setEditingMapData(std::vector<MapData*>(copies.begin(), copies.end()));
}

void CreateMapLayer::moveMapData(int direction) {
    if (!mEditorMap.moveMapData(direction)) {
        showNotice("시작/끝 위치 설정을 완료하세요");
        return;
    }
    // Tags hold cell indices and a shift changes those, so everything is redrawn instead of moved.
    clearMapPictures();
    for (int i = 0; i < GRID_CELL_COUNT; ++i) drawCell(i);
    mEditorMap.endRouteMode();
    restartAllAnimations();
}

void CreateMapLayer::restartAllAnimations() {
    // Cannon loops and bullets belong to the layer, so stopping the actions of each tile further
    // down would not reach them.
    stopPreviewActions();
    while (getChildByTag(TAG_EDITOR_BULLET)) removeChildByTag(TAG_EDITOR_BULLET);
    for (int i = 0; i < GRID_CELL_COUNT; ++i) {
        MapData* cell = mEditorMap.cellAt(i);
        auto* picture = dynamic_cast<Sprite*>(getChildByTag(TAG_EDITOR_TILE_BASE + i));
        if (!cell || !picture) continue;
        // A blink may be stopped while dim and a mover halfway along its route. Opacity is
        // therefore reset here, and the moving types get their starting position back below.
        picture->stopAllActions();
        picture->setOpacity(255);
        const int row = i / GRID_COLUMNS;
        const int column = i % GRID_COLUMNS;
        switch (cell->getType()) {
            case OBJ_ENEMY:
            case OBJ_MOVE:
            case OBJ_THIEF:
            case OBJ_SCUTEPI: {
                // A mover whose route is not set yet keeps standing on its cell.
                if (!EditorMap::hasRoutePoints(cell)) break;
                const MapData::GridPoint start = cell->getStartPoint();
                const MapData::GridPoint end = cell->getEndPoint();
                const Point from = Utils::getOriginForGrid(start.first, start.second, true);
                const Point to = Utils::getOriginForGrid(end.first, end.second, true);
                picture->setPosition(from);
                startEnemyAnimation(picture, from, to, kMoverSpeed);
                break;
            }
            case OBJ_BLINK:
                startBlinkAnimation(picture, cell->getDelay());
                break;
            case OBJ_SPIKE_MOVE:
                // The spike moves by relative steps, so stopping it while raised and starting
                // again from there would lift it one cell too high.
                picture->setPosition(Utils::getOriginForGrid(row, column, true));
                startSpikeMoveAnimation(picture, cell->getDelay());
                break;
            case OBJ_CANNON: {
                const int direction = cell->getFiredirection();
                if (direction >= 0 && direction <= 3) picture->setRotation(90.f * static_cast<float>(direction));
                // The callback receives a single object, so direction and position travel in one
                // dictionary. The position can be taken now because a cannon stays put.
                Dictionary* fire = Dictionary::create();
                fire->setObject(BoxedNumber::create(direction), "direction");
                fire->setObject(BoxedNumber::createWithDouble(picture->getPosition().x), "xPos");
                fire->setObject(BoxedNumber::createWithDouble(picture->getPosition().y), "yPos");
                const float interval = std::max(cell->getInterval(), kShortestInterval);
                Action* repeat = RepeatForever::create(
                    Sequence::create(CallFuncO::create(this, selCallFuncO(&CreateMapLayer::startFireAnimation), fire),
                                     DelayTime::create(interval)));
                // The tag carries the cell's index so that stopCannonPreview can pick out this one
                // loop.
                repeat->setTag(TAG_CANNON_PREVIEW_BASE + i);
                runAction(repeat);
                // The layer runs this action among others, so it is kept here to be stopped later
                // on its own.
                mPreviewActions.emplace_back(repeat);
                break;
            }
            default:
                break;
        }
    }
}

void CreateMapLayer::startEnemyAnimation(Node* picture, const Point& from, const Point& to, float speed) {
    const float distance = std::hypot(to.x - from.x, to.y - from.y);
    // A route whose ends meet has nowhere to go.
    if (!picture || !(distance > 0.f) || !(speed > 0.f)) return;
    // 208 points at a speed of 104 take 2 s each way. The test above keeps a zero speed out of
    // this division.
    const float time = distance / speed;
    picture->runAction(RepeatForever::create(Sequence::create(MoveTo::create(time, to), MoveTo::create(time, from))));
}

// The delay is a single head start: the sequence waits once and then calls blink, which starts the
// endless cycle. Inside that cycle the delay would count again in each round. A negative delay is
// taken as 0.
void CreateMapLayer::startBlinkAnimation(Node* picture, float delay) {
    if (!picture) return;
    // The wait runs on the picture, so a restart or a removal ends it too.
    picture->runAction(Sequence::create(DelayTime::create(std::max(delay, 0.f)),
                                        CallFuncN::create(this, selCallFuncN(&CreateMapLayer::blink))));
}

void CreateMapLayer::blink(Node* picture) {
    if (!picture) return;
    // One round lasts 6 s. With a delay of 1.5 the block dims at 1.5 s, returns at 4.5 s and dims
    // again at 7.5 s.
    picture->runAction(RepeatForever::create(Sequence::create(SetOpacity::create(50), DelayTime::create(3.f),
                                                              SetOpacity::create(255), DelayTime::create(3.f))));
}

// Waits once and then hands over to moveSpike, in the same two steps as the blink.
void CreateMapLayer::startSpikeMoveAnimation(Node* picture, float delay) {
    if (!picture) return;
    log(LogLevel::Debug, kTag, "move // tag: %d /", picture->getTag());
    picture->runAction(Sequence::create(DelayTime::create(std::max(delay, 0.f)),
                                        CallFuncN::create(this, selCallFuncN(&CreateMapLayer::moveSpike))));
}

void CreateMapLayer::moveSpike(Node* picture) {
    if (!picture) return;
    // The spike rises by one cell, stays 2 s, drops and stays 2 s, making 4.2 s a round. The two
    // moves cancel out, so it does not drift.
    picture->runAction(RepeatForever::create(
        Sequence::create(MoveBy::create(0.1f, Point(0, kCell)), DelayTime::create(2.f),
                         MoveBy::create(0.1f, Point(0, -kCell)), DelayTime::create(2.f))));
}

// Called at the start of each round of a cannon's loop, before the wait, so the first bullet
// appears at once.
void CreateMapLayer::startFireAnimation(Object* dictionary) {
    auto* fire = dynamic_cast<Dictionary*>(dictionary);
    if (!fire) return;
    auto number = [fire](const char* key) -> const BoxedNumber* {
        return dynamic_cast<const BoxedNumber*>(fire->objectForKey(key));
    };
    const BoxedNumber* direction = number("direction");
    const BoxedNumber* x = number("xPos");
    const BoxedNumber* y = number("yPos");
    // An incomplete dictionary fires nothing.
    if (!direction || !x || !y) return;
    Point travel;
    switch (direction->getIntValue()) {
        case 0:
            travel = Point(0, kBulletTravel);
            break;
        case 1:
            travel = Point(kBulletTravel, 0);
            break;
        case 2:
            travel = Point(0, -kBulletTravel);
            break;
        case 3:
            travel = Point(-kBulletTravel, 0);
            break;
        default:
            // A cannon with a direction outside 0 to 3 goes on looping but fires no bullet.
            return;
    }
    Sprite* bullet = frameSprite("bullet.png");
    if (!bullet) return;
    bullet->setPosition(Point(static_cast<float>(x->getDoubleValue()), static_cast<float>(y->getDoubleValue())));
    // All bullets share one tag, which lets restartAllAnimations and clearMapPictures find them
    // without a list.
    addChild(bullet, 0, TAG_EDITOR_BULLET);
    // Each bullet removes itself after its 5 s flight. With an interval of 1 s about five are in
    // the air at once, and the number does not grow.
    bullet->runAction(Sequence::create(MoveBy::create(kBulletTime, travel),
                                       CallFuncN::create(this, selCallFuncN(&CreateMapLayer::removeNode))));
}

void CreateMapLayer::removeNode(Node* node) {
    if (node) node->removeFromParentAndCleanup(true);
}
