#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/nodes/Sprite.h"

namespace engine {
class RenderTexture;
class SpriteFrame;
class Texture;
}  // namespace engine

// A sprite whose own picture shapes its children (those with a z-order of
// 0 or more); children with a negative z-order are drawn as usual.
//
// Stencil mode (useStencilMask, on by default): the picture is never seen;
// it marks one stencil level where its alpha is above 0, and the children
// show only there. Render-texture mode (useMask with useStencilMask off):
// the children are drawn into a render texture of the sprite's integer
// size, multiplied there by the picture's alpha, and the texture is shown in
// the sprite's place. Textures come from a pool shared by every mask sprite
// (under "@sharedRenderTextureArray" in the director's shared objects), one
// per size unless two sprites render at once.
class NoloMaskSprite : public engine::Sprite {
public:
    // The default of useStencilMask for new sprites.
    static bool g_UseStencilByDefault;
    // The key of the pool in Director::getSharedObjects().
    static constexpr const char* kSharedRenderTextureArrayKey = "@sharedRenderTextureArray";

    // An empty sprite (the layout loader's form).
    static NoloMaskSprite* create();
    // Null for a missing or undecodable file.
    static NoloMaskSprite* create(const std::string& file);
    static NoloMaskSprite* create(const std::string& file, const engine::Rect& rect);
    // Null for a null texture.
    static NoloMaskSprite* createWithTexture(engine::Texture* texture);
    static NoloMaskSprite* createWithTexture(engine::Texture* texture, const engine::Rect& rect);
    // Null for a null frame, or a name the frame cache does not know.
    static NoloMaskSprite* createWithSpriteFrame(engine::SpriteFrame* frame);
    static NoloMaskSprite* createWithSpriteFrameName(const std::string& name);

    NoloMaskSprite() = default;
    ~NoloMaskSprite() override;

    // Off lets the render texture go.
    virtual void setUseMask(bool use);
    virtual void setClearStart(bool clear);
    // On lets the render texture go.
    virtual void setUseStencilMask(bool use);

    bool isUseMask() const { return useMask; }
    bool isClearStart() const { return clearStart; }
    bool isUseStencilMask() const { return useStencilMask; }
    engine::RenderTexture* getMaskTexture() const { return maskTexture; }

    // A new picture (or part of one) makes the sprite look for a texture of
    // its size again.
    void setTexture(engine::Texture* texture) override;
    void setDisplayFrame(engine::SpriteFrame* frame) override;
    void setTextureRect(const engine::Rect& rect);
    void setTextureRect(const engine::Rect& rect, bool rotated, const engine::Size& untrimmedSize);

    // None while the children are drawn into the render texture, so they
    // place themselves from the sprite as from the top of the tree.
    engine::Node* getParent() const override;

    bool hasClippingArea() const override { return useMask; }
    // While the mask is on, a point in the sprite's space outside its
    // content is cut; otherwise the parent decides.
    bool checkClipped(const engine::Point& p) const override;

    void visit() override;
    // Without the mask, the sprite's picture; with it, the render texture's
    // (nothing before there is one).
    void draw() override;

protected:
    bool isStencilMode() const;
    void visitWithStencil();
    // Takes a texture of the sprite's size when it needs one; false when
    // there is none to draw into.
    bool chooseMaskTexture();
    void renderMask();
    void dropMaskTexture();

    bool maskDirty = false;
    bool useMask = false;
    bool renderingMask = false;
    engine::Ref<engine::RenderTexture> maskTexture;
    bool clearStart = false;
    bool useStencilMask = g_UseStencilByDefault;
};
