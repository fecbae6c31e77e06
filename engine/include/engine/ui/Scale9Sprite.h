#pragma once

#include <array>
#include <string>

#include "engine/nodes/Sprite.h"

namespace engine {

class SpriteFrame;
class Texture;

// A picture cut into nine parts by an inset rectangle (the centre part, in
// the picture's own points), so that it can be stretched to any size: the
// corners keep their size, the edges stretch along one axis, the centre
// along both. Insets of all zeros mean the middle third of each side. The
// content size is the preferred size (the picture's own until one is set).
class Scale9Sprite : public ColoredNode, public BlendProtocol {
public:
    enum Part { BottomLeft, Bottom, BottomRight, Left, Centre, Right, TopLeft, Top, TopRight };

    // Null for a missing frame or file.
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name, const Rect& capInsets = Rect());
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect());
    static Scale9Sprite* create(const std::string& file, const Rect& rect = Rect(), const Rect& capInsets = Rect());
    static Scale9Sprite* create();
    ~Scale9Sprite() override;

    bool init() override;
    bool initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets);

    void setSpriteFrame(SpriteFrame* frame);
    SpriteFrame* getSpriteFrame() const { return frame_; }
    Texture* getTexture() const;

    void setPreferredSize(const Size& size);
    const Size& getPreferredSize() const { return preferredSize_; }
    void setContentSize(const Size& size) override;
    void setCapInsets(const Rect& insets);
    // As set (zeros stay zeros).
    const Rect& getCapInsets() const { return capInsets_; }
    // The centre rectangle in use, in the picture's points.
    Rect getEffectiveCapInsets() const;
    float getInsetLeft() const { return getEffectiveCapInsets().getMinX(); }
    float getInsetBottom() const { return getEffectiveCapInsets().getMinY(); }
    float getInsetRight() const;
    float getInsetTop() const;
    // The size of the picture before stretching.
    Size getOriginalSize() const;

    // The picture rectangle (within the frame, y up from its bottom) and the
    // place in the node (points) of each part.
    Rect partSource(Part part) const;
    Rect partDestination(Part part) const;

    void setBlendFunc(const BlendFunc& f) override { blendFunc_ = f; }
    BlendFunc getBlendFunc() const override { return blendFunc_; }

    void draw() override;

private:
    std::array<float, 4> columns() const;  // x edges in the picture
    std::array<float, 4> rows() const;     // y edges in the picture

    SpriteFrame* frame_ = nullptr;
    Rect capInsets_;
    Size preferredSize_;
    BlendFunc blendFunc_ = BlendFunc::premultiplied();
};

}  // namespace engine
