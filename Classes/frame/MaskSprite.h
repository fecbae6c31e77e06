#pragma once

#include "engine/nodes/Sprite.h"
#include "engine/render/RenderTexture.h"

// A picture cut to the shape of a mask: both are drawn into a render texture,
// the picture only where the mask is, weighted by the mask's alpha. The
// sprite shows that texture.
class MaskSprite : public engine::Sprite {
public:
    // Null when either sprite is missing or the picture has no area.
    static MaskSprite* create(engine::Sprite* picture, engine::Sprite* mask);
    bool initWithImageAndMask(engine::Sprite* picture, engine::Sprite* mask);

    // Renders again from the two sprites where they stand, into a new texture
    // of the picture's unscaled size. The main menu's animated buttons call it
    // every frame while they move the picture inside the mask.
    void setImageAndMask(engine::Sprite* picture, engine::Sprite* mask);

    engine::RenderTexture* getRenderTexture() const { return mRenderTexture; }

private:
    // A new render texture of that size with the mask, then the picture, drawn
    // into it; null when the size has no pixel.
    static engine::RenderTexture* render(engine::Sprite* picture, engine::Sprite* mask, int width, int height);

    engine::Ref<engine::RenderTexture> mRenderTexture;
};
