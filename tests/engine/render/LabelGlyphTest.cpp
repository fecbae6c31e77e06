// Labels drawn with FreeType glyphs on the GL renderer.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/text/LabelTTF.h"
#include "support/GLTest.h"

using namespace engine;
using testsupport::FrameDriver;

namespace {

// The bundled Korean font, or Debian's copy of it where the content pack
// has not been copied in.
std::string koreanFont() {
    for (const char* path : {"ccbResources/NanumPen.ttf", "/usr/share/fonts/truetype/nanum/NanumPen.ttf"}) {
        const std::string full = FileUtils::getInstance()->fullPathForFilename(path);
        if (FileUtils::getInstance()->isFileExist(full)) return full;
    }
    return "";
}

struct Ink {
    int top = 0, bottom = 0, outside = 0, blueish = 0;
};

// Lit pixels of a box of the screen, its upper and lower halves apart, and
// of a margin of 12 pixels around it.
Ink inkAround(GLRenderer* gl, int x, int y, int w, int h) {
    const int m = 12;
    std::vector<std::uint8_t> px = gl->readPixels(x - m, y - m, w + 2 * m, h + 2 * m);
    Ink ink;
    for (int row = 0; row < h + 2 * m; ++row)
        for (int col = 0; col < w + 2 * m; ++col) {
            const std::uint8_t* p = &px[(static_cast<std::size_t>(row) * (w + 2 * m) + col) * 4];
            if (p[0] < 40 && p[1] < 40 && p[2] < 40) continue;
            if (p[2] > 40) ++ink.blueish;
            const int lx = col - m, ly = row - m;
            if (lx < 0 || ly < 0 || lx >= w || ly >= h)
                ++ink.outside;
            else if (ly >= h / 2)
                ++ink.top;
            else
                ++ink.bottom;
        }
    return ink;
}

}  // namespace

class LabelGlyphTest : public testsupport::GLTest {};

TEST_F(LabelGlyphTest, KoreanTextOnTwoLinesDrawsGlyphsInsideItsContentSizeOnly) {
    const std::string font = koreanFont();
    ASSERT_FALSE(font.empty()) << "NanumPen.ttf (fonts-nanum-extra) is missing";
    LabelTTF* label = LabelTTF::create("안녕하세요\n텀블루 월드", font, 40);
    ASSERT_NE(label, nullptr);
    ASSERT_EQ(label->getLines().size(), 2u);
    label->setColor(Color3B(255, 255, 0));
    label->setAnchorPoint(Point());
    label->setPosition(200, 300);
    Scene* scene = Scene::create();
    scene->addChild(label);
    Director::getInstance()->runWithScene(scene);
    FrameDriver::frame();

    const Size size = label->getContentSize();
    ASSERT_GT(size.width, 100.f);
    ASSERT_GT(size.height, 60.f);
    const Ink ink =
        inkAround(gl(), 200, 300, static_cast<int>(std::ceil(size.width)), static_cast<int>(std::ceil(size.height)));
    EXPECT_GT(ink.top, 200) << "the first line";
    EXPECT_GT(ink.bottom, 200) << "the second line";
    EXPECT_EQ(ink.outside, 0);
    EXPECT_EQ(ink.blueish, 0) << "glyphs in the label's colour";
}

// Centred in dimensions wider than its text, a line sits in the middle:
// as much clear space on its left as on its right.
TEST_F(LabelGlyphTest, AlignmentPlacesTheLineInsideTheDimensions) {
    const std::string font = koreanFont();
    ASSERT_FALSE(font.empty());
    LabelTTF* label =
        LabelTTF::create("가나다", font, 30, Size(400, 60), TextAlignment::Center, VerticalTextAlignment::Center);
    label->setAnchorPoint(Point());
    label->setPosition(100, 100);
    Scene* scene = Scene::create();
    scene->addChild(label);
    Director::getInstance()->runWithScene(scene);
    FrameDriver::frame();

    std::vector<std::uint8_t> px = gl()->readPixels(100, 100, 400, 60);
    int left = 400, right = -1, low = 60, high = -1;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 400; ++x)
            if (px[(static_cast<std::size_t>(y) * 400 + x) * 4] > 60) {
                left = std::min(left, x);
                right = std::max(right, x);
                low = std::min(low, y);
                high = std::max(high, y);
            }
    ASSERT_GE(right, left) << "nothing drawn";
    EXPECT_NEAR(left, 399 - right, 6);
    EXPECT_GT(low, 5);
    EXPECT_LT(high, 55);
}
