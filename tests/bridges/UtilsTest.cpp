/*
 * Pins down the utility bridge against a Java clock, zone and network state that the tests set
 * themselves. Times travel as 14-digit local strings, year first and seconds last, and are read in
 * the zone given to setClock, so each table row sets its zone before it calls the bridge. Requests
 * that would act on the device are recorded and read back through JavaSide.
 */
#include <gtest/gtest.h>

#include <climits>

#include "BridgeTest.h"
#include "QVGameUtils.h"
#include "engine/base/Clock.h"

using testsupport::JavaSide;

using UtilsTest = BridgeTest;

TEST_F(UtilsTest, NowComesFromTheJavaClockAndAgreesWithTheEngineClock) {
    JavaSide::setClock("20141231233000", "Asia/Seoul");
    auto* u = QVGameUtils::sharedInstance();
    EXPECT_EQ(u->getLocalTimeWithDelta(0), "20141231233000");
    EXPECT_EQ(u->getLocalTimeWithDelta(86400), "20150101233000");
    EXPECT_EQ(u->getLocalTimeWithDelta(-86400), "20141230233000");
    EXPECT_EQ(u->getTimeZoneOffsetInSec(), 32400);
    // 14:30:00 UTC
    EXPECT_EQ(u->timeFrom1970(), 1420036200.0);
    EXPECT_EQ(engine::Clock::time(), 1420036200);
    EXPECT_EQ(u->convertTimeFrom1970Time(0), "19700101090000");

    // Advancing the Java clock moves the engine clock too: 1420036200 + 1800 = 1420038000, which
    // in Seoul is midnight of the new year.
    JavaSide::advanceClock(1800);
    EXPECT_EQ(u->getLocalTimeWithDelta(0), "20150101000000");
    EXPECT_EQ(engine::Clock::time(), 1420038000);
}

TEST_F(UtilsTest, TimeArithmeticCountsRealSecondsInTheZone) {
    // Deltas are added to the instant, not to the wall-clock digits. In Berlin 01:30 plus 3600
    // seconds reads 03:30 in March, as the hour from 02:00 is skipped, and 01:30 plus 7200 reads
    // 02:30 in October, as that hour occurs twice. A text of the wrong length, with non-digits or
    // with a date such as 30 February gives an empty result.
    struct Case {
        const char* zone;
        const char* time;
        int delta;
        const char* result;
    } moves[] = {
        {"Asia/Seoul", "20141231233000", 1800, "20150101000000"},
        {"Asia/Seoul", "20120228120000", 86400, "20120229120000"},
        {"Europe/Berlin", "20140330013000", 3600, "20140330033000"},  // the clocks go forward
        {"Europe/Berlin", "20141026013000", 7200, "20141026023000"},  // and back
        {"Asia/Seoul", "2014123123300", 5, ""},
        {"Asia/Seoul", "20140230000000", 5, ""},
        {"Asia/Seoul", "2014-12-31 000", 5, ""},
        {"Asia/Seoul", "", 5, ""},
    };
    auto* u = QVGameUtils::sharedInstance();
    for (const auto& c : moves) {
        JavaSide::setClock("20140101000000", c.zone);
        EXPECT_EQ(u->getTimeWithDelta(c.time, c.delta), c.result) << c.zone << " " << c.time;
    }
}

TEST_F(UtilsTest, ElapsedSecondsAreSignedAndClamped) {
    // The span from year 1 to year 9999 is about 3.2e11 seconds, far beyond an int, so it is held
    // at INT_MAX or INT_MIN and does not wrap. An unreadable time, such as month 13, gives 0,
    // which a caller cannot tell from two equal times.
    struct Case {
        const char* zone;
        const char* from;
        const char* to;
        int seconds;
    } cases[] = {
        {"Asia/Seoul", "20140731230000", "20140801000000", 3600},
        {"Asia/Seoul", "20140801000000", "20140731230000", -3600},
        {"Europe/Berlin", "20140330010000", "20140330040000", 7200},
        {"Asia/Seoul", "00010101000000", "99991231235959", INT_MAX},
        {"Asia/Seoul", "99991231235959", "00010101000000", INT_MIN},
        {"Asia/Seoul", "x", "20140801000000", 0},
        {"Asia/Seoul", "20141301000000", "20140801000000", 0},
    };
    auto* u = QVGameUtils::sharedInstance();
    for (const auto& c : cases) {
        JavaSide::setClock("20140101000000", c.zone);
        EXPECT_EQ(u->getElapsedTimeInSec(c.from, c.to), c.seconds) << c.from << " -> " << c.to;
    }
}

TEST_F(UtilsTest, DeviceAnswersComeFromTheIdentityValues) {
    useOwnContent();
    auto* u = QVGameUtils::sharedInstance();
    EXPECT_EQ(u->getAppVersion(), "9.8.7");
    EXPECT_EQ(u->getUniqueDeviceId(), "device-42");
    EXPECT_EQ(u->getCountryCode(), "KR");
    EXPECT_EQ(u->getDevice(), "Desktop");
    EXPECT_FALSE(u->getOSVersion().empty());
    EXPECT_FALSE(u->getIsTVMode());
    EXPECT_EQ(u->getNetworkState(), 2);
    JavaSide::setNetworkState(0);
    EXPECT_EQ(u->getNetworkState(), 0);
}

TEST_F(UtilsTest, RequestsAreRecordedAndNothingLeavesTheProcess) {
    auto* u = QVGameUtils::sharedInstance();
    EXPECT_FALSE(u->sendCSEmail("to", nullptr, "body", true));
    u->openWebPage("http://example/page");
    EXPECT_FALSE(JavaSide::terminateRequested());
    u->terminateApp();
    EXPECT_TRUE(JavaSide::terminateRequested());

    auto calls = JavaSide::calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].name, "QVGameUtils.sendCSEmail");
    // The null second argument stays null on its way to Java, and the bool arrives as text.
    EXPECT_EQ(calls[0].args, (std::vector<std::optional<std::string>>{"to", std::nullopt, "body", "true"}));
    EXPECT_EQ(calls[1].name, "QVGameUtils.openWebPage");
    EXPECT_EQ(calls[1].args[0], std::optional<std::string>("http://example/page"));
    EXPECT_EQ(calls[2].name, "QVGameUtils.terminateApp");
}
