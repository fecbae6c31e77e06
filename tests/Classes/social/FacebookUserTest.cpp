/*
 * Checks how a FacebookUser takes its values: one at a time by key through saveData, all at once
 * from a parsed row, and from another user. The ways of copying differ in what they keep. A row
 * leaves the score alone, a value copy takes everything but the reference count, and the copy hook
 * carries neither token nor score.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>

#include "FacebookUser.h"

namespace {

// The access token stays unset, as in a friend's row; a test that needs one adds it afterwards.
FBUserRaw row(const char* id, const char* name, const char* picture, bool installed) {
    FBUserRaw raw;
    raw.id = id;
    raw.name = name;
    raw.pictureUrl = picture;
    raw.installed = installed;
    return raw;
}

}  // namespace

TEST(FacebookUserTest, SavedValuesFollowTheirKeys) {
    struct Case {
        const char* key;
        const char* value;
        const char* name;
        const char* id;
        long long score;
        bool installed;
    };
    // Only "1" counts as installed; "true" does not. A score is read from its leading number, so
    // "42ab" gives 42 and "x" gives 0, and one too large stops at LLONG_MAX. An unknown key
    // changes nothing.
    const Case cases[] = {
        {"name", "Pat", "Pat", "", 0, false},
        {"id", "100001", "", "100001", 0, false},
        {"installed", "1", "", "", 0, true},
        {"installed", "true", "", "", 0, false},
        {"score", "42ab", "", "", 42, false},
        {"score", "-7", "", "", -7, false},
        {"score", "x", "", "", 0, false},
        {"score", "99999999999999999999", "", "", LLONG_MAX, false},
        {"color", "red", "", "", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        FacebookUser user;
        user.saveData(c.value, c.key);
        EXPECT_STREQ(user.getName(), c.name);
        EXPECT_STREQ(user.getFBID(), c.id);
        EXPECT_EQ(user.getScore(), c.score);
        EXPECT_EQ(user.isInstalled(), c.installed);
    }
    FacebookUser user;
    user.setName("Pat");
    // A null value, key or name is ignored, so the name set above survives all three calls.
    user.saveData(nullptr, "name");
    user.saveData("Sam", nullptr);
    user.setName(nullptr);
    EXPECT_STREQ(user.getName(), "Pat");
}

TEST(FacebookUserTest, RowsCopiesAndTheCopyHookKeepWhatTheyShould) {
    FBUserRaw friendRow = row("200001", "Alice", "", true);
    FacebookUser fromRow(&friendRow);
    EXPECT_STREQ(fromRow.getName(), "Alice");
    EXPECT_STREQ(fromRow.getPhotoPath(), "") << "no picture in the row";
    EXPECT_STREQ(fromRow.getAccessToken(), "") << "a friend carries no token";
    EXPECT_TRUE(fromRow.isInstalled());

    // Assigning a row keeps the score, and the token when the row has none.
    FacebookUser player;
    player.saveData("12", "score");
    FBUserRaw me = row("100001", "Pat", "https://pictures.example.com/pat.jpg", false);
    me.accessToken = "token";
    player = &me;
    FBUserRaw again = row("100001", "Pat Lee", "", false);
    // This row has no token and no score, so "token" and 12 have to survive from before while the
    // name changes.
    player = &again;
    EXPECT_STREQ(player.getName(), "Pat Lee");
    EXPECT_STREQ(player.getAccessToken(), "token");
    EXPECT_EQ(player.getScore(), 12);

    // A value copy keeps everything.
    FacebookUser copy(player);
    EXPECT_STREQ(copy.getAccessToken(), "token");
    EXPECT_EQ(copy.getScore(), 12);
    EXPECT_EQ(copy.referenceCount(), 1u) << "never the other's count";
    FacebookUser assigned;
    assigned = player;
    EXPECT_STREQ(assigned.getFBID(), "100001");
    EXPECT_EQ(assigned.getScore(), 12);

    // The copy hook: four fields, into a new record or the zone's.
    std::unique_ptr<FacebookUser> hooked(static_cast<FacebookUser*>(player.copyWithZone(nullptr)));
    EXPECT_STREQ(hooked->getName(), "Pat Lee");
    EXPECT_STREQ(hooked->getFBID(), "100001");
    EXPECT_STREQ(hooked->getAccessToken(), "");
    EXPECT_EQ(hooked->getScore(), 0);
    FacebookUser existing;
    existing.saveData("5", "score");
    existing.setAccessToken("theirs");
    engine::CopyZone zone{&existing};
    // With a zone its record is filled and returned, so nothing new is there to free. Its own
    // token and its score of 5 stay.
    EXPECT_EQ(player.copy(&zone), &existing);
    EXPECT_STREQ(existing.getName(), "Pat Lee");
    EXPECT_STREQ(existing.getAccessToken(), "theirs");
    EXPECT_EQ(existing.getScore(), 5);
}
