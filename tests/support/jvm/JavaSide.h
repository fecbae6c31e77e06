#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "support/FrameDriver.h"
#include "support/TempDir.h"

namespace testsupport {

// One call the Java side recorded: "Class.method" and its arguments as text
// (a Java null as nullopt).
struct JavaCall {
    std::string name;
    std::vector<std::optional<std::string>> args;
};

// Control of the desktop Java side through its test-only classes. Every helper
// runs on the calling thread (a test's main thread) and fails the test when
// Java throws.
class JavaSide {
public:
    // Fresh desktop services over these folders; drops queued callbacks,
    // scripts and the call log.
    static void reset(const std::string& writableDir, const std::string& contentDir);

    // Fixes the Java side's "now" (14 digits, local time in zone) and pins the
    // engine's clock at the same instant, so both agree.
    static void setClock(const std::string& now, const std::string& zone);
    // Moves both clocks.
    static void advanceClock(long seconds);

    static void setNetworkState(int state);
    static void setShareTargets(const std::vector<int>& targets);
    // Scripts the answer of a stand-in method: the text answers (identity
    // values, getListConfig, getPatchFilePath, getWritablePath, ...) and the
    // flags of "GameActivity.confirmPermissions" and
    // "GameActivity.checkEligibleAllContents", "QVGameKakaoLink.getIsStoryInstalled"
    // and "QVGameKakaoLink.getIsInstalled" ("true"/"false"), and
    // "QVGameKakaoLink.getAppLaunchData", the audio player's play times
    // ("QVGameAudioPlayer.getTotalPlayTime", "QVGameAudioPlayer.getCurrentPlayTime",
    // as numbers; 0.0 unscripted) and the path every later image pick answers
    // ("QVGameImagePicker.pickImageToFile"; none unscripted); nullopt scripts
    // a Java null.
    static void setAnswer(const std::string& method, const std::optional<std::string>& value);
    // The method throws on its next call.
    static void throwOnce(const std::string& method);
    // Stores a property on the Java side directly (not through the bridge).
    static void setStringProperty(const std::string& key, const std::string& value);
    static void setBoolProperty(const std::string& key, bool value);
    static void setIntProperty(const std::string& key, int value);
    static void setDoubleProperty(const std::string& key, double value);
    // Starts the desktop services again over the same folders, as a restart
    // would: the property store rereads its file, and the queue, the scripts,
    // the call log and the clock start afresh.
    static void reloadProperties();

    static std::vector<JavaCall> calls();
    // The recorded calls of one method, in order.
    static std::vector<JavaCall> calls(const std::string& name);
    static void clearCalls();
    // The UTF-16 units Java holds for one recorded argument (index into calls()).
    static std::vector<int> argUnits(int callIndex, int arg);
    static int codePointCount(int callIndex, int arg);

    static bool terminateRequested();

    // Runs the Java callback queue once, as the frame loop does before a frame;
    // returns how many callbacks ran. A callback that failed (an unbound native
    // among them) fails the test.
    static int pump();
    static int pendingCallbacks();

    // Queues one native callback from Java ("QVGamePatcher.onPatchComplete",
    // "GameActivity.onLogin", ...) with its arguments as text (null allowed);
    // it runs on the next pump.
    static void fire(const std::string& name, std::initializer_list<const char*> args = {});

    // The next message- or input-box answer: the button and, for an input
    // box, the text; with a tag, only a box of that tag takes it. Unscripted
    // boxes answer with their last button and "".
    static void scriptMsgBoxAnswer(int button, const std::string& text = "", std::optional<int> tag = std::nullopt);
    // The web log's events so far, one JSON line each:
    // {"name":event,"pairs":[[key,value],...]}.
    static std::vector<std::string> webLog();
    // Downloads of this URL are served from the local file.
    static void serveDownload(const std::string& url, const std::string& path);
    // A friend's meta object (JSON), answered to the player server's queries
    // by Facebook id.
    static void seedFriendMeta(const std::string& facebookId, const std::string& metaJson);
    // The ids of the scheduled local notifications, in the order added.
    static std::vector<std::string> localPushIds();
    // The result of the next coupon page shown (before it closes).
    static void scriptCouponResult(bool ok, const std::optional<std::string>& message);
    // The packages the app-launch questions answer as installed (replaces
    // the content's "installedPackages").
    static void setInstalledPackages(const std::vector<std::string>& packages);
    // Ads load only while on; a shown rewarded ad rewards (type, amount).
    static void setAdsOn(bool on);
    // What a shown ad of the kind reports: it starts and (interstitials and
    // rewarded ads) closes, as by default; it only starts; it never starts.
    enum class AdScript { StartAndClose, StartOnly, NeverStart };
    static void scriptAd(const std::string& kind, AdScript script);
    static void setAdReward(const std::optional<std::string>& type, double amount);
    static void setOfferWallPoints(int points);
    static int offerWallPoints();

    // Threads the JVM counts as alive (attached native threads included).
    static int liveThreadCount();
};

// A test with a fresh director and fresh desktop services over a temporary
// writable directory, which is the engine's writable directory too.
class JavaSideTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The repository's content pack.
    static std::string contentDir();

    TempDir writable;
};

}  // namespace testsupport
