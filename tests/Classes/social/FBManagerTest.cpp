#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "DataManager.h"
#include "FBManager.h"
#include "PlayerAPIManager.h"
#include "QVGameProperty.h"
#include "SocialFixture.h"
#include "engine/platform/FileUtils.h"
#include "support/LogCapture.h"

using testsupport::JavaSide;
using Lines = std::vector<std::string>;
using engine::UserDefault;

namespace {

// Requests are compared as whole texts, so the order of these names matters too.
constexpr const char* kFields = "id,name,email,first_name,installed,last_name,picture";
// A recognisable text, so that a token leaking into the log can be searched for.
constexpr const char* kToken = "EAAB-secret-token";

// Reduces a list to its ids, so one comparison checks both membership and order.
std::vector<std::string> ids(const std::vector<FacebookUser>& users) {
    std::vector<std::string> out;
    for (const FacebookUser& user : users) out.push_back(user.getFBID());
    return out;
}

}  // namespace

class FBManagerTest : public SocialTest {
protected:
    // The listener has to be attached before any answer: without one, a "me" answer is dropped and
    // not even the user id is stored.
    void SetUp() override {
        SocialTest::SetUp();
        fb = FBManager::sharedManager();
        fb->setDelegate(&recorder);
    }
    // Only sets the state that the session checks read. It sends nothing and gives the manager no
    // player record.
    void openSession(const char* id = "100001") {
        facebook.loggedIn = true;
        facebook.token = std::string(kToken);
        UserDefault::getInstance()->setStringForKey("FB_CURRENT_USER_ID", id);
    }

    FBManager* fb = nullptr;
    FBRecorder recorder;
};

// ---- the player's record ----

TEST_F(FBManagerTest, TheUserDetailPlainOrWrappedBecomesThePlayersRecordWithTheToken) {
    for (const char* file : {"me_plain.json", "me_wrapped.json"}) {
        SCOPED_TRACE(file);
        // Each round needs a manager without a player record, and the pointer taken in SetUp has
        // to be fetched again after the reset.
        FBManagerTestAccess::reset()->setDelegate(&recorder);
        fb = FBManager::sharedManager();
        recorder = FBRecorder();
        // The first round stored this same id, and an equal id is not written again, so it is
        // emptied to make the second round's write visible.
        UserDefault::getInstance()->setStringForKey("FB_CURRENT_USER_ID", "");
        UserDefault::getInstance()->flush();
        facebook.token = std::string(kToken);
        LogCapture log;
        answer("me", graph(file));
        EXPECT_EQ(recorder.events, (Lines{"user true 100001"}));
        ASSERT_EQ(recorder.users.size(), 1u);
        const FacebookUser& user = recorder.users.front();
        EXPECT_STREQ(user.getName(), "Pat Lee");
        EXPECT_STREQ(user.getAccessToken(), kToken);
        EXPECT_STREQ(user.getPhotoPath(), "https://pictures.example.com/pat.jpg");
        EXPECT_TRUE(user.isInstalled());
        EXPECT_EQ(fb->getCurrUserID(), "100001");
        // The lookup falls back to the player's own record when no friend matches.
        EXPECT_STREQ(fb->getUserNameByFBID("100001"), "Pat Lee") << "with no friend stored";
        EXPECT_STREQ(fb->getUserNameByFBID("999"), "");
        // Reloading reads the saved state back, so the id is found only if the manager flushed it.
        UserDefault::getInstance()->reload();
        EXPECT_EQ(UserDefault::getInstance()->getStringForKey("FB_CURRENT_USER_ID", ""), "100001") << "flushed";
        for (const char* secret : {kToken, "Pat", "pat@example.com", "pictures.example.com"})
            EXPECT_FALSE(log.contains(secret)) << secret << "\n" << log.dump();
        // The log names the tag and the number of rows, never the rows' contents.
        EXPECT_TRUE(log.contains(engine::LogLevel::Debug, "FBManager", "onApi : me, 1 rows"));
    }

    // The same id again is not written: an unflushed change stays unflushed.
    UserDefault::getInstance()->setStringForKey("FB_CURRENT_USER_ID", "100001");
    UserDefault::getInstance()->flush();
    UserDefault::getInstance()->setStringForKey("FB_CURRENT_USER_ID", "100001");
    answer("me", graph("me_plain.json"));
    // The recorder was emptied at the start of the last round, so the two events are that round's
    // and this one.
    EXPECT_EQ(recorder.events.size(), 2u);
}

