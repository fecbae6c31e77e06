#pragma once

#include <vector>

#include "engine/base/Geometry.h"

namespace engine {

class Node;
class RenderTexture;

// What visit and draw talk to. The default renderer draws nothing: it keeps
// the transform stack and counts what was asked of it, so everything but
// pixels runs without a GL context.
class Renderer {
public:
    Renderer();
    virtual ~Renderer();

    virtual void beginFrame();
    virtual void endFrame();

    virtual void pushMatrix();
    virtual void popMatrix();
    // current = current × t (t applied first).
    virtual void multMatrix(const AffineTransform& t);
    virtual void loadIdentity();
    const AffineTransform& currentMatrix() const { return stack_.back(); }
    std::size_t matrixDepth() const { return stack_.size(); }

    // Called by nodes that would draw something.
    virtual void drawNode(Node* node);

    // Drawing into a render texture between these two; nodes are placed
    // from the texture's origin. The default keeps the matrix stack only.
    virtual void beginRenderTexture(RenderTexture* target);
    virtual void endRenderTexture(RenderTexture* target);
    // Fills the target's pixels with the colour (components 0 to 1).
    virtual void clearRenderTexture(RenderTexture* target, const Color4F& color);
    // Brings the target's pixels up to date before they are read (the GL
    // renderer reads them back here; the default has nothing to do).
    virtual void syncRenderTexture(RenderTexture* target) { (void)target; }
    std::size_t renderTargetDepth() const { return targets_.size(); }

    // The scissor test. Rectangles are in design points on GL axes (origin at
    // the bottom-left of the design area). The default keeps the state only.
    virtual bool isScissorEnabled() const { return scissorEnabled_; }
    virtual void enableScissor() { scissorEnabled_ = true; }
    virtual void disableScissor() { scissorEnabled_ = false; }
    virtual void setScissorInPoints(float x, float y, float width, float height) {
        scissorRect_ = Rect(x, y, width, height);
    }
    virtual const Rect& getScissorRect() const { return scissorRect_; }

    unsigned long framesBegun() const { return frames_; }
    unsigned long nodesDrawn() const { return drawn_; }

    // Forget cached GL state after the context was re-created.
    virtual void invalidateState() {}

private:
    std::vector<AffineTransform> stack_;
    std::vector<RenderTexture*> targets_;
    bool scissorEnabled_ = false;
    Rect scissorRect_;
    unsigned long frames_ = 0;
    unsigned long drawn_ = 0;
};

}  // namespace engine
