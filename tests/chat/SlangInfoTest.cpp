/*
 * Exercises a slang index in three ways: a yes-or-no search, a search that reports byte ranges,
 * and the masking of whole messages. All tests but the last fill the index through one helper and
 * compare results with fixed inputs. Offsets count bytes, and a range is half-open, so {3, 6}
 * covers bytes 3, 4 and 5.
 */
#include "SlangInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Slangs = QVChatManager::SlangInfo;
using Ranges = std::vector<Slangs::Range>;

Slangs loaded(std::initializer_list<const char*> words) {
    Slangs slangs;
    std::map<std::string, std::string> table;
    for (const char* word : words) table[word] = "";
    slangs.LoadSlangs(table);
    return slangs;
}

TEST(SlangInfoTest, PlainSearchIsCaseSensitiveByteSubstring) {
    Slangs slangs = loaded({"bad", "ugly"});
    EXPECT_TRUE(slangs.FindSlang("a bad day"));
    EXPECT_TRUE(slangs.FindSlang("so ugly"));
    EXPECT_FALSE(slangs.FindSlang("Bad"));
    EXPECT_FALSE(slangs.FindSlang(""));
}

// After a match the scan resumes at the end of the longest word found there. In "abcd" both words
// at 0 are reported, then the scan goes on at 3 and finds {3, 4}. In "abc" it goes on at 2, so
// "bc" at 1 is passed over.
TEST(SlangInfoTest, RangesScanOnFromTheLongestMatch) {
    struct Case {
        std::initializer_list<const char*> words;
        std::string token;
        Ranges expected;
        std::string masked;
    };
    const Case cases[] = {
        {{"bad"}, "bobbad", {{3, 6}}, "bob***"},
        {{"ab", "abc", "d"}, "abcd", {{0, 2}, {0, 3}, {3, 4}}, "****"},
        {{"ab", "bc"}, "abc", {{0, 2}}, "**c"},
        {{"bad"}, "ba", {}, "ba"},
    };
    for (const Case& c : cases) {
        Slangs slangs = loaded(c.words);
        Ranges ranges;
        // A value that no row expects, so a failed search that wrote to count would show.
        std::size_t count = 99;
        const bool found = slangs.FindSlang(c.token, ranges, count);
        EXPECT_EQ(found, !c.expected.empty()) << c.token;
        if (found) {
            EXPECT_EQ(count, c.expected.size()) << c.token;
            EXPECT_EQ(Ranges(ranges.begin(), ranges.begin() + static_cast<long>(count)), c.expected) << c.token;
        } else {
            EXPECT_EQ(count, 99u) << "count is left alone";
        }
        EXPECT_EQ(slangs.MaskMessage(c.token), c.masked);
    }
}

// The count, not the vector's size, tells how many entries are valid, since old ones stay behind
// it.
TEST(SlangInfoTest, RangesAreWrittenOverAndNeverShrunk) {
    Slangs slangs = loaded({"bad"});
    Ranges ranges{{7, 7}, {8, 8}, {9, 9}};
    std::size_t count = 0;
    ASSERT_TRUE(slangs.FindSlang("xbad", ranges, count));
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(ranges, (Ranges{{1, 4}, {8, 8}, {9, 9}}));
}

// Each masked byte becomes one asterisk, so a three-byte character turns into three.
TEST(SlangInfoTest, MaskedMessageKeepsTokensJoinedBySingleSpaces) {
    Slangs slangs = loaded({"bad", "\xEC\x95\x88"});
    struct Case {
        std::string text;
        std::string masked;
    };
    const Case cases[] = {
        {"hi,  bad;word", "hi *** word"},
        {"a:b", "a b"},
        {" ,:; ", ""},
        {"", ""},
        {"\xEC\x95\x88\xEB\x85\x95", "***\xEB\x85\x95"},
        {std::string(3000, 'x'), ""},
        // Tokens up to byte 2048 go; the one reaching it and the rest do not.
        {std::string(10, 'y') + " " + std::string(3000, 'x') + " z", std::string(10, 'y')},
    };
    for (const Case& c : cases) EXPECT_EQ(slangs.MaskMessage(c.text), c.masked) << c.text.substr(0, 40);
}

TEST(SlangInfoTest, LoadingSkipsEmptyWordsAndReportsAnEmptyIndex) {
    Slangs slangs;
    EXPECT_FALSE(slangs.LoadSlangs({{"", "x"}}));
    EXPECT_TRUE(slangs.IsEmpty());
    EXPECT_TRUE(slangs.LoadSlangs({{"bad", "x"}}));
    EXPECT_FALSE(slangs.IsEmpty());
}

}  // namespace
