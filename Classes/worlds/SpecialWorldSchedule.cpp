/*
 * Decides whether a special world is open and puts its name and weekday marks on its button. Dates
 * are compared and cut as text with the year first, then month and day, eight characters in all.
 * Weekdays run from 0 for Sunday to 6 for Saturday, while the display order starts on Monday;
 * weekdayIndex turns one into the other. No state is kept between calls.
 */
#include "SpecialWorldSchedule.h"

#include <algorithm>
#include <iterator>

#include "QVGameUtils.h"
#include "Utils.h"
#include "engine/nodes/Sprite.h"
#include "engine/text/LabelTTF.h"

using namespace engine;

namespace {

constexpr const char* kWeekdayBox = "box_weekday.png";
// Must keep the same order as kOtherDays, Monday first, because weekdayName reads either array
// with one index.
const char* const kKoreanDays[] = {"\xec\x9b\x94", "\xed\x99\x94", "\xec\x88\x98", "\xeb\xaa\xa9",
                                   "\xea\xb8\x88", "\xed\x86\xa0", "\xec\x9d\xbc"};
const char* const kOtherDays[] = {"MON", "TUE", "WED", "THU", "FRI", "SAT", "SUN"};

// "20240305" becomes "2024/03/05" with the year and "03/05" without it. Text under eight
// characters gives an empty string, which dateRangeText checks for.
std::string slashed(const std::string& date, bool withYear) {
    if (date.size() < 8) return "";
    const std::string monthDay = date.substr(4, 2) + "/" + date.substr(6, 2);
    return withYear ? date.substr(0, 4) + "/" + monthDay : monthDay;
}

void addBox(Node* button, const Point& at, int weekday, bool korean) {
    if (Sprite* box = Sprite::createWithSpriteFrameName(kWeekdayBox)) {
        box->setPosition(at);
        button->addChild(box);
    }
    // Added after the box so that it is drawn on top. If the box's frame is not found, the name
    // still appears alone.
    if (LabelTTF* label =
            LabelTTF::create(SpecialWorldSchedule::weekdayName(weekday, korean), Utils::getFontName(), korean ? 40 : 30)) {
        label->setPosition(at);
        button->addChild(label);
    }
}

}  // namespace

bool SpecialWorldSchedule::isOpen(const SpecialWorldInfo& info, const std::string& now, int weekday) {
    if (now.size() < 8) return false;
    const std::string today = now.substr(0, 8);
    // Text order equals date order here because year, month and day have fixed widths: "20240229"
    // sorts before "20240301". Both end dates count as open.
    if (today < info.open_date || today > info.close_date) return false;
    return info.open_day.count(weekday) != 0;
}

bool SpecialWorldSchedule::isOpenNow(const SpecialWorldInfo& info) {
    return isOpen(info, QVGameUtils::sharedInstance()->getLocalTimeWithDelta(0), Utils::getCurrentWeekday());
}

// Sunday, 0, becomes 6; Monday, 1, becomes 0. The range is not checked here, so weekdayName does
// that before it indexes an array.
int SpecialWorldSchedule::weekdayIndex(int weekday) { return weekday == 0 ? 6 : weekday - 1; }

const char* SpecialWorldSchedule::weekdayName(int weekday, bool korean) {
    if (weekday < 0 || weekday > 6) return "";
    const int index = weekdayIndex(weekday);
    return korean ? kKoreanDays[index] : kOtherDays[index];
}

std::string SpecialWorldSchedule::dateRangeText(const SpecialWorldInfo& info, bool withYear) {
    const std::string open = slashed(info.open_date, withYear);
    const std::string close = slashed(info.close_date, withYear);
    // One unusable date drops the whole range rather than showing half of it.
    if (open.empty() || close.empty()) return "";
    return open + " ~ " + close;
}

void SpecialWorldSchedule::addNameLabel(Node* button, const SpecialWorldInfo& info, bool korean) {
    if (!button) return;
    LabelTTF* label = LabelTTF::create(korean ? info.name_ko : info.name, Utils::getFontName(), korean ? 46 : 36);
    if (!label) return;
    label->setHorizontalAlignment(TextAlignment::Center);
    label->setColor(Color3B(0, 0, 0));
    const Size& size = button->getContentSize();
    label->setPosition(Point(size.width / 2, size.height / 2 + 50));
    button->addChild(label, 0, kNameLabelTag);
}

void SpecialWorldSchedule::addWeekdayBoxes(Node* button, const SpecialWorldInfo& info, bool korean, bool mine) {
    // Every day open, or none (a world that never opens), shows no boxes.
    if (!button || info.open_day.empty() || info.open_day.size() > 6) return;
    const Size& size = button->getContentSize();
    const float w = size.width;
    const float h = size.height;
    if (info.open_day.size() == 1) {
        addBox(button, Point(w / 2, h / 2 - 60), *info.open_day.begin(), korean);
        return;
    }
    int first = *info.open_day.begin();
    int second = *std::next(info.open_day.begin());
    // Puts the pair in Monday-first order: for 0 and 6 the indices are 6 and 5, so they are
    // swapped and Saturday stands left of Sunday.
    if (weekdayIndex(first) > weekdayIndex(second)) std::swap(first, second);
    // A pair sits 10 below the button's middle on a mine and 60 below it otherwise.
    const float d = mine ? -10.f : -60.f;
    addBox(button, Point(w / 2 - 30, h / 2 + d), first, korean);
    addBox(button, Point(w / 2 + 30, h / 2 + d), second, korean);
}
