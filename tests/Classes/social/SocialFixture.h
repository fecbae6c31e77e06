#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FBDelegate.h"
#include "GameActivity.h"
#include "GameActivityCallbacks.h"
#include "PlayerDataFixture.h"
#include "engine/platform/UserDefault.h"
#include "engine/ui/Alert.h"
#include "support/FBUIBridgeScope.h"
#include "support/SocialManagersReset.h"
#include "support/jvm/JavaSide.h"

// Fresh ad, offer-wall, Facebook and picture managers over fresh desktop
// services, the activity's answers wired to them, and the Facebook layer
// stood in for by the test.
class SocialTest : public PlayerDataTest {
protected:
    void SetUp() override {
        PlayerDataTest::SetUp();
        resetSocialManagers();
        GASetListener(GameActivityCallbacks::sharedCallbacks());
        engine::UserDefault::getInstance()->setStringForKey("FB_CURRENT_USER_ID", "");
        engine::Alert::clear();
    }
    void TearDown() override {
        resetSocialManagers();
        PlayerDataTest::TearDown();
    }

    // Runs the Java side's answers until none is left (each may queue more).
    static void pumpAll() {
        for (int i = 0; i < 50 && testsupport::JavaSide::pump() > 0; ++i) {
        }
    }
    // A Graph answer through the activity's callback, as Java delivers it.
    static void answer(const char* tag, const std::string& json) {
        testsupport::JavaSide::fire("GameActivity.onApi", {tag, json.c_str()});
        testsupport::JavaSide::pump();
    }
    static std::string graph(const std::string& name) {
        std::ifstream in(std::string(TUMBLEROO_FIXTURES_DIR) + "/graph/" + name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_FALSE(text.str().empty()) << name;
        return text.str();
    }
    static std::string fixture(const std::string& path) { return std::string(TUMBLEROO_FIXTURES_DIR) + "/" + path; }

    testsupport::FBUIBridgeScope facebook;
};

// What the Facebook manager told its listener, one line each.
struct FBRecorder final : FBDelegate {
    std::vector<std::string> events;
    std::vector<FacebookUser> users;
    void fbLoginCallback(bool ok, const std::string& error) override {
        events.push_back(std::string("login ") + (ok ? "true " : "false ") + error);
    }
    void fbUserDetailCallback(bool ok, FacebookUser user) override {
        events.push_back(std::string("user ") + (ok ? "true " : "false ") + user.getFBID());
        users.push_back(user);
    }
    void fbGetFriendListFinished() override { events.push_back("friends"); }
    void fbPostWallCompleted(bool ok) override { events.push_back(std::string("posted ") + (ok ? "true" : "false")); }
};
