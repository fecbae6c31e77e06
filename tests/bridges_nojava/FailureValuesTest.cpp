#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "CameraProxy.h"
#include "GameActivity.h"
#include "NativeBridge.h"
#include "QVGamePatcher.h"
#include "QVGameProperty.h"
#include "QVGameUtils.h"
#include "ShareHelper.h"
#include "engine/platform/Jni.h"
#include "engine/platform/UserDefault.h"
#include "support/FrameDriver.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/jvm/Jvm.h"

using engine::LogLevel;

// This process's JVM has the test-only classes on its class path but not the
// Java side: every bridge call finds no class and answers its failure value.
class FailureValuesTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::UserDefault::getInstance()->setFilePath(dir.file("UserDefault.kv"));
    }
    void TearDown() override {
        engine::UserDefault::getInstance()->setFilePath("");
        EngineTest::TearDown();
    }
    TempDir dir;
};

namespace {
struct Op {
    const char* tag;
    const char* what;
    std::function<std::string()> call;  // the result as text, "-" for none
    const char* failure;
};

std::string text(bool b) { return b ? "true" : "false"; }
std::string text(int i) { return std::to_string(i); }
std::string text(double d) {
    std::ostringstream s;
    s << d;
    return s.str();
}
std::string none() { return "-"; }

constexpr const char* kPatcher = "kr/co/quenvale/QVGamePatcher";
constexpr const char* kProperty = "kr/co/quenvale/QVGameProperty";
constexpr const char* kUtils = "kr/co/quenvale/QVGameUtils";
constexpr const char* kActivity = "kr/co/quenvale/tumbleroo/base/GameActivity";
constexpr const char* kShare = "kr/co/quenvale/tumbleroo/base/ShareHelper";
constexpr const char* kCamera = "kr/co/quenvale/tumbleroo/base/CameraProxy";

const char* classOf(const std::string& tag) {
    if (tag == "QVGamePatcher") return kPatcher;
    if (tag == "QVGameProperty") return kProperty;
    if (tag == "QVGameUtils") return kUtils;
    if (tag == "GameActivity") return kActivity;
    if (tag == "ShareHelper") return kShare;
    return kCamera;
}
}  // namespace

