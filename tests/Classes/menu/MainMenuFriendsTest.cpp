#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "AnimatingButton.h"
#include "FBFriendPhoto.h"
#include "FBManager.h"
#include "GameBuildSettings.h"
#include "ListPanelFixture.h"
#include "PlayerAPIManager.h"
#include "QVGameIServiceAPI.h"
#include "Utils.h"
#include "engine/platform/UserDefault.h"
#include "engine/ui/Alert.h"
#include "support/FBUIBridgeScope.h"
#include "support/LogCapture.h"
#include "support/PlayerAPIManagerTestAccess.h"
#include "support/SocialManagersReset.h"

using namespace engine;
using testsupport::JavaSide;
using testsupport::launcherAdvance;
using Lines = std::vector<std::string>;

namespace {

// Alice and Bob have the game and Carol does not. This splits them: the first two belong to the
// ranking, and Carol alone to the invitations.
constexpr const char* kFriends =
    R"({"data":[{"id":"200001","name":"Alice","installed":true},{"id":"200002","name":"Bob","installed":true},)"
    R"({"id":"200003","name":"Carol","installed":false}]})";

// The labels that are direct children of the node, in child order; labels nested deeper are left
// out.
std::vector<LabelTTF*> labelsOf(Node* node) {
    std::vector<LabelTTF*> out;
    for (Node* child : node->getChildren())
        if (auto* label = dynamic_cast<LabelTTF*>(child)) out.push_back(label);
    return out;
}

// The photos directly on a button, in child order, which the position checks rely on. The pointers
// are not owned, so they hold only while the button keeps those photos.
std::vector<FBFriendPhoto*> photosOn(Node* button) {
    std::vector<FBFriendPhoto*> out;
    for (Node* child : button->getChildren())
        if (auto* photo = dynamic_cast<FBFriendPhoto*>(child)) out.push_back(photo);
    return out;
}

// Counts the web log lines for an event. The closing quote is part of the search, so
// "send_facebook" would not match a line for "send_facebook_invite".
int webLogCount(const std::string& event) {
    int n = 0;
    for (const std::string& line : JavaSide::webLog())
        if (line.find("\"name\":\"" + event + "\"") != std::string::npos) ++n;
    return n;
}

}  // namespace

// The menu with a Facebook session the stand-in answers, and "me" and the
// friends delivered to the Facebook manager while the menu listens.
class MainMenuFriendsTest : public testsupport::ListPanelTest {
protected:
    void SetUp() override {
        ListPanelTest::SetUp();
        resetSocialManagers();
        // Friends' progress from earlier tests would stand on the buttons too.
        PlayerAPIManagerTestAccess::reset();
        // The list of shown alerts is static, and the log-in test expects exactly one entry in it.
        Alert::clear();
    }
    // The menu registers itself as the Facebook manager's delegate, so it is taken down before
    // that manager is reset.
    void TearDown() override {
        ListPanelTest::TearDown();
        resetSocialManagers();
    }
    // The user detail reaches the menu, which registers with the player
    // server behind its loading overlay; the friends follow unless left out.
    testsupport::PanelMenu* openWithSession(bool friends = true) {
        // The session and the stored user id are put in place before the menu opens, and the
        // answers come after it, so that there is a menu to receive them.
        facebook.loggedIn = true;
        facebook.token = std::string("EAAB-token");
        UserDefault::getInstance()->setStringForKey("FB_CURRENT_USER_ID", "100001");
        testsupport::PanelMenu* layer = openPanelMenu();
        if (!layer) return nullptr;
        FBManager::sharedManager()->onApi("me", R"({"id":"100001","name":"Pat"})");
        if (friends) FBManager::sharedManager()->onApi("friends", kFriends);
        return layer;
    }

    // As a member it exists before SetUp and until after TearDown, so the bridge is answered for
    // the menu's whole life.
    testsupport::FBUIBridgeScope facebook;
};

TEST_F(MainMenuFriendsTest, WithoutASessionTheListButtonsOnlyStartTheLogIn) {
    testsupport::PanelMenu* layer = openPanelMenu();
    ASSERT_NE(layer, nullptr);
    layer->onFriendList(nullptr);
    layer->onShowRequest(nullptr);
    // One log-in for each of the two presses and no other call; no list may open without a
    // session.
    EXPECT_EQ(facebook.calls(), (Lines{"Login()", "Login()"}));
    EXPECT_EQ(layer->mMenuState, MENU_IDLE);
    EXPECT_EQ(layer->mListPanel.get(), nullptr);
}

