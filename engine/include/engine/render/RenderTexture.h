#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/nodes/Node.h"
#include "engine/scene/Director.h"

namespace engine {

class Image;
class Sprite;
class Texture;

enum class DepthStencilFormat { None, Depth24Stencil8 };

// An off-screen picture that nodes are drawn into between begin() and end().
// Its texture keeps the pixels, rows from the bottom as a GL framebuffer
// stores them (so its sprite is flipped vertically). The null renderer only
// clears them; the GL renderer draws into them. Saving writes a PNG, rows
// from the top.
class RenderTexture : public Node {
public:
    // Null for a size below one pixel.
    static RenderTexture* create(int width, int height, PixelFormat format = PixelFormat::RGBA8888,
                                 DepthStencilFormat depthStencil = DepthStencilFormat::None);
    ~RenderTexture() override;
    bool initWithSize(int width, int height, PixelFormat format, DepthStencilFormat depthStencil);

    void begin();
    void beginWithClear(float r, float g, float b, float a);
    void beginWithClear(float r, float g, float b, float a, float depth);
    void beginWithClear(float r, float g, float b, float a, float depth, int stencil);
    void end();
    bool isRendering() const { return rendering_; }
    // Fills every pixel with the colour (components 0 to 1).
    void clear(float r, float g, float b, float a);
    void clearDepth(float depth) { clearDepth_ = depth; }
    void clearStencil(int stencil) { clearStencil_ = stencil; }
    // What a clear fills the depth and stencil buffers with (when it has them).
    float getClearDepth() const { return clearDepth_; }
    int getClearStencil() const { return clearStencil_; }

    Sprite* getSprite() const { return sprite_; }
    Texture* getTexture() const;
    int getPixelsWide() const;
    int getPixelsHigh() const;
    PixelFormat getPixelFormat() const { return format_; }
    DepthStencilFormat getDepthStencilFormat() const { return depthStencil_; }

    // A pointer the owner may use as it likes (a pool's busy mark).
    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }

    // The pixels as an upright image (premultiplied as its texture is).
    bool getImage(Image& out) const;
    // Writes a PNG (with or without alpha) to an absolute path, or to a path
    // relative to the writable directory; an existing file is replaced.
    bool saveToFile(const std::string& path, bool withAlpha = true) const;

    void visit() override;
    // The picture's sprite is on stage with it, so actions run on it (a
    // fade of the picture).
    void onEnter() override;
    void onExit() override;
    void cleanup() override;

private:
    Sprite* sprite_ = nullptr;
    PixelFormat format_ = PixelFormat::RGBA8888;
    DepthStencilFormat depthStencil_ = DepthStencilFormat::None;
    bool rendering_ = false;
    float clearDepth_ = 1.f;
    int clearStencil_ = 0;
    void* userData_ = nullptr;
};

}  // namespace engine
