/*
 * Tests the text helpers: hashing, cutting, splitting, colours, formatting, JSON, and searches for
 * a text in collections. Several inputs hold Korean syllables of three UTF-8 bytes, which shows
 * where a helper counts characters and not bytes. Many cases are refusals, where the result is an
 * empty text or the input unchanged. The helpers are static, so no fixture is needed; the
 * collection test only opens a release pool for its objects.
 */
#include <gtest/gtest.h>

#include "StringUtil.h"
#include "Utils.h"
#include "engine/base/Containers.h"
#include "support/LogCapture.h"

using namespace engine;

TEST(StringUtilTest, HashCode) {
    // An empty text leaves the start value of 31. For "abc" the same 32 bits are checked twice,
    // unsigned and as the signed result.
    EXPECT_EQ(StringUtil::GetHashCode(""), 31);
    EXPECT_EQ(static_cast<unsigned>(StringUtil::GetHashCode("abc")), 0xC30BF9B5u);
    EXPECT_EQ(StringUtil::GetHashCode("abc"), -1022625355);
    // Bytes of a multi-byte sequence enter as 128..255.
    std::uint32_t h = 31;
    // 0xEA has to enter as 234; taken as a signed char it would be -22 and give another hash. The
    // arithmetic wraps at 32 bits.
    for (unsigned b : {0xEAu, 0xB0u, 0x80u}) h = (h * 54059u) ^ (b * 76963u);
    EXPECT_EQ(static_cast<std::uint32_t>(StringUtil::GetHashCode("\xEA\xB0\x80")), h);
}

TEST(StringUtilTest, TruncateInsertCountAndTrim) {
    // The limit is one more than the characters kept: 4 keeps "abc", and 3 keeps two Korean
    // syllables, six bytes. The suffix is added even to "ab", which was not cut, but a limit of 1
    // or 0 gives nothing at all.
    struct {
        const char* text;
        int n;
        const char* expected;
    } truncations[] = {
        {"abcdef", 4, "abc..."}, {"ab", 4, "ab..."}, {"abc", 1, ""}, {"abc", 0, ""},
        {"\xEA\xB0\x80\xEA\xB0\x81\xEA\xB0\x82", 3, "\xEA\xB0\x80\xEA\xB0\x81..."},
    };
    for (const auto& c : truncations) EXPECT_EQ(StringUtil::TruncateString(c.text, c.n, "..."), c.expected) << c.text;

    // A width of 3 leaves two characters between dashes, and a width of 1 puts a dash before each
    // character.
    EXPECT_EQ(StringUtil::InsertChar("abcdefg", 3, '-'), "ab-cd-ef-g");
    EXPECT_EQ(StringUtil::InsertChar("abc", 1, '-'), "-a-b-c");
    EXPECT_EQ(StringUtil::GetStringCount("a\xEA\xB0\x80z"), 3);
    EXPECT_EQ(StringUtil::GetStringCount(""), 0);
    // The listed characters are removed inside the text too, not only at its ends.
    EXPECT_EQ(StringUtil::TrimString(" a b\tc ", " \t"), "abc");
    EXPECT_EQ(StringUtil::TrimString("abc", ""), "abc");
}

TEST(StringUtilTest, SplitAndExtractToken) {
    std::vector<std::string> list;
    // Each character of the second argument separates by itself, and neighbouring separators give
    // no empty entries.
    EXPECT_TRUE(StringUtil::Split("  a,,b ", " ,", list));
    EXPECT_EQ(list, (std::vector<std::string>{"a", "b"}));
    std::vector<std::string> empty;
    EXPECT_FALSE(StringUtil::Split("", " ", empty));
    // Split adds to the list without clearing it, and its result tells whether the list holds
    // something, not whether this call found a token.
    EXPECT_TRUE(StringUtil::Split("", " ", list)) << "the list already held texts";

    std::vector<std::wstring> wide;
    EXPECT_TRUE(StringUtil::Split(std::wstring(L"x y"), std::wstring(L" "), wide));
    EXPECT_EQ(wide, (std::vector<std::wstring>{L"x", L"y"}));

    // A token reaching the bound is not terminated and not counted.
    char buffer[8];
    EXPECT_EQ(StringUtil::ExtractToken("abcdefghij", " ", buffer, 4, -1), -1);
    EXPECT_EQ(StringUtil::ExtractToken("ab cd", " ", buffer, 64, -1), 2);
    EXPECT_STREQ(buffer, "ab");

    // Split stops at its 2048-character bound and drops a token reaching it.
    std::string longText = std::string(2040, 'x') + " " + std::string(20, 'y');
    // The second token starts at offset 2041 and would end at 2061, past the bound of 2048, so
    // only the first is kept.
    std::vector<std::string> cut;
    StringUtil::Split(longText, " ", cut);
    EXPECT_EQ(cut.size(), 1u);
}

TEST(StringUtilTest, ColourFromText) {
    // Any of these separators will do, and each part is kept as one byte: 300 becomes 300 - 256 =
    // 44.
    EXPECT_EQ(StringUtil::GetColorByString("10.20/300"), Color3B(10, 20, 44));
    // Two numbers are not enough, so the whole colour is black.
    EXPECT_EQ(StringUtil::GetColorByString("1 2"), Color3B(0, 0, 0));
    // -1 wraps to 255 and 256 to 0, and "7x" is read up to its last digit.
    EXPECT_EQ(StringUtil::GetColorByString("-1 256 7x"), Color3B(255, 0, 7));
}

