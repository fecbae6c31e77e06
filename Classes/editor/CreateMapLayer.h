#pragma once

#include <string>
#include <vector>

#include "BaseLayer.h"
#include "EditorMap.h"
#include "NoloTableView.h"
#include "NoloTableViewDataSource.h"
#include "NoloTableViewDelegate.h"
#include "QVGameMsgBox.h"
#include "engine/actions/Action.h"
#include "engine/base/Ref.h"
#include "engine/layout/LayoutReader.h"
#include "engine/nodes/Sprite.h"
#include "engine/text/LabelTTF.h"
#include "engine/ui/ControlButton.h"

namespace engine {
class LayerColor;
}

// The level editor's screen layer, root of "ui/ui_map_editor_new.ccbi": the
// grid, the palette, the cell pictures, route squares, overlays and live
// previews over the 960 x 640 editor area at (568, 320), the controls for
// test play, files, reset, shift and back, and the file-list panel. The
// map's rules live in its EditorMap; the layer shows the boxes and builds
// the pictures.
class CreateMapLayer : public BaseLayer,
                       public engine::SelectorResolver,
                       public engine::MemberAssigner,
                       public QVGameMsgBoxHandler,
                       public NoloTableViewDataSource,
                       public NoloTableViewDelegate {
public:
    // Node tags on the layer.
    static constexpr int TAG_EDITOR_PALETTE = 995;
    static constexpr int TAG_EDITOR_BULLET = 998;
    static constexpr int TAG_FILE_ROW_LABEL = 999;
    // The tile picture of cell i has tag 10000 + i; its overlays 20000 + i.
    static constexpr int TAG_EDITOR_TILE_BASE = 10000;
    static constexpr int TAG_EDITOR_OVERLAY_BASE = 20000;
    // The repeating fire action of the cannon in cell i: 997 + i.
    static constexpr int TAG_CANNON_PREVIEW_BASE = 997;

    static CreateMapLayer* create();
    ~CreateMapLayer() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // ---- layout binding ----
    engine::SelMenuHandler onResolveMenuSelector(engine::Object* target, const std::string& selectorName) override;
    engine::SelControlHandler onResolveControlSelector(engine::Object* target,
                                                       const std::string& selectorName) override;
    bool onAssignMember(engine::Object* target, const std::string& memberName, engine::Node* node) override;

    // ---- controls ----
    void onStart(engine::Object* sender, engine::ControlEvent event);
    void onSaveClick(engine::Object* sender, engine::ControlEvent event);
    void onLoadClick(engine::Object* sender, engine::ControlEvent event);
    void onReset(engine::Object* sender, engine::ControlEvent event);
    void onBack(engine::Object* sender, engine::ControlEvent event);
    void onRenameClick(engine::Object* sender, engine::ControlEvent event);
    void onUp(engine::Object* sender, engine::ControlEvent event);
    void onDown(engine::Object* sender, engine::ControlEvent event);
    void onLeft(engine::Object* sender, engine::ControlEvent event);
    void onRight(engine::Object* sender, engine::ControlEvent event);
    void onFileListClose(engine::Object* sender, engine::ControlEvent event);
    // The panel closes first; else the way back to the main menu.
    void onBackBtnClicked() override;

    // ---- the file list ----
    engine::Size cellSizeForTable(NoloTableView* table) override;
    engine::TableCell* tableCellAtIndex(NoloTableView* table, unsigned idx) override;
    unsigned numberOfCellsInTableView(NoloTableView* table) override;
    void tableCellTouched(NoloTableView* table, engine::TableCell* cell) override;
    void scrollViewDidScroll(NoloScrollView* /*view*/) override {}
    void scrollViewDidZoom(NoloScrollView* /*view*/) override {}

    // mCurrentFile = name; the label shows "File : %s".
    void updateStageLabel(const std::string& name);

    // ---- palette and touches ----
    void initMenu();
    void onBlockClicked(engine::Object* sender);
    void touchesBegan(engine::Set* touches) override;
    void touchesMoved(engine::Set* touches) override;
    void showDelayInputMenu();

    // ---- boxes ----
    // Every plain box of the editor only informs.
    void onQVGameMsgBoxResult(int /*tag*/, int /*button*/) override {}
    void onQVGameMsgInputBoxResult(int tag, int button, std::string text) override;

    // ---- cells and pictures ----
    void modifyMapData(int row, int column, int type);
    void addTileImage(int row, int column, int type);
    void addRouteIndicator(int row, int column, int tag, const engine::Color4B& colour);
    // Draws the whole working map and hands a copy to the data manager.
    void initMapdata();
    // The end of the pending route (or the warp's target) at a grid cell.
    void setRouteEnd(int row, int column);
    // Shifts the map one cell: 0 up, 1 down, 2 left, 3 right.
    void moveMapData(int direction);
    // ---- previews ----
    // Stops every preview and starts them again from the map.
    void restartAllAnimations();
    // Back and forth between the two points, forever, at speed points a second.
    void startEnemyAnimation(engine::Node* picture, const engine::Point& from, const engine::Point& to, float speed);
    void startBlinkAnimation(engine::Node* picture, float delay);
    void blink(engine::Node* picture);
    void startSpikeMoveAnimation(engine::Node* picture, float delay);
    void moveSpike(engine::Node* picture);
    // One bullet from {"direction", "xPos", "yPos"}.
    void startFireAnimation(engine::Object* dictionary);
    void removeNode(engine::Node* node);

    const EditorMap& getEditorMap() const { return mEditorMap; }
    const std::string& getCurrentFile() const { return mCurrentFile; }
    engine::Node* getFileListPanel() const { return mFileListPanel; }

    // The art world of the selection: its id, "world03" for a hell world.
    static std::string getArtWorld();
    // The frame of a cell's tile picture; "" for a type without one.
    static std::string tileFrameName(int type);

protected:
    friend class CreateMapLayerTestAccess;

    void showNotice(const char* title);
    void showRocketFactorBox();
    // The tile picture and overlays of cell i, cannons turned their own way.
    void drawCell(int index);
    void drawRoute(int index, int type, const EditorMap::GridPoint& start, const EditorMap::GridPoint& end);
    void addOverlaySprite(const std::string& frame, int row, int column, int index);
    void addSpikeBase(int row, int column);
    void removeOverlays(int index);
    void stopCannonPreview(int index);
    // Cannon previews, bullets, tile pictures and overlays.
    void clearMapPictures();
    void stopPreviewActions();
    void addDarkCells();
    void openFileList();
    // The entry at idx of the saved maps as they are now; "" past its end.
    static std::string fileNameAt(unsigned idx);

    EditorMap mEditorMap;
    std::string mCurrentFile;
    std::vector<engine::Ref<engine::Action>> mPreviewActions;
    engine::Ref<engine::Node> mFileListPanel;
    std::vector<std::string> mFileNames;
    engine::Ref<engine::LayerColor> mPaletteHighlight;
    engine::Ref<engine::LabelTTF> mStageName;
    engine::Ref<engine::Sprite> mBgImage;
};
