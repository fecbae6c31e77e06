/*
 * Tracks which GL context is current on each thread and provides a headless one that draws through
 * EGL into its own framebuffer. Creating a context makes it current, gives it a new generation
 * number and then builds the framebuffer. Code that keeps GL objects can store that number and
 * later ask isCurrentGeneration whether they still belong to the current context. resize replaces
 * only the framebuffer, while recreate replaces the whole context.
 */
#include "engine/render/GLContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <cstring>
#include <vector>

#include "engine/base/Log.h"
#include "engine/textures/Image.h"

namespace engine {

namespace {
constexpr const char* kTag = "GLContext";

// Per thread, because EGL's current context is per thread too.
thread_local GLContext* t_current = nullptr;
// Incremented before use, so the first generation is 1 and 0 can stand for none.
unsigned long g_generations = 0;

// Matches whole names only: EGL_KHR_image is not found inside EGL_KHR_image_base, because the
// character after the match is neither a space nor the end. The search then goes on from the next
// position. A null list counts as empty.
bool hasExtension(const char* list, const char* name) {
    if (!list) return false;
    const std::size_t n = std::strlen(name);
    for (const char* p = std::strstr(list, name); p; p = std::strstr(p + 1, name))
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    return false;
}
}  // namespace

// ---- GLContext ----

GLContext::~GLContext() {
    // Keeps t_current from pointing at a destroyed object.
    leftCurrent();
}

GLContext* GLContext::current() {
    return t_current;
}

// An object made under generation 1 fails this test once the context has been recreated as
// generation 2. It also fails on a thread with no current context.
bool GLContext::isCurrentGeneration(unsigned long generation) {
    return generation != 0 && t_current && t_current->generation_ == generation;
}

void GLContext::becameCurrent() {
    generation_ = ++g_generations;
    t_current = this;
}

// Does nothing if another context has become current on this thread in the meantime.
void GLContext::leftCurrent() {
    if (t_current == this) t_current = nullptr;
}

// Works only on the thread where this context is current, and returns false otherwise or when the
// size is not positive.
bool GLContext::readPixels(Image& out) const {
    if (t_current != this) return false;
    const int w = width();
    const int h = height();
    if (w <= 0 || h <= 0) return false;
    GLint previous = 0;
    // The caller's binding is remembered and put back after the read.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer());
    // Rows must be packed without padding to match the row size below. An alignment of 8 would
    // stretch a row of 3 pixels from 12 to 16 bytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(h));
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    std::vector<std::uint8_t> upright(bottomUp.size());
    // GL returns the bottom row first, so rows are copied in reverse: with h = 3, row 0 comes from
    // row 2.
    for (int y = 0; y < h; ++y)
        std::memcpy(&upright[static_cast<std::size_t>(y) * row], &bottomUp[static_cast<std::size_t>(h - 1 - y) * row],
                    row);
    // What was drawn with premultiplied blending.
    return out.initWithRGBA(w, h, std::move(upright), true, true);
}

std::string GLContext::rendererName() {
    if (!t_current) return std::string();
    const auto* s = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return s ? s : "";
}

// ---- headless ----

std::unique_ptr<HeadlessGLContext> HeadlessGLContext::create(int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    std::unique_ptr<HeadlessGLContext> c(new HeadlessGLContext());
    c->width_ = width;
    c->height_ = height;
    // On failure the unique_ptr destroys the object, and destroyContext does nothing when context_
    // is unset.
    if (!c->makeContext()) return nullptr;
    return c;
}

HeadlessGLContext::~HeadlessGLContext() {
    destroyContext();
}

bool HeadlessGLContext::makeContext() {
    // The display outlives the context: destroyContext leaves it alone, so recreate skips this
    // block.
    if (!display_) {
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        // Asking without a display gives the client extensions. Implementations that lack the
        // feature return null, which hasExtension takes as none.
        const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
        EGLDisplay display = EGL_NO_DISPLAY;
        // The surfaceless platform needs no window system. If it is missing or yields no display,
        // the default display is tried.
        if (getPlatformDisplay && hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless"))
            display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (display == EGL_NO_DISPLAY) display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
        EGLint major = 0, minor = 0;
        if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
            log(LogLevel::Error, kTag, "no EGL display (error 0x%x)", eglGetError());
            return false;
        }
        display_ = display;
    }
    EGLDisplay display = display_;
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        log(LogLevel::Error, kTag, "EGL cannot bind GL ES");
        return false;
    }
    EGLConfig config = nullptr;
    const char* extensions = eglQueryString(display, EGL_EXTENSIONS);
    // With either extension a context may be made without a config, so config stays null.
    // Otherwise one must be chosen.
    if (!hasExtension(extensions, "EGL_KHR_no_config_context") &&
        !hasExtension(extensions, "EGL_MESA_configless_context")) {
        // The surface type is named because EGL defaults to configs for windows, which a headless
        // display may not offer.
        const EGLint attributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
                                     EGL_NONE};
        EGLint count = 0;
        if (!eglChooseConfig(display, attributes, &config, 1, &count) || count < 1) {
            log(LogLevel::Error, kTag, "no EGL config for GL ES 2.0");
            return false;
        }
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT) {
        log(LogLevel::Error, kTag, "cannot make a GL ES 2.0 context (error 0x%x)", eglGetError());
        return false;
    }
    // No surface is bound, so all drawing has to go to the framebuffer object made below.
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        log(LogLevel::Error, kTag, "cannot make the context current (error 0x%x)", eglGetError());
        eglDestroyContext(display, context);
        return false;
    }
    // Set before makeFramebuffer, so that destroyContext can clean up if that fails.
    context_ = context;
    becameCurrent();
    if (!makeFramebuffer()) {
        destroyContext();
        return false;
    }
    return true;
}

