/*
 * Checks the social records kept in the player's save: gifts, invites, help requests, received
 * keys, rewarded posts and share flags, plus the picture address used when sharing. A test loads a
 * save with useSave, calls the data manager, then compares its answers with what reached storage
 * through stored(), storedNumber() and userDataStores(). The store count runs on until
 * JavaSide::clearCalls, so an expected count covers the calls since the last clear. Gift timing
 * depends on the clock that at() sets.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameBuildSettings.h"
#include "PlayerDataFixture.h"

using namespace engine;
using testsupport::JavaSide;

using Strings = std::vector<std::string>;

class SocialBookkeepingTest : public PlayerDataTest {
protected:
    void SetUp() override {
        PlayerDataTest::SetUp();
        // The second icon name holds a space, a slash and a non-ASCII letter, so the share address
        // test can see each of them percent-encoded.
        dm->parseGameDataFromJSON(R"({"costume_set": {"order": ["costume.none", "costume.odd"], "data": {
            "costume.none": {"name": "Plain", "dialog_prefix": "p", "bounce": "b", "v_bounce": "v", "h_bounce": "h",
                             "icon": "costume_none.png"},
            "costume.odd": {"name": "Odd", "dialog_prefix": "p", "bounce": "b", "v_bounce": "v", "h_bounce": "h",
                            "icon": "odd icon/\u00e9.png"}}}})");
    }

    // Takes year, month, day, hour, minute and second as one run of digits. The zone is fixed so
    // that the stored gift times can be compared as text.
    static void at(const char* now) { JavaSide::setClock(now, "Asia/Seoul"); }
};

TEST_F(SocialBookkeepingTest, AGiftMayGoAgainADayLater) {
    useSave("{}");
    at("20140731120000");
    EXPECT_TRUE(dm->canSendGiftToFriend("fb1"));
    // Empty text means that no gift to this friend is on record, which differs from "00:00" for
    // one whose wait is over.
    EXPECT_EQ(dm->getRemaingTimeToSendGift("fb1"), "");
    dm->sendGiftComplete("fb1");
    EXPECT_EQ(userDataStores(), 1);
    auto* gifts = dynamic_cast<Dictionary*>(stored()->objectForKey("send_gift_info"));
    ASSERT_NE(gifts, nullptr);
    EXPECT_EQ(text(gifts, "fb1"), "20140731120000");
    EXPECT_EQ(dm->getRemaingTimeToSendGift("fb1"), "23:59") << "right after sending";
    EXPECT_TRUE(dm->canSendGiftToFriend("fb2"));

    // The limit is exactly 24 hours: one second earlier is still refused, and the full day is
    // allowed.
    at("20140801115959");
    EXPECT_FALSE(dm->canSendGiftToFriend("fb1"));
    at("20140801120000");
    EXPECT_TRUE(dm->canSendGiftToFriend("fb1"));

    // Seconds are dropped: after 3661 s, 82739 s of the day remain, which is 22:58:59 and shows as
    // 22:58. Elapsed times outside the day are held to the two ends, 00:00 and 23:59.
    struct Case {
        const char* now;
        const char* left;
    } cases[] = {
        {"20140731130101", "22:58"},  // 3661 s elapsed
        {"20140802120000", "00:00"},  // a stale entry
        {"20140731110000", "23:59"},  // a clock set back
    };
    for (const Case& c : cases) {
        at(c.now);
        EXPECT_EQ(dm->getRemaingTimeToSendGift("fb1"), c.left) << c.now;
    }
}

TEST_F(SocialBookkeepingTest, FriendListsHoldEachIdOnce) {
    useSave("{}");
    EXPECT_FALSE(dm->didSendInvite("fb1"));
    dm->sendInviteComplete("fb1");
    dm->sendInviteComplete("fb1");
    EXPECT_TRUE(dm->didSendInvite("fb1"));
    EXPECT_EQ(strings(stored(), "send_invite_info"), Strings{"fb1"});
    EXPECT_EQ(userDataStores(), 1) << "stored once";

    JavaSide::clearCalls();
    dm->removeAskedList();
    EXPECT_EQ(userDataStores(), 0) << "no list: nothing to empty";
    dm->askedHelpTo("fb2");
    dm->askedHelpTo("fb2");
    EXPECT_EQ(strings(dm->getUserData(), "asked_friends"), Strings{"fb2"});
    EXPECT_EQ(dm->getAskedList()->count(), 1u);
    dm->removeAskedList();
    EXPECT_EQ(strings(stored(), "asked_friends"), Strings{});
    // Two stores for two requests and a removal: repeating an id costs no store of its own.
    EXPECT_EQ(userDataStores(), 2);

    JavaSide::clearCalls();
    // Asking for the senders creates the missing list, so this getter also writes to the save.
    Array* senders = dm->getKeySenders();
    ASSERT_NE(senders, nullptr);
    EXPECT_EQ(strings(stored(), "received_key"), Strings{}) << "created and stored";
    EXPECT_EQ(dm->getRemaingKey(), 0);
    dm->gainKey("fb3");
    dm->gainKey("fb3");
    dm->gainKey("fb4");
    EXPECT_EQ(dm->getRemaingKey(), 2);
    EXPECT_EQ(dm->getKeySenders(), senders) << "the list itself";
    dm->removeAllKeys();
    EXPECT_EQ(dm->getRemaingKey(), 0);
    EXPECT_EQ(strings(stored(), "received_key"), Strings{});
    // The four stores are the list's creation, fb3, fb4 and the removal; the repeated fb3 adds
    // none.
    EXPECT_EQ(userDataStores(), 4);

    JavaSide::clearCalls();
    EXPECT_FALSE(dm->didReceivedPostReward("stage.w1.s3"));
    dm->postCompleted("stage.w1.s3");
    dm->postCompleted("stage.w1.s3");
    EXPECT_TRUE(dm->didReceivedPostReward("stage.w1.s3"));
    EXPECT_EQ(strings(stored(), "post_complete_list"), Strings{"stage.w1.s3"});
    EXPECT_EQ(userDataStores(), 1);
}

TEST_F(SocialBookkeepingTest, ShareRewardFlags) {
    // Logged in, so that the last check shows the flags are stored without an upload even when
    // there is an account.
    logIn();
    // A stored 0 and a missing key both read as not received.
    useSave(R"({"facebook_reward_received": 0})");
    EXPECT_FALSE(dm->didReceivedFacebookReward());
    EXPECT_FALSE(dm->didReceivedKakaoReward());
    dm->fbShareCompleted();
    dm->kakaoShareCompleted();
    EXPECT_TRUE(dm->didReceivedFacebookReward());
    EXPECT_TRUE(dm->didReceivedKakaoReward());
    EXPECT_EQ(storedNumber("facebook_reward_received"), 1);
    EXPECT_EQ(storedNumber("kakao_reward_received"), 1);
    EXPECT_EQ(userDataStores(), 2);
    EXPECT_FALSE(uploaded());
}

TEST_F(SocialBookkeepingTest, NullIdsAndContainersOfAnotherType) {
    // Three containers have the wrong type: a text for an object, an object for a list and a
    // number for a list. The post list is a real list but mixes a number with a text.
    useSave(R"({"send_gift_info": "fb1", "send_invite_info": {"fb1": 1}, "received_key": 3,
                "post_complete_list": [7, "p1"]})");
    EXPECT_FALSE(dm->canSendGiftToFriend(nullptr));
    EXPECT_EQ(dm->getRemaingTimeToSendGift(nullptr), "");
    EXPECT_FALSE(dm->didSendInvite(nullptr));
    dm->sendGiftComplete(nullptr);
    dm->sendInviteComplete(nullptr);
    dm->askedHelpTo(nullptr);
    dm->gainKey(nullptr);
    EXPECT_EQ(userDataStores(), 0);
    EXPECT_EQ(tree()->objectForKey("asked_friends"), nullptr) << "a null id records nothing";

    EXPECT_TRUE(dm->canSendGiftToFriend("fb1")) << "a text in place of the object counts as absent";
    EXPECT_NE(dynamic_cast<Dictionary*>(tree()->objectForKey("send_gift_info")), nullptr) << "and is replaced";
    dm->sendInviteComplete("fb1");
    EXPECT_EQ(strings(stored(), "send_invite_info"), Strings{"fb1"});
    EXPECT_EQ(dm->getRemaingKey(), 0);
    // The list holds the number 7, which does not match the text "7"; the text entry beside it is
    // still found.
    EXPECT_FALSE(dm->didReceivedPostReward("7"));
    EXPECT_TRUE(dm->didReceivedPostReward("p1"));
}

TEST_F(SocialBookkeepingTest, TheSharePictureIsTheWornCostumesOnTheContentHost) {
    const std::string host = GameBuildSettings::kShareContentHost;
    ASSERT_EQ(host.rfind("https://", 0), 0u);
    // The icon name is encoded as a single path segment: the slash becomes %2F and the accented
    // letter its two UTF-8 bytes, %C3%A9. An unknown or empty costume uid falls back to the
    // general picture outside the share folder.
    struct Case {
        const char* worn;
        std::string url;
    } cases[] = {
        {"costume.none", host + "/appdata/tumbleroo/resources/share/costume_none.png"},
        {"costume.odd", host + "/appdata/tumbleroo/resources/share/odd%20icon%2F%C3%A9.png"},
        {"costume.gone", host + "/appdata/tumbleroo/resources/152.png"},
        {"", host + "/appdata/tumbleroo/resources/152.png"},
    };
    for (const Case& c : cases) {
        dm->setSelectedCostumeUid(c.worn);
        EXPECT_EQ(dm->getShareIconUrl(), c.url) << c.worn;
    }
}
