/*
 * Tests the service API from three sides: the arguments each request sends to Java, the conversion
 * of each answer on its way to the listener, and the behaviour of a desktop server that stores
 * player data and counters. Meta keys are prefixed with the app id before they leave native code,
 * so the fixture sets that id first. An answer never arrives inside its request: it waits for the
 * next pump, or for the next frame when the Java call threw. The recording handler turns each
 * answer into one journal line.
 */
#include <gtest/gtest.h>

#include <dirent.h>

#include <fstream>
#include <sstream>

#include "BridgeTest.h"
#include "QVGameIServiceAPI.h"
#include "Recorders.h"

using testsupport::JavaSide;

namespace {

using Args = std::vector<std::optional<std::string>>;

// Reads the bytes as they are, with no line end conversion. A file that cannot be opened gives an
// empty text, the same as an empty file.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Lists the entries directly inside the folder as full paths, without the two dot entries. A
// folder that cannot be opened gives an empty list, and subfolders are listed but not entered.
std::vector<std::string> filesIn(const std::string& dir) {
    std::vector<std::string> out;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            const std::string name = e->d_name;
            if (name != "." && name != "..") out.push_back(dir + "/" + name);
        }
        closedir(d);
    }
    return out;
}

}  // namespace

class IServiceAPITest : public BridgeTest {
protected:
    // The base set-up runs first, so that the environment stands before the API is touched. The
    // shared API object outlives each test, so the app id and the listener are set again every
    // time.
    void SetUp() override {
        BridgeTest::SetUp();
        api->setAppId("tumbleroo");
        api->setHandler(&handler);
    }

    // The answer the next pump brings.
    std::string answer() {
        // Clearing first means the last line can only belong to this answer. Exactly one callback
        // must be waiting, so each request has to be answered before the next is made. If the
        // listener was not called, "(none)" is returned, as back() on an empty vector is
        // undefined.
        j.lines.clear();
        EXPECT_EQ(JavaSide::pump(), 1);
        return j.lines.empty() ? std::string("(none)") : j.lines.back();
    }

    QVGameIServiceAPI* api = QVGameIServiceAPI::sharedInstance();
    Journal j;
    // Must stay below the journal: members are built in the order they are declared, and this one
    // is handed the journal when it is built.
    RecordingServiceHandler handler{j};
};

TEST_F(IServiceAPITest, KeysAreNamespacedUnderTheAppIdOfTheMoment) {
    // The app id and the key are joined with a slash. An empty or null key gives the app id alone,
    // with no slash after it.
    EXPECT_EQ(QVGameIServiceAPI::getReqFromKey("player_info"), "tumbleroo/player_info");
    EXPECT_EQ(QVGameIServiceAPI::getReqFromKey(""), "tumbleroo");
    EXPECT_EQ(QVGameIServiceAPI::getReqFromKey(nullptr), "tumbleroo");
    // A null id is stored as an empty text. The slash before a key stays, so "x" becomes "/x".
    api->setAppId(nullptr);
    EXPECT_STREQ(api->getAppId(), "");
    EXPECT_EQ(QVGameIServiceAPI::getReqFromKey("x"), "/x");
    EXPECT_TRUE(api->isUseLocalMeta());
    api->setUseLocalMeta(false);
    EXPECT_FALSE(api->isUseLocalMeta());
    // Puts back the value the test found, because the API object is shared with the tests that
    // follow.
    api->setUseLocalMeta(true);
}