TEST_F(FBManagerTest, NoUsableRowSeveralRowsOrNoListenerChangeNothing) {
    facebook.token = std::string(kToken);
    // A "me" answer counts only with exactly one usable row: two rows, rows without ids, an empty
    // list and unparsable text are all ignored. A good row under the tag "scores" is ignored as
    // well.
    answer("me", graph("me_two_rows.json"));
    answer("me", graph("friends_no_ids.json"));
    answer("me", "{\"data\":[]}");
    answer("me", "not json");
    answer("scores", graph("me_plain.json"));
    fb->setDelegate(nullptr);
    answer("me", graph("me_plain.json"));
    EXPECT_TRUE(recorder.events.empty());
    EXPECT_EQ(fb->getCurrUserID(), "");
    EXPECT_EQ(UserDefault::getInstance()->getStringForKey("FB_CURRENT_USER_ID", ""), "");

    // No token counts as an empty one.
    fb->setDelegate(&recorder);
    facebook.token.reset();
    answer("me", graph("me_plain.json"));
    ASSERT_EQ(recorder.users.size(), 1u);
    EXPECT_STREQ(recorder.users.front().getAccessToken(), "");
}

TEST_F(FBManagerTest, ALogInResultAsksForTheUserDetailOrLogsTheFailure) {
    openSession();
    LogCapture log;
    // The result takes the route of a real log-in: fired on the Java side and delivered by the
    // pump.
    JavaSide::fire("GameActivity.onLogin", {"true", ""});
    JavaSide::pump();
    // The request reads path, method, parameter name, parameter value and last the tag under which
    // its answer comes back.
    EXPECT_EQ(facebook.calls(), (Lines{std::string("Api(me|GET|fields|") + kFields + "|me)"}));
    EXPECT_TRUE(log.contains(engine::LogLevel::Debug, "FBManager", "onLogin : fetchUserDetail Call"));
    EXPECT_EQ(recorder.events, (Lines{"login true "}));

    facebook.clear();
    // A failed log-in sends no request, but the listener still gets the result with its message.
    fb->onLogin(false, "x");
    EXPECT_TRUE(log.contains(engine::LogLevel::Debug, "FBManager", "onLogin : failed(x)"));
    EXPECT_TRUE(facebook.calls().empty());
    EXPECT_EQ(recorder.events.back(), "login false x");
}

// ---- friends ----

TEST_F(FBManagerTest, AnswersWithoutUsableRowsShowTheNoticeUnlessThePermissionWasRefusedOnce) {
    // The alert's texts come from the game's string table, so they are loaded before the answer
    // that shows them.
    dm->parseGameDataFromJSON(R"({"string": {"notice": {"en": "Notice"}, "msg_fb_friends_fail": {"en": "No friends"}}})");
    answer("friends", graph("friends_no_ids.json"));
    ASSERT_EQ(engine::Alert::shown().size(), 1u);
    EXPECT_EQ(engine::Alert::shown()[0].title, dm->getLocalizedString("notice"));
    EXPECT_EQ(engine::Alert::shown()[0].message, dm->getLocalizedString("msg_fb_friends_fail"));
    // The player sees the notice instead, so the listener hears nothing about this answer.
    EXPECT_TRUE(recorder.events.empty());
    EXPECT_TRUE(FBManagerTestAccess::friendIds().empty());

    // Refused once already: an empty list, and the listener is told.
    openSession();
    // With the flag set, the request goes out although the permission is missing, and failure
    // notices are switched off for its answer. The session opened above is needed, since without
    // one the request does nothing.
    QVGameProperty::sharedInstance()->setBool("fb_has_checked_friend_perm", true);
    fb->requestFriendsList();
    EXPECT_FALSE(FBManagerTestAccess::reportsFriendsFailure());
    engine::Alert::clear();
    answer("friends", graph("friends_no_ids.json"));
    EXPECT_TRUE(engine::Alert::shown().empty());
    EXPECT_EQ(recorder.events, (Lines{"friends"}));
    // A successful log-in reports failures again.
    fb->onLogin(true, "");
    EXPECT_TRUE(FBManagerTestAccess::reportsFriendsFailure());
}

