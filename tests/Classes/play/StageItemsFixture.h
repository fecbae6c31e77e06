#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Ball.h"
#include "DataManager.h"
#include "GameItemCell.h"
#include "GameLayer.h"
#include "GameLayerTestAccess.h"
#include "PauseMenu.h"
#include "SoundManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/platform/UserDefault.h"
#include "engine/ui/TableCell.h"
#include "support/jvm/PlayDriver.h"

// The pause menu's own state.
struct PauseMenuTestAccess {
    static std::vector<GameItem>& items(PauseMenu* m) { return m->mGameItems; }
    static std::set<std::string>& selected(PauseMenu* m) { return m->mSelectedItems; }
    static int& remaining(PauseMenu* m) { return m->mRemainingDiamonds; }
    static bool& shop(PauseMenu* m) { return m->mShowingDiamondShop; }
    static bool& tutorialShown(PauseMenu* m) { return m->mTutorialShown; }
    static NoloTableView* table(PauseMenu* m) { return m->mTableView; }
    static engine::LabelTTF* title(PauseMenu* m) { return m->mTitleLabel; }
    static engine::LabelTTF* stage(PauseMenu* m) { return m->mCurrentStage; }
};

// The play screen on tests/fixtures/gamedata/items.json: the play catalogue
// with five items costing 30, 50, 40, 20 and 10 ("item1" to "item5"), two
// diamond packs, and free items on stage.w1.s2 ("item4"), stage.w1.s3
// ("item1"), stage.w1.s6 ("item4", "item1") and stage.h1.s1 ("item2"). Every
// stage is a floor with the ball over it, and what a test adds.
class StageItemsTest : public testsupport::PlayTest {
protected:
    // The item tutorials count as seen unless a test says.
    void SetUp() override {
        PlayTest::SetUp();
        engine::UserDefault::getInstance()->setBoolForKey("did_show_tutorialitem2", true);
        engine::UserDefault::getInstance()->setBoolForKey("did_show_tutorialitem3", true);
    }

    std::string catalogue() const override {
        return readFile(std::string(TUMBLEROO_FIXTURES_DIR) + "/gamedata/items.json");
    }

    static std::string stageText(const std::map<int, std::string>& extra = {}) {
        std::map<int, std::string> cells = extra;
        for (int column = 0; column < 20; ++column) cells[cellIndex(0, column)] = R"({"type":2})";
        cells[cellIndex(3, 2)] = R"({"type":0})";
        cells[cellIndex(3, 18)] = R"({"type":1})";
        return mapText(cells);
    }

    // The stage of world `world` (0 normal, 10 for hell01 in the play
    // catalogue's world list) opened and running.
    GameLayer* play(int world, int stage, const std::map<int, std::string>& extra = {}) {
        const std::string uid = dm->getUidForStage(world, stage);
        writeStageFile(uid, stageText(extra));
        selectStage(world, stage);
        return run();
    }
    GameLayer* run() {
        GameLayer* game = open();
        for (int i = 0; i < 600 && !(GameLayerTestAccess::gameState(game) == STATE_PLAYING &&
                                     GameLayerTestAccess::ball(game));
             ++i)
            frame();
        EXPECT_EQ(GameLayerTestAccess::gameState(game), STATE_PLAYING);
        testsupport::JavaSide::clearCalls();
        return game;
    }
    void setDiamonds(int n) {
        dm->useDiamond(dm->getUserDiamond());
        dm->gainDiamond(n, false);
    }
    PauseMenu* pause(GameLayer* game) {
        game->onPause(nullptr);
        return GameLayerTestAccess::pauseMenu(game);
    }
    // Touches the row showing this item, or the shop row at this index.
    void touchItem(PauseMenu* menu, const std::string& uid) {
        std::vector<GameItem>& items = PauseMenuTestAccess::items(menu);
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i].uid == uid) return touchRow(menu, static_cast<unsigned>(i));
        ADD_FAILURE() << "no row for " << uid;
    }
    void touchRow(PauseMenu* menu, unsigned index) {
        engine::TableCell* cell = engine::TableCell::create();
        cell->setIndex(index);
        menu->tableCellTouched(PauseMenuTestAccess::table(menu), cell);
    }
    GameItemCell* itemRow(PauseMenu* menu, unsigned index) {
        engine::TableCell* cell = PauseMenuTestAccess::table(menu)->cellAtIndex(index);
        return cell ? dynamic_cast<GameItemCell*>(cell->getChildByTag(TAG_GAME_ITEM_CELL)) : nullptr;
    }
    std::vector<std::string> uids(PauseMenu* menu) {
        std::vector<std::string> out;
        for (const GameItem& item : PauseMenuTestAccess::items(menu)) out.push_back(item.uid);
        return out;
    }
    static std::vector<std::string> events(const std::string& name) {
        std::vector<std::string> out;
        for (const std::string& line : testsupport::JavaSide::webLog())
            if (line.find("\"name\":\"" + name + "\"") != std::string::npos) out.push_back(line);
        return out;
    }
    // How often this sound effect played since the calls were last cleared.
    static int playedFX(int fx) {
        const std::string file = SoundManager::getFXFileName(fx);
        int n = 0;
        for (const engine::AudioCall& call : engine::AudioEngine::getInstance()->calls("playEffect"))
            if (call.path == file) ++n;
        return n;
    }
    static void advance(float seconds) { frames(static_cast<int>(seconds * 60 + 0.5f)); }
};
