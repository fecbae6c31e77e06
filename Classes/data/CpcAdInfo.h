#pragma once

#include <string>

// One cross-promotion entry ("cpc_ad.v2", or the built-in one).
struct CpcAdInfo {
    std::string uid;
    // A patch-folder file name, or a frame of the game's own sheets for the
    // built-in entry.
    std::string icon;
    std::string click_url;
    std::string os;
    // yyyyMMdd, inclusive.
    std::string begin;
    std::string end;
    std::string android_pkgname;
    std::string android_scheme;
    std::string ios_scheme;
    std::string ios_app_id;
    bool is_external = false;
};
