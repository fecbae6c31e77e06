#pragma once

#include <memory>
#include <string>

namespace engine {

class Image;

// A GL ES 2.0 context made current on the rendering thread, with the
// framebuffer that stands for the screen (a framebuffer object headless,
// the window's own one in a window). Each context made gets a new
// generation number: GL objects remember the generation they were made in,
// and after a context is lost those of older generations are void (their
// names went with the old context and are not deleted).
class GLContext {
public:
    virtual ~GLContext();

    // The context current on this thread, or null.
    static GLContext* current();
    // Whether GL objects made in this generation may still be used (and
    // deleted): their context is the current one.
    static bool isCurrentGeneration(unsigned long generation);

    unsigned long generation() const { return generation_; }
    virtual int width() const = 0;
    virtual int height() const = 0;
    // The name of the screen's framebuffer.
    virtual unsigned framebuffer() const = 0;
    // Shows the frame drawn (a window swaps its buffers).
    virtual void present() {}

    // The screen's framebuffer as an upright picture (its pixels as drawn,
    // alpha as the framebuffer holds it).
    bool readPixels(Image& out) const;
    // The renderer string of the driver ("llvmpipe ...").
    static std::string rendererName();

protected:
    GLContext() = default;
    // Called by a subclass once its new context is current.
    void becameCurrent();
    // Called before its context goes away.
    void leftCurrent();

private:
    unsigned long generation_ = 0;
};

// Headless: EGL on Mesa's surfaceless platform (or the device platform),
// an ES 2.0 context without a surface, drawing into a framebuffer object
// with a colour, a 24-bit depth and an 8-bit stencil attachment. Making a
// context costs tens of milliseconds: a process makes one and shares it.
class HeadlessGLContext : public GLContext {
public:
    // Null (and a log line) when no context can be made.
    static std::unique_ptr<HeadlessGLContext> create(int width, int height);
    ~HeadlessGLContext() override;

    int width() const override { return width_; }
    int height() const override { return height_; }
    unsigned framebuffer() const override { return fbo_; }

    // A new framebuffer of that size (its contents are lost).
    bool resize(int width, int height);
    // Destroys the context with every GL object in it and makes a new one of
    // the same size: what a phone does when its surface is lost.
    bool recreate();

private:
    HeadlessGLContext() = default;
    bool makeContext();
    void destroyContext();
    bool makeFramebuffer();
    void deleteFramebuffer();

    void* display_ = nullptr;
    void* context_ = nullptr;
    unsigned fbo_ = 0;
    unsigned colour_ = 0;
    unsigned depthStencil_ = 0;
    unsigned stencil_ = 0;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace engine
