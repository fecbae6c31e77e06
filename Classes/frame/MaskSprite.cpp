/*
 * Cuts a picture to the shape of a mask by drawing both into a render texture and showing the
 * result as a sprite. The mask is drawn first because the picture's blending reads the alpha it
 * leaves behind. Both source sprites are altered on the way: the picture keeps the new blend
 * function, and the first build also moves both.
 */
#include "MaskSprite.h"

#include "engine/textures/Texture.h"

using namespace engine;

namespace {
// Drawn only where something is drawn already, weighted by its alpha.
constexpr BlendFunc kPictureBlend{blend::kDstAlpha, blend::kZero};
}  // namespace

MaskSprite* MaskSprite::create(Sprite* picture, Sprite* mask) {
    auto* sprite = new MaskSprite();
    // Null sprites or a failed render target end here, with the half-built object deleted.
    if (!sprite->initWithImageAndMask(picture, mask)) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

RenderTexture* MaskSprite::render(Sprite* picture, Sprite* mask, int width, int height) {
    // The picture is multiplied by the alpha already in the target: where the mask left 0.5, a
    // channel of 0.8 becomes 0.4, and where it left 0, nothing shows.
    picture->setBlendFunc(kPictureBlend);
    RenderTexture* target = RenderTexture::create(width, height);
    if (!target) return nullptr;
    target->beginWithClear(0, 0, 0, 0);
    mask->visit();
    picture->visit();
    target->end();
    return target;
}

bool MaskSprite::initWithImageAndMask(Sprite* picture, Sprite* mask) {
    if (!picture || !mask) return false;
    picture->setScale(picture->getScale());
    const Size& size = picture->getContentSize();
    const float width = size.width * picture->getScaleX();
    const float height = size.height * picture->getScaleY();
    // With centred anchors both fill (0, 0) to the picture's scaled size.
    const Point centre(width * 0.5f, height * 0.5f);
    picture->setPosition(centre);
    mask->setPosition(centre);
    // Fractions are cut off, so a scaled width of 100.7 gives 100 pixels.
    RenderTexture* target = render(picture, mask, static_cast<int>(width), static_cast<int>(height));
    if (!target || !initWithTexture(target->getTexture())) return false;
    mRenderTexture = target;
    getTexture()->setAntiAliasTexParameters();
    // Render textures keep their rows from the bottom.
    setFlipY(true);
    return true;
}

// Uses the unscaled size and draws both sprites where the caller placed them; if no target can be
// made, the old picture stays.
void MaskSprite::setImageAndMask(Sprite* picture, Sprite* mask) {
    if (!picture || !mask) return;
    const Size& size = picture->getContentSize();
    RenderTexture* target = render(picture, mask, static_cast<int>(size.width), static_cast<int>(size.height));
    if (!target) return;
    mRenderTexture = target;
    setTexture(target->getTexture());
}
