#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Object.h"

namespace engine {

class Texture;

// A rectangle of a texture, as a sheet describes it: where it lies (rect),
// whether it is stored rotated by 90°, how far the trimmed picture's centre
// sits from the untrimmed one's (offset), and the untrimmed size. Pixels
// and points are the same here (one pixel a point). A frame may have no
// texture (a sheet registered for tests without pictures).
class SpriteFrame : public Object {
public:
    static SpriteFrame* create(Texture* texture, const Rect& rect);
    static SpriteFrame* create(Texture* texture, const Rect& rect, bool rotated, const Point& offset,
                               const Size& originalSize);
    ~SpriteFrame() override;

    Texture* getTexture() const { return texture_; }
    void setTexture(Texture* texture);
    const Rect& getRect() const { return rect_; }
    const Rect& getRectInPixels() const { return rect_; }
    void setRect(const Rect& rect) { rect_ = rect; }
    bool isRotated() const { return rotated_; }
    void setRotated(bool rotated) { rotated_ = rotated; }
    const Point& getOffset() const { return offset_; }
    const Point& getOffsetInPixels() const { return offset_; }
    void setOffset(const Point& offset) { offset_ = offset; }
    const Size& getOriginalSize() const { return originalSize_; }
    const Size& getOriginalSizeInPixels() const { return originalSize_; }
    void setOriginalSize(const Size& size) { originalSize_ = size; }

    Object* copy(CopyZone* zone = nullptr) const override;

private:
    SpriteFrame() = default;

    Texture* texture_ = nullptr;
    Rect rect_;
    bool rotated_ = false;
    Point offset_;
    Size originalSize_;
};

}  // namespace engine
