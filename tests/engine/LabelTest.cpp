/*
 * Checks the sizes and line breaks of text labels, first with a fixed metric and then with real
 * font measuring. The LabelTest fixture sets every code point to half the font size and every line
 * to the full size, so the expected numbers can be worked out by hand and no font file is needed.
 * The FontMetrics tests bypass that and cover the fallback for a missing font and a real font
 * reached through an alias.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/text/LabelTTF.h"
#include "engine/text/TextMetrics.h"
#include "engine/ui/MenuItem.h"
#include "support/FrameDriver.h"
#include "support/ResourceScope.h"
#include "support/TempDir.h"

#include <unistd.h>

using namespace engine;

namespace {
const char* const kNanum = "ccbResources/NanumPen.ttf";
const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
}  // namespace

class LabelTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Half an em a code point, one em a line.
        TextMetrics::set(std::make_unique<FixedAdvanceMetrics>(0.5f, 1.0f));
    }
    ReleasePool pool;
};

TEST_F(LabelTest, ContentSizeFollowsTheText) {
    LabelTTF* label = LabelTTF::create("", kNanum, 20);
    // Empty text has no height either; it does not count as one blank line.
    EXPECT_EQ(label->getContentSize(), Size(0, 0));
    struct Row {
        std::string text;
        Size size;
    };
    for (const Row& row : std::vector<Row>{
             {"abc", {30, 20}},
             {"안녕하세요", {50, 20}},
             {"한\n국어", {20, 40}},
             {"첫 줄\n\n셋째", {30, 60}},
             {"a\tb", {60, 20}},
             {"trailing\n", {80, 20}},
         }) {
        SCOPED_TRACE(row.text);
        label->setString(row.text);
        EXPECT_EQ(label->getString(), row.text);
        EXPECT_EQ(label->getContentSize(), row.size);
        EXPECT_EQ(LabelTTF::measure(row.text, kNanum, 20), row.size) << "measured without a label";
    }
    label->setString("abc");
    label->setFontSize(40);
    // A new font size measures the text again: 3 x 20 = 60 wide and 40 high.
    EXPECT_EQ(label->getContentSize(), Size(60, 40));
    label->setFontName("Helvetica");
    EXPECT_EQ(label->getFontName(), "Helvetica");
}

TEST_F(LabelTest, DimensionsWrapAndFix) {
    struct Row {
        std::string text;
        Size dimensions;
        Size size;
        std::vector<std::string> lines;
    };
    // A width of 100 holds ten code points. "aaaa bbbb" takes nine and the next word would make
    // fourteen, so it wraps and the space at the break is dropped. The Korean text has no spaces
    // and breaks after the tenth syllable. A height of 0 follows the lines, and any other height
    // is kept as given.
    for (const Row& row : std::vector<Row>{
             {"aaaa bbbb cccc", {100, 0}, {100, 40}, {"aaaa bbbb", "cccc"}},
             {"aaaa bbbb cccc", {100, 50}, {100, 50}, {"aaaa bbbb", "cccc"}},
             {"가나다라마바사아자차카", {100, 0}, {100, 40}, {"가나다라마바사아자차", "카"}},
             {"ab\ncd", {100, 0}, {100, 40}, {"ab", "cd"}},
             {"short", {300, 80}, {300, 80}, {"short"}},
         }) {
        SCOPED_TRACE(row.text);
        LabelTTF* label =
            LabelTTF::create(row.text, kNanum, 20, row.dimensions, TextAlignment::Center, VerticalTextAlignment::Center);
        EXPECT_EQ(label->getContentSize(), row.size);
        EXPECT_EQ(label->getLines(), row.lines);
        EXPECT_EQ(label->getHorizontalAlignment(), TextAlignment::Center);
    }
}

TEST_F(LabelTest, MenuItemLabelTakesTheTextsSize) {
    LabelTTF* text = LabelTTF::create("닫기", "Helvetica", 35);
    text->setColor(Color3B(10, 20, 30));
    MenuItemLabel* item = MenuItemLabel::create(text);
    // Two syllables of 17.5 each give 35.
    EXPECT_EQ(item->getContentSize(), Size(35, 35));
    // Changing the text through the item resizes the item too, so its touch area keeps up with the
    // label.
    item->setString("닫기닫기");
    EXPECT_EQ(item->getContentSize(), Size(70, 35));
    item->setEnabled(false);
    EXPECT_EQ(text->getColor(), item->getDisabledColor());
    item->setEnabled(true);
    // The label's own colour was set before the item was made and comes back after the disabled
    // colour.
    EXPECT_EQ(text->getColor(), Color3B(10, 20, 30));
}

TEST(FontMetricsTest, MissingFontFallsBackToTheApproximateMetric) {
    FontMetrics metrics;
    EXPECT_FALSE(metrics.hasFont("ccbResources/NoSuchFont.ttf"));
    // Without a font a Latin letter counts as 0.55 of the size and a Hangul syllable as the whole
    // size: 2 x 11 = 22, then 20 + 11 = 31. A line is 1.2 times the size, so 24.
    EXPECT_FLOAT_EQ(metrics.lineWidth("ab", "ccbResources/NoSuchFont.ttf", 20), 22.f);
    EXPECT_FLOAT_EQ(metrics.lineWidth("가a", "ccbResources/NoSuchFont.ttf", 20), 31.f);
    EXPECT_FLOAT_EQ(metrics.lineHeight("ccbResources/NoSuchFont.ttf", 20), 24.f);
}

TEST(FontMetricsTest, FreeTypeMeasuresABundledFontThroughItsAlias) {
    if (::access(kDejaVu, R_OK) != 0) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    TempDir dir;
    dir.mkdir("ccbResources");
    // The link gives the installed font a name under the resource root, where the metrics look it
    // up.
    ASSERT_EQ(::symlink(kDejaVu, dir.file("ccbResources/DejaVuSans-Bold.ttf").c_str()), 0);
    ResourceScope resources(dir.path());
    FontMetrics metrics;
    EXPECT_FALSE(metrics.hasFont("Helvetica")) << "no system font until the application names one";
    TextMetrics::setSystemFont("ccbResources/DejaVuSans-Bold.ttf");
    ASSERT_TRUE(metrics.hasFont("Helvetica")) << "Helvetica stands for the bundled Latin font";
    const float w = metrics.lineWidth("W", "Helvetica", 30);
    const float i = metrics.lineWidth("i", "Helvetica", 30);
    EXPECT_GT(w, i);
    // The width is the plain sum of the advances, with no kerning between the letters.
    EXPECT_NEAR(metrics.lineWidth("WiWi", "Helvetica", 30), 2 * (w + i), 1e-3);
    EXPECT_NEAR(metrics.lineWidth("W", "Helvetica", 60), 2 * w, 1e-3) << "widths scale with the size";
    EXPECT_GT(metrics.lineHeight("Helvetica", 30), 30.f);
    // A different result from the estimate shows that the real font was measured.
    EXPECT_NE(metrics.lineWidth("Wi", "Helvetica", 30), FontMetrics::approximateWidth("Wi", 30));
    // The system font is a global setting, so it is cleared before the temporary folder goes away.
    TextMetrics::setSystemFont("");
}
