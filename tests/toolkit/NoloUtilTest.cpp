/*
 * Pins down the language, node search, random, clock and price text helpers by exact values. The
 * tests set global state first (the device's language, a language override, the random generator's
 * words, a fixed clock) and then read it back through the helpers, so each result is the same on
 * every run. The searches run on small hand-built trees whose order and depth decide the expected
 * lists. TearDown clears the language state again.
 */
#include <gtest/gtest.h>

#include "NoloUtil.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/Application.h"
#include "support/ClockScope.h"
#include "support/FrameDriver.h"

using namespace engine;

class NoloUtilTest : public testsupport::EngineTest {
protected:
    void TearDown() override {
        // The override outlives a test because it is set through a static call; left at "ja", it
        // would hide the device language from the next test.
        NoloUtil::setCurrentLanguageCode("");
        Device::reset();
        EngineTest::TearDown();
    }
};

TEST_F(NoloUtilTest, LanguageCodeOverrideAndDeviceLanguage) {
    Device::setLanguageCode("ko");
    EXPECT_EQ(NoloUtil::getCurrentLanguageCode(), "ko");
    NoloUtil::setCurrentLanguageCode("ja");
    EXPECT_EQ(NoloUtil::getCurrentLanguageCode(), "ja");
    NoloUtil::setCurrentLanguageCode("");
    EXPECT_EQ(NoloUtil::getCurrentLanguageCode(), "ko");
    // A device language outside the supported set is not passed on: "sv" reads as "en", while "ko"
    // above came through unchanged.
    Device::setLanguageCode("sv");
    EXPECT_EQ(NoloUtil::getCurrentLanguageCode(), "en");
    // 16 is the last number checked with a code of its own; 17 falls back to "en".
    EXPECT_EQ(NoloUtil::languageCodeForNumber(16), "vi");
    EXPECT_EQ(NoloUtil::languageCodeForNumber(17), "en");

    // Entries are replaced, not dropped, so five go in and five come out in the same order.
    // "sv-SE" and the empty string become "en-US", but "e-XX" stays as it is.
    Device::setPreferredLanguages({"sv-SE", "zh-Hant-TW", "e-XX", "ko-KR", ""});
    EXPECT_EQ(NoloUtil::getPreferredLanguageAndRegions(),
              (std::vector<std::string>{"en-US", "zh-Hant-TW", "e-XX", "ko-KR", "en-US"}));

    EXPECT_TRUE(NoloUtil::isTranditionalChinese("ZH", "TW"));
    EXPECT_FALSE(NoloUtil::isTranditionalChinese("zh", "CN"));
    // Both parts must fit: a matching region does not help when the language is "en".
    EXPECT_FALSE(NoloUtil::isTranditionalChinese("en", "hk"));
    EXPECT_TRUE(NoloUtil::isTranditionalChinese("zh-Hant", "mo"));
}

TEST_F(NoloUtilTest, TagSearches) {
    ReleasePool pool;
    Node* root = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* deep = Node::create();
    root->addChild(a);
    root->addChild(b);
    a->addChild(deep);
    // The string tag sits on the root, a grandchild and a child, so the results show whether the
    // start node counts, how deep a search goes and in what order.
    root->addStringTag("t");
    deep->addStringTag("t");
    b->addStringTag("t");
    deep->setTag(7);
    b->setTag(7);

    EXPECT_EQ(NoloUtil::findFirstChildByTag(root, "t", true), root);
    EXPECT_EQ(NoloUtil::findFirstChildByTag(root, "t", false), deep) << "depth first";
    EXPECT_EQ(NoloUtil::findFirstChildByTag(root, 7, false), deep);
    EXPECT_EQ(NoloUtil::findFirstChildByTag(nullptr, 7, true), nullptr);

    std::vector<Node*> found;
    NoloUtil::findAllChildsByTag(root, "t", found, 1);
    EXPECT_EQ(found, (std::vector<Node*>{root, b})) << "depth 1: no grandchildren";
    found.clear();
    NoloUtil::findAllChildsByTag(root, "t", found);
    EXPECT_EQ(found, (std::vector<Node*>{root, deep, b}));
    found.clear();
    // Depth 0 looks at the root alone, and the root never got the number 7.
    NoloUtil::findAllChildsByTag(root, 7, found, 0);
    EXPECT_TRUE(found.empty());

    a->setContentSize(Size(10, 20));
    // The far corner counts as inside; half a unit beyond the width does not.
    EXPECT_TRUE(NoloUtil::isPositionInsideNode(a, Point(10, 20)));
    EXPECT_FALSE(NoloUtil::isPositionInsideNode(a, Point(10.5f, 0)));
    EXPECT_EQ(NoloUtil::getCenterOfContentSize(a), Point(5, 10));
}

