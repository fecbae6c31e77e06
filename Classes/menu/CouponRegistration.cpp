/*
 * Opens the coupon page and turns its answer into diamonds. openPage checks the player's balance
 * and passes the time zone on; later applyResult reads the amount out of the message and books it.
 * The amounts and the version parts share one tolerant number reader, which gives 0 for text
 * without digits and cannot overflow. The class keeps no state between the two calls.
 */
#include "CouponRegistration.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "DataManager.h"
#include "QVGameCoupon.h"
#include "QVGameMsgBox.h"
#include "QVGameUtils.h"
#include "SoundManager.h"
#include "StringUtil.h"
#include "engine/base/Log.h"

namespace {

constexpr const char* kTag = "CouponRegistration";

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// atoi's reading, saturating far past the int range instead of overflowing.
std::int64_t leadingInteger(const std::string& text, bool* hasDigits) {
    std::size_t i = 0;
    while (i < text.size() && isSpace(text[i])) ++i;
    bool negative = false;
    // At most one sign is taken: " -12abc" reads as -12, while "+-5" stops at the minus and has no
    // digits.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    constexpr std::int64_t kCap = std::int64_t(1) << 40;
    std::int64_t value = 0;
    bool digits = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        digits = true;
        // Once the value reaches the cap, 2 to the power 40, further digits are passed over but
        // not added. Twenty nines stop at 9999999999999, which fits in 64 bits and is still far
        // above INT_MAX, so callers can see that it was too large.
        if (value < kCap) value = value * 10 + (text[i] - '0');
    }
    if (hasDigits) *hasDigits = digits;
    return negative ? -value : value;
}

int versionPart(const std::string& part) {
    const std::int64_t value = leadingInteger(part, nullptr);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

std::string localized(const char* key) { return DataManager::sharedManager()->getLocalizedString(key); }

}  // namespace

std::string CouponRegistration::timeZoneText(long long offsetSeconds) {
    // An offset of 32400 gives "+32400" and -18000 gives "-18000".
    if (offsetSeconds > 0) return "+" + std::to_string(offsetSeconds);
    // Negated as unsigned, so that the most negative value has a magnitude.
    const unsigned long long magnitude = 0ULL - static_cast<unsigned long long>(offsetSeconds);
    return "-" + std::to_string(magnitude);
}

int CouponRegistration::grantedAmount(const char* message) {
    if (!message || !*message) return 0;
    bool digits = false;
    // "30 diamonds" yields 30. A negative number in the int range is returned as it is;
    // applyResult then adds nothing for it.
    const std::int64_t value = leadingInteger(message, &digits);
    if (!digits) return 0;
    if (value > INT_MAX || value < INT_MIN) {
        engine::log(engine::LogLevel::Warn, kTag, "coupon amount out of range, nothing granted: %s", message);
        return 0;
    }
    return static_cast<int>(value);
}

bool CouponRegistration::versionAllowsCoupon(const std::string& setting, const std::string& appVersion) {
    std::vector<std::string> wanted;
    std::vector<std::string> running;
    if (!StringUtil::Split(setting, ".,", wanted) || !StringUtil::Split(appVersion, ".,", running)) return true;
    const std::size_t parts = std::max(wanted.size(), running.size());
    for (std::size_t i = 0; i < parts; ++i) {
        const int a = i < wanted.size() ? versionPart(wanted[i]) : 0;
        const int b = i < running.size() ? versionPart(running[i]) : 0;
        // The first differing part decides. Setting "1.10" against app 1.9 is true, since 10 > 9
        // as numbers; setting "1.2" against app 1.2.1 is false, since the missing part counts as 0
        // and 0 < 1.
        if (a != b) return a > b;
    }
    return true;
}

bool CouponRegistration::openPage(QVGameCouponHandler* handler) {
    SoundManager::sharedManager()->playFX(FX_BUTTON);
    if (DataManager::sharedManager()->getUserDiamond() >= FREE_DIAMOND_LIMIT) {
        QVGameMsgBox::sharedInstance()->show(nullptr, 0, localized("notice").c_str(),
                                             localized("msg_cannot_enter_mine_coupon").c_str(),
                                             localized("ok").c_str(), nullptr);
        return false;
    }
    const std::string zone = timeZoneText(QVGameUtils::sharedInstance()->getTimeZoneOffsetInSec());
    QVGameCoupon* coupon = QVGameCoupon::sharedInstance();
    // The listener is set before the page is shown, so that an answer from this page finds the
    // right menu.
    coupon->setHandlerImpl(handler);
    coupon->showRegisterPageWithTimeZone(nullptr, zone.c_str(), nullptr);
    return true;
}

bool CouponRegistration::applyResult(bool ok, const char* message) {
    if (!ok) return false;
    const int amount = grantedAmount(message);
    if (amount > 0) DataManager::sharedManager()->gainDiamond(amount, true);
    // True even when nothing was added: the result says that the registration succeeded, not that
    // the balance changed.
    return true;
}
