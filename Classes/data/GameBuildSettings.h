#pragma once

// Values fixed at build time rather than delivered with the game data: the
// costumes and offers shown only in Korean, the partner app tied to one
// costume and one offer, the cross-promotion entry every catalogue ends with,
// the host of the share pictures, the Facebook Graph base and the ad units.
namespace GameBuildSettings {

// Costumes (and their offers) that load only when the language is "ko".
inline constexpr const char* kKoreanOnlyCostumes[] = {"costume.haetae", "costume.dokkaebi"};
inline constexpr const char* kKoreanOnlyOffers[] = {"shop.costume.haetae", "shop.costume.dokkaebi"};

// The partner app whose installation "costume.astronaut" asks for and to
// which "shop.costume.astronautking" links.
inline constexpr const char* kPartnerCostumeUid = "costume.astronaut";
inline constexpr const char* kPartnerOfferUid = "shop.costume.astronautking";
inline constexpr const char* kPartnerPackage = "org.tumbleroo.starhopper";
inline constexpr const char* kPartnerScheme = "starhopper://";
inline constexpr const char* kPartnerTitle = "Star Hopper";

// The built-in cross-promotion entry: the same partner app.
inline constexpr const char* kBuiltinCpcUid = "cpc.builtin.starhopper";
inline constexpr const char* kBuiltinCpcAndroidPackage = "org.tumbleroo.starhopper";
inline constexpr const char* kBuiltinCpcAndroidScheme = "starhopper://";
inline constexpr const char* kBuiltinCpcIosScheme = "starhopper://";
inline constexpr const char* kBuiltinCpcIosAppId = "1000000001";
// A frame of the interface sheet ui011.
inline constexpr const char* kBuiltinCpcIcon = "cpc_builtin_icon.png";

// Fragments of other apps' uids that decide which cross-promotion entries
// the main menu shows: an entry holding the deny word never gets a button;
// the allow words pick among the rest (the second only while no entry is
// external). Plain, case-sensitive substring tests.
inline constexpr const char* CPC_DENY_WORDS[] = {"retired"};
inline constexpr const char* CPC_ALLOW_WORDS[] = {"moon", "star"};

// The content host of the pictures attached to share posts, and of the
// costume pictures the hell board is given (scheme included, no trailing "/").
inline constexpr const char* kShareContentHost = "https://content.quenvale.co.kr";

// The link host of the room's share posts (scheme included, no trailing "/").
inline constexpr const char* kShareLinkHost = "https://link.quenvale.co.kr";

// The game's share link, the page the diamond shop's Facebook and
// KakaoStory posts point to.
inline constexpr const char* kShareLink = "https://tumbleroo.quenvale.co.kr";

// The base of the Facebook Graph addresses of profile pictures (with its
// trailing "/").
inline constexpr const char* kFacebookGraphBase = "https://graph.facebook.com/";

// The ad units, in the order the ad layer expects them: banner,
// interstitial, rewarded.
inline constexpr const char* kAdUnitBanner = "tumbleroo-banner";
inline constexpr const char* kAdUnitInterstitial = "tumbleroo-interstitial";
inline constexpr const char* kAdUnitRewarded = "tumbleroo-rewarded";

// The game's Facebook application id, sent with a Facebook registration to
// the player server.
inline constexpr const char* kFacebookAppId = "100000000000001";

}  // namespace GameBuildSettings

namespace GameBuildSettings {
// The chat server ("host[:port]"); the environment variable
// TUMBLEROO_CHAT_HOST replaces it.
inline constexpr const char* kChatHost = "127.0.0.1:3000";
}  // namespace GameBuildSettings

namespace GameBuildSettings {
// The settings' text panels. The credits name roles, not people; a player
// logged in to the player server is thanked last.
inline constexpr const char* kCreditsText =
    "DESIGN\n  The Tumbleroo team\n\n"
    "PROGRAMMING\n  The Tumbleroo team\n\n"
    "GRAPHICS\n  The Tumbleroo team\n\n"
    "SPECIAL THANKS\n  Everyone who tested the game";
// What the content pack ships.
inline constexpr const char* kLicenceText =
    "SOUND\n  This content pack ships no sound files.\n\n"
    "FONT\n  NanumPen, from the Debian package fonts-nanum-extra: SIL Open Font License 1.1.\n"
    "  DejaVu Sans Bold, from the Debian package fonts-dejavu-core: the Bitstream Vera fonts licence, "
    "with the DejaVu changes in the public domain.";

// The terms of service ("_en" is appended for every language but Korean),
// the community page, and the timed event's page, moments (14-digit local
// time) and refusal before its start.
inline constexpr const char* kTermsUrl = "https://tumbleroo.example.org/terms";
inline constexpr const char* kCommunityUrl = "https://tumbleroo.example.org/community";
inline constexpr const char* kEventUrl = "https://tumbleroo.example.org/event";
inline constexpr const char* kEventStart = "20150502095000";
inline constexpr const char* kEventEnd = "20150502110000";
inline constexpr const char* kEventNotYetText = "이벤트 시간이 아닙니다.";
}  // namespace GameBuildSettings