TEST_F(MainMenuFriendsTest, TheRankingAndTheInvitationsReplaceEachOther) {
    testsupport::PanelMenu* layer = openWithSession();
    ASSERT_NE(layer, nullptr);
    layer->onFriendList(nullptr);
    EXPECT_EQ(layer->mMenuState, MENU_FRIEND_RANK);
    ASSERT_NE(layer->mListPanel.get(), nullptr);
    EXPECT_EQ(layer->mListPanel->getPosition(), Point(568, 320));
    EXPECT_EQ(layer->mListPanel->getZOrder(), 10);
    // The parts are found by index: 2 is the title and 3 the table. A part added before them in
    // the panel would shift both.
    const auto& parts = layer->mListPanel->getChildren();
    ASSERT_GE(parts.size(), 5u);
    auto* title = dynamic_cast<LabelTTF*>(parts[2]);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), dm->getLocalizedString("title_friend_rank"));
    EXPECT_EQ(title->getPosition(), Point(0, 250));
    ASSERT_EQ(parts[3], layer->mListTable.get());
    EXPECT_EQ(layer->mListTable->getViewSize(), Size(904, 480));
    // -452 is half of the 904 width, which centres the table across the panel's origin.
    EXPECT_EQ(layer->mListTable->getPosition(), Point(-452, -290));
    EXPECT_EQ(layer->mFriendRankList.size(), 3u) << "two friends with the game and the player";
    EXPECT_EQ(layer->numberOfCellsInTableView(layer->mListTable), 3u);

    layer->onInviteBtn(nullptr);
    EXPECT_EQ(layer->mMenuState, MENU_INVITE_LIST);
    ASSERT_EQ(layer->mInviteList.size(), 1u);
    EXPECT_STREQ(layer->mInviteList[0].getFBID(), "200003");
    // The view width tells the two tables apart: 900 for the invitations, 904 for the ranking. The
    // table is asked for again after each press, because the lists replace each other.
    EXPECT_EQ(layer->mListTable->getViewSize(), Size(900, 480));
    layer->onInviteBtn(nullptr);
    EXPECT_EQ(layer->mMenuState, MENU_FRIEND_RANK) << "the second press returns to the ranking";
    ASSERT_NE(layer->mListTable.get(), nullptr);
    EXPECT_EQ(layer->mListTable->getViewSize(), Size(904, 480));
    layer->onCloseTableView(nullptr);
    EXPECT_EQ(layer->mMenuState, MENU_IDLE);
}

TEST_F(MainMenuFriendsTest, TheRequestListWithNoRequestsChecksNothingAndAcceptCloses) {
    testsupport::PanelMenu* layer = openWithSession();
    ASSERT_NE(layer, nullptr);
    layer->onShowRequest(nullptr);
    EXPECT_EQ(layer->mMenuState, MENU_REQUEST_LIST);
    // The set exists but is empty while the list is open. Closing the list takes the set itself
    // away, so "nothing checked" and "no list open" stay two different states.
    ASSERT_TRUE(layer->mPendingRequests.has_value());
    ASSERT_NE(layer->mListPanel.get(), nullptr);
    Lines texts;
    // Exactly two labels in this order: the title and the notice that stands in for the missing
    // rows.
    for (LabelTTF* label : labelsOf(layer->mListPanel)) texts.push_back(label->getString());
    EXPECT_EQ(texts, (Lines{dm->getLocalizedString("title_pending_request"), dm->getLocalizedString("msg_no_message")}));
    Node* mark = Utils::getChildByTagRecursive(layer->mListPanel, 992);
    ASSERT_NE(mark, nullptr);
    EXPECT_FALSE(mark->isVisible());
    // With no requests, checking all shows the mark but has no id to put in the set.
    layer->onCheckAll(nullptr);
    EXPECT_TRUE(mark->isVisible());
    EXPECT_TRUE(layer->mPendingRequests->empty());
    // Accepting an empty selection still closes the list and clears the panel, the table and the
    // set.
    layer->onAccept(nullptr);
    EXPECT_EQ(layer->mMenuState, MENU_IDLE);
    EXPECT_EQ(layer->mListPanel.get(), nullptr);
    EXPECT_EQ(layer->mListTable.get(), nullptr);
    EXPECT_FALSE(layer->mPendingRequests.has_value());
}

