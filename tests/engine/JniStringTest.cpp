#include <gtest/gtest.h>

#include <string>

#include "engine/platform/Jni.h"

using engine::JniHelper;

// Texts cross to Java as UTF-16: every valid UTF-8 text round-trips, and each
// malformed sequence becomes one U+FFFD rather than bytes Java would misread.
TEST(JniStringTest, Utf8ToUtf16ReplacesEachMalformedSequence) {
    struct Case {
        const char* what;
        std::string utf8;
        std::u16string utf16;
    } cases[] = {
        {"ascii", "abc", u"abc"},
        {"two bytes", "\xC3\xA9", u"\u00E9"},
        {"three bytes", "\xED\x95\x9C", u"\uD55C"},
        {"four bytes", "\xF0\x9F\x98\x80", u"\U0001F600"},
        {"highest", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
        {"lone continuation", "a\x80z", u"a\uFFFDz"},
        {"lone 0xFF", "\xFF", u"\uFFFD"},
        {"overlong slash", "\xC0\xAF", u"\uFFFD\uFFFD"},
        {"overlong three bytes", "\xE0\x80\xAF", u"\uFFFD"},
        {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD"},
        {"truncated at the end", "a\xF0\x9F\x98", u"a\uFFFD"},
        {"truncated before ascii", "\xE2\x98z", u"\uFFFDz"},
        {"embedded in text", "x\xF0\x9F\x98\x80y\xFFz", u"x\U0001F600y\uFFFDz"},
    };
    for (const auto& c : cases) EXPECT_EQ(JniHelper::utf8ToUtf16(c.utf8), c.utf16) << c.what;
}

TEST(JniStringTest, Utf16ToUtf8JoinsPairsAndReplacesLoneSurrogates) {
    struct Case {
        const char* what;
        std::u16string utf16;
        std::string utf8;
    } cases[] = {
        {"pair", u"\U0001F600", "\xF0\x9F\x98\x80"},
        {"korean", u"\uD55C\uAD6D\uC5B4", "\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4"},
        {"lone high", std::u16string(1, char16_t(0xD83D)) + u"a", "\xEF\xBF\xBD" "a"},
        {"lone low", std::u16string(1, char16_t(0xDE00)), "\xEF\xBF\xBD"},
        {"low then high", {char16_t(0xDE00), char16_t(0xD83D)}, "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"nul kept", std::u16string(1, u'\0'), std::string(1, '\0')},
    };
    for (const auto& c : cases) EXPECT_EQ(JniHelper::utf16ToUtf8(c.utf16.data(), c.utf16.size()), c.utf8) << c.what;
}