TEST_F(FailureValuesTest, EveryOperationWithoutItsClassGivesItsFailureValue) {
    auto* pa = QVGamePatcher::sharedInstance();
    auto* pr = QVGameProperty::sharedInstance();
    auto* u = QVGameUtils::sharedInstance();
    auto* s = ShareHelper::sharedInstance();
    auto* c = CameraProxy::sharedInstance();
    const Op ops[] = {
        {"QVGamePatcher", "initPatcher", [&] { pa->initPatcher("c", "a"); return none(); }, "-"},
        {"QVGamePatcher", "isPatchFileExist", [&] { return text(pa->isPatchFileExist("x")); }, "false"},
        {"QVGamePatcher", "getPatchFilePath", [&] { return pa->getPatchFilePath("x"); }, ""},
        {"QVGamePatcher", "getListConfig", [&] { return pa->getListConfig(); }, ""},
        {"QVGamePatcher", "showEvents", [&] { pa->showEvents(); return none(); }, "-"},
        {"QVGamePatcher", "getTextDataFromUrl", [&] { return pa->getTextDataFromUrl("u"); }, ""},
        {"QVGamePatcher", "calcMD5", [&] { return pa->calcMD5("t"); }, ""},
        {"QVGamePatcher", "setStartWithoutVersionInfo",
         [&] { pa->setStartWithoutVersionInfo(true); return none(); }, "-"},
        {"QVGameProperty", "setBool", [&] { pr->setBool("k", true); return none(); }, "-"},
        {"QVGameProperty", "setString", [&] { pr->setString("k", "v"); return none(); }, "-"},
        {"QVGameProperty", "setInt", [&] { pr->setInt("k", 1); return none(); }, "-"},
        {"QVGameProperty", "setDouble", [&] { pr->setDouble("k", 1.0); return none(); }, "-"},
        {"QVGameProperty", "getBool", [&] { return text(pr->getBool("k", true)); }, "false"},
        {"QVGameProperty", "getString", [&] { return pr->getString("k", "default"); }, ""},
        {"QVGameProperty", "getInt", [&] { return text(pr->getInt("k", 5)); }, "-1"},
        {"QVGameProperty", "getDouble", [&] { return text(pr->getDouble("k", 5.0)); }, "-1"},
        {"QVGameUtils", "getTimeZoneOffsetInSec", [&] { return text(u->getTimeZoneOffsetInSec()); }, "0"},
        {"QVGameUtils", "getLocalTimeWithDelta", [&] { return u->getLocalTimeWithDelta(0); }, ""},
        {"QVGameUtils", "getTimeWithDelta", [&] { return u->getTimeWithDelta("20140101000000", 1); }, ""},
        {"QVGameUtils", "convertTimeFrom1970Time", [&] { return u->convertTimeFrom1970Time(0); }, ""},
        {"QVGameUtils", "getElapsedTimeInSec",
         [&] { return text(u->getElapsedTimeInSec("20140101000000", "20140101000001")); }, "0"},
        {"QVGameUtils", "timeFrom1970", [&] { return text(u->timeFrom1970()); }, "0"},
        {"QVGameUtils", "getNetworkState", [&] { return text(u->getNetworkState()); }, "0"},
        {"QVGameUtils", "terminateApp", [&] { u->terminateApp(); return none(); }, "-"},
        {"QVGameUtils", "getAppVersion", [&] { return u->getAppVersion(); }, ""},
        {"QVGameUtils", "sendCSEmail", [&] { return text(u->sendCSEmail("a", "b", "c", true)); }, "false"},
        {"QVGameUtils", "getDevice", [&] { return u->getDevice(); }, ""},
        {"QVGameUtils", "getOSVersion", [&] { return u->getOSVersion(); }, ""},
        {"QVGameUtils", "getUniqueDeviceId", [&] { return u->getUniqueDeviceId(); }, ""},
        {"QVGameUtils", "openWebPage", [&] { u->openWebPage("http://x"); return none(); }, "-"},
        {"QVGameUtils", "getIsTVMode", [&] { return text(u->getIsTVMode()); }, "false"},
        {"QVGameUtils", "getCountryCode", [&] { return u->getCountryCode(); }, ""},
        {"GameActivity", "getStore", [] { return GAGetStore(); }, ""},
        {"GameActivity", "getAppId", [] { return GAGetAppId(); }, ""},
        {"GameActivity", "getCmsId", [] { return GAGetCmsId(); }, ""},
        {"GameActivity", "getPkgName", [] { return GAGetPackageName(); }, ""},
        {"GameActivity", "confirmPermissions",
         [] { NativeBridge::sharedManager()->requestPermissions(); return none(); }, "-"},
        {"GameActivity", "requestSocialWarn",
         [] { NativeBridge::sharedManager()->requestSocialWarn(); return none(); }, "-"},
        {"GameActivity", "checkEligibleAllContents",
         [] { NativeBridge::sharedManager()->checkEligibleAllContents(); return none(); }, "-"},
        {"GameActivity", "migrateData", [] { return GAMigrateData(); }, ""},
        {"GameActivity", "initAd", [] { GAInitAd(); return none(); }, "-"},
        {"GameActivity", "showAd", [] { GAShowAd(); return none(); }, "-"},
        {"GameActivity", "LoadInterstitialAd", [] { GALoadInterstitialAd(); return none(); }, "-"},
        {"GameActivity", "hideAd", [] { GAHideAd(); return none(); }, "-"},
        {"GameActivity", "setADAlignment", [] { GASetADAlignment(1); return none(); }, "-"},
        {"GameActivity", "showInterstitialAd", [] { GAShowInterstitialAd(1); return none(); }, "-"},
        {"GameActivity", "sendInvitationWithSMS", [] { GASendInvitationWithSMS("hi"); return none(); }, "-"},
        {"ShareHelper", "checkShareTarget",
         [&] { return text(s->checkShareTarget(kShareTargetFacebook)); }, "false"},
        {"ShareHelper", "shareImage", [&] { s->shareImage(1, "/p.png", "t", nullptr); return none(); }, "-"},
        {"CameraProxy", "getWritablePath", [&] { return c->getWritablePath(); }, ""},
        {"CameraProxy", "startCamera", [&] { c->startCamera(); return none(); }, "-"},
        {"CameraProxy", "endCamera", [&] { c->endCamera(); return none(); }, "-"},
        {"CameraProxy", "switchFace", [&] { c->switchFace(); return none(); }, "-"},
        {"CameraProxy", "capture", [&] { c->capture("/p.png"); return none(); }, "-"},
        {"CameraProxy", "initCamera", [&] { c->initCamera(CameraProxyInitParam()); return none(); }, "-"},
        {"CameraProxy", "registerToPhotoAlbum", [&] { c->registerToPhotoAlbum("/p.png"); return none(); }, "-"},
    };
    for (const auto& op : ops) {
        LogCapture log;
        EXPECT_EQ(op.call(), op.failure) << op.tag << "." << op.what;
        const std::string line = std::string("Failed to find class of ") + classOf(op.tag);
        EXPECT_TRUE(log.contains(LogLevel::Debug, op.tag, line))
            << op.tag << "." << op.what << "\n" << log.dump();
        EXPECT_FALSE(log.contains("Failed to find static method")) << op.what;
    }
    EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey("send_invitation", false));
}

TEST_F(FailureValuesTest, WithoutAJavaVmACallLogsAndFails) {
    JavaVM* vm = engine::JniHelper::getJavaVM();
    ASSERT_NE(vm, nullptr);
    engine::JniHelper::setJavaVM(nullptr);
    LogCapture log;
    EXPECT_EQ(QVGameUtils::sharedInstance()->getDevice(), "");
    EXPECT_EQ(QVGameProperty::sharedInstance()->getInt("k", 5), -1);
    GASendInvitationWithSMS("hi");
    engine::JniHelper::setJavaVM(vm);
    EXPECT_TRUE(log.contains(LogLevel::Debug, "QVGameUtils", "No Java VM")) << log.dump();
    EXPECT_TRUE(log.contains(LogLevel::Debug, "QVGameProperty", "No Java VM")) << log.dump();
    EXPECT_TRUE(log.contains(LogLevel::Debug, "GameActivity", "No Java VM")) << log.dump();
    EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey("send_invitation", false));
}
