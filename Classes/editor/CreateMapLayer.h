#pragma once

#include <string>
#include <vector>

#include "BaseLayer.h"
#include "EditorMap.h"
#include "QVGameMsgBox.h"
#include "engine/actions/Action.h"
#include "engine/base/Ref.h"
#include "engine/nodes/Sprite.h"
#include "engine/text/LabelTTF.h"

namespace engine {
class LayerColor;
}

// The level editor's layer: the palette, the grid's cell pictures, route
// squares and overlays over the 960 x 640 editor area, centred on the
// screen. The map's rules live in its EditorMap; the layer shows the boxes
// and builds the pictures.
class CreateMapLayer : public BaseLayer, public QVGameMsgBoxHandler {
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
    // Interim: counts its calls until the previews exist.
    void restartAllAnimations();

    const EditorMap& getEditorMap() const { return mEditorMap; }
    const std::string& getCurrentFile() const { return mCurrentFile; }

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

    EditorMap mEditorMap;
    std::string mCurrentFile;
    std::vector<engine::Ref<engine::Action>> mPreviewActions;
    engine::Ref<engine::Node> mFileListPanel;
    std::vector<std::string> mFileNames;
    engine::Ref<engine::LayerColor> mPaletteHighlight;
    engine::Ref<engine::LabelTTF> mStageName;
    engine::Ref<engine::Sprite> mBgImage;
    int mRestartCount = 0;
};