TEST_F(FBManagerTest, FriendsAreStoredInNameOrderAndOnlyNewOnesAreAdded) {
    LogCapture log;
    answer("friends", graph("friends_first.json"));
    EXPECT_EQ(recorder.events, (Lines{"friends"}));
    // Byte order ("A" before "a" before "b") with an empty name first; equal
    // names both kept in answer order; "12/34", "abc" and the row without an
    // id are dropped.
    EXPECT_EQ(FBManagerTestAccess::friendIds(), (Lines{"200003", "200001", "200002", "200004", "200005"}));
    // Ids 200003 and 200004 are not installed; the other three are, and only those go to the game
    // server.
    EXPECT_EQ(ids(fb->getNotInstalledFriendList()), (Lines{"200003", "200004"}));
    auto asked = JavaSide::calls("QVGameIServiceAPI.playerGetMetaByFacebookId");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].args[0], "200001,200002,200005") << "installed rows in name order";
    for (const char* secret : {"Alice", "bob", "pictures.example.com"}) EXPECT_FALSE(log.contains(secret)) << secret;

    // The second answer: an old friend keeps its record, a new one is appended.
    JavaSide::clearCalls();
    answer("friends", graph("friends_second.json"));
    // The new friend goes to the end and the list is not sorted again, so name order holds only
    // within one answer.
    EXPECT_EQ(FBManagerTestAccess::friendIds(), (Lines{"200003", "200001", "200002", "200004", "200005", "200006"}));
    EXPECT_STREQ(fb->getUserNameByFBID("200001"), "Alice") << "not refreshed";
    asked = JavaSide::calls("QVGameIServiceAPI.playerGetMetaByFacebookId");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].args[0], "200006") << "the server is asked only about ids it does not know";
    // Friends carry an empty token; only the player's record has one.
    for (const FacebookUser& user : fb->getInstalledFriendList()) EXPECT_STREQ(user.getAccessToken(), "");
}

TEST_F(FBManagerTest, PicturePathsAreRecordedOnlyForFilesThatExist) {
    // The expected file name is the friend's id followed by "_square.jpg", in the writable folder.
    // It is created before the answer so that it exists when the friend is stored.
    const std::string path = engine::FileUtils::getInstance()->getWritablePath() + "200002_square.jpg";
    std::ofstream(path) << "jpeg";
    answer("friends", graph("friends_first.json"));
    EXPECT_EQ(fb->getFriendPhotoPath("200002"), path);
    // A friend without a file and a null id both give an empty text, not a null pointer.
    EXPECT_STREQ(fb->getFriendPhotoPath("200001"), "");
    EXPECT_STREQ(fb->getFriendPhotoPath(nullptr), "");
    EXPECT_EQ(fb->getUserPhoto(), nullptr);
}