void HeadlessGLContext::destroyContext() {
    if (!context_) return;
    // GL names mean something only in their own context; deleting them while another is current
    // would hit that context's objects.
    if (current() == this) deleteFramebuffer();
    leftCurrent();
    // EGL puts off destroying a context that is still current, so it is released first.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display_, context_);
    context_ = nullptr;
    // Zeroed even when nothing was deleted, since the names died with the context and could match
    // unrelated objects in the next one.
    fbo_ = colour_ = depthStencil_ = stencil_ = 0;
}

// Needs this context current and the four names at zero, as it overwrites them. It leaves the new
// framebuffer bound.
bool HeadlessGLContext::makeFramebuffer() {
    glGenTextures(1, &colour_);
    glBindTexture(GL_TEXTURE_2D, colour_);
    // The default minifying filter expects mipmaps, which this one-level texture does not have.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);

    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);

    const auto* glExtensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    glGenRenderbuffers(1, &depthStencil_);
    glBindRenderbuffer(GL_RENDERBUFFER, depthStencil_);
    // One packed buffer serves both attachments, and stencil_ stays 0. Without the extension,
    // depth and stencil get a buffer each.
    if (hasExtension(glExtensions, "GL_OES_packed_depth_stencil")) {
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, width_, height_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthStencil_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil_);
    } else {
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, width_, height_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthStencil_);
        glGenRenderbuffers(1, &stencil_);
        glBindRenderbuffer(GL_RENDERBUFFER, stencil_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, width_, height_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, stencil_);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        log(LogLevel::Error, kTag, "the screen's framebuffer is incomplete (0x%x)", status);
        deleteFramebuffer();
        return false;
    }
    // A context first made current without a surface has an empty viewport, and after a resize the
    // old one no longer fits.
    glViewport(0, 0, width_, height_);
    glClearColor(0, 0, 0, 1);
    glClearStencil(0);
    // Storage made without data has undefined contents, so the first frame starts from a known
    // state.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    return true;
}

// Zero names are skipped and all are reset, so calling it again is harmless. The context must be
// current.
void HeadlessGLContext::deleteFramebuffer() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (colour_) glDeleteTextures(1, &colour_);
    if (depthStencil_) glDeleteRenderbuffers(1, &depthStencil_);
    if (stencil_) glDeleteRenderbuffers(1, &stencil_);
    fbo_ = colour_ = depthStencil_ = stencil_ = 0;
}

// An unchanged size returns early and keeps the picture; a new size discards it and starts from a
// cleared framebuffer.
bool HeadlessGLContext::resize(int width, int height) {
    if (width <= 0 || height <= 0 || !context_ || current() != this) return false;
    if (width == width_ && height == height_) return true;
    deleteFramebuffer();
    width_ = width;
    height_ = height;
    return makeFramebuffer();
}

// Keeps the size and display but takes a new generation number, so GL objects from before are no
// longer usable.
bool HeadlessGLContext::recreate() {
    destroyContext();
    return makeContext();
}

}  // namespace engine
