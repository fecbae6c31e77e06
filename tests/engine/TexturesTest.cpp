/*
 * Checks how picture files become cached textures, how sheets become named sprite frames, and how
 * sprites take size, texture and blending from either. Relative names are looked up in the
 * fixtures directory, while broken or special files are written to a temporary one. Both caches
 * are shared singletons, so counts and pointer equality tell whether an object was reused, dropped
 * or loaded again. Cleaning a cache looks at who still holds an object, so tests drain the pool
 * first to let go of autoreleased references.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/nodes/Sprite.h"
#include "engine/platform/FileUtils.h"
#include "engine/textures/Image.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/Texture.h"
#include "engine/textures/TextureCache.h"
#include "support/FrameDriver.h"
#include "support/LogCapture.h"
#include "support/ResourceScope.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

// Binary mode keeps the bytes exactly as stored. A file that cannot be opened gives an empty
// string and no error, so callers that depend on the content check its size.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

class TexturesTest : public testsupport::EngineTest {
protected:
    // Declared first and therefore destroyed last, after the resource scope and the log capture.
    ReleasePool pool;
    ResourceScope resources{TUMBLEROO_FIXTURES_DIR};
    LogCapture log;
    TextureCache* textures = TextureCache::getInstance();
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
};

TEST_F(TexturesTest, PicturesDecodeByContentToTheirSizes) {
    struct Row {
        std::string file;
        int width, height;
        bool alpha;
    };
    TempDir dir;
    // A PNG under a ".jpg" name still decodes: the bytes decide.
    const std::string disguised = dir.write("png.jpg", readFile(std::string(TUMBLEROO_FIXTURES_DIR) + "/images/picture.png"));
    for (const Row& row : std::vector<Row>{{"images/picture.png", 48, 20, true},
                                           {"images/photo.jpg", 37, 21, false},
                                           {disguised, 48, 20, true}}) {
        SCOPED_TRACE(row.file);
        Texture* t = textures->addImage(row.file);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->getPixelsWide(), row.width);
        EXPECT_EQ(t->getPixelsHigh(), row.height);
        EXPECT_EQ(t->getContentSize(), Size(row.width, row.height));
        EXPECT_EQ(t->hasAlpha(), row.alpha);
        // Four bytes a pixel are kept even for a picture without alpha: the 37 x 21 JPEG takes
        // 3108 bytes.
        EXPECT_EQ(t->getPixels().size(), static_cast<std::size_t>(row.width * row.height * 4));
    }
    // The top-right pixel of the PNG is (255, 0, 128) at alpha 64, kept
    // premultiplied.
    Texture* png = textures->addImage("images/picture.png");
    EXPECT_TRUE(png->hasPremultipliedAlpha());
    // Rows run from the top and the picture is 48 wide, so pixel 47 ends the first row, at byte
    // 188.
    const std::uint8_t* px = &png->getPixels()[47 * 4];
    // Each colour is scaled by 64/255: 255 gives 64, 0 stays 0 and 128 gives about 32.
    EXPECT_EQ(std::vector<int>(px, px + 4), (std::vector<int>{64, 0, 32, 64}));
}

TEST_F(TexturesTest, BrokenOrMissingPicturesGiveNull) {
    TempDir dir;
    const std::string png = readFile(std::string(TUMBLEROO_FIXTURES_DIR) + "/images/picture.png");
    const std::string jpg = readFile(std::string(TUMBLEROO_FIXTURES_DIR) + "/images/photo.jpg");
    // These sizes guard the cuts below. An unreadable fixture would be empty and prove nothing,
    // and size() - 60 on a shorter file would wrap around and keep the whole of it.
    ASSERT_GT(png.size(), 100u);
    ASSERT_GT(jpg.size(), 400u);
    // The cuts fall at different stages of decoding. The first 40 bytes of a PNG, for example,
    // hold the 8-byte signature and the 25-byte header chunk, so the picture's size can be read
    // but not its pixels.
    const std::vector<std::pair<std::string, std::string>> files = {
        {"png_half.png", png.substr(0, png.size() / 2)},
        {"png_head.png", png.substr(0, 40)},
        {"jpg_half.jpg", jpg.substr(0, jpg.size() / 2)},
        {"jpg_scan_cut.jpg", jpg.substr(0, jpg.size() - 60)},  // inside the picture data
        {"jpg_head.jpg", jpg.substr(0, 30)},
        {"text.png", "not a picture at all"},
        {"empty.png", ""},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.first);
        const std::string path = dir.write(f.first, f.second);
        EXPECT_EQ(textures->addImage(path), nullptr);
        EXPECT_EQ(Sprite::create(path), nullptr);
    }
    EXPECT_EQ(textures->addImage("images/nowhere.png"), nullptr);
    // A failed load must leave no entry behind, or a later request would find a broken texture in
    // the cache.
    EXPECT_EQ(textures->textureCount(), 0u);
}

TEST_F(TexturesTest, CacheKeepsOneTexturePerFileAndDropsUnusedOnes) {
    Texture* a = textures->addImage("images/picture.png");
    EXPECT_EQ(textures->addImage(std::string(TUMBLEROO_FIXTURES_DIR) + "/images/picture.png"), a)
        << "relative and absolute names of one file";
    Texture* b = textures->addImage("images/photo.jpg");
    b->retain();  // a sprite still shows it
    // Without this the pool could still hold a reference to the first texture, and the cleaning
    // would count it as used.
    pool.drain();
    textures->removeUnusedTextures();
    EXPECT_EQ(textures->textureCount(), 1u);
    EXPECT_EQ(textures->textureForKey("images/photo.jpg"), b);

    // Reloading decodes the file again into the same texture.
    b->pixels().assign(b->pixels().size(), 0);
    // Read after the wipe, so that only the reload can account for a higher number.
    unsigned long generation = b->getGeneration();
    textures->reloadAllTextures();
    EXPECT_GT(b->getGeneration(), generation);
    // The first byte is the red of the top-left pixel. JPEG is lossy, so a threshold is checked
    // and not an exact value; the wipe had left 0.
    EXPECT_GT(b->getPixels()[0], 150) << "the red of the JPEG is back";
    b->release();
}

TEST_F(TexturesTest, SheetFramesCarryRectangleRotationOffsetAndOriginalSize) {
    frames->addSpriteFramesWithFile("sheets/ui_test.plist");
    ASSERT_EQ(frames->frameCount(), 2u);
    SpriteFrame* ball = frames->spriteFrameByName("ball_normal.png");
    ASSERT_NE(ball, nullptr);
    // The rectangle is the trimmed area in the sheet, 30 x 28, while the original size below is
    // the untrimmed 32 x 32.
    EXPECT_EQ(ball->getRect(), Rect(2, 2, 30, 28));
    EXPECT_FALSE(ball->isRotated());
    EXPECT_EQ(ball->getOffset(), Point(1, -2));
    EXPECT_EQ(ball->getOriginalSize(), Size(32, 32));
    EXPECT_EQ(ball->getTexture(), textures->textureForKey("sheets/ui_test.png"));
    SpriteFrame* close = frames->spriteFrameByName("btn_close.png");
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(close->isRotated());
    EXPECT_EQ(close->getOriginalSize(), Size(40, 20));
    EXPECT_EQ(frames->spriteFrameByName("btn_missing.png"), nullptr);

    // Loading again is harmless: the same frames stay.
    frames->addSpriteFramesWithFile("sheets/ui_test.plist");
    EXPECT_EQ(frames->frameCount(), 2u);
    // Pointer equality matters: holders of the old frame and new callers must share one object.
    EXPECT_EQ(frames->spriteFrameByName("ball_normal.png"), ball);

    Sprite* sprite = Sprite::createWithSpriteFrameName("ball_normal.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getTextureRect(), Rect(2, 2, 30, 28));
    // The content size is the untrimmed one, so trimming in the sheet does not change layout.
    EXPECT_EQ(sprite->getContentSize(), Size(32, 32));
    // The trimmed picture is centred on the untrimmed one, moved by the offset.
    EXPECT_EQ(sprite->getOffsetPosition(), Point(2, 0));
    // An unknown name gives nullptr and no empty sprite, so callers have to test the result.
    EXPECT_EQ(Sprite::createWithSpriteFrameName("btn_missing.png"), nullptr);
}

TEST_F(TexturesTest, UnusedFramesGoAndTheirSheetLoadsAgain) {
    frames->addSpriteFramesWithFile("sheets/ui_test.plist");
    Sprite* kept = Sprite::createWithSpriteFrameName("ball_normal.png");
    SpriteFrame* held = frames->spriteFrameByName("btn_close.png");
    // This reference stands for a user of the frame and is what lets it outlive the cleaning
    // below.
    held->retain();
    pool.drain();
    frames->removeUnusedSpriteFrames();
    EXPECT_EQ(frames->frameCount(), 1u);
    EXPECT_EQ(frames->spriteFrameByName("ball_normal.png"), nullptr) << "a sprite keeps no frame of its own";
    // Losing one of its two frames is enough for the sheet to count as not loaded; otherwise the
    // next add could skip the file and the ball frame would stay missing.
    EXPECT_FALSE(frames->isSheetLoaded("sheets/ui_test.plist"));
    frames->addSpriteFramesWithFile("sheets/ui_test.plist");
    EXPECT_EQ(frames->frameCount(), 2u);
    EXPECT_EQ(frames->spriteFrameByName("btn_close.png"), held) << "a frame still known keeps its object";
    held->release();
    (void)kept;
}

TEST_F(TexturesTest, MissingSheetOrTextureLoadsNothing) {
    TempDir dir;
    const std::string plist = readFile(std::string(TUMBLEROO_FIXTURES_DIR) + "/sheets/ui_test.plist");
    dir.write("lonely.plist", plist);  // its ui_test.png is not beside it
    frames->addSpriteFramesWithFile(dir.file("lonely.plist"));
    frames->addSpriteFramesWithFile("sheets/nowhere.plist");
    dir.write("bad.plist", "<plist><dict><key>frames</key>");
    // The second argument names a texture that exists, so here it is the truncated plist that
    // stops the load.
    frames->addSpriteFramesWithFile(dir.file("bad.plist"), "sheets/ui_test.png");
    // Three loads failed, for want of a texture, of a plist and of a complete plist, and none may
    // leave part of its frames behind.
    EXPECT_EQ(frames->frameCount(), 0u);
    EXPECT_TRUE(log.contains(LogLevel::Warn, "SpriteFrameCache", "no texture for sheet"));
}

TEST_F(TexturesTest, FormatThreeSheetWithAliases) {
    TempDir dir;
    // The picture is stored under the name that the metadata gives, beside the plist, where the
    // loader finds it.
    dir.write("pics.png", readFile(std::string(TUMBLEROO_FIXTURES_DIR) + "/sheets/ui_test.png"));
    dir.write("pics.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>frames</key><dict>
  <key>star.png</key><dict>
    <key>aliases</key><array><string>star_alias.png</string></array>
    <key>spriteOffset</key><string>{0,1}</string>
    <key>spriteSize</key><string>{10,12}</string>
    <key>spriteSourceSize</key><string>{10,14}</string>
    <key>textureRect</key><string>{{5,6},{10,12}}</string>
    <key>textureRotated</key><false/>
  </dict>
</dict>
<key>metadata</key><dict><key>format</key><integer>3</integer><key>textureFileName</key><string>pics.png</string></dict>
</dict></plist>)");
    frames->addSpriteFramesWithFile(dir.file("pics.plist"));
    SpriteFrame* star = frames->spriteFrameByName("star.png");
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->getRect(), Rect(5, 6, 10, 12));
    EXPECT_EQ(star->getOriginalSize(), Size(10, 14));
    EXPECT_EQ(star->getOffset(), Point(0, 1));
    // An alias is a second name for the same frame object, not a copy.
    EXPECT_EQ(frames->spriteFrameByName("star_alias.png"), star);
}

TEST_F(TexturesTest, FakeSheetsGiveFramesWithoutPictures) {
    // Registers names and sizes only; the frames appear once the sheet is loaded by its path.
    frames->addFakeSheet("ccbResources/ui001.plist", {{"btn_ok.png", {120, 60}}, {"bg.png", {693, 604}}});
    EXPECT_FALSE(frames->isSheetLoaded("ccbResources/ui001.plist"));
    EXPECT_EQ(frames->spriteFrameByName("btn_ok.png"), nullptr) << "not before the sheet is loaded";
    frames->addSpriteFramesWithFile("ccbResources/ui001.plist");
    Sprite* ok = Sprite::createWithSpriteFrameName("btn_ok.png");
    ASSERT_NE(ok, nullptr);
    // With no texture to measure, the sprite takes its size from the frame.
    EXPECT_EQ(ok->getTexture(), nullptr);
    EXPECT_EQ(ok->getContentSize(), Size(120, 60));
    // Dropped as unused, the frames come back with the next load.
    pool.drain();
    // The drain may have freed the sprite, so the pointer is cleared before anyone can use it.
    ok = nullptr;
    frames->removeUnusedSpriteFrames();
    EXPECT_EQ(frames->frameCount(), 0u);
    frames->addSpriteFramesWithFile("ccbResources/ui001.plist");
    EXPECT_NE(frames->spriteFrameByName("bg.png"), nullptr);
    // Loading a fake sheet must not try to read a file of that name.
    EXPECT_FALSE(log.contains("cannot read")) << log.dump();
}

TEST_F(TexturesTest, SpriteStateFollowsTextureRectAndFrame) {
    Sprite* s = Sprite::create("images/picture.png");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), Size(48, 20));
    EXPECT_EQ(s->getAnchorPoint(), Point(0.5f, 0.5f));
    // The blend function has to match the pixels, which are stored premultiplied.
    EXPECT_EQ(s->getBlendFunc(), BlendFunc::premultiplied());
    // A rectangle limits the part shown and sets the content size, but the texture is shared with
    // the whole picture's sprite.
    Sprite* part = Sprite::create("images/picture.png", Rect(4, 2, 10, 8));
    EXPECT_EQ(part->getContentSize(), Size(10, 8));
    EXPECT_EQ(part->getTexture(), s->getTexture());

    frames->addSpriteFramesWithFile("sheets/ui_test.plist");
    // A frame brings its own texture, rotation and untrimmed size, so all three change together.
    // The size stays the upright 40 x 20 although the picture lies rotated in the sheet.
    s->setDisplayFrame(frames->spriteFrameByName("btn_close.png"));
    EXPECT_EQ(s->getTexture(), textures->textureForKey("sheets/ui_test.png"));
    EXPECT_TRUE(s->isTextureRectRotated());
    EXPECT_EQ(s->getContentSize(), Size(40, 20));
    EXPECT_TRUE(s->isFrameDisplayed(frames->spriteFrameByName("btn_close.png")));
    EXPECT_FALSE(s->isFrameDisplayed(frames->spriteFrameByName("ball_normal.png")));

    // A rectangle set by hand replaces the size that came from the frame.
    s->setTextureRect(Rect(0, 0, 16, 16));
    EXPECT_EQ(s->getContentSize(), Size(16, 16));
    s->setFlipY(true);
    EXPECT_TRUE(s->isFlipY());
    s->setBlendFunc({blend::kDstAlpha, blend::kZero});
    EXPECT_EQ(s->getBlendFunc().src, blend::kDstAlpha);
    EXPECT_EQ(Sprite::create("images/nowhere.png"), nullptr);
    // Null sources are refused with nullptr, the same answer as for a missing file.
    EXPECT_EQ(Sprite::createWithTexture(nullptr), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrame(nullptr), nullptr);
}
