/*
 * Pins the time zone, and where needed the clock, so that weekday results do not depend on the
 * machine. Weekdays count from 0 for Sunday to 6 for Saturday.
 */
#include <gtest/gtest.h>

#include "Utils.h"
#include "support/ClockScope.h"

TEST(UtilsDatesTest, WeekdaysBetweenTwoDates) {
    TzScope tz("UTC");
    struct {
        const char* a;
        const char* b;
        std::vector<int> expected;
    } cases[] = {
        {"20140131", "20140203", {5, 6, 0, 1}},
        {"20140203", "20140131", {1}},
        {"20140131", "20140204", {5, 6, 0, 1, 2}},
        {"20140131", "20140131", {5}},
    };
    // Both end dates count: Friday 31 January to Monday 3 February gives 5, 6, 0, 1. With the
    // dates reversed only the first one's weekday comes back.
    for (const auto& c : cases)
        EXPECT_EQ(Utils::getWeekdaysBetweenTwoDates(c.a, c.b), c.expected) << c.a << " " << c.b;

    // A short date is not read past its end: the parts it lacks count as 0,
    // on either side.
    struct {
        const char* shortDate;
        const char* padded;
    } shorts[] = {{"2014", "20140000"}, {"201401", "20140100"}};
    for (const auto& c : shorts) {
        SCOPED_TRACE(c.shortDate);
        const std::vector<int> days = Utils::getWeekdaysBetweenTwoDates(c.shortDate, "20140203");
        EXPECT_FALSE(days.empty());
        EXPECT_EQ(days, Utils::getWeekdaysBetweenTwoDates(c.padded, "20140203"));
        EXPECT_EQ(Utils::getWeekdaysBetweenTwoDates("20131101", c.shortDate),
                  Utils::getWeekdaysBetweenTwoDates("20131101", c.padded));
    }
}

TEST(UtilsDatesTest, DaylightSavingChangesKeepWholeDays) {
    // Clocks change on 30 March and 26 October 2014. Midnight on 29 March to midnight on 31 March
    // is 47 hours, so whole 24-hour blocks would lose a day.
    TzScope tz("CET-1CEST,M3.5.0,M10.5.0/3");
    EXPECT_EQ(Utils::getWeekdaysBetweenTwoDates("20140329", "20140331"), (std::vector<int>{6, 0, 1}));
    EXPECT_EQ(Utils::getWeekdaysBetweenTwoDates("20141025", "20141027"), (std::vector<int>{6, 0, 1}));
    EXPECT_EQ(Utils::getWeekDay(2014, 3, 30), 0);
}

TEST(UtilsDatesTest, CurrentWeekdayFollowsTheClockSeam) {
    TzScope tz("Asia/Seoul");
    // 2014-12-31 23:30 in Seoul is a Wednesday; 14:30 UTC.
    ClockScope clock(1420036200);
    EXPECT_EQ(Utils::getCurrentWeekday(), 3);
    // An hour later it is 00:30 on Thursday in Seoul, but still Wednesday in UTC.
    clock.advance(3600);
    EXPECT_EQ(Utils::getCurrentWeekday(), 4);
}