TEST_F(FBManagerTest, TheRankingOrdersByReachedStageAndHoldsThePlayerOnlyWithARecord) {
    loadSampleCatalogue();
    useSave(R"({"cleared_stages": ["stage.w1.s1", "stage.w1.s2"]})");
    JavaSide::seedFriendMeta("200001", R"({"player_info":{"reached_stage":"stage.w1.s9"}})");
    JavaSide::seedFriendMeta("200002", R"({"player_info":{"reached_stage":"stage.w2.s1"}})");
    JavaSide::seedFriendMeta("200005", R"({"player_info":{"reached_stage":"stage.w1.s9"}})");
    answer("friends", graph("friends_first.json"));
    // The friends' stages arrive in a second answer, from the game server, and the order below
    // depends on it.
    pumpAll();
    // 200002 leads from the second world. 200001 and 200005 are level at stage.w1.s9 and keep
    // their stored order.
    EXPECT_EQ(ids(fb->getInstalledFriendList()), (Lines{"200002", "200001", "200005"}));
    EXPECT_EQ(ids(fb->getIntalledFriendRankIncludeMe()), (Lines{"200002", "200001", "200005"}))
        << "no user detail yet: friends only";

    answer("me", R"({"id":"100001","name":"Pat"})");
    // Two cleared stages put the player at the third, behind the friends at the ninth.
    EXPECT_EQ(ids(fb->getIntalledFriendRankIncludeMe()), (Lines{"200002", "200001", "200005", "100001"}))
        << "the player at the third stage";
    // Builds the list from stage.w1.s1 to stage.w1.s12. Twelve cleared stages put the player at
    // the thirteenth, ahead of the ninth but still behind stage.w2.s1.
    useSave(R"({"cleared_stages": [)" + [] {
        std::string list;
        for (int s = 1; s <= 12; ++s) list += std::string(s > 1 ? "," : "") + "\"stage.w1.s" + std::to_string(s) + "\"";
        return list;
    }() + "]}");
    // No new answer came in between: the ranking follows the current save each time it is asked
    // for.
    EXPECT_EQ(ids(fb->getIntalledFriendRankIncludeMe()), (Lines{"200002", "100001", "200001", "200005"}));
}

TEST_F(FBManagerTest, AnAnswerNestedTooDeepIsUnparsable) {
    std::vector<std::string> out;
    EXPECT_FALSE(FBManager::ParseKey("data", graph("deep.json").c_str(), out));
    answer("friends", graph("deep.json"));
    EXPECT_TRUE(recorder.events.empty());
    EXPECT_TRUE(engine::Alert::shown().empty()) << "unparsable: nothing at all";

    // The lookups of the parser.
    out.clear();
    // Each array element comes back as its own JSON text, so a string keeps its quotes and an
    // object can be parsed again. A value that is no array gives a single entry.
    ASSERT_TRUE(FBManager::ParseKey("a", R"({"a":["x",{"b":1},true]})", out));
    EXPECT_EQ(out, (Lines{"\"x\"", "{\"b\":1}", "true"}));
    out.clear();
    ASSERT_TRUE(FBManager::ParseKey("a", R"({"a":true})", out));
    EXPECT_EQ(out, (Lines{"true"}));
    // False covers a root that is not an object, a null text and an absent key alike.
    EXPECT_FALSE(FBManager::ParseKey("a", "[1]", out));
    EXPECT_FALSE(FBManager::ParseKey("a", nullptr, out));
    EXPECT_FALSE(FBManager::ParseKey("z", R"({"a":1})", out));
    // An id may have up to 64 characters; the 65 of the next one make the whole row unusable.
    EXPECT_EQ(FBManager::GetUserByOneRow(R"({"id":"1234567890123456789012345678901234567890123456789012345678901234"})")
                  ->id.size(),
              64u);
    EXPECT_EQ(FBManager::GetUserByOneRow(R"({"id":"12345678901234567890123456789012345678901234567890123456789012345"})"),
              nullptr);
    // A numeric id is turned into text, "installed" has to be a real boolean, and a picture
    // without an address leaves the field empty.
    auto numeric = FBManager::GetUserByOneRow(R"({"id":42,"installed":"yes","picture":{"data":{}}})");
    ASSERT_NE(numeric, nullptr);
    EXPECT_EQ(numeric->id, "42");
    EXPECT_FALSE(numeric->installed);
    EXPECT_EQ(numeric->pictureUrl, "");
    EXPECT_FALSE(numeric->accessToken.has_value());
}

// ---- session paths ----

