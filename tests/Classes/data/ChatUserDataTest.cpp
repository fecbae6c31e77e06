/*
 * Checks how the chat user's record travels between the process-wide copy behind QVChatManager and
 * the "chat_userinfo" array of the player's save. A test loads a save with useSave, reads the
 * record with LoadChatUserInfo or writes it with saveUserData, then looks at the stored tree. The
 * order matters: a save writes the record in memory only after a read has been tried. The record
 * outlives a single test, so the fixture puts it back.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "PlayerDataFixture.h"
#include "QVChatManager.h"
#include "StringUtil.h"
#include "engine/base/Random.h"
#include "support/ClockScope.h"

using namespace engine;

using UserInfo = QVChatManager::UserInfo;

class ChatUserDataTest : public PlayerDataTest {
protected:
    void TearDown() override {
        // GetUserInfo returns a reference, so this assignment changes the shared record itself.
        // Without it a name such as "Neo" would carry over into the next test.
        QVChatManager::GetUserInfo() = saved;
        PlayerDataTest::TearDown();
    }

    // Copied while the fixture is built, before the test body can change the record.
    UserInfo saved = QVChatManager::GetUserInfo();
};

TEST_F(ChatUserDataTest, ANewUserIsAnonymousWithTheChatOn) {
    RandomScope random;
    // Each new UserInfo takes one number and shows its last four decimal digits, padded with
    // zeros: 12345 gives 2345 and 7 gives 0007.
    Random::script({12345u, 7u});
    const UserInfo first;
    const UserInfo second;
    EXPECT_EQ(first.name, "Anonymous2345");
    EXPECT_EQ(second.name, "Anonymous0007");
    EXPECT_EQ(first.identifier, 0u);
    EXPECT_EQ(first.channel, 0);
    EXPECT_TRUE(first.chatOn);
    EXPECT_TRUE(first.banList.empty());
    EXPECT_EQ(&QVChatManager::GetUserInfo(), &QVChatManager::GetUserInfo());
}

TEST_F(ChatUserDataTest, SavedWithEveryFieldButTheChannel) {
    useSave("{}");
    UserInfo untouched;
    untouched.name = "Mine";
    // This read finds nothing, yet it is what lets the saveUserData below write the record; the
    // last test makes no read and its save adds no key.
    EXPECT_FALSE(dm->LoadChatUserInfo(untouched)) << "no saved chat user";
    EXPECT_EQ(untouched.name, "Mine");

    UserInfo& chat = QVChatManager::GetUserInfo();
    // The identifier and the avatar both exceed the signed range, so 4294967296 is taken off when
    // they are stored: 2147483653 becomes -2147483643 and 4000000000 becomes -294967296.
    chat.identifier = 2147483648u + 5u;
    chat.channel = 42;
    chat.grade = 3;
    chat.avatar = 4000000000u;
    chat.chatOn = false;
    chat.name = "Kim";
    chat.banList = {17, -7, 3};
    dm->saveUserData(false);

    // Written with signed 32-bit numbers; bans in ascending order.
    auto* array = dynamic_cast<Array*>(stored()->objectForKey("chat_userinfo"));
    ASSERT_NE(array, nullptr);
    // Five fixed elements come first (identifier, grade, avatar, chatOn, name), and the three bans
    // follow from index 5.
    ASSERT_EQ(array->count(), 8u);
    EXPECT_EQ(dynamic_cast<BoxedNumber*>(array->objectAtIndex(0))->getDoubleValue(), -2147483643.0);
    EXPECT_EQ(dynamic_cast<BoxedNumber*>(array->objectAtIndex(2))->getIntValue(), -294967296);
    EXPECT_EQ(dynamic_cast<BoxedNumber*>(array->objectAtIndex(5))->getIntValue(), -7);
    EXPECT_EQ(dynamic_cast<BoxedNumber*>(array->objectAtIndex(7))->getIntValue(), 17);

    // With a new manager, the second read can only find what the stored text holds.
    renew();
    useSave(storedText());
    UserInfo back;
    ASSERT_TRUE(dm->LoadChatUserInfo(&back));
    EXPECT_EQ(back.identifier, 2147483653u);
    EXPECT_EQ(back.grade, 3);
    EXPECT_EQ(back.avatar, 4000000000u);
    EXPECT_FALSE(back.chatOn);
    EXPECT_EQ(back.name, "Kim");
    EXPECT_EQ(back.banList, (std::set<int>{-7, 3, 17}));
    // Not 42: the channel has no element in the array, so it keeps the default of a new record.
    EXPECT_EQ(back.channel, 0);

    EXPECT_FALSE(dm->LoadChatUserInfo(nullptr));
}

TEST_F(ChatUserDataTest, ElementsOfAnotherTypeLeaveTheirFields) {
    // The text "7" leaves the identifier and the number 12 leaves the name. From index 5 on the
    // elements are bans: 9 and 11 are taken and "x" is skipped.
    useSave(R"({"chat_userinfo": ["7", 2, 4294967295, 1, 12, 9, "x", 11]})");
    UserInfo info;
    info.identifier = 99;
    info.name = "Before";
    info.banList = {1};
    ASSERT_TRUE(dm->LoadChatUserInfo(info));
    EXPECT_EQ(info.identifier, 99u);
    EXPECT_EQ(info.grade, 2);
    EXPECT_EQ(info.avatar, 4294967295u) << "an unsigned form reads as the same bits";
    EXPECT_TRUE(info.chatOn);
    EXPECT_EQ(info.name, "Before");
    EXPECT_EQ(info.banList, (std::set<int>{1, 9, 11})) << "added to, not replaced";

    // An empty array still counts as a saved user, so the answer is true with the fields left
    // alone. An object under the same key does not count.
    useSave(R"({"chat_userinfo": []})");
    UserInfo empty = info;
    EXPECT_TRUE(dm->LoadChatUserInfo(empty));
    EXPECT_EQ(empty.name, "Before");

    useSave(R"({"chat_userinfo": {"0": 1}})");
    EXPECT_FALSE(dm->LoadChatUserInfo(empty));
}

TEST_F(ChatUserDataTest, TheGradeCountsClearedFinalStagesOfHellWorlds) {
    // One point for each cleared s21 of an h world. Skipping it, clearing s20 or clearing s21 of a
    // w world adds nothing.
    struct Case {
        const char* save;
        int grade;
    } cases[] = {
        {R"({"cleared_stages": ["stage.h2.s21"]})", 1},
        {R"({"skipped_stages": ["stage.h2.s21"]})", 0},
        {R"({"cleared_stages": ["stage.h2.s20", "stage.w2.s21"]})", 0},
        {R"({"cleared_stages": ["stage.h1.s21", "stage.h2.s21", "stage.h3.s21", "stage.h4.s21", "stage.h5.s21"]})", 5},
    };
    for (const Case& c : cases) {
        useSave(c.save);
        EXPECT_EQ(dm->getUserGrade(), c.grade) << c.save;
    }
}

TEST_F(ChatUserDataTest, ASaveBeforeTheUserIsReadKeepsTheSavedNickName) {
    useSave(R"({"chat_userinfo": [5, 1, 0, true, "Kim"]})");
    // The record in memory is a default one until the title reads the save.
    QVChatManager::GetUserInfo().name = "Anonymous0001";
    dm->saveUserData(false);
    auto storedName = [] {
        auto* array = dynamic_cast<Array*>(stored()->objectForKey("chat_userinfo"));
        auto* name = array && array->count() > 4 ? dynamic_cast<String*>(array->objectAtIndex(4)) : nullptr;
        return name ? name->str() : std::string("<none>");
    };
    EXPECT_EQ(storedName(), "Kim");

    UserInfo& chat = QVChatManager::GetUserInfo();
    ASSERT_TRUE(dm->LoadChatUserInfo(chat));
    EXPECT_EQ(chat.name, "Kim");
    chat.name = "Lee";
    dm->saveUserData(false);
    EXPECT_EQ(storedName(), "Lee") << "once read, every save writes the record";

    // The manager's record starts as the process-wide one and goes back to it.
    QVChatManager::Initialize(9999, 100, "tumbleroo", "others", 0);
    EXPECT_EQ(QVChatManager::GetUserInfo().name, "Lee");
    // A new name also replaces the identifier, which becomes the name's hash code cast to
    // unsigned.
    QVChatManager::UpdateUserName("Neo");
    EXPECT_EQ(QVChatManager::GetUserInfo().identifier, static_cast<std::uint32_t>(StringUtil::GetHashCode("Neo")));
    QVChatManager::Finalize();
    dm->saveUserData(false);
    EXPECT_EQ(storedName(), "Neo");
}

TEST_F(ChatUserDataTest, AbsentStaysAbsentUntilTheUserIsRead) {
    useSave("{}");
    dm->saveUserData(false);
    EXPECT_EQ(stored()->objectForKey("chat_userinfo"), nullptr);
}