TEST_F(MainMenuFriendsTest, FriendsPhotosStandOnTheirWorldsAndChangeEveryTwoSeconds) {
    const char* reached[] = {"stage.w1.s3", "stage.w1.s4",                                  // world 1: two
                             "stage.w2.s1", "stage.w2.s2", "stage.w2.s3",                   // world 2: three
                             "stage.w3.s1", "stage.w3.s2", "stage.w3.s3", "stage.w3.s4", "stage.w3.s5"};  // five
    std::vector<std::string> ids;
    for (int i = 0; i < 10; ++i) {
        // The ids run from 300001 to 300010 in step with the stages above: 300001 and 300002 are
        // in world 1, 300003 to 300005 in world 2, and the last five in world 3.
        ids.push_back(std::to_string(300001 + i));
        JavaSide::seedFriendMeta(ids.back(), std::string(R"({"player_info":{"reached_stage":")") + reached[i] + "\"}}");
    }
    // The usual friends are left out, so that only the ten ids fetched below can put photos on the
    // buttons.
    testsupport::PanelMenu* layer = openWithSession(false);
    ASSERT_NE(layer, nullptr);
    PlayerAPIManager::sharedManager()->fetchFriendInfoByFBIDs(ids);
    // Pumps until nothing is left to deliver, with ten rounds as the upper limit so that the test
    // cannot hang.
    for (int i = 0; i < 10 && JavaSide::pump() > 0; ++i) {
    }
    AnimatingButton* first = layer->worldButtonFor("world01");
    AnimatingButton* second = layer->worldButtonFor("world02");
    AnimatingButton* third = layer->worldButtonFor("world03");
    ASSERT_TRUE(first && second && third);
    std::vector<FBFriendPhoto*> two = photosOn(first);
    ASSERT_EQ(two.size(), 2u);
    // Photos stand 60 apart around the middle of the button: two at 30 and -30, three at 0, -60
    // and 60.
    EXPECT_EQ(two[0]->getPosition(), Point(30, -80));
    EXPECT_EQ(two[1]->getPosition(), Point(-30, -80));
    EXPECT_EQ(two[0]->getZOrder(), 3);
    std::vector<FBFriendPhoto*> three = photosOn(second);
    ASSERT_EQ(three.size(), 3u);
    EXPECT_EQ(three[0]->getPosition(), Point(0, -80));
    EXPECT_EQ(three[1]->getPosition(), Point(-60, -80));
    EXPECT_EQ(three[2]->getPosition(), Point(60, -80));
    std::vector<FBFriendPhoto*> five = photosOn(third);
    // Five friends share three places, which is what makes this button's photos change.
    ASSERT_EQ(five.size(), 3u);

    const std::vector<std::string> before = {two[0]->getFBID(), two[1]->getFBID(), three[0]->getFBID()};
    for (int pass = 0; pass < 4; ++pass) {
        Lines previous;
        for (FBFriendPhoto* photo : five) previous.push_back(photo->getFBID());
        // Just over the two seconds, so each pass holds one change. After four passes the surplus
        // is 0.2 seconds, far from a fifth change.
        launcherAdvance(2.05f);
        std::set<std::string> shown;
        for (std::size_t i = 0; i < five.size(); ++i) {
            // Every place must show someone new. Only two of the five friends are off the button
            // at a time, so at least one friend moves from one place to another.
            EXPECT_NE(five[i]->getFBID(), previous[i]) << "pass " << pass;
            shown.insert(five[i]->getFBID());
        }
        EXPECT_EQ(shown.size(), 3u) << "never one friend twice on a button";
    }
    EXPECT_EQ((std::vector<std::string>{two[0]->getFBID(), two[1]->getFBID(), three[0]->getFBID()}), before)
        << "worlds with three friends or fewer stay";

    // A friend's new picture reloads the photo that shows that friend.
    ASSERT_NE(two[1]->getHolder(), nullptr);
    ASSERT_EQ(two[1]->getHolder()->getChildrenCount(), 1u);
    // The old nodes are held on purpose: if the old face were freed, the new one could get the
    // same address and the comparison below would see no change.
    const Ref<Node> oldFace(two[1]->getHolder()->getChildren().front());
    const Ref<Node> otherFace(two[0]->getHolder()->getChildren().front());
    layer->fbFetchedNewPhoto(two[1]->getFBID().c_str());
    EXPECT_NE(two[1]->getHolder()->getChildren().front(), oldFace.get());
    EXPECT_EQ(two[0]->getHolder()->getChildren().front(), otherFace.get());
}