TEST_F(IServiceAPITest, EachRequestSendsItsKeysAsTheTableSays) {
    // The counter's name goes out as it is, without the app id in front. Only meta keys are
    // prefixed.
    api->counter("tumbleroo_counter_1_1", true);
    // With null as the fourth argument the first key is used again, so Java gets "tumbleroo/k"
    // twice. An empty text, as in the next call, is taken as a key of its own and becomes
    // "tumbleroo".
    api->playerSetMetaExtensionByKey("k", "a", "b", nullptr, "c");
    api->playerSetMetaExtensionByKey("k", "a", "b", "", "c");
    // Only the third argument is a key here: "" becomes "tumbleroo", while the ids and the last
    // text pass unchanged.
    api->playerGetMetaByFacebookId("1,2", "fb-app", "", "x");
    api->playerGetMetaByKakaoId("3", "a", "player_info", "y");
    api->playerClearMetaByKey("player_info", "a");
    api->playerRegisterToKakao("a", "b", "c", "d", "e");
    api->eventList(true);
    api->eventApply(12);
    EXPECT_EQ(JavaSide::calls("QVGameIServiceAPI.counter")[0].args, (Args{"tumbleroo_counter_1_1", "true"}));
    const auto ext = JavaSide::calls("QVGameIServiceAPI.playerSetMetaExtensionByKey");
    EXPECT_EQ(ext[0].args, (Args{"tumbleroo/k", "a", "b", "tumbleroo/k", "c"}));
    EXPECT_EQ(ext[1].args, (Args{"tumbleroo/k", "a", "b", "tumbleroo", "c"}));
    EXPECT_EQ(JavaSide::calls("QVGameIServiceAPI.playerGetMetaByFacebookId")[0].args,
              (Args{"1,2", "fb-app", "tumbleroo", "x"}));
    EXPECT_EQ(JavaSide::calls("QVGameIServiceAPI.playerGetMetaByKakaoId")[0].args,
              (Args{"3", "a", "tumbleroo/player_info", "y"}));
    EXPECT_EQ(JavaSide::calls("QVGameIServiceAPI.playerClearMetaByKey")[0].args, (Args{"tumbleroo/player_info", "a"}));
    EXPECT_EQ(JavaSide::calls("QVGameIServiceAPI.playerRegisterToKakao")[0].args, (Args{"a", "b", "c", "d", "e"}));
    EXPECT_EQ(JavaSide::calls("QVGameIServiceAPI.eventList")[0].args, (Args{"true"}));
    EXPECT_EQ(JavaSide::calls("QVGameIServiceAPI.eventApply")[0].args, (Args{"12"}));
}

// Every answer, fired from Java, reaches its operation converted; a listener
// that overrides nothing takes all of them.
TEST_F(IServiceAPITest, EveryAnswerReachesItsOperation) {
    // One row for each callback: its name, the texts Java would send, and the journal line
    // expected. The args lists do not own their texts' array; it lives as long as the table
    // because the rows are written directly in its initializer.
    struct Fired {
        const char* name;
        std::initializer_list<const char*> args;
        const char* line;
    } fired[] = {
        {"onPlayerRegisterToRealm", {"true", "false"}, "realm true false"},
        {"onPlayerGetMetaByKey", {"false", "{\"a\":1}"}, "getMeta false {\"a\":1}"},
        {"onPlayerSetMetaByKey", {"true"}, "setMeta true"},
        {"onPlayerSetMetaExtensionByKey", {"true", nullptr, "b"}, "setMetaExtension true [] [b]"},
        {"onPlayerClearMetaByKey", {"false", "why"}, "clearMeta false [why]"},
        {"onCounter", {"true", "flingdrop_count_world01", "-3"}, "counter true flingdrop_count_world01 -3"},
        {"onEventList", {"true", nullptr}, "eventList true []"},
        {"onEventApply", {"false", "4", "5"}, "eventApply false 4 5"},
        {"onPlayerRegisterToKakao", {"true", "true"}, "kakao true true"},
        {"onPlayerGetMetaByKakaoId", {"false", "{}", nullptr}, "kakaoMeta false [{}] []"},
        {"onPlayerRegisterToFacebook", {"false", "true"}, "facebook false true"},
        {"onPlayerGetMetaByFacebookId", {"true", "{\"1\":{}}", "e"}, "facebookMeta true [{\"1\":{}}] [e]"},
    };
    for (const auto& f : fired) {
        JavaSide::fire(std::string("QVGameIServiceAPI.") + f.name, f.args);
        EXPECT_EQ(answer(), f.line) << f.name;
    }

    j.lines.clear();
    // This compiles only while each of the handler's methods has a body of its own. Making one of
    // them pure virtual would break it.
    struct Silent final : QVGameIServiceAPIHandler {
    } silent;
    api->setHandler(&silent);
    for (const auto& f : fired) JavaSide::fire(std::string("QVGameIServiceAPI.") + f.name, f.args);
    // All 12 rows were fired before this, and one pump delivers them all. The count shows that
    // answers are consumed even when the listener ignores them, and the next round shows the same
    // with no listener.
    EXPECT_EQ(JavaSide::pump(), 12);
    api->setHandler(nullptr);
    for (const auto& f : fired) JavaSide::fire(std::string("QVGameIServiceAPI.") + f.name, f.args);
    EXPECT_EQ(JavaSide::pump(), 12);
    EXPECT_TRUE(j.lines.empty());
}

