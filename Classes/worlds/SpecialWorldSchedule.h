#pragma once

#include <string>

#include "SpecialWorldInfo.h"

namespace engine {
class Node;
}

// When a special world or mine is open, and the pieces of its button that
// say so: the name, the opening dates and the weekday boxes. The
// special-world menu and the main menu's mine buttons build them the same way.
class SpecialWorldSchedule {
public:
    // Open on that date and weekday: open_date <= today <= close_date as
    // text, and the weekday (0 = Sunday) in open_day. `now` is the clock's
    // answer (yyyyMMdd...); fewer than 8 characters close every world.
    // always_open and the opening hours play no part.
    static bool isOpen(const SpecialWorldInfo& info, const std::string& now, int weekday);
    // The same for the Java side's local time and the engine's weekday.
    static bool isOpenNow(const SpecialWorldInfo& info);

    // "월" .. "일" in Korean, "MON" .. "SUN" otherwise; "" outside 0 to 6.
    static const char* weekdayName(int weekday, bool korean);
    // The weekday table's index: Monday 0 .. Sunday 6.
    static int weekdayIndex(int weekday);
    // "yyyy/MM/dd ~ yyyy/MM/dd", or "MM/dd ~ MM/dd" without the years; ""
    // when either date has fewer than 8 characters.
    static std::string dateRangeText(const SpecialWorldInfo& info, bool withYear);

    // The name label on the button: name_ko at 46 in Korean, else name at
    // 36, black, at (w / 2, h / 2 + 50).
    static void addNameLabel(engine::Node* button, const SpecialWorldInfo& info, bool korean);
    // The weekday boxes of a world open on one to six days: one box at
    // (w / 2, h / 2 - 60), or the first two days in two boxes at
    // h / 2 - 10 for a mine and h / 2 - 60 otherwise, Monday first.
    static void addWeekdayBoxes(engine::Node* button, const SpecialWorldInfo& info, bool korean, bool mine);

    static constexpr int kNameLabelTag = 1000;
};
