/*
 * Tests a sprite that is made by drawing an image through a mask into a render texture. One test
 * checks what creation leaves on the inputs and on the result, the other renders again into the
 * same object and follows the reference counts of the textures. The pictures are empty textures,
 * so sizes, positions, blend functions and ownership are compared, not pixels.
 */
#include <gtest/gtest.h>

#include "MaskSprite.h"
#include "Utils.h"
#include "engine/render/BlendFunc.h"
#include "engine/textures/Texture.h"
#include "support/FrameDriver.h"

using namespace engine;

namespace {
Sprite* picture(int w, int h) { return Sprite::createWithTexture(Texture::createEmpty(w, h)); }
}  // namespace

class MaskSpriteTest : public testsupport::EngineTest {};

TEST_F(MaskSpriteTest, TheMaskedSpriteTakesThePicturesScaledSize) {
    Sprite* image = picture(100, 50);
    Sprite* mask = picture(100, 50);
    // Unequal scales show that one factor is used for both axes: 2 gives 200 x 100, where separate
    // factors would give 200 x 150.
    image->setScaleX(2.f);
    image->setScaleY(3.f);
    MaskSprite* masked = MaskSprite::create(image, mask);
    ASSERT_NE(masked, nullptr);
    EXPECT_EQ(image->getScaleY(), 2.f) << "the uniform scale";
    EXPECT_EQ(masked->getContentSize(), Size(200, 100));
    EXPECT_EQ(masked->getRenderTexture()->getPixelsWide(), 200);
    EXPECT_EQ(masked->getRenderTexture()->getPixelsHigh(), 100);
    EXPECT_EQ(masked->getTexture(), masked->getRenderTexture()->getTexture());
    // Both inputs are moved to the middle of the 200 x 100 target.
    EXPECT_EQ(image->getPosition(), Point(100, 50));
    EXPECT_EQ(mask->getPosition(), Point(100, 50));
    EXPECT_EQ(image->getBlendFunc(), (BlendFunc{blend::kDstAlpha, blend::kZero}));
    EXPECT_TRUE(masked->getTexture()->isAntiAlias());
    EXPECT_TRUE(masked->isFlipY());

    Sprite* viaUtils = Utils::createMaskSprite(picture(30, 20), picture(30, 20));
    ASSERT_NE(viaUtils, nullptr);
    EXPECT_EQ(viaUtils->getContentSize(), Size(30, 20));
    EXPECT_EQ(MaskSprite::create(nullptr, mask), nullptr);
    EXPECT_EQ(MaskSprite::create(image, nullptr), nullptr);
}

TEST_F(MaskSpriteTest, RenderingAgainUsesTheUnscaledSizeAndReleasesTheOldTexture) {
    Sprite* image = picture(100, 50);
    Sprite* mask = picture(100, 50);
    image->setScale(2.f);
    MaskSprite* masked = MaskSprite::create(image, mask);
    ASSERT_NE(masked, nullptr);
    // Only what the test keeps outlives the pool; render textures are counted
    // by who still holds them.
    Ref<Sprite> keepImage(image), keepMask(mask);
    Ref<MaskSprite> keepMasked(masked);
    // The three Refs must exist before this drain, or the sprites would go with the pool's
    // references.
    ReleasePool::bottom().drain();
    // These values differ from what creation left behind, so the checks at the end can tell that
    // rendering again resets the image's blend function but keeps both positions.
    image->setBlendFunc(BlendFunc::premultiplied());
    image->setPosition(Point(30, 40));
    mask->setPosition(Point(60, 20));

    for (int i = 0; i < 100; ++i) {
        RenderTexture* previous = masked->getRenderTexture();
        // The extra reference keeps the old texture readable after it is replaced, and keeps its
        // address from being used again for the new one.
        previous->retain();
        masked->setImageAndMask(image, mask);
        ReleasePool::bottom().drain();
        ASSERT_NE(masked->getRenderTexture(), previous);
        ASSERT_EQ(previous->referenceCount(), 1u) << "call " << i << ": only this test still holds it";
        previous->release();
    }
    EXPECT_EQ(masked->getRenderTexture()->referenceCount(), 1u);
    EXPECT_EQ(masked->getTexture(), masked->getRenderTexture()->getTexture());
    // The image still has scale 2, yet the new texture is 100 x 50, not the 200 x 100 of creation.
    EXPECT_EQ(masked->getTexture()->getPixelsWide(), 100);
    EXPECT_EQ(masked->getTexture()->getPixelsHigh(), 50);
    EXPECT_EQ(image->getPosition(), Point(30, 40));
    EXPECT_EQ(mask->getPosition(), Point(60, 20));
    EXPECT_EQ(image->getBlendFunc(), (BlendFunc{blend::kDstAlpha, blend::kZero}));
}
