#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BaseLayer.h"
#include "CreateMapLayer.h"
#include "CreateMapScene.h"
#include "DataManager.h"
#include "FDFileManager.h"
#include "JsonTreeConverter.h"
#include "Utils.h"
#include "engine/nodes/LayerColor.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/LabelTTF.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/ui/Menu.h"
#include "support/FDFileManagerReset.h"
#include "support/TouchInjector.h"
#include "support/jvm/PlayDriver.h"

// Private state of the editor layer that its operations do not show.
class CreateMapLayerTestAccess {
public:
    // Binds the two layout members a layer built in code lacks.
    static engine::LabelTTF* bindLabel(CreateMapLayer* layer) {
        layer->mStageName = engine::LabelTTF::create("", "Helvetica", 20);
        return layer->mStageName;
    }
    static void bindBackground(CreateMapLayer* layer, engine::Sprite* sprite) { layer->mBgImage = sprite; }
    static engine::LayerColor* highlight(CreateMapLayer* layer) { return layer->mPaletteHighlight; }
    static std::vector<engine::Ref<engine::Action>>& previewActions(CreateMapLayer* layer) {
        return layer->mPreviewActions;
    }
    static engine::LabelTTF* stageName(CreateMapLayer* layer) { return layer->mStageName; }
    static engine::Sprite* background(CreateMapLayer* layer) { return layer->mBgImage; }
};

// The editor layer built in code on a running scene, over the content pack
// with its catalogue and sheets, world01 selected; touches go in as view
// points (y down) of the 1136 x 640 screen.
template <class Base>
class EditorTestBase : public Base {
protected:
    using GridPoint = MapData::GridPoint;

    void SetUp() override {
        Base::SetUp();
        FDFileManagerTestAccess::reset();
        this->dm->setSelectedWorldIndex(0);
        testsupport::JavaSide::clearCalls();
    }
    void TearDown() override {
        FDFileManagerTestAccess::reset();
        editor = nullptr;
        Base::TearDown();
    }

    // The data manager's working map becomes the cells of this map text.
    void giveMap(const std::string& text) {
        std::vector<engine::Ref<MapData>> cells = FDFileManager::readMapText(text);
        this->dm->setEditingMapData(std::vector<MapData*>(cells.begin(), cells.end()));
    }
    // A map text, empty but for these cells (index -> member value).
    static std::string map(const std::map<int, std::string>& cells) { return Base::mapText(cells); }

    // Shows a new editor layer; a bound label when asked.
    CreateMapLayer* openEditor(bool withLabel = false) {
        engine::Scene* shown = engine::Scene::create();
        editor = CreateMapLayer::create();
        if (withLabel) label = CreateMapLayerTestAccess::bindLabel(editor);
        shown->addChild(editor);
        this->scene = shown;
        engine::Director* director = engine::Director::getInstance();
        if (director->getRunningScene()) {
            director->replaceScene(shown);
        } else {
            director->runWithScene(shown);
        }
        Base::frame();
        return editor;
    }

    // Shows a new editor scene, read from its layout, without a transition.
    CreateMapLayer* openScreen() {
        CreateMapScene* shown = CreateMapScene::create();
        this->scene = shown;
        engine::Director* director = engine::Director::getInstance();
        if (director->getRunningScene()) {
            director->replaceScene(shown);
        } else {
            director->runWithScene(shown);
        }
        Base::frame();
        editor = dynamic_cast<CreateMapLayer*>(BaseLayer::getRunningLayer());
        label = editor ? CreateMapLayerTestAccess::stageName(editor) : nullptr;
        return editor;
    }

