#pragma once

#include <gtest/gtest.h>

#include <string>

#include "BoxedNumber.h"
#include "QVGameIServiceAPI.h"
#include "SaveDataFixture.h"
#include "support/jvm/JavaSide.h"

// Save data installed from a text of the test's own, with the Java side's
// clock at 13:05:09 on 31 July 2014 in Seoul and the desktop player server
// logged out.
class PlayerDataTest : public SaveDataTest {
protected:
    void SetUp() override {
        SaveDataTest::SetUp();
        testsupport::JavaSide::setClock(kNow, "Asia/Seoul");
        QVGameIServiceAPI::sharedInstance()->setAppId("tumbleroo");
    }

    // Installs the tree, rebuilds the working sets and clears the call log.
    void useSave(const std::string& json) {
        ASSERT_TRUE(dm->loadUserData(json.c_str())) << json;
        dm->makeDataNewType();
        testsupport::JavaSide::clearCalls();
    }

    // Registers with the desktop player server, as the title screen does.
    static void logIn() {
        QVGameIServiceAPI::sharedInstance()->playerRegisterToRealm("facebook_tumbleroo");
        testsupport::JavaSide::pump();
        ASSERT_TRUE(QVGameIServiceAPI::sharedInstance()->isLoggedIn());
        testsupport::JavaSide::clearCalls();
    }

    // What the desktop player server holds as "player_info".
    static std::string serverCopy() {
        return QVGameIServiceAPI::sharedInstance()->playerGetLocalMetaByKey("player_info");
    }

    engine::Dictionary* tree() { return dm->getUserData(); }

    // The integer view of a number in the live tree; kMissing for anything else.
    int number(const std::string& key) {
        auto* n = dynamic_cast<BoxedNumber*>(tree()->objectForKey(key));
        return n ? n->getIntValue() : kMissing;
    }

    // The same in the stored text.
    static int storedNumber(const std::string& key) {
        engine::Dictionary* text = stored();
        auto* n = text ? dynamic_cast<BoxedNumber*>(text->objectForKey(key)) : nullptr;
        return n ? n->getIntValue() : kMissing;
    }

    static constexpr const char* kNow = "20140731130509";
    static constexpr int kMissing = -999999;
};
