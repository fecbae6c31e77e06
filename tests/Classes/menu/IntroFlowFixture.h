#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "AppDelegate.h"
#include "BackBtnManager.h"
#include "BaseLayer.h"
#include "IntroLayer.h"
#include "IntroScene.h"
#include "NoloUtil.h"
#include "support/jvm/AdBridgeCalls.h"
#include "support/DataManagerReset.h"
#include "support/FBUIBridgeScope.h"
#include "support/PlayerAPIManagerTestAccess.h"
#include "support/ResourceScope.h"
#include "support/jvm/JavaSide.h"
#include "support/jvm/LauncherFrames.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/Director.h"
#include "engine/ui/Alert.h"

// The title over the content pack (its generated parts included), in "en"
// unless a test says otherwise, with the calls of the interim managers
// written down. Frames run as the launcher runs them.
class IntroFlowTest : public testsupport::JavaSideTest {
protected:
    void SetUp() override {
        JavaSideTest::SetUp();
        resources = std::make_unique<ResourceScope>(contentDir(),
                                                    std::vector<std::string>{TUMBLEROO_GENERATED_CONTENT_DIR});
        NoloUtil::setCurrentLanguageCode("en");
        DataManagerTestAccess::reset();
        PlayerAPIManagerTestAccess::reset();
        BackBtnManager::Inst()->clear();
        engine::Alert::clear();
        engine::AudioEngine::getInstance()->reset();
        app = std::make_unique<AppDelegate>();
    }
    void TearDown() override {
        engine::Director::getInstance()->reset();
        PlayerAPIManagerTestAccess::reset();  // the title was its listener
        app.reset();
        NoloUtil::setCurrentLanguageCode("");
        resources.reset();
        JavaSideTest::TearDown();
    }

    // Runs a new title and its first frame.
    IntroLayer* startTitle() {
        engine::Director* director = engine::Director::getInstance();
        IntroScene* scene = IntroScene::create();
        if (director->getRunningScene())
            director->replaceScene(scene);
        else
            director->runWithScene(scene);
        testsupport::launcherFrame();
        return title();
    }
    static IntroLayer* title() { return dynamic_cast<IntroLayer*>(BaseLayer::getRunningLayer()); }

    // Frames until the Java side has recorded the call, at most `limit`.
    static bool framesUntilCalled(const std::string& method, std::size_t count = 1, int limit = 120) {
        for (int i = 0; i < limit; ++i) {
            if (testsupport::JavaSide::calls(method).size() >= count) return true;
            testsupport::launcherFrame();
        }
        return testsupport::JavaSide::calls(method).size() >= count;
    }
    // A title that has loaded the catalogue and been answered by the server.
    IntroLayer* titleAfterRegistration() {
        IntroLayer* layer = startTitle();
        EXPECT_TRUE(framesUntilCalled("QVGameIServiceAPI.playerRegisterToRealm"));
        // The answers come one a frame (a new player's upload, then the fetch);
        // the overlay goes when the sync has ended.
        for (int i = 0; i < 10 && layer && layer->getLoadingView(); ++i)
            testsupport::launcherFrame();
        EXPECT_TRUE(layer && !layer->getLoadingView()) << "the sync never ended";
        return layer;
    }
    // A title that has slid in and had the social warning answered.
    IntroLayer* readyTitle() {
        IntroLayer* layer = titleAfterRegistration();
        testsupport::launcherAdvance(2.1f);
        EXPECT_TRUE(framesUntilCalled("GameActivity.requestSocialWarn"));
        testsupport::launcherFrames(2);
        return title() == layer ? layer : nullptr;
    }

    engine::ReleasePool pool;
    std::unique_ptr<ResourceScope> resources;
    std::unique_ptr<AppDelegate> app;
    testsupport::FBUIBridgeScope facebook;
    testsupport::AdBridgeCalls ads;
};