TEST_F(IServiceAPITest, TheDesktopServerKeepsThePlayerMetaAndCountersAcrossARestart) {
    // A JSON object kept as text, so the checks below can tell whether it comes back as an object
    // or as a quoted string.
    const std::string save = R"({"diamond":30,"reached_stage":"1.3"})";
    EXPECT_FALSE(api->isLoggedIn());
    EXPECT_EQ(api->getPlayerName(), "");
    api->playerRegisterToRealm("facebook_tumbleroo");
    EXPECT_TRUE(j.lines.empty()) << "answered inside the request";
    // The second value is true for a player the server has not stored yet. After the restart the
    // same registration gives "realm true false".
    EXPECT_EQ(answer(), "realm true true");
    EXPECT_TRUE(api->isLoggedIn());
    EXPECT_EQ(api->getPlayerName(), "Desktop Player");

    api->playerSetMetaByKey("player_info", save.c_str());
    EXPECT_EQ(answer(), "setMeta true");
    // An empty key asks under the app id alone, and the answer holds all of the player's values. A
    // named key, as with nick below, gives an object with just that one entry.
    api->playerGetMetaByKey("");
    EXPECT_EQ(answer(), "getMeta true {\"player_info\":" + save + "}");
    // This value is not JSON, so the server stores it as a string and the answer shows it quoted,
    // with its inner quotes escaped. The saved object above went into the answer without quotes.
    api->playerSetMetaByKey("nick", "Kim \"K\"");
    answer();
    api->playerGetMetaByKey("nick");
    EXPECT_EQ(answer(), R"(getMeta true {"nick":"Kim \"K\""})");
    // The local copy is returned directly, so no pump is needed, and it is the bare value without
    // the key around it.
    EXPECT_EQ(api->playerGetLocalMetaByKey("player_info"), save);
    api->counter("tumbleroo_counter_1_1", true);
    EXPECT_EQ(answer(), "counter true tumbleroo_counter_1_1 1");

    // The login is lost with this, while the meta values and the counter must survive it.
    JavaSide::reloadProperties();  // a restart of the app
    EXPECT_FALSE(api->isLoggedIn());
    api->playerRegisterToRealm("facebook_tumbleroo");
    EXPECT_EQ(answer(), "realm true false");
    api->playerGetMetaByKey("");
    // nick stands first although it was saved second. The comparison is on the text, so it depends
    // on the order in which the server writes its keys.
    EXPECT_EQ(answer(), "getMeta true {\"nick\":\"Kim \\\"K\\\"\",\"player_info\":" + save + "}");
    // The counter goes on from the stored 1 to 2. With false, as in the next request, it is only
    // read, so it stays at 2.
    api->counter("tumbleroo_counter_1_1", true);
    EXPECT_EQ(answer(), "counter true tumbleroo_counter_1_1 2");
    api->counter("tumbleroo_counter_1_1", false);
    EXPECT_EQ(answer(), "counter true tumbleroo_counter_1_1 2");

    api->playerClearMetaByKey("nick", nullptr);
    EXPECT_EQ(answer(), "clearMeta true []");
    // Asking for a cleared key still succeeds and gives an empty object, not a failure.
    api->playerGetMetaByKey("nick");
    EXPECT_EQ(answer(), "getMeta true {}");
    api->playerLogout();
    EXPECT_FALSE(api->isLoggedIn());
}

