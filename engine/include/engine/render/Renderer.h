#pragma once

#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/Matrix.h"
#include "engine/render/StencilState.h"

namespace engine {

class Node;
class RenderTexture;
class ShaderProgram;

// What visit and draw talk to. The default renderer draws nothing: it keeps
// the matrix stacks and the stencil, depth and scissor state, and counts
// what was asked of it, so everything but pixels runs without a GL context.
// The GL renderer (GLRenderer) keeps the same state and hands it to GL.
class Renderer {
public:
    Renderer();
    virtual ~Renderer();

    // Resets both matrix stacks (the projection to the design area).
    virtual void beginFrame();
    virtual void endFrame();

    // ---- model-view stack ----
    virtual void pushMatrix();
    virtual void popMatrix();
    // current = current × t (t applied first).
    virtual void multMatrix(const AffineTransform& t);
    virtual void loadIdentity();
    const AffineTransform& currentMatrix() const { return stack_.back(); }
    std::size_t matrixDepth() const { return stack_.size(); }

    // ---- projection stack ----
    void pushProjection();
    void popProjection();
    void loadProjectionIdentity();
    // current = current × m.
    void multProjection(const Mat4& m);
    void setProjection(const Mat4& m);
    const Mat4& currentProjection() const { return projection_.back(); }
    std::size_t projectionDepth() const { return projection_.size(); }
    // Design points onto the whole target: the design area for the screen,
    // pixels from the origin for a render texture.
    Mat4 defaultProjection() const;

    // Called by nodes that would draw something.
    virtual void drawNode(Node* node);

    // Drawing into a render texture between these two; nodes are placed
    // from the texture's origin, one point a pixel. The default keeps the
    // matrix stacks only.
    virtual void beginRenderTexture(RenderTexture* target);
    virtual void endRenderTexture(RenderTexture* target);
    // Fills the target's pixels with the colour (components 0 to 1).
    virtual void clearRenderTexture(RenderTexture* target, const Color4F& color);
    // Brings the target's pixels up to date before they are read (the GL
    // renderer reads them back here; the default has nothing to do).
    virtual void syncRenderTexture(RenderTexture* target) { (void)target; }
    std::size_t renderTargetDepth() const { return targets_.size(); }
    RenderTexture* currentRenderTexture() const { return targets_.empty() ? nullptr : targets_.back(); }

    // ---- stencil and depth (GL's values, see StencilState.h) ----
    const StencilState& getStencilState() const { return stencil_; }
    bool isStencilTestEnabled() const { return stencil_.enabled; }
    unsigned getStencilWriteMask() const { return stencil_.writeMask; }
    unsigned getStencilFunc() const { return stencil_.func; }
    int getStencilRef() const { return stencil_.ref; }
    unsigned getStencilValueMask() const { return stencil_.valueMask; }
    unsigned getStencilFail() const { return stencil_.fail; }
    unsigned getStencilPassDepthFail() const { return stencil_.depthFail; }
    unsigned getStencilPassDepthPass() const { return stencil_.depthPass; }
    void setStencilTestEnabled(bool on);
    void setStencilWriteMask(unsigned mask);
    void setStencilFunc(unsigned func, int ref, unsigned valueMask);
    void setStencilOp(unsigned fail, unsigned depthFail, unsigned depthPass);
    void setStencilState(const StencilState& state);
    bool getDepthWriteMask() const { return depthWrite_; }
    void setDepthWriteMask(bool on);

    // ---- scissor, in design points through the view's scale and offset
    // (one point a pixel inside a render texture) ----
    bool isScissorEnabled() const { return scissorEnabled_; }
    void setScissorEnabled(bool on);
    void enableScissor() { setScissorEnabled(true); }
    void disableScissor() { setScissorEnabled(false); }
    void setScissorInPoints(float x, float y, float width, float height);
    // The rectangle last set, in points.
    const Rect& getScissorRect() const { return scissor_; }

    // ---- primitives, in the current model-view space ----
    // A rectangle from origin to destination (opposite corners), filled with
    // a straight-alpha colour. With identity matrices on both stacks, (-1, -1)
    // to (1, 1) covers the whole target.
    virtual void drawSolidRect(const Point& origin, const Point& destination, const Color4F& color);
    // A line in the draw colour, the line width in pixels.
    virtual void drawLine(const Point& from, const Point& to);
    void setLineWidth(float width) { lineWidth_ = width; }
    float getLineWidth() const { return lineWidth_; }
    void setDrawColor(const Color4B& color) { drawColor_ = color; }
    const Color4B& getDrawColor() const { return drawColor_; }

    unsigned long framesBegun() const { return frames_; }
    unsigned long nodesDrawn() const { return drawn_; }
    unsigned long primitivesDrawn() const { return primitives_; }

    // Makes the program the one in use (GL); nodes still draw with their own.
    virtual void useProgram(ShaderProgram* program) { (void)program; }

    // Puts what was drawn so far on the target (the GL renderer batches).
    virtual void flush() {}
    // Forget cached GL state after the context was re-created: the state
    // kept here goes back to GL's defaults, as a new context has them.
    virtual void invalidateState();
    // The engine's default GL values (blending on, depth test off).
    virtual void setDefaultState() {}

protected:
    // Hand changed state to GL; the default has none.
    virtual void applyStencil() {}
    virtual void applyDepthWriteMask() {}
    virtual void applyScissor() {}
    virtual void applyProjection() {}

private:
    std::vector<AffineTransform> stack_;
    std::vector<Mat4> projection_;
    std::vector<RenderTexture*> targets_;
    StencilState stencil_;
    bool depthWrite_ = true;
    bool scissorEnabled_ = false;
    Rect scissor_;
    float lineWidth_ = 1.f;
    Color4B drawColor_{255, 255, 255, 255};
    unsigned long frames_ = 0;
    unsigned long drawn_ = 0;
    unsigned long primitives_ = 0;
};

}  // namespace engine
