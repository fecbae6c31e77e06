/*
 * Checks how a save copy answered by the server is merged into the live local save. Each case
 * loads a local JSON save, sets the first-data flags and feeds in a server copy, then reads the
 * live tree, the device flags and the stored save to see what was kept, taken or joined. One table
 * covers fields merged with no flag set; the other tests cover the working sets behind the stage
 * lists, and the balance and the room, which need a flag to be adopted. A later copy meets the
 * tree and flags the earlier one left behind, so the order of calls within a test matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayerAPIFixture.h"

using Events = std::vector<std::string>;

namespace {

// A JSON array of n texts "<prefix>1" ... "<prefix>n".
std::string uids(const std::string& prefix, int n) {
    // For example, uids("k", 2) gives ["k1","k2"] and n = 0 gives []. No spaces are written,
    // because the result also serves as expected text and must match the compact JSON exactly.
    std::string out = "[";
    for (int i = 1; i <= n; ++i)
        out += (i > 1 ? ",\"" : "\"") + prefix + std::to_string(i) + "\"";
    return out + "]";
}

// One local save, one server copy and the outcome. The name is only printed by the trace when a
// check fails.
struct MergeRow {
    const char* name;
    std::string local;
    std::string server;
    // Compact JSON of the keys after the merge, in the order listed; a key
    // not held is left out.
    std::vector<std::string> keys;
    // Compared as plain text, so spacing, key order and the order inside arrays and objects all
    // have to match, not just the content.
    std::string expected;
};

}  // namespace

// merge() starts from a new local save and given flags; a bare answerCopy() afterwards applies one
// more copy to whatever tree and flags are left.
class SaveDataMergeTest : public PlayerAPITest {
protected:
    // The live tree's values of these keys, as compact JSON.
    std::string keysText(const std::vector<std::string>& keys) {
        // The wanted keys are copied into a new dictionary, so unrelated parts of the save can't
        // disturb the comparison. A key the tree lacks is skipped, which is how a row proves that
        // a server-only key such as chat_userinfo was not taken over.
        engine::Dictionary* only = engine::Dictionary::create();
        for (const std::string& key : keys)
            if (engine::Object* value = tree()->objectForKey(key)) only->setObject(value, key);
        return JsonTreeConverter::sharedConverter()->strFrom(only);
    }

    // A registration that set every first-data flag as given, then the copy.
    void merge(const std::string& local, const std::string& server, bool realm = false, bool fb = false,
               bool agit = false, bool agitFb = false) {
        // The flags must be in place before the answer arrives, since the merge reads and spends
        // them while handling it. With the defaults all four are off, so balance and room stay
        // local.
        useSave(local);
        PlayerAPIManagerTestAccess::setFirstGetData(api, realm, fb, agit, agitFb);
        answerCopy(server);
    }
};

// Runs every row without a first-data flag. Rows come in pairs where a rule has two sides, such as
// server ahead and server behind, so a merge that blindly took one side would fail one of them.
TEST_F(SaveDataMergeTest, FieldByField) {
    loadSampleCatalogue();
    // Ten cleared and two skipped make a total of 12. A server copy with 9 + 4 = 13 wins despite
    // fewer clears, while 11 + 1 = 12 is a tie and keeps the local lists. Both lists are taken or
    // kept together when each side has a cleared list.
    const std::string lists = R"("cleared_stages":)" + uids("c", 10) + R"(,"skipped_stages":)" + uids("k", 2);
    const std::vector<MergeRow> rows = {
        {"more progress on the server takes both lists, though fewer clears",
         "{" + lists + "}",
         R"({"cleared_stages":)" + uids("s", 9) + R"(,"skipped_stages":)" + uids("t", 4) + "}",
         {"cleared_stages", "skipped_stages"},
         R"({"cleared_stages":)" + uids("s", 9) + R"(,"skipped_stages":)" + uids("t", 4) + "}"},
        {"equal totals keep ours",
         "{" + lists + "}",
         R"({"cleared_stages":)" + uids("s", 11) + R"(,"skipped_stages":)" + uids("t", 1) + "}",
         {"cleared_stages", "skipped_stages"},
         "{" + lists + "}"},
        {"only the server's cleared list",
         R"({"skipped_stages":["k1"]})",
         R"({"cleared_stages":["s1"],"skipped_stages":["t1","t2"]})",
         {"cleared_stages", "skipped_stages"},
         R"({"cleared_stages":["s1"],"skipped_stages":["k1"]})"},
        {"a server list that is not an array keeps ours",
         "{" + lists + "}",
         R"({"cleared_stages":"x","skipped_stages":)" + uids("t", 40) + "}",
         {"cleared_stages", "skipped_stages"},
         "{" + lists + "}"},
        {"five other worlds keep ours",
         R"({"unlocked_world":["world01","world02","world03","world04","world05"]})",
         R"({"unlocked_world":["world06","world07","world08","world09","world10"]})",
         {"unlocked_world"},
         R"({"unlocked_world":["world01","world02","world03","world04","world05"]})"},
        {"more worlds on the server",
         R"({"unlocked_world":["world01"]})",
         R"({"unlocked_world":["world01","world04"]})",
         {"unlocked_world"},
         R"({"unlocked_world":["world01","world04"]})"},
        {"the further reached stage",
         R"({"reached_stage":"stage.w1.s12"})",
         R"({"reached_stage":"stage.w3.s5"})",
         {"reached_stage"},
         R"({"reached_stage":"stage.w3.s5"})"},
        {"a nearer reached stage keeps ours",
         R"({"reached_stage":"stage.w3.s5"})",
         R"({"reached_stage":"stage.w1.s12"})",
         {"reached_stage"},
         R"({"reached_stage":"stage.w3.s5"})"},
        {"clear records: faster taken, equal kept, new added, ours kept, bad ones",
         R"({"clear_record":{"stage_1":500,"stage_2":700,"stage_3":900,"stage_9":"x"}})",
         R"({"clear_record":{"stage_1":400,"stage_2":700,"stage_3":"fast","stage_9":50,"stage_4":100}})",
         {"clear_record"},
         // A replaced record moves to the end.
         R"({"clear_record":{"stage_2":700,"stage_3":900,"stage_1":400,"stage_9":50,"stage_4":100}})"},
        {"clear records only on the server, bad ones left out",
         R"({"diamond":1})",
         R"({"clear_record":{"stage_1":400,"stage_2":"x"}})",
         {"clear_record"},
         R"({"clear_record":{"stage_1":400}})"},
        {"diamond and room without a first-data flag",
         R"({"diamond":5,"room":{"gold":1}})",
         R"({"diamond":500,"room":{"gold":900}})",
         {"diamond", "room"},
         R"({"diamond":5,"room":{"gold":1}})"},
        {"dates joined, each once, in order; non-texts dropped",
         R"({"date_reward":["20140703","20140701"]})",
         R"({"date_reward":["20140702","20140701",5]})",
         {"date_reward"},
         R"({"date_reward":["20140701","20140702","20140703"]})"},
        {"dates only on the server",
         R"({"diamond":1})",
         R"({"date_reward":["20140702"]})",
         {"date_reward"},
         R"({"date_reward":["20140702"]})"},
        {"remove_ad: server 0, ours 1", R"({"remove_ad":1})", R"({"remove_ad":0})", {"remove_ad"},
         R"({"remove_ad":1})"},
        {"remove_ad: server 1, ours 0", R"({"remove_ad":0})", R"({"remove_ad":1})", {"remove_ad"},
         R"({"remove_ad":1})"},
        {"remove_ad: not on the server", R"({"remove_ad":1})", R"({"diamond":1})", {"remove_ad"},
         R"({"remove_ad":1})"},
        {"remove_ad: a text on the server", R"({"remove_ad":0})", R"({"remove_ad":"1"})", {"remove_ad"},
         R"({"remove_ad":0})"},
        {"the server's flags win both ways",
         R"({"is_new_user":false,"facebook_reward_received":0,"kakao_reward_received":1,"did_received_first_launch_reward":0})",
         R"({"is_new_user":true,"facebook_reward_received":1,"kakao_reward_received":0,"did_receive_first_mine_reward":1})",
         {"is_new_user", "facebook_reward_received", "kakao_reward_received", "did_received_first_launch_reward",
          "did_receive_first_mine_reward"},
         R"({"is_new_user":true,"facebook_reward_received":1,"kakao_reward_received":0,"did_received_first_launch_reward":0,"did_receive_first_mine_reward":1})"},
        {"flags of another form keep ours",
         R"({"is_new_user":true,"facebook_reward_received":0})",
         R"({"is_new_user":0,"facebook_reward_received":"1"})",
         {"is_new_user", "facebook_reward_received"},
         R"({"is_new_user":true,"facebook_reward_received":0})"},
        {"posts and costumes joined",
         R"({"post_complete_list":["p2"],"costume_list":["costume.none","costume.rabbit"]})",
         R"({"post_complete_list":["p1","p2"],"costume_list":["costume.captain"]})",
         {"post_complete_list", "costume_list"},
         R"({"post_complete_list":["p1","p2"],"costume_list":["costume.captain","costume.none","costume.rabbit"]})"},
        {"other keys are left alone",
         R"({"select_costume":"costume.none","day_count":3})",
         R"({"select_costume":"costume.rabbit","day_count":9,"chat_userinfo":{"name":"x"}})",
         {"select_costume", "day_count", "chat_userinfo"},
         R"({"select_costume":"costume.none","day_count":3})"},
    };
    for (const MergeRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Events pile up in the recorder, so they are emptied per row; the check below then
        // demands exactly one event for this merge.
        recorder.events.clear();
        merge(row.local, row.server);
        EXPECT_EQ(recorder.events, (Events{metaEvent(true)}));
        EXPECT_EQ(keysText(row.keys), row.expected);
        // Without a flag the merge changes only the tree in memory. Writing it out is left to a
        // later save.
        EXPECT_EQ(userDataStores(), 0) << "no flag used, nothing saved";
    }
}

// Stage queries and saving work from sets kept beside the tree, so these have to be refreshed when
// a merge replaces the lists.
TEST_F(SaveDataMergeTest, TheWorkingSetsFollowTheMergedTree) {
    // The server total is 2 + 1 = 3 against a local 1, so both of its lists are taken.
    merge(R"({"cleared_stages":["stage.w1.s1"],"skipped_stages":[]})",
          R"({"cleared_stages":["stage.w1.s1","stage.w1.s2"],"skipped_stages":["stage.w1.s3"],
              "costume_list":["costume.rabbit"]})");
    EXPECT_TRUE(dm->isClearedStageUid("stage.w1.s2"));
    EXPECT_TRUE(dm->isSkippedStageUid("stage.w1.s3"));
    // The next save writes the merged sets back.
    dm->saveUserData(false);
    // Sets left at their state before the merge would overwrite the tree here and lose
    // stage.w1.s2.
    EXPECT_EQ(strings(stored(), "cleared_stages"), (std::vector<std::string>{"stage.w1.s1", "stage.w1.s2"}));
}

// Each kind of login may adopt the server's balance one time. The higher balance wins, and a merge
// spends at most one balance flag.
TEST_F(SaveDataMergeTest, TheBalanceIsAdoptedOnlyOncePerKindOfLogin) {
    // First realm login: ours is higher, kept; the flag is spent anyway.
    merge(R"({"diamond":100})", R"({"diamond":50})", true);
    EXPECT_EQ(number("diamond"), 100);
    EXPECT_FALSE(PlayerAPIManagerTestAccess::firstGetData(api));
    EXPECT_EQ(deviceFlag("tumbleroo_first_getdata"), "false");
    // Spending the flag also saves the user data, even though the balance of 100 did not change.
    EXPECT_EQ(storedNumber("diamond"), 100);

    // With both flags set the realm one goes first, then the Facebook one.
    merge(R"({"diamond":1})", R"({"diamond":40})", true, true);
    // The realm flag raises 1 to 40 and is used up, while the Facebook flag stays set for the next
    // copy.
    EXPECT_EQ(number("diamond"), 40);
    EXPECT_TRUE(PlayerAPIManagerTestAccess::firstGetDataFb(api));
    // answerCopy() is called directly, because merge() would load a new save and set the flags
    // again. The remaining flag now lifts 40 to 60.
    answerCopy(R"({"diamond":60})");
    EXPECT_EQ(number("diamond"), 60);
    EXPECT_FALSE(PlayerAPIManagerTestAccess::firstGetDataFb(api));
    EXPECT_EQ(deviceFlag("tumbleroo_first_getdata_fb"), "false");
    // 80 is higher than 60 but is ignored, as both flags are spent.
    answerCopy(R"({"diamond":80})");
    EXPECT_EQ(number("diamond"), 60) << "no flag left";

    // A flag waits for a copy that holds a balance; one of another form is none.
    merge(R"({"diamond":1})", R"({"room":{"gold":1}})", true);
    EXPECT_TRUE(PlayerAPIManagerTestAccess::firstGetData(api));
    // A balance sent as text does not count as a balance, so the flag survives, the local 1 stays
    // and nothing is stored.
    answerCopy(R"({"diamond":"50"})");
    EXPECT_TRUE(PlayerAPIManagerTestAccess::firstGetData(api));
    EXPECT_EQ(number("diamond"), 1);
    EXPECT_EQ(userDataStores(), 0);
}

// Both room flags are set and both balance flags are off. The server's room must be taken once,
// stored, and not taken again after a restart.
TEST_F(SaveDataMergeTest, TheRoomIsReplacedOnceAndSavedBeforeItsFlag) {
    merge(R"({"diamond":1,"room":{"gold":5,"weather":"day_sunny.png"}})", R"({"room":{"gold":300}})", false, false,
          true, true);
    // The room is swapped as a whole: the local weather entry is gone instead of being joined with
    // the server's gold.
    EXPECT_EQ(keysText({"room"}), R"({"room":{"gold":300}})");
    EXPECT_EQ(deviceFlag("tumbleroo_first_getdata_agit"), "false");
    // A spent flag reads "false" on the device, while "absent" shows it was not written at all.
    EXPECT_EQ(deviceFlag("tumbleroo_first_getdata_agit_fb"), "absent") << "one room flag per merge";
    EXPECT_EQ(deviceFlag("tumbleroo_first_getdata"), "absent");
    EXPECT_EQ(userDataStores(), 1);
    EXPECT_NE(storedText().find(R"("room":{"gold":300})"), std::string::npos) << storedText();

    // A new run loads the spent flag: the room stays ours.
    PlayerAPIManagerTestAccess::reset()->setDelegate(&recorder);
    // merge() is avoided here, since it would set the flags by hand and hide whether the spent one
    // was really remembered.
    useSave(R"({"room":{"gold":6}})");
    api->onQVGameIServiceAPI_PlayerRegisterToRealm(true, false);
    answerCopy(R"({"room":{"gold":999}})");
    EXPECT_EQ(keysText({"room"}), R"({"room":{"gold":6}})");
    EXPECT_EQ(userDataStores(), 0);
}
