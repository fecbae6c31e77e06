/*
 * Runs the sheet-making script as a separate process on small list files and loads what it writes
 * through the engine's own frame cache and image reader. Each test writes a list into a temporary
 * directory, runs the script, puts the output on the resource path and then checks frame sizes and
 * single pixels. The last test runs nothing itself: it reads the content the build has already
 * generated.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/platform/FileUtils.h"
#include "engine/textures/Image.h"
#include "engine/textures/SpriteFrame.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/Texture.h"
#include "support/FrameDriver.h"
#include "support/LogCapture.h"
#include "support/ResourceScope.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

// Gives the script's exit code, or -1 when the process did not end normally, such as by a signal.
// The paths are quoted so that blanks in them survive the shell, and error output is thrown away.
int runSheetMaker(const std::string& out, const std::string& list) {
    const std::string command = std::string("\"") + TUMBLEROO_PYTHON + "\" \"" + TUMBLEROO_SOURCE_DIR +
                                "/tools/make_sheets.py\" --out \"" + out + "\" \"" + list + "\" 2>/dev/null";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// RGBA of one pixel, from the top-left.
std::uint32_t pixel(const Image& image, int x, int y) {
    const auto& d = image.getData();
    // Rows follow each other with four bytes a pixel: in an image 64 wide, (2, 1) starts at byte
    // (64 + 2) * 4 = 264. The result has red in the top byte and alpha in the lowest, so "& 0xFF"
    // in the tests reads alpha.
    std::size_t i = (static_cast<std::size_t>(y) * image.getWidth() + x) * 4;
    return (std::uint32_t(d[i]) << 24) | (std::uint32_t(d[i + 1]) << 16) | (std::uint32_t(d[i + 2]) << 8) | d[i + 3];
}

}  // namespace

class SheetMakerTest : public testsupport::EngineTest {
protected:
    // These members live until after TearDown and go in reverse order. A ResourceScope inside a
    // test body ends earlier, while the directory it points to still exists.
    ReleasePool pool;
    TempDir dir;
    LogCapture log;
};

TEST_F(SheetMakerTest, SheetLoadsWithTheFrameSizesAskedFor) {
    // A "sheet" line opens a sheet and gives its output path; the lines below it add frames as
    // name, width, height. The name may hold blanks, so the sizes have to be found from the right.
    // Blank lines and text after "#" count for nothing.
    const std::string list = dir.write("lists/test.txt",
                                       "# two sheets\n"
                                       "sheet ccbResources/one\n"
                                       "ball.png 40 40\n"
                                       "panel bg.png 300 120   # a name with a space\n"
                                       "tiny.png 3 2\n"
                                       "\n"
                                       "sheet other/two\n"
                                       "star.png 16 24\n");
    ASSERT_EQ(runSheetMaker(dir.path() + "out", list), 0);
    ResourceScope resources(dir.path() + "out");

    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    cache->addSpriteFramesWithFile("ccbResources/one.plist");
    cache->addSpriteFramesWithFile("other/two.plist");
    struct Row {
        const char* name;
        Size size;
    } rows[] = {{"ball.png", {40, 40}}, {"panel bg.png", {300, 120}}, {"tiny.png", {3, 2}}, {"star.png", {16, 24}}};
    for (const Row& row : rows) {
        SpriteFrame* frame = cache->spriteFrameByName(row.name);
        ASSERT_NE(frame, nullptr) << row.name << "\n" << log.dump();
        EXPECT_EQ(frame->getRect().size, row.size) << row.name;
        // Equal rectangle and original size mean that no edge was trimmed off when packing.
        EXPECT_EQ(frame->getOriginalSize(), row.size) << row.name;
        EXPECT_FALSE(frame->isRotated());
        ASSERT_NE(frame->getTexture(), nullptr);
    }
    EXPECT_NE(cache->spriteFrameByName("ball.png")->getTexture(), cache->spriteFrameByName("star.png")->getTexture());

    // Frames do not overlap, and each is a filled rectangle with a darker border.
    Image image;
    ASSERT_TRUE(image.initWithFile("ccbResources/one.png"));
    Rect ball = cache->spriteFrameByName("ball.png")->getRect();
    Rect panel = cache->spriteFrameByName("panel bg.png")->getRect();
    EXPECT_FALSE(ball.intersectsRect(panel));
    // The rectangle's origin turns frame positions into sheet positions. (20, 30) lies well inside
    // the 40 by 40 ball, clear of its border.
    const int bx = static_cast<int>(ball.origin.x), by = static_cast<int>(ball.origin.y);
    std::uint32_t border = pixel(image, bx, by), fill = pixel(image, bx + 20, by + 30);
    EXPECT_EQ(border & 0xFF, 0xFFu);
    EXPECT_EQ(fill & 0xFF, 0xFFu);
    EXPECT_NE(border, fill);
    // Compares the sums of red, green and blue; alpha is left out, as it is full in both.
    EXPECT_LT((border >> 24) + ((border >> 16) & 0xFF) + ((border >> 8) & 0xFF),
              (fill >> 24) + ((fill >> 16) & 0xFF) + ((fill >> 8) & 0xFF));
    // 39 is the last column and row, 38 the one before; both still belong to the border.
    EXPECT_EQ(pixel(image, bx + 39, by + 39), border);
    EXPECT_EQ(pixel(image, bx + 38, by + 38), border) << "two pixels wide";

    // The same name keeps its colour from one run to the next.
    ASSERT_EQ(runSheetMaker(dir.path() + "again", list), 0);
    Image again;
    ASSERT_TRUE(again.initWithFile(dir.path() + "again/ccbResources/one.png"));
    EXPECT_EQ(pixel(again, bx + 20, by + 30), fill);
}

TEST_F(SheetMakerTest, ARingFrameIsABandAroundATransparentMiddle) {
    // A word after the sizes chooses the shape, so "border.png" becomes a ring while "ring.png"
    // stays a plain frame.
    const std::string list = dir.write("lists/ring.txt",
                                       "sheet rings\n"
                                       "border.png 60 40 ring\n"
                                       "ring.png 30 30\n");  // a name, not the keyword
    ASSERT_EQ(runSheetMaker(dir.path() + "out", list), 0);
    ResourceScope resources(dir.path() + "out");
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    cache->addSpriteFramesWithFile("rings.plist");
    ASSERT_NE(cache->spriteFrameByName("ring.png"), nullptr);
    SpriteFrame* frame = cache->spriteFrameByName("border.png");
    ASSERT_NE(frame, nullptr) << log.dump();
    EXPECT_EQ(frame->getRect().size, Size(60, 40));
    Image image;
    ASSERT_TRUE(image.initWithFile("rings.png"));
    const int x = static_cast<int>(frame->getRect().origin.x), y = static_cast<int>(frame->getRect().origin.y);
    // Row 20 is halfway down the 40 rows, clear of the top and bottom bands, so only the left band
    // is crossed: columns 0 to 11 are opaque and 12 is the first clear one.
    EXPECT_EQ(pixel(image, x + 5, y + 20) & 0xFF, 0xFFu) << "the band";
    EXPECT_EQ(pixel(image, x + 11, y + 20) & 0xFF, 0xFFu) << "12 pixels wide";
    EXPECT_EQ(pixel(image, x + 12, y + 20) & 0xFF, 0u) << "the middle";
    EXPECT_EQ(pixel(image, x + 30, y + 20) & 0xFF, 0u);
    EXPECT_EQ(pixel(image, x + 59, y + 39) & 0xFF, 0xFFu);
}

TEST_F(SheetMakerTest, FaultyListsMakeNothing) {
    // The last list repeats a name across two sheets. That is a fault too, since the cache finds
    // frames by name alone, whatever sheet they are in.
    const char* lists[] = {
        "ball.png 10 10\n",                                  // a frame before any sheet
        "sheet s\nball.png ten 10\n",                        // not a number
        "sheet s\nball.png 0 10\n",                          // no size
        "sheet s\nball.png 10 10\nsheet t\nball.png 5 5\n",  // the same frame twice
    };
    for (const char* content : lists) {
        const std::string out = dir.path() + "faulty";
        EXPECT_EQ(runSheetMaker(out, dir.write("faulty.txt", content)), 1) << content;
        // In the last list sheet "s" is correct by itself, yet it must not be written when a later
        // sheet is faulty.
        EXPECT_FALSE(FileUtils::getInstance()->isFileExist(out + "/s.plist")) << content;
    }
}

TEST_F(SheetMakerTest, BuildMakesThePacksSheetsAndFonts) {
    // Two directories are searched, the pack's own content and the build's output, so files from
    // both must be found by relative names.
    ResourceScope resources(std::string(TUMBLEROO_SOURCE_DIR) + "/content", {TUMBLEROO_GENERATED_CONTENT_DIR});
    FileUtils* files = FileUtils::getInstance();
    EXPECT_TRUE(files->isFileExist("ccbResources/NanumPen.ttf"));
    EXPECT_TRUE(files->isFileExist("ccbResources/DejaVuSans-Bold.ttf"));
    EXPECT_TRUE(files->isFileExist("gamedata.json")) << "the pack itself stays on the path";
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ccbResources/ui001.plist");
    SpriteFrame* frame = SpriteFrameCache::getInstance()->spriteFrameByName("btn_intro_play_short.png");
    ASSERT_NE(frame, nullptr) << log.dump();
    EXPECT_EQ(frame->getRect().size, Size(200, 80));
}
