/*
 * Fires Java callbacks one at a time from a table and checks what each delivers to native
 * listeners. The recorders share one journal, which is cleared before each callback, so a line
 * that went to the wrong listener or came twice shows up as a difference. The listeners must be
 * registered before the loop starts.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "BridgeTest.h"
#include "FBManager.h"
#include "NativeBridge.h"
#include "QVGameImagePicker.h"
#include "QVGameMediaPlayer.h"
#include "QVGamePatcher.h"
#include "Recorders.h"
#include "ShareHelper.h"

using engine::LogLevel;
using testsupport::JavaSide;

using CallbacksTest = BridgeTest;

// Every native method the stand-ins declare, fired once from Java: each binds
// to its export (an unbound one fails the pump) and hands its converted values
// to its listener; the camera's have none.
TEST_F(CallbacksTest, EveryNativeBindsAndReachesItsListener) {
    Journal j;
    RecordingPatcherHandler patcher(j);
    RecordingBridgeDelegate bridge(j);
    RecordingFBDelegate fb(j);
    RecordingShareHandler share(j);
    QVGamePatcher::sharedInstance()->setHandlerImpl(&patcher);
    NativeBridge::sharedManager()->setDelegate(&bridge);
    FBManager::sharedManager()->setDelegate(&fb);
    // There is no separate setter used for the share handler: it is handed over with the request,
    // and the result fired later must find it. The image picker below works the same way.
    ShareHelper::sharedInstance()->shareImage(kShareTargetFacebook, "/p.png", "t", &share);
    RecordingImagePickerHandler picker(j, "picked");
    RecordingMediaPlayerHandler movie(j);
    QVGameImagePicker::sharedInstance()->pickImageToFile(&picker, "/p.png");
    // The player object is a temporary and is gone when the play state is fired, so the handler
    // has to stay registered beyond the object it was set on.
    QVGameMediaPlayer().setHandler(&movie);

    const char* kMe = "{\"id\":\"1\",\"name\":\"Kim\"}";
    // Korean text plus a character that takes four bytes in UTF-8. Java's modified UTF-8 writes
    // such a character as two surrogates in six bytes, so a plain copy of those bytes would not
    // match.
    const char* korean = "\xEB\xA1\x9C\xEA\xB7\xB8\xEC\x9D\xB8 \xF0\x9F\x98\x80";
    struct Fired {
        const char* name;
        std::initializer_list<const char*> args;
        const char* line;  // what reaches a listener; "" for nothing
    } fired[] = {
        {"QVGamePatcher.onCheckToBeUpdatedFile", {"{}"}, "question {}"},
        {"QVGamePatcher.onEventPopupClosed", {"true"}, "popupClosed true"},
        {"QVGamePatcher.onPatchComplete", {}, "complete"},
        {"QVGamePatcher.onNotiDownloadStatus", {"1", "2"}, "status"},
        {"QVGamePatcher.onFirstTimeAppInstall", {}, "firstInstall"},
        {"GameActivity.onConfirmPermissions", {"false"}, "confirmPermissions false"},
        {"GameActivity.onRequestSocialWarn", {}, "onRequestSocialWarn"},
        {"GameActivity.onEligibleAllContents", {"true"}, "onEligibleAllContents true"},
        {"GameActivity.onLogin", {"false", korean}, nullptr},
        {"GameActivity.onLogin", {"true", nullptr}, "fbLoginCallback true "},
        {"GameActivity.onPostWall", {"true", "posted"}, "fbPostWallCompleted true"},
        {"GameActivity.onAppReqResult", {"true", "req"}, ""},
        {"GameActivity.onApi", {"me", kMe}, "fbUserDetailCallback true 1"},
        {"ShareHelper.nativeOnShareImageResult", {"3"}, "shareResult 3"},
        {"CameraProxy.nativeNotifyOnCameraProxyState", {"1"}, ""},
        {"CameraProxy.nativeNotifyOnCameraProxyCaptureComplete", {"/c.png", "true", "ok"}, ""},
        {"CameraProxy.nativeNotifyOnCameraProxyRegisterPhotoAlbumComplete", {nullptr, "2"}, ""},
        {"QVGameMediaPlayer.onQVGameMediaPlayerPlayState", {"-2"}, "playState -2"},
        {"QVGameImagePicker.onQVGameImagePickerResult", {"/w/photo.png"}, "picked [/w/photo.png]"},
        {"QVGameImagePicker.onQVGameImagePickerResult", {nullptr}, "picked []"},
    };
    // Capturing starts before the first callback, so the log checks at the end cover the whole
    // table.
    LogCapture log;
    for (const auto& f : fired) {
        j.lines.clear();
        JavaSide::fire(f.name, f.args);
        // A callback must wait for the pump; a listener called from within fire would be running
        // inside the Java request.
        EXPECT_TRUE(j.lines.empty()) << f.name << " ran inside the request";
        EXPECT_EQ(JavaSide::pump(), 1) << f.name;
        std::vector<std::string> expected;
        // A null line marks the one case whose expected text is joined at run time, as it holds
        // the Korean message. An empty line means that no listener hears of the callback.
        if (!f.line) {
            expected.push_back(std::string("fbLoginCallback false ") + korean);
        } else if (*f.line) {
            expected.push_back(f.line);
        }
        EXPECT_EQ(j.lines, expected) << f.name;
    }
    // The journal holds just "status" for the download callback, so its value is checked here: 1
    // of 2 is 50 percent.
    EXPECT_EQ(patcher.percents, (std::vector<float>{50.0f}));
    // The answer's size reaches the log, never its text.
    EXPECT_TRUE(log.contains(LogLevel::Debug, "FB>", "me: " + std::to_string(std::strlen(kMe)) + " bytes")) << log.dump();
    EXPECT_FALSE(log.contains("Kim")) << log.dump();
}