TEST_F(IServiceAPITest, TheOtherRequestsAnswerAsTheDesktopServerSays) {
    // Only fb1 is known to the server. The request names fb1 and fb2, and the unknown one is
    // simply left out of the answer; the last argument comes back unchanged.
    JavaSide::seedFriendMeta("fb1", R"({"player_info":{"reached_stage":"2.1"}})");
    api->playerGetMetaByFacebookId("fb1,fb2", "fb-app", "", "extra");
    EXPECT_EQ(answer(), R"(facebookMeta true [{"fb1":{"player_info":{"reached_stage":"2.1"}}}] [extra])");
    // The requests are kept as functions so that the loop can make them one at a time, because
    // answer() accepts a single waiting callback.
    struct Case {
        std::function<void()> request;
        const char* line;
    } cases[] = {
        {[&] { api->playerSetMetaExtensionByKey("k", "a", "b", nullptr, "c"); }, "setMetaExtension true [] []"},
        {[&] { api->playerGetMetaByKakaoId("1", "a", "", "x"); }, "kakaoMeta true [{}] [x]"},
        {[&] { api->eventList(false); }, "eventList true [[]]"},
        {[&] { api->eventApply(7); }, "eventApply true 7 0"},
        {[&] { api->playerRegisterToKakao("a", "b", "c", "d", "e"); }, "kakao true true"},
        {[&] { api->playerRegisterToFacebook("facebook_tumbleroo", "fb1", "t", "fb-app"); }, "facebook true false"},
    };
    for (const auto& c : cases) {
        c.request();
        EXPECT_EQ(answer(), c.line);
    }
    api->playerGetMetaByKey("k");
    EXPECT_EQ(answer(), "getMeta true {}") << "the extension stores nothing";
}

TEST_F(IServiceAPITest, TheAccessTokenIsInNoLogLineOrFile) {
    // Nothing else in the test contains this text, so a match in a log line or a file can only
    // come from this argument.
    const char* token = "EAAB-secret-token";
    // Starts before the request, so that whatever the request and its answer log is captured.
    LogCapture log;
    api->playerRegisterToFacebook("facebook_tumbleroo", "fb1", token, "fb-app");
    answer();
    api->playerSetMetaByKey("player_info", "{}");
    answer();
    // Kept in the stand-in's in-memory call record only.
    EXPECT_EQ(JavaSide::calls("QVGameIServiceAPI.playerRegisterToFacebook")[0].args[2],
              std::optional<std::string>(token));
    EXPECT_FALSE(log.contains(token)) << log.dump();
    const auto files = filesIn(writable.path());
    // An empty folder would let the loop below pass without checking anything. The meta value set
    // above gives the server something to store.
    EXPECT_FALSE(files.empty());
    for (const auto& f : files) EXPECT_EQ(readFile(f).find(token), std::string::npos) << f;
}

TEST_F(IServiceAPITest, ARequestThatThrowsIsAnsweredNotOkOnTheNextFrame) {
    // The Java call fails, so no answer can come from there and the API supplies one itself, with
    // ok set to false. It must not do so inside the request, just as with a normal answer.
    JavaSide::throwOnce("QVGameIServiceAPI.counter");
    api->counter("flingdrop_count_world02", true);
    JavaSide::throwOnce("QVGameIServiceAPI.playerRegisterToRealm");
    api->playerRegisterToRealm("facebook_tumbleroo");
    EXPECT_TRUE(j.lines.empty());
    testsupport::FrameDriver::frame();
    // Both failures come in the order of their requests. The counter's answer keeps the name it
    // was asked for, with 0 as the value, so a listener can tell which request failed.
    EXPECT_EQ(j.lines, (std::vector<std::string>{"counter false flingdrop_count_world02 0", "realm false false"}));
    EXPECT_EQ(JavaSide::pendingCallbacks(), 0);
}