    // ---- the grid ----
    static engine::Point viewPointOf(int row, int column) {
        const engine::Point at = Utils::getOriginForGrid(row, column, true);
        return engine::Point(at.x + 88.f, 640.f - at.y);
    }
    void tapCell(int row, int column) const { touch.tap(viewPointOf(row, column)); }
    void dragOver(const std::vector<GridPoint>& cells) const {
        touch.began(0, viewPointOf(cells.front().first, cells.front().second));
        for (std::size_t i = 1; i < cells.size(); ++i) touch.moved(0, viewPointOf(cells[i].first, cells[i].second));
        touch.ended(0, viewPointOf(cells.back().first, cells.back().second));
    }
    MapData* cell(int row, int column) const { return editor->getEditorMap().cellAt(row * 20 + column); }
    int typeAt(int row, int column) const { return cell(row, column)->getType(); }
    std::string cellText(int row, int column) const {
        return JsonTreeConverter::sharedConverter()->strFrom(cell(row, column));
    }

    // ---- the palette ----
    engine::MenuItem* paletteItem(int type) const {
        engine::Node* palette = editor->getChildByTag(CreateMapLayer::TAG_EDITOR_PALETTE);
        return palette ? dynamic_cast<engine::MenuItem*>(palette->getChildByTag(type)) : nullptr;
    }
    void pick(int type) const {
        engine::MenuItem* item = paletteItem(type);
        ASSERT_NE(item, nullptr) << type;
        editor->onBlockClicked(item);
    }
    // Picks (unless picked already), touches the cell and answers its value box.
    void placeWithValue(int type, int row, int column, const std::string& value) const {
        if (editor->getEditorMap().getSelectedType() != type) pick(type);
        tapCell(row, column);
        editor->onQVGameMsgInputBoxResult(1001, 1, value);
    }

    // ---- pictures ----
    std::vector<engine::Node*> tagged(int tag) const {
        std::vector<engine::Node*> out;
        for (engine::Node* child : editor->getChildren())
            if (child->getTag() == tag) out.push_back(child);
        return out;
    }
    engine::Sprite* tile(int row, int column) const {
        return dynamic_cast<engine::Sprite*>(editor->getChildByTag(10000 + row * 20 + column));
    }
    std::vector<engine::Node*> overlays(int row, int column) const { return tagged(20000 + row * 20 + column); }
    static bool shows(engine::Node* node, const std::string& frame) {
        auto* sprite = dynamic_cast<engine::Sprite*>(node);
        engine::SpriteFrame* f = engine::SpriteFrameCache::getInstance()->spriteFrameByName(frame);
        return sprite && f && sprite->isFrameDisplayed(f);
    }

    // ---- boxes ----
    // The boxes shown since the last clearCalls, message and input alike.
    static std::vector<testsupport::JavaCall> boxes() {
        std::vector<testsupport::JavaCall> out;
        for (const auto& call : testsupport::JavaSide::calls())
            if (call.name == "QVGameMsgBox.showMsgBox" || call.name == "QVGameMsgBox.showMsgInputBox")
                out.push_back(call);
        return out;
    }
    static std::vector<std::string> buttons() {
        std::vector<std::string> out;
        for (const auto& call : testsupport::JavaSide::calls("QVGameMsgBox.addBtn")) out.push_back(*call.args[0]);
        return out;
    }
    // (title, message, tag) of the last box; a Java null as "<null>".
    static std::vector<std::string> lastBox() {
        std::vector<testsupport::JavaCall> shown = boxes();
        if (shown.empty()) return {};
        const auto& args = shown.back().args;
        return {args[0].value_or("<null>"), args[1].value_or("<null>"), args[3].value_or("")};
    }
    static std::string lastBoxKind() {
        std::vector<testsupport::JavaCall> shown = boxes();
        return shown.empty() ? "" : shown.back().name;
    }

    // A stand-in bullet: a restart of the previews sweeps every bullet away,
    // so whether it is still on the layer tells whether one ran.
    engine::Ref<engine::Node> plantBullet() const {
        engine::Ref<engine::Node> marker(engine::Node::create());
        editor->addChild(marker, 0, CreateMapLayer::TAG_EDITOR_BULLET);
        return marker;
    }
    static bool swept(const engine::Ref<engine::Node>& marker) { return marker->getParent() == nullptr; }

    CreateMapLayer* editor = nullptr;
    engine::LabelTTF* label = nullptr;
    testsupport::TouchInjector touch;
};

using EditorTest = EditorTestBase<testsupport::PlayTest>;
