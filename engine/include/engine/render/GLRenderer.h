#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/BlendFunc.h"
#include "engine/render/Renderer.h"

namespace engine {

class LabelTTF;
class LayerColor;
class ParticleSystem;
class ProgressTimer;
class Scale9Sprite;
class ShaderProgram;
class Sprite;
class Texture;

// The OpenGL ES 2.0 renderer. It draws on the GL context current on the
// rendering thread (GLContext::current()): the screen's framebuffer, or a
// render texture's own between begin and end. Drawing is immediate in
// effect: consecutive draws with the same program, texture and blend
// function share one GL draw call, and any change of target, state or
// uniform puts what was queued on the target first, so what a node drew is
// there when the next one draws or anything reads pixels back. Without a
// current context it keeps the state only, as the default renderer.
//
// Select it with Director::setRenderer(std::make_unique<GLRenderer>())
// once a context is current.
class GLRenderer : public Renderer {
public:
    GLRenderer();
    ~GLRenderer() override;

    void beginFrame() override;
    void endFrame() override;
    void drawNode(Node* node) override;
    void beginRenderTexture(RenderTexture* target) override;
    void endRenderTexture(RenderTexture* target) override;
    void clearRenderTexture(RenderTexture* target, const Color4F& color) override;
    void syncRenderTexture(RenderTexture* target) override;
    void drawSolidRect(const Point& origin, const Point& destination, const Color4F& color) override;
    void drawLine(const Point& from, const Point& to) override;
    void useProgram(ShaderProgram* program) override;
    void flush() override;
    void invalidateState() override;
    void setDefaultState() override;

    // A rectangle of the target drawn into now (the screen's framebuffer, or
    // the render texture between begin and end) in its pixels from the
    // bottom-left: RGBA rows from the bottom.
    std::vector<std::uint8_t> readPixels(int x, int y, int width, int height);
    Color4B readPixel(int x, int y);

    // GL draw calls since the renderer was made.
    unsigned long drawCalls() const { return drawCalls_; }
    // Label pictures kept now.
    std::size_t labelCacheSize() const { return labels_.size(); }

protected:
    void applyStencil() override;
    void applyDepthWriteMask() override;
    void applyScissor() override;

private:
    struct Vertex {
        float x, y, u, v;
        std::uint8_t r, g, b, a;
    };
    struct Batch {
        ShaderProgram* program = nullptr;  // retained while queued
        Texture* texture = nullptr;        // retained while queued
        BlendFunc blend;
        unsigned mode = 0;
        float lineWidth = 1.f;
        std::vector<Vertex> vertices;
    };
    struct LabelEntry {
        Texture* texture = nullptr;
        unsigned long lastFrame = 0;
    };

    bool ready();
    void bindTarget();
    float targetPixelsPerPoint() const;
    bool compile(ShaderProgram* program);
    unsigned bindTexture(Texture* texture);
    bool ensureFramebuffer(RenderTexture* target);
    void submit(ShaderProgram* program, Texture* texture, const BlendFunc& blend, unsigned mode, const Vertex* v,
                std::size_t n);
    void quad(ShaderProgram* program, Texture* texture, const BlendFunc& blend, const Point (&pos)[4],
              const Point (&uv)[4], const Color4B& colour);
    Vertex vertex(const Point& p, const Point& uv, const Color4B& c) const;
    void dropBatch();

    void drawSprite(Sprite* sprite);
    void drawLabel(LabelTTF* label);
    void drawLayerColor(LayerColor* layer);
    void drawScale9(Scale9Sprite* sprite);
    void drawProgress(ProgressTimer* timer);
    void drawParticles(ParticleSystem* system);
    Texture* labelTexture(LabelTTF* label, float scale);
    void evictLabels();

    unsigned long generation_ = 0;
    Texture* white_ = nullptr;
    Batch batch_;
    bool discard_ = false;  // drawing into a render texture that has no framebuffer
    unsigned long drawCalls_ = 0;
    unsigned long frame_ = 0;
    std::unordered_map<std::string, LabelEntry> labels_;
};

}  // namespace engine