TEST_F(MainMenuFriendsTest, LogInAndUserDetailLeadToTheFriendsAndTheRegistration) {
    testsupport::PanelMenu* layer = openWithSession();
    ASSERT_NE(layer, nullptr);
    facebook.permitted = true;
    // Forgets the calls made while opening, so the single friends request counted below comes from
    // the log-in callback.
    facebook.clear();
    layer->fbLoginCallback(true, "");
    EXPECT_EQ(FBManager::sharedManager()->getDelegate(), static_cast<FBDelegate*>(layer));
    EXPECT_EQ(FBManager::sharedManager()->getParentNode(), static_cast<Layer*>(layer));
    EXPECT_EQ(facebook.callsOf("Api(me/friends").size(), 1u);
    // The player sees the localized failure message, not the error text passed in.
    layer->fbLoginCallback(false, "x");
    ASSERT_EQ(Alert::shown().size(), 1u);
    EXPECT_EQ(Alert::shown()[0].message, dm->getLocalizedString("msg_facebook_login_failed"));

    // The registration that "me" started has ended.
    ASSERT_NE(layer->getLoadingView(), nullptr);
    layer->getMetaDataFinished(false);
    EXPECT_EQ(layer->getLoadingView(), nullptr);

    LogCapture capture;
    // "me" already led to a registration when the menu opened; without this it would be counted
    // with the one below.
    JavaSide::clearCalls();
    FacebookUser noId;
    layer->fbUserDetailCallback(true, noId);
    EXPECT_TRUE(capture.contains(LogLevel::Debug, "MainMenuLayer", "User Name = NULL"));
    // An id without a token must not start a registration, so no loading overlay appears.
    FacebookUser noToken;
    noToken.setID("100001");
    layer->fbUserDetailCallback(true, noToken);
    EXPECT_EQ(layer->getLoadingView(), nullptr);
    FacebookUser user;
    user.setID("100001");
    user.setAccessToken("EAAB-token");
    layer->fbUserDetailCallback(true, user);
    EXPECT_NE(layer->getLoadingView(), nullptr);
    const auto registrations = JavaSide::calls("QVGameIServiceAPI.playerRegisterToFacebook");
    // One registration after three callbacks shows that the user without an id and the one without
    // a token sent nothing.
    ASSERT_EQ(registrations.size(), 1u);
    EXPECT_EQ(registrations[0].args[0], "facebook_tumbleroo");
    EXPECT_EQ(registrations[0].args[1], "100001");
    EXPECT_EQ(registrations[0].args[2], "EAAB-token");
    EXPECT_EQ(registrations[0].args[3], GameBuildSettings::kFacebookAppId);
    // The token is passed to the player server but must not turn up in any captured log line.
    EXPECT_FALSE(capture.contains("EAAB-token")) << capture.dump();
    layer->getMetaDataFinished(false);
    EXPECT_EQ(layer->getLoadingView(), nullptr);

    layer->fbGetFriendListFinished();
    // The two friends who have the game can be asked; Carol is not among them.
    EXPECT_EQ(layer->mAskFriendList.size(), 2u);
}

TEST_F(MainMenuFriendsTest, GiftsInvitationsAndWallPostsAreRecordedAndPaid) {
    // Ten diamonds to start with, so that both an unchanged balance and a payment can be told from
    // an empty one.
    testsupport::PanelMenu* layer = openPanelMenu(10);
    ASSERT_NE(layer, nullptr);
    layer->fbSendGiftCompleted("200001");
    EXPECT_EQ(webLogCount("send_diamond_facebook_friend"), 1);
    // A completed gift bars another gift to the same friend for now.
    EXPECT_FALSE(dm->canSendGiftToFriend("200001"));
    layer->fbSendInviteCompleted("200003");
    EXPECT_EQ(webLogCount("send_facebook_invite"), 1);
    EXPECT_TRUE(dm->didSendInvite("200003"));

    layer->fbPostWallCompleted(false);
    ASSERT_NE(layer->mDialog.get(), nullptr);
    EXPECT_EQ(layer->mDialog->mMsgStr, dm->getLocalizedString("fb_post_fail"));
    EXPECT_EQ(dm->getUserDiamond(), 10);
    // Answers the failure dialog, so that the menu is idle again and the next post shows a dialog
    // of its own.
    layer->onDialogClicked(layer->mDialog, 0);
    EXPECT_EQ(layer->mMenuState, MENU_IDLE);

    layer->fbPostWallCompleted(true);
    ASSERT_NE(layer->mDialog.get(), nullptr);
    EXPECT_EQ(layer->mMenuState, MENU_DIALOG);
    EXPECT_EQ(layer->mDialog->mMsgStr, Utils::formatLocalized(dm->getLocalizedString("fb_post_success"), 20));
    // 10 diamonds plus the reward of 20 named in the message. The failed post before it added
    // nothing.
    EXPECT_EQ(dm->getUserDiamond(), 30);
    // Two posts were reported but only the successful one is logged.
    EXPECT_EQ(webLogCount("share_facebook_common"), 1);
}
