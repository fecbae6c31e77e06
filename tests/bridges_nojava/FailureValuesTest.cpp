/*
 * Runs the bridges in a process where their Java calls cannot succeed and pins down what callers
 * get instead. A large table calls the operations one after another and compares each result,
 * written as text, with its failure value, and the captured log with the expected line. The later
 * tests cover what goes beyond a return value: a missing Java VM, listeners that stay registered,
 * server requests answered on the next frame, and message boxes that still take a number. The
 * singletons and the VM pointer outlive a test, so the test that takes the VM away puts it back.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "CameraProxy.h"
#include "GameActivity.h"
#include "NativeBridge.h"
#include "QVGameAppLaunch.h"
#include "QVGameAudioPlayer.h"
#include "QVGameBoard.h"
#include "QVGameContentProxy.h"
#include "QVGameCoupon.h"
#include "QVGameIServiceAPI.h"
#include "QVGameImagePicker.h"
#include "QVGameKakaoLink.h"
#include "QVGameLocalPush.h"
#include "QVGameMediaPlayer.h"
#include "QVGameMsgBox.h"
#include "QVGamePatcher.h"
#include "QVGameProperty.h"
#include "QVGamePush.h"
#include "QVGameUtils.h"
#include "QVGameWebLog.h"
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
    // The base set-up runs first, then the settings store is pointed at a file in this test's own
    // temporary directory. Tests here read send_invitation from that store, so a value left in
    // another file must not decide the outcome.
    void SetUp() override {
        EngineTest::SetUp();
        engine::UserDefault::getInstance()->setFilePath(dir.file("UserDefault.kv"));
    }
    // Undoes SetUp in reverse order. The store lets go of the path while dir still exists, since
    // members are destroyed only after TearDown has returned.
    void TearDown() override {
        engine::UserDefault::getInstance()->setFilePath("");
        EngineTest::TearDown();
    }
    TempDir dir;
};

namespace {
// One row of the table. The tag does double duty, as the log tag to look for and as the input of
// classOf, so it has to be exact. The text in what appears only in failure messages, which is why
// showAd(kind) need not be a plain method name. The operation in call runs when the loop reaches
// it, not when the table is built.
struct Op {
    const char* tag;
    const char* what;
    std::function<std::string()> call;  // the result as text, "-" for none
    const char* failure;
};

// These overloads need the exact type of a result. A long would be ambiguous among them, and a
// const char* would silently take this bool version and read as true, so operations that give text
// return it from the lambda directly.
std::string text(bool b) { return b ? "true" : "false"; }
std::string text(int i) { return std::to_string(i); }
std::string text(long long i) { return std::to_string(i); }
// Streamed and not passed to std::to_string, so that -1.0 reads -1 and 0.0 reads 0; to_string
// would give -1.000000, which matches no row.
std::string text(double d) {
    std::ostringstream s;
    s << d;
    return s.str();
}
// Ends the rows of operations that return nothing. Their comparison holds whenever the call
// returns, so what they really check is the log line. It differs from the empty text, which is a
// result of its own.
std::string none() { return "-"; }

constexpr const char* kActivity = "kr/co/quenvale/tumbleroo/base/GameActivity";
constexpr const char* kShare = "kr/co/quenvale/tumbleroo/base/ShareHelper";
constexpr const char* kCamera = "kr/co/quenvale/tumbleroo/base/CameraProxy";

// Maps a log tag to the class name the bridge looks up. Three classes sit in the base package and
// are listed by hand; another tag is taken as a class directly under the common prefix, as
// QVGameUtils is. A row for a further class of the base package needs its own line here, or the
// expected log text names the wrong class.
std::string classOf(const std::string& tag) {
    if (tag == "GameActivity") return kActivity;
    if (tag == "ShareHelper") return kShare;
    if (tag == "CameraProxy") return kCamera;
    return "kr/co/quenvale/" + tag;
}
}  // namespace

TEST_F(FailureValuesTest, EveryOperationWithoutItsClassGivesItsFailureValue) {
    auto* pa = QVGamePatcher::sharedInstance();
    auto* pr = QVGameProperty::sharedInstance();
    auto* u = QVGameUtils::sharedInstance();
    auto* s = ShareHelper::sharedInstance();
    auto* c = CameraProxy::sharedInstance();
    auto* cp = QVGameContentProxy::sharedInstance();
    auto* is = QVGameIServiceAPI::sharedInstance();
    auto* kl = QVGameKakaoLink::sharedInstance();
    // Rows that use the ad bridge carry the tag GameActivity, as do those of NativeBridge and the
    // GA functions, because that is the class whose lookup fails and the tag of the log line.
    auto* ad = AdBridge::sharedManager();
    // Built before the table because its lambdas hold references to these locals, which must stay
    // alive until the loop below has run.
    QVGameAppLaunch::AppLaunchInfo app;
    app.pkgName = "com.x";
    QVGameLocalPushItem push;
    QVGameKakaoLinkMsgBox kakaoBox;
    auto* ap = QVGameAudioPlayer::sharedInstance();
    QVGameMediaPlayer mp;
    // The failure value is fixed and is not the default passed in: getBool with default true
    // answers false, getInt with default 5 answers -1, and getString answers an empty text. The
    // number also depends on the operation: property reads and the audio player's times give -1,
    // while sizes, free space, network state and zone offset give 0. A zero could be a real answer
    // too, so a caller cannot tell failure from the value alone.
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
        {"QVGameMsgBox", "show",
         [] { QVGameMsgBox::sharedInstance()->show(nullptr, 1, "t", "m", "ok", nullptr); return none(); }, "-"},
        {"QVGameWebLog", "log",
         [] { QVGameWebLog::sharedInstance()->log("e", "k", "v", nullptr); return none(); }, "-"},
        {"QVGameContentProxy", "download", [&] { return text(cp->download("u", "", false, 0)); }, "false"},
        {"QVGameContentProxy", "cancelDownload", [&] { return text(cp->cancelDownload("u")); }, "false"},
        {"QVGameContentProxy", "deleteFile", [&] { return text(cp->deleteFile("u")); }, "false"},
        {"QVGameContentProxy", "getFilePathFromUrl", [&] { return cp->getFilePathFromUrl("u"); }, ""},
        {"QVGameContentProxy", "getContentSize", [&] { return text(cp->getContentSize("u")); }, "0"},
        {"QVGameContentProxy", "getDonwloadedSize", [&] { return text(cp->getDownloadedSize("u")); }, "0"},
        {"QVGameContentProxy", "setHandlerCallbackFrequency",
         [&] { cp->setHandlerCallbackFrequency(1); return none(); }, "-"},
        {"QVGameContentProxy", "getFreeSpace", [&] { return text(cp->getFreeSpace()); }, "0"},
        {"QVGameContentProxy", "checkFreeSpace", [&] { return text(cp->checkFreeSpace(1)); }, "false"},
        {"QVGameContentProxy", "cancelAllDownloads", [] { return text(QVGCPCancelAllDownloadsJNI()); }, "false"},
        {"QVGameIServiceAPI", "isLoggedIn", [&] { return text(is->isLoggedIn()); }, "false"},
        {"QVGameIServiceAPI", "playerLogout", [&] { is->playerLogout(); return none(); }, "-"},
        {"QVGameIServiceAPI", "getPlayerName", [&] { return is->getPlayerName(); }, ""},
        {"QVGameIServiceAPI", "playerGetLocalMetaByKey", [&] { return is->playerGetLocalMetaByKey("k"); }, ""},
        {"QVGameIServiceAPI", "clearLocalMeta", [&] { is->clearLocalMeta(); return none(); }, "-"},
        {"QVGameLocalPush", "addLocalPush",
         [&] { QVGameLocalPush::sharedInstance()->addLocalPush(push); return none(); }, "-"},
        {"QVGameLocalPush", "removeLocalPush",
         [] { QVGameLocalPush::sharedInstance()->removeLocalPush("id"); return none(); }, "-"},
        {"QVGameLocalPush", "removeAllLocalPushes",
         [] { QVGameLocalPush::sharedInstance()->removeAllLocalPushes(); return none(); }, "-"},
        {"QVGamePush", "setBadgeCnt", [] { QVGamePush::sharedInstance()->clearBadgeNumber(); return none(); }, "-"},
        {"QVGamePush", "registerPush", [] { QVGamePush::sharedInstance()->registerService(); return none(); }, "-"},
        {"QVGamePush", "unregisterPush",
         [] { QVGamePush::sharedInstance()->unregisterService(); return none(); }, "-"},
        {"QVGameCoupon", "showRegisterPage",
         [] { QVGameCoupon::sharedInstance()->showRegisterPage("f", "t", nullptr); return none(); }, "-"},
        {"QVGameCoupon", "showRegisterPageWithTimeZone",
         [] { QVGameCoupon::sharedInstance()->showRegisterPageWithTimeZone(nullptr, "+0", nullptr); return none(); },
         "-"},
        {"QVGameCoupon", "hideRegisterPage", [] { QVGameCoupon::sharedInstance()->close(); return none(); }, "-"},
        {"QVGameBoard", "showBoardPage",
         [] {
             QVGameBoard::sharedInstance()->showBoardPage("b", "k", "t", "", false, "", "", "");
             return none();
         },
         "-"},
        {"QVGameBoard", "hideBoardPage", [] { QVGameBoard::sharedInstance()->close(); return none(); }, "-"},
        {"QVGameAppLaunch", "isInstalled", [&] { return text(QVGameAppLaunch::sharedInstance()->isInstalled(app)); },
         "false"},
        {"QVGameAppLaunch", "runApp", [&] { return text(QVGameAppLaunch::sharedInstance()->runApp(app)); }, "false"},
        {"QVGameAppLaunch", "installApp", [&] { return text(QVGameAppLaunch::sharedInstance()->installApp(app)); },
         "false"},
        {"QVGameAppLaunch", "getProperPkgName", [&] { return QVGameAppLaunch::sharedInstance()->getProperPkgName(app); },
         ""},
        {"QVGameKakaoLink", "getIsStoryInstalled", [&] { return text(kl->isStoryInstalled()); }, "false"},
        {"QVGameKakaoLink", "getIsInstalled", [&] { return text(kl->isInstalled()); }, "false"},
        {"QVGameKakaoLink", "setStoryUrlInfo", [&] { kl->setStoryUrlInfo("a", "b", "c", "d"); return none(); }, "-"},
        {"QVGameKakaoLink", "openStoryLink", [&] { kl->openStoryLink("a", "b"); return none(); }, "-"},
        {"QVGameKakaoLink", "clearMetaDatas", [&] { kl->clearMetaDatas(); return none(); }, "-"},
        {"QVGameKakaoLink", "addMetaData", [&] { kl->addMetaData("a", "b", "c", "d"); return none(); }, "-"},
        {"QVGameKakaoLink", "openAppLink", [&] { kl->openAppLink("a", "b", "c", "d"); return none(); }, "-"},
        {"QVGameKakaoLink", "openAppLinkWithMsgBox",
         [&] { kl->openAppLinkWithMsgBox("a", "b", "c", "d", &kakaoBox); return none(); }, "-"},
        {"QVGameKakaoLink", "getAppLaunchData", [&] { return kl->getAppLaunchData(); }, ""},
        {"QVGameKakaoLink", "clearAppLaunchData", [&] { kl->clearAppLaunchData(); return none(); }, "-"},
        {"GameActivity", "initAdmob", [&] { ad->InitAdmob("a", "b", "c"); return none(); }, "-"},
        {"GameActivity", "isAdAvailable", [&] { return text(ad->IsAvailable("banner")); }, "false"},
        {"GameActivity", "showAd(kind)", [&] { ad->Show("banner"); return none(); }, "-"},
        {"GameActivity", "cacheAd", [&] { ad->Cache("banner"); return none(); }, "-"},
        {"GameActivity", "hideAd(kind)", [&] { ad->Hide("banner"); return none(); }, "-"},
        {"GameActivity", "setUserName", [&] { ad->setUserName("u"); return none(); }, "-"},
        {"GameActivity", "showAdList", [&] { ad->showAdList(); return none(); }, "-"},
        {"GameActivity", "queryPoints", [&] { ad->queryPoints(); return none(); }, "-"},
        {"GameActivity", "purchaseItem", [&] { ad->purchaseItem(1, "point2dia"); return none(); }, "-"},
        {"QVGameAudioPlayer", "playAudio", [&] { ap->playAudio("a.mp3", true); return none(); }, "-"},
        {"QVGameAudioPlayer", "release", [&] { ap->release(); return none(); }, "-"},
        {"QVGameAudioPlayer", "pause", [&] { ap->pause(); return none(); }, "-"},
        {"QVGameAudioPlayer", "resume", [&] { ap->resume(); return none(); }, "-"},
        {"QVGameAudioPlayer", "getTotalPlayTime", [&] { return text(ap->getTotalPlayTime()); }, "-1"},
        {"QVGameAudioPlayer", "getCurrentPlayTime", [&] { return text(ap->getCurrentPlayTime()); }, "-1"},
        {"QVGameAudioPlayer", "setVolume", [&] { ap->setVolume(0.5f); return none(); }, "-"},
        {"QVGameMediaPlayer", "initPlayer", [&] { mp.initPlayer(true); return none(); }, "-"},
        {"QVGameMediaPlayer", "releasePlayer", [&] { mp.releasePlayer(); return none(); }, "-"},
        {"QVGameMediaPlayer", "playMovie", [&] { mp.playMovie("m.mp4", false); return none(); }, "-"},
        {"QVGameImagePicker", "pickImageToFile",
         [] { QVGameImagePicker::sharedInstance()->pickImageToFile(nullptr, "/p.png", 1); return none(); }, "-"},
    };
    for (const auto& op : ops) {
        // A new capture for each row, so a line logged by an earlier operation with the same tag
        // cannot satisfy this one.
        LogCapture log;
        EXPECT_EQ(op.call(), op.failure) << op.tag << "." << op.what;
        // The full class name is part of the text, which shows that the bridge looked for the
        // right class and not just that some lookup failed.
        const std::string line = std::string("Failed to find class of ") + classOf(op.tag);
        EXPECT_TRUE(log.contains(LogLevel::Debug, op.tag, line))
            << op.tag << "." << op.what << "\n" << log.dump();
        // The lookup has to stop at the missing class, as a method can only be sought in a class
        // that was found.
        EXPECT_FALSE(log.contains("Failed to find static method")) << op.what;
    }
    // The table has called GASendInvitationWithSMS by now; a call that did not reach Java must
    // leave this flag unset.
    EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey("send_invitation", false));
}

TEST_F(FailureValuesTest, WithoutAJavaVmACallLogsAndFails) {
    // Kept to be put back below: the pointer is shared by the whole process, so leaving it null
    // would break the tests that run later. The null check comes before the pointer is cleared, so
    // its early return leaves nothing to restore.
    JavaVM* vm = engine::JniHelper::getJavaVM();
    ASSERT_NE(vm, nullptr);
    engine::JniHelper::setJavaVM(nullptr);
    LogCapture log;
    // The failure values are the same as with a missing class, -1 again in spite of the default 5,
    // so callers need no separate case for a missing VM.
    EXPECT_EQ(QVGameUtils::sharedInstance()->getDevice(), "");
    EXPECT_EQ(QVGameProperty::sharedInstance()->getInt("k", 5), -1);
    GASendInvitationWithSMS("hi");
    // Restored before the log is checked. Nothing between the two setJavaVM calls may return
    // early: EXPECT records a failure and carries on, where a failing ASSERT would leave the
    // process without a VM.
    engine::JniHelper::setJavaVM(vm);
    // The message differs from the one in the table, so a log shows which step failed: the VM is
    // found missing before a class is sought.
    EXPECT_TRUE(log.contains(LogLevel::Debug, "QVGameUtils", "No Java VM")) << log.dump();
    EXPECT_TRUE(log.contains(LogLevel::Debug, "QVGameProperty", "No Java VM")) << log.dump();
    EXPECT_TRUE(log.contains(LogLevel::Debug, "GameActivity", "No Java VM")) << log.dump();
    EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey("send_invitation", false));
}

namespace {
struct PickJournal final : QVGameImagePickerHandler {
    void onQVGameImagePickerResult(std::string) override {}
};
}  // namespace

// The movie's times never ask Java; a pick keeps its listener though Java
// was not reached.
TEST_F(FailureValuesTest, MovieTimesAreZeroWithoutJavaAndAFailedPickKeepsItsListener) {
    // Used straight after construction, without initPlayer. Both times are 0.0 here, unlike those
    // of the audio player, which are -1 when Java cannot be reached.
    QVGameMediaPlayer movie;
    LogCapture log;
    EXPECT_EQ(movie.getTotalPlayTime(), 0.0);
    EXPECT_EQ(movie.getCurrentPlayTime(), 0.0);
    // The empty log is the proof that Java was not asked, as a failed bridge call leaves a Debug
    // line. This check has to stand before the pick, which does log one.
    EXPECT_TRUE(log.lines().empty()) << log.dump();

    PickJournal listener;
    QVGameImagePicker::sharedInstance()->pickImageToFile(&listener, "/p.png");
    // The listener is set even though the lookup failed, so a handler found here is no sign that a
    // picker is open.
    EXPECT_EQ(QVGameImagePicker::sharedInstance()->getHandler(), &listener);
    EXPECT_TRUE(log.contains(LogLevel::Debug, "QVGameImagePicker", "Failed to find class of")) << log.dump();
}

namespace {

// Turns each answer into one line of text, so that a single vector comparison checks the kind,
// order and values of the answers at once. Most texts go in brackets, which makes an empty one
// visible as [].
struct ServiceJournal final : QVGameIServiceAPIHandler {
    std::vector<std::string> lines;
    static std::string b(bool v) { return v ? "true" : "false"; }
    void onQVGameIServiceAPI_PlayerRegisterToRealm(bool ok, bool created) override {
        lines.push_back("realm " + b(ok) + " " + b(created));
    }
    void onQVGameIServiceAPI_PlayerGetMetaByKey(bool ok, std::string json) override {
        lines.push_back("getMeta " + b(ok) + " [" + json + "]");
    }
    void onQVGameIServiceAPI_PlayerSetMetaByKey(bool ok) override { lines.push_back("setMeta " + b(ok)); }
    void onQVGameIServiceAPI_PlayerSetMetaExtensionByKey(bool ok, std::string x, std::string y) override {
        lines.push_back("setMetaExtension " + b(ok) + " [" + x + "] [" + y + "]");
    }
    void onQVGameIServiceAPI_PlayerClearMetaByKey(bool ok, std::string t) override {
        lines.push_back("clearMeta " + b(ok) + " [" + t + "]");
    }
    // The key is written without brackets, so an empty key, the answer to a null one, leaves two
    // spaces before the value in the expected list.
    void onQVGameIServiceAPI_Counter(bool ok, std::string key, int value) override {
        lines.push_back("counter " + b(ok) + " " + key + " " + std::to_string(value));
    }
    void onQVGameIServiceAPI_EventList(bool ok, std::string json) override {
        lines.push_back("eventList " + b(ok) + " [" + json + "]");
    }
    void onQVGameIServiceAPI_EventApply(bool ok, int x, int y) override {
        lines.push_back("eventApply " + b(ok) + " " + std::to_string(x) + " " + std::to_string(y));
    }
    void onQVGameIServiceAPI_PlayerRegisterToKakao(bool ok, bool created) override {
        lines.push_back("kakao " + b(ok) + " " + b(created));
    }
    void onQVGameIServiceAPI_PlayerGetMetaByKakaoId(bool ok, std::string json, std::string extra) override {
        lines.push_back("kakaoMeta " + b(ok) + " [" + json + "] [" + extra + "]");
    }
    void onQVGameIServiceAPI_PlayerRegisterToFacebook(bool ok, bool created) override {
        lines.push_back("facebook " + b(ok) + " " + b(created));
    }
    void onQVGameIServiceAPI_PlayerGetMetaByFacebookId(bool ok, std::string json, std::string extra) override {
        lines.push_back("facebookMeta " + b(ok) + " [" + json + "] [" + extra + "]");
    }
};

}  // namespace

// Without the Java side no request reaches a server; each that expects an
// answer gets ok false on the next frame, so nobody waits for ever.
TEST_F(FailureValuesTest, EveryPlayerServerRequestIsAnsweredNotOkOnTheNextFrame) {
    auto* api = QVGameIServiceAPI::sharedInstance();
    ServiceJournal journal;
    api->setHandler(&journal);
    api->playerRegisterToRealm("facebook_tumbleroo");
    api->playerRegisterToFacebook("facebook_tumbleroo", "id", "token", "app");
    api->playerRegisterToKakao("a", "b", "c", "d", "e");
    api->playerGetMetaByKey("");
    api->playerSetMetaByKey("player_info", "{}");
    api->playerSetMetaExtensionByKey("k", "a", "b", nullptr, "c");
    api->playerClearMetaByKey("k", "a");
    api->playerGetMetaByFacebookId("1", "app", "", "x");
    api->playerGetMetaByKakaoId("1", "a", "", "x");
    api->counter("tumbleroo_counter_1_1", true);
    api->counter(nullptr, false);
    api->eventList(true);
    api->eventApply(3);
    // These two requests have no callback in the journal, so the fifteen calls lead to thirteen
    // answers.
    api->playerLogout();
    api->clearLocalMeta();
    // An answer given inside the request would call the listener back before the caller's own call
    // has returned.
    EXPECT_TRUE(journal.lines.empty()) << "answered inside the request";
    testsupport::FrameDriver::frame();
    // One frame delivers all thirteen answers, in the order of the requests. Failed answers carry
    // empty texts and zeros; only counter gives back something that was asked, its key, so a
    // listener can tell two counters apart.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{
                                 "realm false false", "facebook false false", "kakao false false", "getMeta false []",
                                 "setMeta false", "setMetaExtension false [] []", "clearMeta false []",
                                 "facebookMeta false [] []", "kakaoMeta false [] []",
                                 "counter false tumbleroo_counter_1_1 0", "counter false  0", "eventList false []",
                                 "eventApply false 0 0"}));

    // The listener of the moment hears it: a cleared one drops it.
    journal.lines.clear();
    api->playerRegisterToRealm("facebook_tumbleroo");
    // Cleared after the request but before the frame, so the list stays empty only if the handler
    // is looked up at delivery. It also leaves the singleton without a pointer to the local
    // journal.
    api->setHandler(nullptr);
    testsupport::FrameDriver::frame();
    EXPECT_TRUE(journal.lines.empty());
}

namespace {
struct CountingBoxHandler final : QVGameMsgBoxHandler {
    int answers = 0;
    void onQVGameMsgBoxResult(int, int) override { ++answers; }
};
}  // namespace

TEST_F(FailureValuesTest, ABoxNeverShownStillTakesItsNumberAndEntry) {
    auto* box = QVGameMsgBox::sharedInstance();
    CountingBoxHandler handler;
    // The counter is static and may already have been raised, so the numbers are checked relative
    // to this start.
    const int before = QVGameMsgBox::g_iCurrentSeqId;
    box->show(&handler, 1000, "t", "m", "ok", "cancel", nullptr);
    box->showInputBox(&handler, 1001, "t", "m", "ok", nullptr);
    // Each box takes one number though Java could not show it. The counter is raised before use:
    // starting from 7, the boxes would get 8 and 9, and the counter would end at 9.
    EXPECT_EQ(QVGameMsgBox::g_iCurrentSeqId, before + 2);
    EXPECT_EQ(box->getSeqId2Info(before + 1, false).tag, 1000);
    EXPECT_EQ(box->getSeqId2Info(before + 2, false).handler, &handler);
    // Unlike a server request, a box that was not shown gets no made-up answer on the next frame,
    // so code that waits for a button press goes on waiting.
    testsupport::FrameDriver::frame();
    EXPECT_EQ(handler.answers, 0);
}
