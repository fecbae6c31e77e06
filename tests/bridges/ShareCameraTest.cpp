/*
 * Checks that the share, camera and Facebook bridges hand the right calls to a scripted Java side
 * and bring its answers back. A test calls a bridge singleton, then reads the recorded calls from
 * JavaSide. Where an answer is needed, fire queues a native callback and pump delivers it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "BridgeTest.h"
#include "CameraProxy.h"
#include "FBUIBridge.h"
#include "Recorders.h"
#include "ShareHelper.h"
#include "engine/platform/FileUtils.h"

using testsupport::JavaSide;

using ShareCameraTest = BridgeTest;

TEST_F(ShareCameraTest, ShareTargetsAreTheInstalledApps) {
    auto* s = ShareHelper::sharedInstance();
    EXPECT_TRUE(s->checkShareTarget(kShareTargetFacebook));
    EXPECT_TRUE(s->checkShareTarget(kShareTargetTwitter));
    EXPECT_FALSE(s->checkShareTarget(3));
    // The answer is not remembered from the first check: once the installed set is narrowed to one
    // app, the next check has to follow it.
    JavaSide::setShareTargets({kShareTargetTwitter});
    EXPECT_FALSE(s->checkShareTarget(kShareTargetFacebook));
    EXPECT_TRUE(s->checkShareTarget(kShareTargetTwitter));
}

TEST_F(ShareCameraTest, AShareResultReachesTheListenerOfTheLatestShare) {
    Journal j;
    RecordingShareHandler first(j);
    auto* s = ShareHelper::sharedInstance();
    s->shareImage(kShareTargetFacebook, "/pics/room.png", "my room", &first);
    auto share = JavaSide::calls("ShareHelper.shareImage");
    ASSERT_EQ(share.size(), 1u);
    EXPECT_EQ(share[0].args, (std::vector<std::optional<std::string>>{"1", "/pics/room.png", "my room"}));
    EXPECT_EQ(JavaSide::pump(), 0);  // the desktop answers only when scripted
    JavaSide::fire("ShareHelper.nativeOnShareImageResult", {"1"});
    JavaSide::pump();
    EXPECT_EQ(j.lines, (std::vector<std::string>{"shareResult 1"}));

    // A share with no listener replaces the earlier one, so result 2 must not land in the journal,
    // which still holds the single line written for result 1.
    s->shareImage(kShareTargetTwitter, "/p.png", "t", nullptr);
    JavaSide::fire("ShareHelper.nativeOnShareImageResult", {"2"});
    JavaSide::pump();
    EXPECT_EQ(j.lines.size(), 1u);
}

TEST_F(ShareCameraTest, AShareListenerThatIsGoneGetsNothing) {
    Journal j;
    auto gone = std::make_unique<RecordingShareHandler>(j);
    ShareHelper::sharedInstance()->shareImage(kShareTargetFacebook, "/p.png", "t", gone.get());
    gone.reset();
    JavaSide::fire("ShareHelper.nativeOnShareImageResult", {"0"});
    // The pump still counts the one result it delivered; the helper has to drop it without calling
    // through the pointer to the destroyed handler.
    EXPECT_EQ(JavaSide::pump(), 1);
    EXPECT_TRUE(j.lines.empty());
}

TEST_F(ShareCameraTest, CameraCallsPassTheirArgumentsExactly) {
    auto* c = CameraProxy::sharedInstance();
    CameraProxyInitParam param;
    param.a = 1.5f;
    param.b = 2.5f;
    param.c = 3.5f;
    param.d = 4.5f;
    param.flag = true;
    c->initCamera(param);
    c->capture(nullptr);
    c->capture("/shot.png");
    c->registerToPhotoAlbum(nullptr);
    c->startCamera();
    c->switchFace();
    c->endCamera();
    auto calls = JavaSide::calls();
    ASSERT_EQ(calls.size(), 7u);
    EXPECT_EQ(calls[0].args, (std::vector<std::optional<std::string>>{"1.5", "2.5", "3.5", "4.5", "true"}));
    // The two null paths differ: capture turns null into an empty string, while
    // registerToPhotoAlbum passes it on as null, seen as an empty optional in calls[3].
    EXPECT_EQ(calls[1].args[0], std::optional<std::string>(""));
    EXPECT_EQ(calls[2].args[0], std::optional<std::string>("/shot.png"));
    EXPECT_FALSE(calls[3].args[0].has_value());
    EXPECT_EQ(calls[4].name, "CameraProxy.startCamera");
    EXPECT_EQ(calls[5].name, "CameraProxy.switchFace");
    EXPECT_EQ(calls[6].name, "CameraProxy.endCamera");
}

TEST_F(ShareCameraTest, TheWritablePathIsTheEnginesWritableDirectory) {
    EXPECT_EQ(CameraProxy::sharedInstance()->getWritablePath(), writable.path());
    EXPECT_EQ(CameraProxy::sharedInstance()->getWritablePath(), engine::FileUtils::getInstance()->getWritablePath());
}

TEST_F(ShareCameraTest, TheFacebookBridgeIsEmptyOnThisPlatform) {
    auto* fb = FBUIBridge::sharedManager();
    fb->Login();
    EXPECT_FALSE(fb->IsLoggedIn());
    // A missing token is a null pointer and not an empty string, so callers must test it before
    // use.
    EXPECT_EQ(fb->GetAccessToken(), nullptr);
    EXPECT_FALSE(fb->CheckPermission("user_friends"));
    EXPECT_TRUE(JavaSide::calls().empty());
}
