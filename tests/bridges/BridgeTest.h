#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AdmobManager.h"
#include "FBManager.h"
#include "NativeBridge.h"
#include "QVGameBoard.h"
#include "QVGameCoupon.h"
#include "QVGameIServiceAPI.h"
#include "QVGamePatcher.h"
#include "TNKManager.h"
#include "support/LogCapture.h"
#include "support/jvm/JavaSide.h"

// Bridge tests run against the real Java side. Each starts with fresh desktop
// services and ends with no listener left pointing at a test's objects.
class BridgeTest : public testsupport::JavaSideTest {
protected:
    void TearDown() override {
        QVGamePatcher::sharedInstance()->setHandlerImpl(nullptr);
        NativeBridge::sharedManager()->setDelegate(nullptr);
        FBManager::sharedManager()->setDelegate(nullptr);
        QVGameIServiceAPI::sharedInstance()->setHandler(nullptr);
        QVGameCoupon::sharedInstance()->setHandlerImpl(nullptr);
        QVGameBoard::sharedInstance()->setHandlerImpl(nullptr);
        AdmobManager::sharedManager()->setDelegate(nullptr);
        TNKManager::sharedManager()->delegate = nullptr;
        testsupport::JavaSideTest::TearDown();
    }

    // A content pack of the test's own: identity values, game data and a
    // patch folder, in a temporary directory the Java side then serves.
    // extraIdentity: more identity lines ("key=value\n").
    std::string useOwnContent(const std::string& extraIdentity = "") {
        content.write("desktop.properties",
                      "store=googlemarket\nappId=app-id\ncmsId=cms-id\npkgName=pkg.name\nappVersion=9.8.7\n"
                      "uniqueDeviceId=device-42\ncountryCode=KR\ngameData=data.json\npatchFolder=patch\n" +
                          extraIdentity);
        content.write("data.json", kGameData);
        content.mkdir("patch");
        testsupport::JavaSide::reset(writable.path(), content.path());
        return content.path();
    }

    static constexpr const char* kGameData = "{\"stage\":{\"order\":[\"1.1\"]},\"note\":\"한국어 😀\"}";
    TempDir content;
};
