/*
 * Drives the player-server client through registration, upload, fetch and merge, and checks what
 * reaches the server, the live save, the device and the listener. A sync runs as a chain in which
 * each answer starts the next request: a new player uploads and then fetches, while an existing
 * one fetches straight away. Tests either pump the Java side's queue to let that chain run, or
 * call the client's answer handlers directly to feed it a chosen reply. Listener events also carry
 * a count of the questions put to the Facebook layer, which reveals the order of the two
 * notifications.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameBuildSettings.h"
#include "PlayerAPIFixture.h"
#include "support/LogCapture.h"

using testsupport::JavaSide;
using Events = std::vector<std::string>;

namespace {

constexpr const char* kRealm = "facebook_tumbleroo";

}  // namespace

TEST_F(PlayerAPITest, ANewPlayerUploadsThenFetchesAndHearsOnceAfterTheMerge) {
    useSave(R"({"diamond": 7, "cleared_stages": ["stage.w1.s1"], "skipped_stages": []})");
    // Taken from the live tree through the converter rather than from the literal above, so later
    // comparisons don't depend on spacing.
    const std::string save = liveText();
    api->registerToRealm(kRealm);
    ASSERT_EQ(calls("playerRegisterToRealm").size(), 1u);
    EXPECT_EQ(calls("playerRegisterToRealm")[0].args[0], kRealm);

    step();  // (ok, created): the save goes up first
    auto uploads = calls("playerSetMetaByKey");
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].args[0], "tumbleroo/player_info");
    EXPECT_EQ(uploads[0].args[1], save);
    // Fetching before the upload is answered could bring back a server state without this player's
    // save.
    EXPECT_TRUE(calls("playerGetMetaByKey").empty());
    EXPECT_TRUE(recorder.events.empty());

    step();  // the upload's answer fetches
    auto fetches = calls("playerGetMetaByKey");
    ASSERT_EQ(fetches.size(), 1u);
    EXPECT_EQ(fetches[0].args[0], "tumbleroo") << "the app id alone: all of the player's meta data";
    EXPECT_TRUE(recorder.events.empty()) << "nothing before the fetch answer is merged";

    settle();
    EXPECT_EQ(recorder.events, (Events{metaEvent(true)}));
    // Still one upload: the merge of an identical copy has nothing to send back.
    EXPECT_EQ(calls("playerSetMetaByKey").size(), 1u);
    EXPECT_EQ(liveText(), save) << "the server's copy was our own";
    EXPECT_EQ(serverCopy(), save);
    EXPECT_EQ(userDataStores(), 0) << "no flag was used, so the merge saved nothing";
}

TEST_F(PlayerAPITest, AReturningPlayerLoadsTheFlagsAndAdoptsTheServersBalanceOnce) {
    useSave(R"({"diamond": 70})");
    api->registerToRealm(kRealm);
    settle();
    // Puts 70 diamonds on the server, the value the second run is expected to adopt.
    ASSERT_EQ(serverCopy(), R"({"diamond":70})");

    // The next run, on a device whose save has fewer diamonds.
    JavaSide::reloadProperties();
    PlayerAPIManagerTestAccess::reset()->setDelegate(&recorder);
    recorder.events.clear();
    // The device now disagrees with the server, 3 against 70, so the final balance shows which
    // side won.
    useSave(R"({"diamond": 3})");
    api->registerToRealm(kRealm);
    step();  // (ok, not created)
    EXPECT_TRUE(calls("playerSetMetaByKey").empty()) << "an existing player fetches without uploading";
    ASSERT_EQ(calls("playerGetMetaByKey").size(), 1u);
    // Registration loads the flags into memory before the fetch is answered. A key missing from
    // the device counts as true, meaning the server's copy hasn't been adopted yet.
    EXPECT_TRUE(PlayerAPIManagerTestAccess::firstGetData(api)) << "never stored: true";
    EXPECT_TRUE(PlayerAPIManagerTestAccess::firstGetDataAgit(api));
    EXPECT_FALSE(PlayerAPIManagerTestAccess::firstGetDataFb(api)) << "a realm login reads only its own flags";

    settle();
    EXPECT_EQ(recorder.events, (Events{metaEvent(true)}));
    EXPECT_EQ(calls("playerGetMetaByKey").size(), 1u);
    // The server's 70 replaces the local 3 while the flag is true. The merge then turns the flag
    // off in memory and on the device, so a later sync doesn't adopt the balance in this way
    // again.
    EXPECT_EQ(number("diamond"), 70);
    EXPECT_FALSE(PlayerAPIManagerTestAccess::firstGetData(api));
    EXPECT_EQ(deviceFlag("tumbleroo_first_getdata"), "false");
    // A flag is spent by the data it guards. With no room in the server's copy, this one stays
    // true and isn't written.
    EXPECT_TRUE(PlayerAPIManagerTestAccess::firstGetDataAgit(api)) << "the server held no room";
    EXPECT_EQ(deviceFlag("tumbleroo_first_getdata_agit"), "absent");

    // The adopted balance reached the device before the flag was spent.
    EXPECT_EQ(userDataStores(), 1);
    EXPECT_EQ(storedNumber("diamond"), 70);
    // Starts over with fresh data and loads from the device, proving that the 70 was really stored
    // and not just held in memory.
    renew();
    ASSERT_TRUE(dm->loadUserData());
    EXPECT_EQ(dm->getUserDiamond(), 70);
}

TEST_F(PlayerAPITest, AMissingServerCopyIsUploadedOncePerSync) {
    useSave(R"({"diamond": 4})");
    // The arguments are success and whether the player was created. An existing player skips the
    // first upload, so the fetch finds a server without a copy.
    api->onQVGameIServiceAPI_PlayerRegisterToRealm(true, false);
    settle();  // {} → upload → fetch → merge
    EXPECT_EQ(recorder.events, (Events{metaEvent(true)}));
    EXPECT_EQ(calls("playerSetMetaByKey").size(), 1u);
    // The first fetch returns an empty object and causes the upload; the second reads that upload
    // back and is merged.
    EXPECT_EQ(calls("playerGetMetaByKey").size(), 2u);
    EXPECT_EQ(serverCopy(), R"({"diamond":4})");

    // A server that still has no copy after our upload ends the sync.
    recorder.events.clear();
    // Counts start again from zero, and the answers below are fed by hand without pumping, so the
    // pretend server can keep saying that it has no copy.
    JavaSide::clearCalls();
    api->onQVGameIServiceAPI_PlayerRegisterToRealm(true, false);
    api->onQVGameIServiceAPI_PlayerGetMetaByKey(true, "{}");
    EXPECT_EQ(calls("playerSetMetaByKey").size(), 1u);
    EXPECT_TRUE(recorder.events.empty());
    // The same answer now has a different effect: an upload was already made in this sync, so it
    // ends with false. Without that memory, the client and such a server would go round forever.
    api->onQVGameIServiceAPI_PlayerGetMetaByKey(true, "{}");
    EXPECT_EQ(recorder.events, (Events{metaEvent(false)}));
    EXPECT_EQ(calls("playerSetMetaByKey").size(), 1u) << "no second upload";

    // The next registration answer forgets the upload.
    api->onQVGameIServiceAPI_PlayerRegisterToRealm(true, false);
    api->onQVGameIServiceAPI_PlayerGetMetaByKey(true, "{}");
    // One upload from the earlier sync and one from this one, as the calls weren't cleared in
    // between.
    EXPECT_EQ(calls("playerSetMetaByKey").size(), 2u);
}

TEST_F(PlayerAPITest, UnreadableMetaDataEndsTheSyncWithoutUploadOrMerge) {
    const std::string save = R"({"diamond":3,"cleared_stages":["stage.w1.s1"]})";
    // Covers text that doesn't parse, a top level that isn't an object, and a player_info that is
    // a number, an array or text without an object in it. Such answers differ from a missing copy,
    // which would cause an upload and might overwrite good server data.
    for (const std::string answer : {"not json", "[]", R"({"player_info":5})", R"({"player_info":[1]})",
                                     R"({"player_info":"not an object"})"}) {
        SCOPED_TRACE(answer);
        PlayerAPIManagerTestAccess::reset()->setDelegate(&recorder);
        recorder.events.clear();
        useSave(save);
        api->onQVGameIServiceAPI_PlayerRegisterToRealm(true, false);
        // Drops the fetch made by the registration, leaving just what the bad answer causes.
        JavaSide::clearCalls();
        api->onQVGameIServiceAPI_PlayerGetMetaByKey(true, answer);
        EXPECT_EQ(recorder.events, (Events{metaEvent(false)}));
        EXPECT_TRUE(calls("playerSetMetaByKey").empty());
        EXPECT_EQ(liveText(), save);
        // The flag must survive a failed sync, or the next good answer would no longer have its
        // balance adopted.
        EXPECT_TRUE(PlayerAPIManagerTestAccess::firstGetData(api)) << "no flag spent";
        EXPECT_EQ(userDataStores(), 0);
    }

    // A copy stored as text is still the server's copy.
    recorder.events.clear();
    // Here player_info is a string that itself contains JSON, and it is parsed a second time. The
    // flag was left unspent by the failures above, so the 5 replaces the local 3.
    api->onQVGameIServiceAPI_PlayerGetMetaByKey(true, R"({"player_info":"{\"diamond\":5}"})");
    EXPECT_EQ(recorder.events, (Events{metaEvent(true)}));
    EXPECT_EQ(number("diamond"), 5);
    EXPECT_EQ(deviceFlag("tumbleroo_first_getdata"), "false");
}

TEST_F(PlayerAPITest, OrdinaryUploadsAreSilentUnlessTheyFail) {
    useSave(R"({"diamond": 9})");
    api->saveUserData();
    settle();
    EXPECT_TRUE(recorder.events.empty());
    EXPECT_EQ(serverCopy(), R"({"diamond":9})");
    EXPECT_TRUE(calls("playerGetMetaByKey").empty());

    // Makes the next upload call throw on the Java side; the client turns this into a failed
    // answer, which settle() delivers with its frame.
    JavaSide::throwOnce("QVGameIServiceAPI.playerSetMetaByKey");
    api->saveUserData();
    settle();
    EXPECT_EQ(recorder.events, (Events{metaEvent(false)}));
}

TEST_F(PlayerAPITest, FailedRegistrationsAndFetchesEndWithFalse) {
    useSave(R"({"diamond": 9})");
    JavaSide::throwOnce("QVGameIServiceAPI.playerRegisterToRealm");
    api->registerToRealm(kRealm);
    settle();
    EXPECT_EQ(recorder.events, (Events{metaEvent(false)}));
    // A failed registration stops the chain before any upload or fetch.
    EXPECT_TRUE(calls("playerSetMetaByKey").empty());

    recorder.events.clear();
    JavaSide::throwOnce("QVGameIServiceAPI.playerGetMetaByKey");
    api->onQVGameIServiceAPI_PlayerRegisterToRealm(true, false);
    settle();
    EXPECT_EQ(recorder.events, (Events{metaEvent(false)}));
    // The local balance is untouched when the fetch fails.
    EXPECT_EQ(number("diamond"), 9);
}

TEST_F(PlayerAPITest, WithoutAListenerTheFlagsAndTheMergeStillHappen) {
    api->setDelegate(nullptr);
    useSave(R"({"diamond": 10})");
    api->onQVGameIServiceAPI_PlayerRegisterToRealm(true, false);
    // Passes through the whole merge with a null delegate: the balance goes from 10 to 50 and the
    // flag is stored, though nobody is told.
    answerCopy(R"({"diamond": 50, "is_new_user": false})");
    EXPECT_EQ(number("diamond"), 50);
    EXPECT_EQ(deviceFlag("tumbleroo_first_getdata"), "false");
    EXPECT_TRUE(recorder.events.empty());
}

TEST_F(PlayerAPITest, WithoutASaveNothingIsSentAndTheSyncEnds) {
    ASSERT_EQ(dm->getUserData(), nullptr);
    LogCapture log;
    api->saveUserData();
    EXPECT_TRUE(calls("playerSetMetaByKey").empty());
    EXPECT_EQ(log.count("no save data loaded"), 1u);

    // Both ways into a sync need a save, whether to upload it or to merge into it. Each therefore
    // ends at once with false instead of leaving the listener waiting.
    for (bool created : {true, false}) {
        recorder.events.clear();
        api->onQVGameIServiceAPI_PlayerRegisterToRealm(true, created);
        EXPECT_EQ(recorder.events, (Events{metaEvent(false)}));
    }
    recorder.events.clear();
    // A good server copy isn't adopted when there is no save to merge it into, and none is created
    // from it.
    answerCopy(R"({"diamond": 50})");
    EXPECT_EQ(recorder.events, (Events{metaEvent(false)}));
    EXPECT_EQ(dm->getUserData(), nullptr);
    EXPECT_TRUE(calls("playerSetMetaByKey").empty());
    EXPECT_TRUE(calls("playerGetMetaByKey").empty());
}

TEST_F(PlayerAPITest, AFacebookSyncTellsTheFacebookManagerBeforeTheListener) {
    useSave(R"({"diamond": 1})");
    api->onQVGameIServiceAPI_PlayerRegisterToFacebook(false, false);
    EXPECT_EQ(recorder.events, (Events{metaEvent(false, 0)})) << "a failed registration ends at once";
    // The failure was reported, yet the Facebook mark stays set until a get-meta answer arrives.
    EXPECT_TRUE(PlayerAPIManagerTestAccess::registeringFacebook(api));

    // The next get-meta answer, of whichever sync, ends it.
    api->onQVGameIServiceAPI_PlayerGetMetaByKey(false, "");
    // The second event carries a count of 1, so the Facebook manager had already been told when
    // the listener was called. The other order would have recorded 0.
    EXPECT_EQ(recorder.events, (Events{metaEvent(false, 0), metaEvent(false, 1)}));
    EXPECT_FALSE(PlayerAPIManagerTestAccess::registeringFacebook(api));
    answerCopy(R"({"diamond": 1})");
    EXPECT_EQ(recorder.events.back(), metaEvent(true, 1)) << "told once only";
}

TEST_F(PlayerAPITest, EachKindOfRegistrationReadsOnlyItsOwnFlags) {
    useSave(R"({"diamond": 1})");
    engine::UserDefault* store = engine::UserDefault::getInstance();
    store->setBoolForKey("tumbleroo_first_getdata", false);
    store->setBoolForKey("tumbleroo_first_getdata_agit", false);
    api->onQVGameIServiceAPI_PlayerRegisterToFacebook(true, false);
    // The Facebook flags have no stored value and load as true, unlike the two realm flags stored
    // as false above.
    EXPECT_TRUE(PlayerAPIManagerTestAccess::firstGetDataFb(api));
    EXPECT_TRUE(PlayerAPIManagerTestAccess::firstGetDataAgitFb(api));
    EXPECT_FALSE(PlayerAPIManagerTestAccess::firstGetData(api));

    store->setBoolForKey("tumbleroo_first_getdata", true);
    // Changes the stored Facebook flags after they were loaded. If the realm registration read
    // them too, the last two checks would see false.
    store->setBoolForKey("tumbleroo_first_getdata_fb", false);
    store->setBoolForKey("tumbleroo_first_getdata_agit_fb", false);
    api->onQVGameIServiceAPI_PlayerRegisterToRealm(true, false);
    EXPECT_TRUE(PlayerAPIManagerTestAccess::firstGetData(api));
    EXPECT_FALSE(PlayerAPIManagerTestAccess::firstGetDataAgit(api));
    EXPECT_TRUE(PlayerAPIManagerTestAccess::firstGetDataFb(api)) << "loaded earlier, kept in memory";
    EXPECT_TRUE(PlayerAPIManagerTestAccess::firstGetDataAgitFb(api));
}

TEST_F(PlayerAPITest, TheAccessTokenReachesOnlyTheRegistration) {
    useSave(R"({"diamond": 1, "nick": "MARKER-7"})");
    // Capturing begins before the token is handed over, so the whole sync, including the upload of
    // the save, is covered.
    LogCapture log;
    api->registerToRealmWithFB(kRealm, "100001", "tok-SECRET-1", GameBuildSettings::kFacebookAppId);
    auto registrations = calls("playerRegisterToFacebook");
    ASSERT_EQ(registrations.size(), 1u);
    EXPECT_EQ(registrations[0].args,
              (std::vector<std::optional<std::string>>{kRealm, "100001", "tok-SECRET-1",
                                                       GameBuildSettings::kFacebookAppId}));
    settle();
    // The Facebook route ends like a realm sync, but with one question to the Facebook layer
    // before the listener hears.
    EXPECT_EQ(recorder.events, (Events{metaEvent(true, 1)}));
    EXPECT_EQ(calls("playerSetMetaByKey").size(), 1u);
    EXPECT_FALSE(log.contains("tok-SECRET-1")) << log.dump();
    EXPECT_FALSE(log.contains("MARKER-7")) << "the uploaded text is not logged";
}
