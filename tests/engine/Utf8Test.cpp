/*
 * Pins the conversions between UTF-8, code points and UTF-16, mostly through tables of inputs and
 * exact results. Malformed input does not stop a conversion: it becomes a replacement character
 * and reading goes on, while the strict decoder also reports it as a failure. The number of
 * replacements matters as much as their presence, and the code point and UTF-16 tables expect the
 * same count for the same bytes. A separate table covers the lead-byte helpers, which judge bit
 * patterns and accept some bytes that the decoder refuses.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/text/Utf8.h"

using engine::Utf8;

namespace {
// One R in an expected array stands for one rejected sequence, so the count shows where decoding
// resumes.
const char32_t R = Utf8::kReplacement;
}  // namespace

// Each malformed sequence reads as one U+FFFD, and a well-formed text
// encodes back to its very bytes.
TEST(Utf8Test, DecodeReplacesEachMalformedSequence) {
    // A byte that cannot lead is replaced alone, so C0 AF gives two replacements: one for C0 and
    // one for the stray AF. A valid lead takes its continuation bytes with it even when the result
    // is overlong, a surrogate or too large, so E0 80 AF gives one, where the common
    // maximal-subpart practice would give three. A truncated sequence is also one, and the byte
    // that interrupts it is kept, as the z after E2 98 shows.
    struct Case {
        const char* what;
        std::string utf8;
        std::u32string codePoints;
        bool wellFormed;
    } cases[] = {
        {"empty", "", U"", true},
        {"ascii", "abc", U"abc", true},
        {"nul inside", std::string("a\0b", 3), std::u32string(U"a\0b", 3), true},
        {"two bytes", "\xC3\xA9", U"\u00E9", true},
        {"lowest two bytes", "\xC2\x80", U"\u0080", true},
        {"three bytes", "\xED\x95\x9C", U"\uD55C", true},
        {"lowest three bytes", "\xE0\xA0\x80", U"\u0800", true},
        {"just below the surrogates", "\xED\x9F\xBF", U"\uD7FF", true},
        {"just above the surrogates", "\xEE\x80\x80", U"\uE000", true},
        {"four bytes", "\xF0\x9F\x98\x80", U"\U0001F600", true},
        {"highest", "\xF4\x8F\xBF\xBF", U"\U0010FFFF", true},
        {"encoded high surrogate", "\xED\xA0\x80", {R}, false},
        {"encoded low surrogate", "\xED\xBF\xBF", {R}, false},
        {"overlong slash: C0 cannot lead", "\xC0\xAF", {R, R}, false},
        {"overlong C1", "\xC1\xBF", {R, R}, false},
        {"overlong three bytes", "\xE0\x80\xAF", {R}, false},
        {"overlong four bytes", "\xF0\x8F\xBF\xBF", {R}, false},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", {R}, false},
        {"F5 cannot lead", "\xF5\x80\x80\x80", {R, R, R, R}, false},
        {"lone continuation", "a\x80z", {U'a', R, U'z'}, false},
        {"bytes never used", "\xFE\xFF", {R, R}, false},
        {"truncated at the end", "a\xF0\x9F\x98", {U'a', R}, false},
        {"truncated before ascii", "\xE2\x98z", {R, U'z'}, false},
        {"lead before a lead", "\xC3\xC3\xA9", {R, U'\u00E9'}, false},
        {"embedded in text", "x\xF0\x9F\x98\x80y\xFFz", {U'x', U'\U0001F600', U'y', R, U'z'}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Utf8::decode(c.utf8), c.codePoints);
        std::u32string strict;
        EXPECT_EQ(Utf8::decodeStrict(c.utf8, strict), c.wellFormed);
        // Malformed rows cannot round-trip, because the original bytes are lost: a lone FF would
        // be encoded as EF BF BD.
        if (c.wellFormed) {
            EXPECT_EQ(Utf8::encode(c.codePoints), c.utf8) << "round trip";
        }
    }
}

TEST(Utf8Test, EncodeWritesWhatCannotBeEncodedAsTheReplacement) {
    EXPECT_EQ(Utf8::encode({char32_t(0xD800)}), "\xEF\xBF\xBD");
    // 0x110000 is one past the highest code point. The expected literal is split because "a" is a
    // hex digit and would otherwise become part of the \xBD escape.
    EXPECT_EQ(Utf8::encode({char32_t(0x110000), U'a'}), "\xEF\xBF\xBD" "a");
    // These are the edges of the encoded lengths: the last two-byte, the last three-byte and the
    // first four-byte code point.
    EXPECT_EQ(Utf8::encode(U"\u07FF\uFFFF\U00010000"), "\xDF\xBF\xEF\xBF\xBF\xF0\x90\x80\x80");
}

// The bit pattern alone, as the byte-walking text helpers count.
TEST(Utf8Test, LeadBytesAnnounceTheirLength) {
    // C0 and F7 report lengths 2 and 4 although neither can start a valid sequence, so a nonzero
    // length does not prove that the text is well formed.
    struct Case {
        unsigned char byte;
        int length;
    } cases[] = {{0x00, 1}, {0x7F, 1}, {0x80, 0}, {0xBF, 0}, {0xC0, 2}, {0xDF, 2}, {0xE0, 3},
                 {0xEF, 3}, {0xF0, 4}, {0xF7, 4}, {0xF8, 0}, {0xFF, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8::sequenceLength(c.byte), c.length) << int(c.byte);
        // Length 0 covers both continuation bytes and F8 to FF; this check tells the two apart.
        // The cast to int prints the byte as a number in a failure message.
        EXPECT_EQ(Utf8::isContinuation(c.byte), c.byte >= 0x80 && c.byte <= 0xBF) << int(c.byte);
    }
}

// Texts cross to Java as UTF-16: every valid UTF-8 text round-trips, and each
// malformed sequence becomes one U+FFFD rather than bytes Java would misread.
TEST(Utf8Test, ToUtf16PairsHighCodePointsAndReplacesMalformedSequences) {
    // Code points above U+FFFF become two units. For U+1F600, subtracting 0x10000 leaves 0xF600;
    // its upper bits give D800 + 3D = D83D and its low ten bits DC00 + 200 = DE00.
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
    for (const auto& c : cases) EXPECT_EQ(Utf8::toUtf16(c.utf8), c.utf16) << c.what;
}

TEST(Utf8Test, FromUtf16JoinsPairsAndReplacesLoneSurrogates) {
    struct Case {
        const char* what;
        std::u16string utf16;
        std::string utf8;
    } cases[] = {
        {"pair", u"\U0001F600", "\xF0\x9F\x98\x80"},
        {"korean", u"\uD55C\uAD6D\uC5B4", "\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4"},
        {"lone high", std::u16string(1, char16_t(0xD83D)) + u"a", "\xEF\xBF\xBD" "a"},
        {"lone high at the end", std::u16string(1, char16_t(0xD83D)), "\xEF\xBF\xBD"},
        {"lone low", std::u16string(1, char16_t(0xDE00)), "\xEF\xBF\xBD"},
        {"low then high", {char16_t(0xDE00), char16_t(0xD83D)}, "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"nul kept", std::u16string(1, u'\0'), std::string(1, '\0')},
    };
    for (const auto& c : cases) EXPECT_EQ(Utf8::fromUtf16(c.utf16), c.utf8) << c.what;
}
