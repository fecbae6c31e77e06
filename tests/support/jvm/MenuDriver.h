#pragma once

#include <string>
#include <vector>

#include "AnimatingButton.h"
#include "BuilderLoader.h"
#include "DataManager.h"
#include "MainMenuLayer.h"
#include "MainMenuScene.h"
#include "engine/audio/AudioEngine.h"
#include "engine/layout/NodeLoaderLibrary.h"
#include "engine/scene/Director.h"
#include "engine/scene/Transition.h"
#include "engine/ui/Alert.h"
#include "support/jvm/AdBridgeCalls.h"
#include "support/DataManagerReset.h"
#include "support/ChatTestHost.h"
#include "support/jvm/LauncherFrames.h"
#include "support/jvm/PlayDriver.h"

namespace testsupport {

// A menu layer that writes down the hooks later features fill, and tells
// what the container held when the mine buttons were asked for.
class RecordingMenu : public MainMenuLayer {
public:
    static RecordingMenu* create() { return engine::createAutoreleased<RecordingMenu>(); }
    void addDiaMineBtn() override { calls.push_back("addDiaMineBtn(" + std::to_string(worldButtons().size()) + ")"); }
    void onCloseTableView(engine::Object*) override { calls.push_back("onCloseTableView()"); }
    void showWorldUnlockDialog() override { calls.push_back("showWorldUnlockDialog()"); }
    void checkLocalpushReward() override { calls.push_back("checkLocalpushReward()"); }
    void costumeCheck() override { calls.push_back("costumeCheck()"); }
    void checkCpcData() override { calls.push_back("checkCpcData()"); }
    void switchToDarkWorld() override { calls.push_back("switchToDarkWorld()"); }
    std::size_t count(const std::string& call) const {
        std::size_t n = 0;
        for (const auto& c : calls) n += c == call;
        return n;
    }
    std::vector<std::string> calls;
};

// The main menu as the game opens it: everything PlayTest sets up (content
// pack, catalogue, the title's loader table and sheets, the frame size), a
// save text of the test's choosing, then a MainMenuScene and frames run as
// the launcher runs them, with the chat set up as the title sets it up. The
// ad bridge's calls are written down. useRecordingMenu() puts RecordingMenu
// in the real layer's place for one test.
class MenuTest : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        engine::Alert::clear();
        engine::AudioEngine::getInstance()->reset();
        dm->mWorldUnlockPending = false;
        dm->mWorldChangePending = false;
    }
    void TearDown() override {
        engine::Director::getInstance()->reset();
        if (recording) {
            engine::NodeLoaderLibrary::getInstance()->unregisterNodeLoader("MainMenuScene");
            recording = false;
        }
        PlayTest::TearDown();
    }

    void useRecordingMenu() {
        engine::NodeLoaderLibrary* library = engine::NodeLoaderLibrary::getInstance();
        library->unregisterNodeLoader("MainMenuScene");
        registerBuilderLoader<RecordingMenu>("MainMenuScene");
        recording = true;
    }

    // Installs a save text (as loaded from the store) and rebuilds the sets;
    // a text without "date_reward" opens no daily board.
    void loadSave(const std::string& text) {
        ASSERT_TRUE(dm->loadUserData(text.c_str())) << text;
        dm->makeDataNewType();
        if (text.find("\"date_reward\"") == std::string::npos) DataManagerTestAccess::takeDailyRewardForGood(dm);
    }
    // A save with these stages cleared and worlds unlocked (world01 to
    // world03 always are).
    static std::string saveText(const std::vector<std::string>& cleared,
                                const std::vector<std::string>& unlocked = {}, int diamonds = 0) {
        auto list = [](const std::vector<std::string>& items) {
            std::string out = "[";
            for (std::size_t i = 0; i < items.size(); ++i) out += (i ? ",\"" : "\"") + items[i] + "\"";
            return out + "]";
        };
        std::vector<std::string> worlds = {"world01", "world02", "world03"};
        worlds.insert(worlds.end(), unlocked.begin(), unlocked.end());
        return "{\"diamond\":" + std::to_string(diamonds) + ",\"cleared_stages\":" + list(cleared) +
               ",\"skipped_stages\":[],\"unlocked_world\":" + list(worlds) +
               ",\"costume_list\":[\"costume.none\"],\"select_costume\":\"costume.none\",\"is_new_user\":false}";
    }

    // A new MainMenuScene, shown at once or through a cross-fade of `fade`
    // seconds; the frame that shows it (and the Java side's answers before
    // it) has run on return.
    MainMenuLayer* openMenu(float fade = 0) {
        MainMenuScene* menu = MainMenuScene::create();
        EXPECT_NE(menu, nullptr);
        scene = menu;
        engine::Director* director = engine::Director::getInstance();
        if (fade > 0 && director->getRunningScene())
            director->replaceScene(engine::TransitionCrossFade::create(fade, menu));
        else if (director->getRunningScene())
            director->replaceScene(menu);
        else
            director->runWithScene(menu);
        launcherFrame();
        return this->menu();
    }
    MainMenuLayer* menu() const {
        auto* base = dynamic_cast<BaseScene*>(scene);
        return base ? dynamic_cast<MainMenuLayer*>(base->getBaseNode()) : nullptr;
    }
    RecordingMenu* recordingMenu() const { return dynamic_cast<RecordingMenu*>(menu()); }
    AnimatingButton* button(const std::string& id) const { return menu() ? menu()->worldButtonFor(id) : nullptr; }

    testsupport::AdBridgeCalls ads;
    bool recording = false;
};

}  // namespace testsupport
