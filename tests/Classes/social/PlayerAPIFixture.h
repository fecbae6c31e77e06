#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FBManager.h"
#include "JsonTreeConverter.h"
#include "PlayerAPIManager.h"
#include "PlayerDataFixture.h"
#include "engine/platform/UserDefault.h"
#include "support/FBUIBridgeScope.h"
#include "support/FrameDriver.h"
#include "support/PlayerAPIManagerTestAccess.h"
#include "support/jvm/JavaSide.h"

// What the player-server client told its listener, in order. A sync's end
// also notes how often the Facebook manager had heard of it by then: each
// time it asks the Facebook layer whether the stored player's session is open.
struct PlayerAPIRecorder : PlayerAPIDelegate {
    std::vector<std::string> events;
    testsupport::FBUIBridgeScope facebook;
    void counterCallback(int value, std::string key) override {
        events.push_back("counter " + std::to_string(value) + " " + key);
    }
    void fetchFriendInfoFinished() override { events.push_back("friends"); }
    void getMetaDataFinished(bool ok) override {
        events.push_back(std::string(ok ? "meta true" : "meta false") + " fb " +
                         std::to_string(facebook.loggedInQuestions));
    }
};

// A fresh client, listened to by the recorder, over a fresh desktop server.
class PlayerAPITest : public PlayerDataTest {
protected:
    void SetUp() override {
        PlayerDataTest::SetUp();
        api = PlayerAPIManagerTestAccess::reset();
        api->setDelegate(&recorder);
        engine::UserDefault::getInstance()->setStringForKey("FB_CURRENT_USER_ID", "1");
        fbBefore = recorder.facebook.loggedInQuestions;
    }
    void TearDown() override {
        PlayerAPIManagerTestAccess::reset();
        PlayerDataTest::TearDown();
    }

    // One answer's worth: the Java side's queue, then a frame (which delivers
    // the answers of requests that could not be sent).
    static void step() {
        testsupport::JavaSide::pump();
        testsupport::FrameDriver::frame();
    }
    // Until nothing more is waiting.
    static void settle() {
        for (int i = 0; i < 20 && testsupport::JavaSide::pendingCallbacks() > 0; ++i)
            step();
        step();
    }

    // "meta true" or "meta false" with the Facebook manager's count relative
    // to the test's start.
    std::string metaEvent(bool ok, int fbCalls = 0) const {
        return std::string(ok ? "meta true" : "meta false") + " fb " + std::to_string(fbBefore + fbCalls);
    }

    static std::vector<testsupport::JavaCall> calls(const std::string& method) {
        return testsupport::JavaSide::calls("QVGameIServiceAPI." + method);
    }
    std::string liveText() { return JsonTreeConverter::sharedConverter()->strFrom(tree()); }

    // The stored device flag; "absent" when never stored.
    static std::string deviceFlag(const std::string& key) {
        engine::UserDefault* store = engine::UserDefault::getInstance();
        const bool a = store->getBoolForKey(key, true);
        const bool b = store->getBoolForKey(key, false);
        if (a != b) return "absent";
        return a ? "true" : "false";
    }

    // A get-meta answer holding this server copy.
    void answerCopy(const std::string& copyJson) {
        api->onQVGameIServiceAPI_PlayerGetMetaByKey(true, R"({"player_info":)" + copyJson + "}");
    }

    PlayerAPIManager* api = nullptr;
    PlayerAPIRecorder recorder;
    int fbBefore = 0;
};
