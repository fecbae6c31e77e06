#pragma once

#include <string>

#include "engine/nodes/Node.h"
#include "engine/render/BlendFunc.h"

namespace engine {

class SpriteFrame;
class Texture;

// A textured rectangle. It keeps the state the renderer draws: texture,
// texture rectangle (points, one pixel a point), rotated flag, the offset of
// a trimmed frame inside its untrimmed size, flips, colour, opacity and
// blend function. A sprite may have no texture (a frame of a sheet without
// pictures, or a plain sprite made empty).
class Sprite : public ColoredNode, public BlendProtocol {
public:
    static Sprite* create();
    // Null for a missing or undecodable file.
    static Sprite* create(const std::string& file);
    static Sprite* create(const std::string& file, const Rect& rect);
    // Null for a null texture.
    static Sprite* createWithTexture(Texture* texture);
    static Sprite* createWithTexture(Texture* texture, const Rect& rect);
    // Null for a null frame, or a name the frame cache does not know.
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithSpriteFrameName(const std::string& name);
    ~Sprite() override;

    bool init() override;
    bool initWithTexture(Texture* texture);
    bool initWithTexture(Texture* texture, const Rect& rect, bool rotated = false);
    bool initWithSpriteFrame(SpriteFrame* frame);

    // ---- texture ----
    virtual void setTexture(Texture* texture);
    Texture* getTexture() const { return texture_; }
    // Sets the rectangle; the content size becomes the untrimmed size (the
    // rectangle's own size when not given).
    void setTextureRect(const Rect& rect);
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return rect_; }
    bool isTextureRectRotated() const { return rectRotated_; }
    // Where the trimmed rectangle sits inside the content size.
    const Point& getOffsetPosition() const { return offsetPosition_; }

    // ---- frames ----
    virtual void setDisplayFrame(SpriteFrame* frame);
    // A frame of what is shown now (a new one, autoreleased).
    SpriteFrame* displayFrame() const;
    bool isFrameDisplayed(const SpriteFrame* frame) const;

    // ---- look ----
    void setFlipX(bool flip) { flipX_ = flip; }
    void setFlipY(bool flip) { flipY_ = flip; }
    bool isFlipX() const { return flipX_; }
    bool isFlipY() const { return flipY_; }
    void setBlendFunc(const BlendFunc& f) override { blendFunc_ = f; }
    BlendFunc getBlendFunc() const override { return blendFunc_; }
    // Opacity changes the colour the renderer uses when the texture is
    // premultiplied; the sprite keeps both values as set.
    bool isOpacityModifyRGB() const;

    void draw() override;

protected:
    void updateBlendFunc();

    Texture* texture_ = nullptr;
    Rect rect_;
    bool rectRotated_ = false;
    Point unflippedOffset_;
    Point offsetPosition_;
    bool flipX_ = false;
    bool flipY_ = false;
    BlendFunc blendFunc_ = BlendFunc::premultiplied();
};

}  // namespace engine
