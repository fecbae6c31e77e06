/*
 * Checks the string helpers at their edges: empty and blank text, negative counts, empty
 * separators, and results around likely buffer sizes. Each test calls the functions directly and
 * shares no state; only the tokenizer keeps a position between calls.
 */
#include <gtest/gtest.h>

#include "strutil.h"

TEST(StrutilTest, TrimCaseRepeatAndAffixes) {
    EXPECT_EQ(strutil::trim(" \t\n a b \r\v\f"), "a b");
    EXPECT_EQ(strutil::trimLeft("  x "), "x ");
    EXPECT_EQ(strutil::trimRight("  x "), "  x");
    EXPECT_EQ(strutil::trim(" \t "), "");
    EXPECT_EQ(strutil::toLower("ZH-tw\xC3\x89"), "zh-tw\xC3\x89") << "ASCII only";
    EXPECT_EQ(strutil::toUpper("ko-kr"), "KO-KR");
    EXPECT_EQ(strutil::repeat('-', 3), "---");
    EXPECT_EQ(strutil::repeat('-', -2), "");
    EXPECT_EQ(strutil::repeat(std::string("ab"), 2), "abab");

    struct {
        const char* text;
        // "abab" needs the match at the end, not the first one found; with "" the suffix is longer
        // than the text.
        const char* suffix;
        bool expected;
    } ends[] = {{"/sdcard/", "/", true}, {"", "/", false}, {"x", "", true}, {"a/b", "/", false}, {"abab", "ab", true}};
    for (const auto& c : ends) EXPECT_EQ(strutil::endsWith(c.text, c.suffix), c.expected) << c.text;
    EXPECT_TRUE(strutil::startsWith("abc", ""));
    EXPECT_FALSE(strutil::startsWith("xabc", "abc"));
    EXPECT_TRUE(strutil::equalsIgnoreCase("zh-TW", "ZH-tw"));
    EXPECT_FALSE(strutil::equalsIgnoreCase("a", "ab"));
    EXPECT_EQ(strutil::toString(true), "true");
    EXPECT_EQ(strutil::toString(false), "false");
}

// The result is as long as printf makes it: no cut at any buffer size.
TEST(StrutilTest, FormatKeepsTheWholeResult) {
    struct Case {
        // Lengths lie on both sides of 100 and 1024. The "<%s>" form adds two, so 99 gives 101 and
        // 1023 gives 1025.
        std::size_t length;
    } cases[] = {{0}, {99}, {100}, {1023}, {1024}, {1025}, {5000}};
    for (const auto& c : cases) {
        const std::string text(c.length, 'x');
        EXPECT_EQ(strutil::format("%s", text.c_str()), text) << c.length;
        EXPECT_EQ(strutil::format("<%s>", text.c_str()), "<" + text + ">") << c.length;
    }
    EXPECT_EQ(strutil::format("%d/%s", 5, "a"), "5/a");
}

TEST(StrutilTest, SplitReplaceAndTokenizer) {
    // Pieces keep their blanks, so a caller that wants clean parts must trim them itself.
    EXPECT_EQ(strutil::split("  ko-KR ", "-"), (std::vector<std::string>{"  ko", "KR "}));
    EXPECT_EQ(strutil::split("--", "-"), std::vector<std::string>{});
    EXPECT_EQ(strutil::split("a b", ""), std::vector<std::string>{"a b"});
    EXPECT_EQ(strutil::split("", ""), std::vector<std::string>{});
    // Inserted text is not searched again; otherwise replacing "a" by "aa" would never end.
    EXPECT_EQ(strutil::replaceAll("aaa", "a", "aa"), "aaaaaa");
    EXPECT_EQ(strutil::replaceAll("abc", "", "x"), "abc");

    strutil::Tokenizer t("a b\tc\n");
    std::vector<std::string> tokens;
    while (t.nextToken()) tokens.push_back(t.getToken());
    EXPECT_EQ(tokens, (std::vector<std::string>{"a", "b", "c"}));
    // A failed call must leave the token alone, and reset starts again from the first.
    EXPECT_FALSE(t.nextToken());
    EXPECT_EQ(t.getToken(), "c") << "the last token stays";
    t.reset();
    ASSERT_TRUE(t.nextToken());
    EXPECT_EQ(t.getToken(), "a");
}
