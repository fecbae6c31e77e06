#pragma once

#include <string>

class QVGameCouponHandler;

// The coupon page as both menus open it, and what its answers grant. The
// page itself (codes, checks, its messages) is the platform's; the game only
// sends the device's time zone and adds the diamonds a registration names.
class CouponRegistration {
public:
    // "+" and the offset when it is above 0, else "-" and its magnitude
    // (UTC gives "-0"); the magnitude is taken in 64 bits.
    static std::string timeZoneText(long long offsetSeconds);
    // The diamonds a successful registration's message grants, read as atoi
    // reads it (leading white space, an optional sign, the decimal digits);
    // 0 without digits. An amount beyond the int range is no coupon a server
    // issues: it grants 0 and is logged.
    static int grantedAmount(const char* message);
    // The version test of the coupon setting against the app's version: both
    // split at every "." and ","; the parts compared in order as integers (a
    // missing part is 0). False exactly when the app's version is higher;
    // true when either text has no parts.
    static bool versionAllowsCoupon(const std::string& setting, const std::string& appVersion);

    // The coupon button: the button sound, then, below the free-diamond
    // limit, the page with the handler as its listener; at or above it a
    // notice box and no page. True when the page was opened.
    static bool openPage(QVGameCouponHandler* handler);
    // The page's result: a successful one adds the diamonds it names (saved
    // and uploaded). True when the menu's diamond label is to be refreshed.
    static bool applyResult(bool ok, const char* message);
};