TEST(UtilsStringTest, SubstringReplaceAndFormat) {
    const std::string four = "\xEA\xB0\x80\xEA\xB0\x81\xEA\xB0\x82\xEA\xB0\x83";
    // Start and length count characters: skipping one and taking two means bytes 3 to 8. A length
    // of -1 means up to the end.
    EXPECT_EQ(Utils::getSubstring(four, 1, 2), four.substr(3, 6));
    EXPECT_EQ(Utils::getSubstring(four, 1, -1), four.substr(3));
    EXPECT_EQ(Utils::getSubstring(four, 4, 1), "");
    EXPECT_EQ(Utils::getSubstring(four, 0, 0), "");
    EXPECT_EQ(Utils::getSubstring("ab\x80", 0, 1), "") << "a bad lead byte anywhere spoils it";
    // 0xEA announces three bytes but only one is left, so the copy stops at the end of the text.
    EXPECT_EQ(Utils::getSubstring("ab\xEA", 2, -1), "\xEA") << "never past the end";

    // The inserted text is not searched again; otherwise replacing "a" by "aa" would never finish.
    // An empty search text changes nothing.
    EXPECT_EQ(Utils::ReplaceString("aaa", "a", "aa"), "aaaaaa");
    EXPECT_EQ(Utils::ReplaceString("aaa", "", "b"), "aaa");
    std::string inPlace = "x-y-z";
    Utils::replaceAll(inPlace, "-", "");
    EXPECT_EQ(inPlace, "xyz");

    EXPECT_EQ(Utils::to_string(-12), "-12");
    std::string big(150, 'q');
    EXPECT_EQ(Utils::stringFormat("%s!", big.c_str()), big + "!");
}

TEST(UtilsStringTest, LocalizedFormatTakesOneConversionOfItsKind) {
    LogCapture capture;
    struct {
        const char* text;
        std::string expected;
    } ints[] = {
        {"%d gems", "7 gems"}, {"100%%", "100%"}, {"%05d", "00007"}, {"%s", "%s"}, {"%d %d", "%d %d"},
        {"%n", "%n"},          {"%*d", "%*d"},    {"%1$d", "%1$d"},   {"%ld", "%ld"},
    };
    // A text is formatted only if its conversions fit the one argument: "%05d" does, and "100%%"
    // has none to fill. A wrong kind, a second conversion, a star, a position or a length modifier
    // brings the text back as written.
    for (const auto& c : ints) EXPECT_EQ(Utils::formatLocalized(c.text, 7), c.expected) << c.text;
    // 2.25 is exact in binary and lies halfway, so it is rounded to the even digit, 2.2.
    EXPECT_EQ(Utils::formatLocalized("%.1f", 2.25), "2.2");
    EXPECT_EQ(Utils::formatLocalized("%s%s", std::string("x")), "%s%s");
    EXPECT_EQ(Utils::formatLocalized("hi %s", std::string("bo")), "hi bo");
    EXPECT_TRUE(capture.contains("%n"));
}

TEST(UtilsStringTest, CollectionsAndJson) {
    ReleasePool pool;
    Dictionary* d = Dictionary::create();
    d->setObject(String::create("say \"hi\"\n"), "q");
    d->setObject(Bool::create(true), "skipped");
    d->setObject(String::create("\xEA\xB0\x80"), "k");
    // Quotes and control characters are escaped while the Korean syllable stays as it is; the Bool
    // entry is left out, and the keys keep the order in which they were added.
    EXPECT_EQ(Utils::convertDictToJson(d), "{\"q\":\"say \\\"hi\\\"\\u000a\",\"k\":\"\xEA\xB0\x80\"}");
    EXPECT_EQ(Utils::convertDictToJson(Dictionary::create()), "{}");

    Array* arr = Array::create();
    // The Bool takes index 0, so the first "a" is found at 1: objects that are not strings are
    // passed over but still counted.
    arr->addObject(Bool::create(false));
    arr->addObject(String::create("a"));
    arr->addObject(String::create("b"));
    arr->addObject(String::create("a"));
    EXPECT_EQ(Utils::indexOfStringWithArray(arr, "a"), 1);
    EXPECT_EQ(Utils::indexOfStringWithArray(arr, "z"), -1);
    EXPECT_EQ(Utils::indexOfStringWithArray(nullptr, "a"), -1);
    Utils::removeStringFromArray(arr, "a");
    // Only the first "a" was removed, so the array is now Bool, "b", "a".
    EXPECT_EQ(Utils::indexOfStringWithArray(arr, "a"), 2);
    EXPECT_TRUE(Utils::arrayContainsString(arr, "b"));

    Set* set = Set::create();
    EXPECT_FALSE(Utils::setContainsString(set, "a"));
    set->addObject(String::create("a"));
    // The set compares objects and not their text, so two strings with the same text both stay in
    // it.
    set->addObject(String::create("a"));
    Utils::removeStringFromSet(set, "a");
    EXPECT_EQ(set->count(), 1u) << "only the first equal text goes";
    EXPECT_TRUE(Utils::setContainsString(set, "a"));
}