TEST_F(NoloUtilTest, ClassSearchIsPreOrderWithinTheDepth) {
    ReleasePool pool;
    // root { a { a1 { a11 } }, b (a sprite) { b1 (a sprite) } }
    Node* root = Node::create();
    Node* a = Node::create();
    Node* a1 = Node::create();
    Node* a11 = Sprite::create();
    Node* b = Sprite::create();
    Node* b1 = Sprite::create();
    root->addChild(a);
    root->addChild(b);
    a->addChild(a1);
    a1->addChild(a11);
    b->addChild(b1);

    // Depth counts levels below the root. At depth 2 without the root, a1 and b1 are found, but
    // a11, three levels down, is not.
    struct Case {
        int depth;
        bool includeSelf;
        std::vector<Node*> want;
    };
    for (const Case& c : {Case{9999, true, {root, a, a1, a11, b, b1}}, Case{9999, false, {a, a1, a11, b, b1}},
                          Case{1, true, {root, a, b}}, Case{2, false, {a, a1, b, b1}}, Case{0, true, {root}},
                          Case{0, false, {}}}) {
        std::vector<Node*> found;
        NoloUtil::findAllChildsByClass(root, found, c.depth, c.includeSelf);
        EXPECT_EQ(found, c.want) << "depth " << c.depth << ", self " << c.includeSelf;
    }

    std::vector<Node*> found{a};
    NoloUtil::findAllChildsByClass(nullptr, found, 9999, true);
    EXPECT_EQ(found, std::vector<Node*>{a}) << "a null node adds nothing, and the list is appended to";

    // The list's element type picks the class. The plain nodes a and a1 are left out, yet the
    // search still goes through them to reach a11.
    std::vector<Sprite*> sprites;
    NoloUtil::findAllChildsByClass(root, sprites);
    EXPECT_EQ(sprites, (std::vector<Sprite*>{static_cast<Sprite*>(a11), static_cast<Sprite*>(b),
                                              static_cast<Sprite*>(b1)}));
}

TEST_F(NoloUtilTest, Well1024aSequenceAndRanges) {
    std::uint32_t words[32];
    for (std::uint32_t k = 0; k < 32; ++k) words[k] = k + 1;
    NoloUtil::setRandomStateForTesting(words, 0);
    // A range of 2^32 gives each 32-bit word back whole, and a double holds it exactly, so the raw
    // sequence can be compared.
    const std::uint32_t expected[] = {0x58C982B7u, 0x6CC8E0B9u, 0x4001CD3Bu};
    for (std::uint32_t e : expected) {
        double v = NoloUtil::random_raw(4294967296.0f);
        EXPECT_EQ(static_cast<std::uint32_t>(v), e);
    }

    // The largest word: random_int(6) stays below 6, random(2, 3) rounds up to 3.
    EXPECT_EQ(static_cast<int>(NoloUtil::wordToRange(0xFFFFFFFFu, 6.f)), 5);
    // The sum is about 2.9999999998, and floats near 3 lie some 0.0000002 apart, so the cast gives
    // exactly 3.
    EXPECT_EQ(static_cast<float>(2.0 + NoloUtil::wordToRange(0xFFFFFFFFu, 1.f)), 3.0f);
    NoloUtil::setRandomStateForTesting(words, 0);
    for (int i = 0; i < 2000; ++i) {
        int r = NoloUtil::random_int(6);
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 6);
    }
}

TEST_F(NoloUtilTest, ClockAndPriceText) {
    ClockScope clock(1420036200, 123456);
    // The 123456 microseconds are cut to 123 milliseconds, not rounded.
    EXPECT_EQ(NoloUtil::getMillisecondNow(), 1420036200123LL);
    std::uint64_t micros = 1420036200ull * 1000000ull + 123456ull;
    EXPECT_EQ(NoloUtil::random_int_from_time(1000), static_cast<int>(micros % 1000));
    // A range of 0 skips the remainder, which would divide by zero, and gives the low 32 bits of
    // the microsecond count. With 1000 above, the result is 456.
    EXPECT_EQ(NoloUtil::random_int_from_time(0), static_cast<int>(static_cast<std::uint32_t>(micros)));

    // The literal is split because a hex escape takes in every hex digit that follows; joined, the
    // "1" would become part of the last byte.
    EXPECT_EQ(NoloUtil::getSafePriceString("\xEF\xBF\xA6" "1,200"), "\xE2\x82\xA9" "1,200");
    EXPECT_EQ(NoloUtil::getSafePriceString("\xEF\xBC\x84" "5 \xEF\xB9\xA9"), "$5 $");
    EXPECT_EQ(NoloUtil::getSafePriceString("\xEF\xBF\xA5" "3"), "\xC2\xA5" "3");
    // One bad byte leaves the whole string alone, even the sequence that is converted in the first
    // price check.
    EXPECT_EQ(NoloUtil::getSafePriceString("\xFF\xEF\xBF\xA6"), "\xFF\xEF\xBF\xA6") << "invalid UTF-8 unchanged";
    EXPECT_EQ(NoloUtil::getSafePriceString("\xF0\x9F\x98\x80"), "\xF0\x9F\x98\x80");
}