TEST_F(FBManagerTest, TheFriendsRequestAsksForThePermissionOnceThenAsksAnyway) {
    fb->requestFriendsList();
    EXPECT_TRUE(facebook.calls().empty()) << "no session";

    // Not permitted and not asked before: the log-in that asks for it is
    // started only without a session, so nothing goes out; the next time asks.
    facebook.loggedIn = true;
    fb->requestFriendsList();
    EXPECT_TRUE(facebook.calls().empty());
    // This first call only set the flag, which is what lets the second call through.
    EXPECT_TRUE(QVGameProperty::sharedInstance()->getBool("fb_has_checked_friend_perm", false));
    EXPECT_TRUE(FBManagerTestAccess::reportsFriendsFailure());
    fb->requestFriendsList();
    EXPECT_EQ(facebook.calls(), (Lines{std::string("Api(me/friends|GET|fields|") + kFields + "|friends)"}));
    EXPECT_FALSE(FBManagerTestAccess::reportsFriendsFailure());

    facebook.permitted = true;
    // Cleared to show that a granted permission is enough: the request goes out and the flag stays
    // unset.
    QVGameProperty::sharedInstance()->setBool("fb_has_checked_friend_perm", false);
    facebook.clear();
    fb->requestFriendsList();
    EXPECT_EQ(facebook.callsOf("Api(").size(), 1u) << "permitted: asked at once";
    EXPECT_FALSE(QVGameProperty::sharedInstance()->getBool("fb_has_checked_friend_perm", false));
}

TEST_F(FBManagerTest, LoggingOutForgetsTheFriendsAndKeepsThePlayersRecord) {
    answer("me", R"({"id":"100001","name":"Pat"})");
    answer("friends", graph("friends_first.json"));
    ASSERT_FALSE(FBManagerTestAccess::friendIds().empty());
    fb->performLogout();
    EXPECT_TRUE(facebook.calls().empty()) << "no session: nothing to end";
    // The friends are forgotten even though there was no session to end.
    EXPECT_TRUE(FBManagerTestAccess::friendIds().empty());
    EXPECT_STREQ(fb->getUserNameByFBID("100001"), "Pat");
    EXPECT_EQ(fb->getCurrUserID(), "100001");

    answer("friends", graph("friends_first.json"));
    openSession();
    QVGameProperty::sharedInstance()->setBool("fb_has_checked_friend_perm", true);
    EXPECT_TRUE(fb->isSessionActive());
    // With an open session, logging in again sends nothing to the bridge.
    fb->performLogin(false);
    EXPECT_TRUE(facebook.calls().empty()) << "already logged in";
    fb->performLogout();
    EXPECT_EQ(facebook.calls(), (Lines{"Logout()"}));
    // The default passed here is true, so false can only come from a stored value: logging out
    // allows the permission to be asked for again.
    EXPECT_FALSE(QVGameProperty::sharedInstance()->getBool("fb_has_checked_friend_perm", true));
    EXPECT_TRUE(fb->getInstalledFriendList().empty());
    EXPECT_EQ(UserDefault::getInstance()->getStringForKey("FB_CURRENT_USER_ID", ""), "100001") << "the screens clear it";

    facebook.loggedIn = false;
    EXPECT_FALSE(fb->isSessionActive());
    facebook.clear();
    LogCapture log;
    fb->performLogin(true);
    EXPECT_EQ(facebook.calls(), (Lines{"Login()"}));
    EXPECT_TRUE(log.contains(engine::LogLevel::Debug, "FBManager", "FB> Try Login"));
}

TEST_F(FBManagerTest, WallPostsNeedASessionAndPassFourOfTheirTexts) {
    fb->showPostDialog("heading", "caption", "", "description", "picture", "link");
    fb->autoPostOnWall("heading", "caption", "", "description", "picture", "link");
    EXPECT_TRUE(facebook.calls().empty());
    EXPECT_TRUE(recorder.events.empty()) << "no result without a post";

    openSession();
    fb->showPostDialog("heading", "caption", "extra", "description", "picture", "link");
    // The heading and the third text are left out, and the link goes before the picture, unlike in
    // the call.
    EXPECT_EQ(facebook.calls(), (Lines{"PostOnWall(caption|description|link|picture)"}));
    JavaSide::fire("GameActivity.onPostWall", {"true", "posted"});
    JavaSide::pump();
    EXPECT_EQ(recorder.events, (Lines{"posted true"}));
    // A request result is not passed on to the listener, so the count stays at one.
    fb->onAppReqResult(true, "x");
    EXPECT_EQ(recorder.events.size(), 1u);
}
