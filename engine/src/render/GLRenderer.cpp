/*
 * Draws the engine's scene nodes and primitives through OpenGL ES 2. Each draw call turns its
 * shape into vertices already moved by the current matrix and hands them to submit, which gathers
 * them while program, texture, blending and mode stay the same; flush then sends the batch to GL.
 * Textures, programs and framebuffers are made on first use and stamped with the context
 * generation, so that after a context loss they are made again. Work that changes the target,
 * clears or reads pixels must flush first, and the apply methods put masks and scissor back
 * afterwards.
 */
#include "engine/render/GLRenderer.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/GLContext.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ShaderProgram.h"
#include "engine/scene/Director.h"
#include "engine/text/GlyphRasterizer.h"
#include "engine/text/LabelTTF.h"
#include "engine/textures/Image.h"
#include "engine/textures/SpriteFrame.h"
#include "engine/textures/Texture.h"
#include "engine/ui/Scale9Sprite.h"

namespace engine {

namespace {

constexpr const char* kTag = "GLRenderer";
// These slots are tied to the shader's attribute names in compile and filled in flush, so both
// places must use the same constants.
constexpr GLuint kPosition = 0;
constexpr GLuint kColour = 1;
constexpr GLuint kTexCoord = 2;
constexpr float kPi = 3.14159265358979f;

// The GL objects of one texture; deleted with it while their context lasts.
struct GLTextureData : TextureDeviceData {
    GLuint name = 0;
    GLuint framebuffer = 0;
    GLuint depth = 0;
    GLuint stencil = 0;
    // Generation of the context that made these names. In another generation the same numbers may
    // belong to other objects or to none.
    unsigned long context = 0;
    // The texture's generation when its pixels last matched the GL copy; a difference makes
    // bindTexture upload again.
    unsigned long uploaded = 0;
    bool uploadedOnce = false;
    // The filter last set on the GL texture, with -1 for none yet, so that bindTexture sets it
    // only on a change.
    int filter = -1;
    // Remembers a refused framebuffer, so that it is not tried and logged again on each bind.
    bool framebufferFailed = false;
    // Drawn into on the GPU since its pixels were last read back.
    bool gpuNewer = false;

    ~GLTextureData() override {
        // Names from a lost context went with it, and deleting them now could hit new objects that
        // were given the same numbers.
        if (!GLContext::isCurrentGeneration(context)) return;
        if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
        if (depth) glDeleteRenderbuffers(1, &depth);
        if (stencil) glDeleteRenderbuffers(1, &stencil);
        if (name) glDeleteTextures(1, &name);
    }
};

// Data left from an earlier context counts as none. Callers then see null, and bindTexture
// replaces it.
GLTextureData* deviceOf(Texture* t) {
    auto* d = static_cast<GLTextureData*>(t->getDeviceData());
    return d && GLContext::isCurrentGeneration(d->context) ? d : nullptr;
}

bool hasExtension(const char* name) {
    const auto* list = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (!list) return false;
    const std::size_t n = std::strlen(name);
    // A plain substring match is not enough, because one extension name can be the start of a
    // longer one. The match must begin the list or follow a space, and end at a space or at the
    // end of the list.
    for (const char* p = std::strstr(list, name); p; p = std::strstr(p + 1, name))
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    return false;
}

std::uint8_t toByte(float v) {
    // Clamping comes first so that the result fits a byte; 0.5 becomes 127.5 and rounds to 128.
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}

Color4B nodeColour(const Color3B& c, std::uint8_t opacity, bool premultiply) {
    if (!premultiply) return Color4B(c.r, c.g, c.b, opacity);
    // Adding 127 before dividing by 255 rounds to the nearest value: 200 at opacity 128 gives
    // (25600 + 127) / 255 = 100. The product is computed as int, so it does not overflow the byte.
    auto mul = [opacity](std::uint8_t v) { return static_cast<std::uint8_t>((v * opacity + 127) / 255); };
    return Color4B(mul(c.r), mul(c.g), mul(c.b), opacity);
}

// Where a point of a frame's picture (its own space: x from the left, y up
// from the bottom, within rect's unrotated size) lies in the texture.
Point texel(const Rect& rect, bool rotated, float x, float y, float texW, float texH) {
    // A rotated frame lies on its side: the picture's x runs down the texture and its y runs to
    // the right. With the origin at (10, 20), the point (3, 4) reads pixel position (14, 23).
    // Unrotated and 30 high, it reads (13, 46), since texture rows count from the top.
    if (rotated) return Point((rect.origin.x + y) / texW, (rect.origin.y + x) / texH);
    return Point((rect.origin.x + x) / texW, (rect.origin.y + rect.size.height - y) / texH);
}

// Returns 0 after logging when the source does not compile, a value GL does not use for a real
// shader. On success the caller must delete the shader.
GLuint compileShader(GLenum type, const std::string& source) {
    GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char info[512] = {0};
        glGetShaderInfoLog(shader, sizeof info - 1, nullptr, info);
        log(LogLevel::Error, kTag, "shader does not compile: %s", info);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GLRenderer::GLRenderer() {
    // One opaque white pixel stands in for a missing texture in submit. Solid shapes can then go
    // through the same path as textured ones, and whatever texture coordinate they carry reads
    // this one texel.
    std::vector<std::uint8_t> px(4, 255);
    Image image;
    image.initWithRGBA(1, 1, std::move(px), true, true);
    white_ = Texture::createWithImage(image);
    white_->retain();
}

GLRenderer::~GLRenderer() {
    dropBatch();
    // The label cache holds one reference on each picture, taken in labelTexture, and gives it
    // back here.
    for (auto& entry : labels_)
        entry.second.texture->release();
    labels_.clear();
    safeRelease(white_);
}

// ---- context ----

bool GLRenderer::ready() {
    GLContext* context = GLContext::current();
    if (!context) return false;
    if (context->generation() != generation_) {
        // A new context: nothing of the old one is there.
        dropBatch();
        // The new generation must be stored before bindTarget runs: bindTarget may create GL
        // objects, and bindTexture stamps them with generation_. With the old number they would be
        // taken for lost at once.
        generation_ = context->generation();
        setDefaultState();
        bindTarget();
    }
    return true;
}

void GLRenderer::setDefaultState() {
    if (!GLContext::current()) return;
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DITHER);
    // Pixel rows are passed without padding, which agrees with the width * height * 4 sizes used
    // for uploads and reads.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glClearColor(0, 0, 0, 1);
    applyStencil();
    applyDepthWriteMask();
    applyScissor();
}

void GLRenderer::invalidateState() {
    // The context the batch was meant for is gone: nothing to draw it on.
    dropBatch();
    Renderer::invalidateState();
    // Clearing the stored generation makes ready see a difference and set up state and target
    // again, even when the current context is the one used before.
    generation_ = 0;
    if (GLContext::current()) ready();
}

// Tells how finely label text is rasterized. On screen the larger view scale wins, so scales of
// 1.5 and 2 give 2 and neither axis has to be enlarged; a render texture has one pixel per point.
float GLRenderer::targetPixelsPerPoint() const {
    if (currentRenderTexture()) return 1.f;
    const Director* d = Director::getInstance();
    return std::max(d->getViewScaleX(), d->getViewScaleY());
}

void GLRenderer::bindTarget() {
    GLContext* context = GLContext::current();
    if (!context) return;
    // Reset on each bind, so that drawing resumes once the target is usable again. While it is
    // set, submit throws away what it is given, which keeps drawing meant for a failed render
    // texture off the screen.
    discard_ = false;
    if (RenderTexture* rt = currentRenderTexture()) {
        if (!ensureFramebuffer(rt)) {
            discard_ = true;
            return;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, deviceOf(rt->getTexture())->framebuffer);
        glViewport(0, 0, rt->getPixelsWide(), rt->getPixelsHigh());
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, context->framebuffer());
        const Rect vp = Director::getInstance()->getViewPortRect();
        const GLint x = static_cast<GLint>(std::lround(vp.origin.x));
        const GLint y = static_cast<GLint>(std::lround(vp.origin.y));
        // The size is the difference of the rounded edges, not the rounded size. An origin of 10.4
        // and a width of 100.3 give edges 10 and 111, so 101 pixels; rounding the width alone
        // would give 100 and miss the last column.
        glViewport(x, y, static_cast<GLint>(std::lround(vp.getMaxX())) - x,
                   static_cast<GLint>(std::lround(vp.getMaxY())) - y);
    }
}

// ---- frame ----

void GLRenderer::beginFrame() {
    // Vertices still waiting belong to what came before this frame, and must be drawn before the
    // clear.
    flush();
    Renderer::beginFrame();
    // Counted even without a context; labelTexture and evictLabels measure the age of label
    // pictures with it.
    ++frame_;
    if (!ready()) return;
    bindTarget();
    // The whole framebuffer, whatever the scissor and masks say.
    glDisable(GL_SCISSOR_TEST);
    glStencilMask(0xFF);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClearDepthf(1.f);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    // The clear needed the masks fully open and the scissor off, so the renderer's own settings
    // are put back before anything is drawn.
    applyStencil();
    applyDepthWriteMask();
    applyScissor();
}

void GLRenderer::endFrame() {
    flush();
    Renderer::endFrame();
    // Runs after the flush, when the labels of this frame have been drawn and stamped with its
    // number.
    evictLabels();
}

// ---- programs and textures ----

bool GLRenderer::compile(ShaderProgram* program) {
    ShaderProgram::Device& dev = program->device();
    // Success and failure are both remembered for the current context. A broken shader is
    // therefore compiled and logged once per context, not on each flush.
    if (dev.program && GLContext::isCurrentGeneration(dev.context)) return true;
    if (dev.failed && GLContext::isCurrentGeneration(dev.context)) return false;
    program->releaseDevice();
    // Set before compiling, because the failed flag counts only together with a current
    // generation.
    dev.context = generation_;
    GLuint vs = compileShader(GL_VERTEX_SHADER, program->getVertexSource());
    GLuint fs = compileShader(GL_FRAGMENT_SHADER, program->getFragmentSource());
    if (!vs || !fs) {
        // One of the two may have compiled, and it would leak if it were not deleted here.
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        dev.failed = true;
        return false;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    // Attribute locations take effect when the program is linked, so they must be bound before
    // glLinkProgram.
    glBindAttribLocation(p, kPosition, "a_position");
    glBindAttribLocation(p, kColour, "a_color");
    glBindAttribLocation(p, kTexCoord, "a_texCoord");
    glLinkProgram(p);
    // Attached shaders are only marked for deletion and live as long as the program does, so they
    // need no further care whether the link succeeds or fails.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char info[512] = {0};
        glGetProgramInfoLog(p, sizeof info - 1, nullptr, info);
        log(LogLevel::Error, kTag, "program does not link: %s", info);
        glDeleteProgram(p);
        dev.failed = true;
        return false;
    }
    dev.program = p;
    // A location is -1 when the linked shader does not use the uniform; flush checks for that
    // before setting it.
    dev.mvp = glGetUniformLocation(p, "CC_MVPMatrix");
    dev.texture = glGetUniformLocation(p, "CC_Texture0");
    // A new program object holds none of the values set on an earlier one, so the version that
    // flush compares with goes back to the start.
    dev.uploadedVersion = 0;
    return true;
}

// Binds the texture to the active unit and brings its GL copy up to date: it makes the name if
// there is none in this context, uploads changed pixels and sets the filter. It needs a current
// context, and generation_ must already match it.
unsigned GLRenderer::bindTexture(Texture* texture) {
    auto* d = deviceOf(texture);
    if (!d) {
        auto fresh = std::make_unique<GLTextureData>();
        d = fresh.get();
        d->context = generation_;
        glGenTextures(1, &d->name);
        // The texture owns the data from here on. The raw pointer stays good, since only the
        // ownership moves and not the object.
        texture->setDeviceData(std::move(fresh));
    }
    glBindTexture(GL_TEXTURE_2D, d->name);
    // The separate flag is needed because a fresh record's 0 could equal the texture's own
    // generation, and the first upload would then be skipped.
    if (!d->uploadedOnce || d->uploaded != texture->getGeneration()) {
        const int w = texture->getPixelsWide();
        const int h = texture->getPixelsHigh();
        const auto& px = texture->getPixels();
        // A 64x32 texture must have 8192 bytes. With any other amount only the storage is
        // allocated, with undefined contents, so that GL does not read past the end of the vector.
        const bool whole = px.size() == static_cast<std::size_t>(w) * h * 4;
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, whole ? px.data() : nullptr);
        // OpenGL ES 2 samples textures whose sides are not powers of two only when they are
        // clamped to the edge.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        d->uploaded = texture->getGeneration();
        d->uploadedOnce = true;
        // The upload has replaced whatever was drawn into the texture on the GPU, so there is
        // nothing left to read back.
        d->gpuNewer = false;
        // Forces the filter to be set below. The GL default for shrinking expects mipmaps, and
        // without them the texture could not be sampled.
        d->filter = -1;
    }
    const int filter = texture->isAntiAlias() ? GL_LINEAR : GL_NEAREST;
    if (d->filter != filter) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        d->filter = filter;
    }
    return d->name;
}

// Makes sure the target's texture has a framebuffer in this context. It does not promise to leave
// it bound, so callers bind the one they want afterwards.
bool GLRenderer::ensureFramebuffer(RenderTexture* target) {
    Texture* texture = target->getTexture();
    if (!texture) return false;
    // Gives the texture its GL name and storage before it is attached, and uploads pixels that
    // changed since. The unbinding that follows keeps the texture from being bound for sampling
    // while it is drawn into.
    bindTexture(texture);
    glBindTexture(GL_TEXTURE_2D, 0);
    GLTextureData* d = deviceOf(texture);
    if (d->framebuffer) return true;
    if (d->framebufferFailed) return false;
    const int w = texture->getPixelsWide();
    const int h = texture->getPixelsHigh();
    glGenFramebuffers(1, &d->framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, d->framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, d->name, 0);
    if (target->getDepthStencilFormat() == DepthStencilFormat::Depth24Stencil8) {
        glGenRenderbuffers(1, &d->depth);
        glBindRenderbuffer(GL_RENDERBUFFER, d->depth);
        // With the extension one renderbuffer serves both attachments. Otherwise depth and stencil
        // get a buffer each, with depth at 16 bits.
        if (hasExtension("GL_OES_packed_depth_stencil")) {
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, w, h);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, d->depth);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, d->depth);
        } else {
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, w, h);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, d->depth);
            glGenRenderbuffers(1, &d->stencil);
            glBindRenderbuffer(GL_RENDERBUFFER, d->stencil);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, w, h);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, d->stencil);
        }
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
    }
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        log(LogLevel::Error, kTag, "render texture of %dx%d has no framebuffer (0x%x)", w, h, status);
        glDeleteFramebuffers(1, &d->framebuffer);
        if (d->depth) glDeleteRenderbuffers(1, &d->depth);
        if (d->stencil) glDeleteRenderbuffers(1, &d->stencil);
        // Zeroed so that the destructor does not delete the same names again, and so that the test
        // at the top does not take the framebuffer for a working one.
        d->framebuffer = d->depth = d->stencil = 0;
        d->framebufferFailed = true;
        return false;
    }
    if (target->getDepthStencilFormat() == DepthStencilFormat::Depth24Stencil8) {
        // New renderbuffers hold undefined values, so depth and stencil are cleared once here.
        // Colour is left alone, because it holds the pixels that bindTexture uploaded.
        glDisable(GL_SCISSOR_TEST);
        glStencilMask(0xFF);
        glDepthMask(GL_TRUE);
        glClearDepthf(1.f);
        glClearStencil(0);
        glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        applyStencil();
        applyDepthWriteMask();
        applyScissor();
    }
    return true;
}

// ---- batching ----

void GLRenderer::dropBatch() {
    // Throws the waiting vertices away without drawing them and gives back the batch's references
    // on its program and texture.
    batch_.vertices.clear();
    releaseAndNull(batch_.program);
    releaseAndNull(batch_.texture);
}

// Adds vertices to the batch, drawing the old batch first if any state differs. The mode must be
// one of separate primitives, such as GL_TRIANGLES or GL_LINES, since the vertices of several
// calls are joined end to end.
void GLRenderer::submit(ShaderProgram* program, Texture* texture, const BlendFunc& blend, unsigned mode,
                        const Vertex* v, std::size_t n) {
    if (discard_ || n == 0 || !program) return;
    // Replaced before the comparison, so that untextured shapes in a row count as having the same
    // texture and share a batch.
    if (!texture) texture = white_;
    // A new line width breaks the batch only for lines; triangles do not depend on it.
    if (batch_.program != program || batch_.texture != texture || batch_.blend != blend || batch_.mode != mode ||
        (mode == GL_LINES && batch_.lineWidth != getLineWidth())) {
        // Must come before the fields change, because flush draws with the state stored in the
        // batch.
        flush();
        assignRetained(batch_.program, program);
        assignRetained(batch_.texture, texture);
        batch_.blend = blend;
        batch_.mode = mode;
        batch_.lineWidth = getLineWidth();
    }
    batch_.vertices.insert(batch_.vertices.end(), v, v + n);
}

void GLRenderer::flush() {
    if (batch_.vertices.empty()) return;
    // Without the context the batch was meant for, or with a program that does not build, the
    // vertices are dropped; kept, they would pile up and be tried again on each call.
    if (!GLContext::current() || GLContext::current()->generation() != generation_ || !compile(batch_.program)) {
        batch_.vertices.clear();
        return;
    }
    ShaderProgram* program = batch_.program;
    ShaderProgram::Device& dev = program->device();
    glUseProgram(dev.program);
    // The projection is read now and not at submit, so vertices must be flushed before it changes.
    // Node matrices are no concern here, as vertex has already applied them.
    if (dev.mvp >= 0) glUniformMatrix4fv(dev.mvp, 1, GL_FALSE, currentProjection().m);
    if (dev.texture >= 0) glUniform1i(dev.texture, 0);
    // Named uniforms are sent only when the program's version has moved. Each location is looked
    // up once and kept, including -1 for a name the shader does not have.
    if (dev.uploadedVersion != program->getUniformVersion()) {
        for (const auto& u : program->getUniforms()) {
            auto it = dev.locations.find(u.first);
            if (it == dev.locations.end())
                it = dev.locations.emplace(u.first, glGetUniformLocation(dev.program, u.first.c_str())).first;
            if (it->second >= 0) glUniform1f(it->second, u.second);
        }
        dev.uploadedVersion = program->getUniformVersion();
    }
    glActiveTexture(GL_TEXTURE0);
    // Unit 0 was made active just before, and the sampler reads unit 0. This also uploads pixels
    // changed since the last bind.
    bindTexture(batch_.texture);
    glBlendFunc(batch_.blend.src, batch_.blend.dst);
    if (batch_.mode == GL_LINES) glLineWidth(batch_.lineWidth);

    const Vertex* v = batch_.vertices.data();
    const GLsizei stride = sizeof(Vertex);
    // With no buffer bound, the attribute pointers are addresses in the vector itself. GL reads
    // them during glDrawArrays, so the vector must not change until that call returns, and may be
    // cleared right after.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glEnableVertexAttribArray(kPosition);
    glEnableVertexAttribArray(kColour);
    glEnableVertexAttribArray(kTexCoord);
    glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, stride, &v->x);
    glVertexAttribPointer(kTexCoord, 2, GL_FLOAT, GL_FALSE, stride, &v->u);
    // Normalised, so a byte of 255 reaches the shader as 1.0.
    glVertexAttribPointer(kColour, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, &v->r);
    glDrawArrays(batch_.mode, 0, static_cast<GLsizei>(batch_.vertices.size()));
    ++drawCalls_;
    // Program and texture stay retained, so the next submit with the same state can simply add to
    // the empty batch.
    batch_.vertices.clear();
    // Marks the render texture's pixels in memory as out of date, which tells syncRenderTexture to
    // read them back.
    if (RenderTexture* rt = currentRenderTexture())
        if (GLTextureData* d = rt->getTexture() ? deviceOf(rt->getTexture()) : nullptr) d->gpuNewer = true;
}

GLRenderer::Vertex GLRenderer::vertex(const Point& p, const Point& uv, const Color4B& c) const {
    // Transforming here and not in the shader lets nodes with different matrices share one draw
    // call. With a = d = 2, b = c = 0, tx = 10 and ty = 5, the point (3, 4) becomes (16, 13).
    const AffineTransform& m = currentMatrix();
    return Vertex{m.a * p.x + m.c * p.y + m.tx, m.b * p.x + m.d * p.y + m.ty, uv.x, uv.y, c.r, c.g, c.b, c.a};
}

void GLRenderer::quad(ShaderProgram* program, Texture* texture, const BlendFunc& blend, const Point (&pos)[4],
                      const Point (&uv)[4], const Color4B& colour) {
    // Corners bottom-left, bottom-right, top-left, top-right.
    const Vertex bl = vertex(pos[0], uv[0], colour);
    const Vertex br = vertex(pos[1], uv[1], colour);
    const Vertex tl = vertex(pos[2], uv[2], colour);
    const Vertex tr = vertex(pos[3], uv[3], colour);
    // Two separate triangles, not a strip, so that one quad can follow another in the same batch.
    const Vertex v[6] = {bl, br, tl, tl, br, tr};
    submit(program, texture, blend, GL_TRIANGLES, v, 6);
}

void GLRenderer::useProgram(ShaderProgram* program) {
    if (!program || !ready()) return;
    // Waiting vertices go first: flush selects the batch's own program, so the other order would
    // undo the choice made here. The choice lasts until the next flush that draws.
    flush();
    if (compile(program)) glUseProgram(program->device().program);
}

// ---- nodes ----

namespace {
// The node's own program wins if it is a ShaderProgram; if it has none, the cached one for the
// given key is used.
ShaderProgram* programOf(Node* node, const char* fallback) {
    if (auto* p = dynamic_cast<ShaderProgram*>(node->getShaderProgram())) return p;
    return ShaderCache::getInstance()->programForKey(fallback);
}
}  // namespace

void GLRenderer::drawNode(Node* node) {
    Renderer::drawNode(node);
    if (!node || !ready()) return;
    // The label test comes before the sprite test, so that a node matching both is drawn from its
    // text. A node of none of these types draws nothing here.
    if (auto* label = dynamic_cast<LabelTTF*>(node))
        drawLabel(label);
    else if (auto* sprite = dynamic_cast<Sprite*>(node))
        drawSprite(sprite);
    else if (auto* layer = dynamic_cast<LayerColor*>(node))
        drawLayerColor(layer);
    else if (auto* nine = dynamic_cast<Scale9Sprite*>(node))
        drawScale9(nine);
    else if (auto* timer = dynamic_cast<ProgressTimer*>(node))
        drawProgress(timer);
    else if (auto* system = dynamic_cast<ParticleSystem*>(node))
        drawParticles(system);
}

void GLRenderer::drawSprite(Sprite* sprite) {
    const Rect& rect = sprite->getTextureRect();
    if (rect.size.width <= 0 || rect.size.height <= 0) return;
    Texture* texture = sprite->getTexture();
    const Point o = sprite->getOffsetPosition();
    const float w = rect.size.width;
    const float h = rect.size.height;
    const Point pos[4] = {Point(o.x, o.y), Point(o.x + w, o.y), Point(o.x, o.y + h), Point(o.x + w, o.y + h)};
    // The middle of the texture is used for all corners when the sprite has no texture, and then
    // reads the white pixel.
    Point uv[4] = {Point(0.5f, 0.5f), Point(0.5f, 0.5f), Point(0.5f, 0.5f), Point(0.5f, 0.5f)};
    if (texture) {
        const float tw = static_cast<float>(texture->getPixelsWide());
        const float th = static_cast<float>(texture->getPixelsHigh());
        if (sprite->isTextureRectRotated()) {
            // Rotated, the picture's height spans texture columns and its width spans rows. For
            // origin (10, 20), w = 30 and h = 40 in a 100x100 texture, u runs from 0.1 to 0.5 and
            // v from 0.2 to 0.5.
            float left = rect.origin.x / tw, right = (rect.origin.x + h) / tw;
            float top = rect.origin.y / th, bottom = (rect.origin.y + w) / th;
            // The picture's x runs along v here, so a horizontal flip swaps top and bottom, the
            // reverse of the unrotated case.
            if (sprite->isFlipX()) std::swap(top, bottom);
            if (sprite->isFlipY()) std::swap(left, right);
            uv[0] = Point(left, top);
            uv[1] = Point(left, bottom);
            uv[2] = Point(right, top);
            uv[3] = Point(right, bottom);
        } else {
            float left = rect.origin.x / tw, right = (rect.origin.x + w) / tw;
            float top = rect.origin.y / th, bottom = (rect.origin.y + h) / th;
            if (sprite->isFlipX()) std::swap(left, right);
            if (sprite->isFlipY()) std::swap(top, bottom);
            // Texture rows count downwards while node space has y up, so the lower corners take
            // the larger v.
            uv[0] = Point(left, bottom);
            uv[1] = Point(right, bottom);
            uv[2] = Point(left, top);
            uv[3] = Point(right, top);
        }
    }
    quad(programOf(sprite, ShaderCache::kPositionTextureColor), texture, sprite->getBlendFunc(), pos, uv,
         nodeColour(sprite->getColor(), sprite->getOpacity(), sprite->isOpacityModifyRGB()));
}

Texture* GLRenderer::labelTexture(LabelTTF* label, float scale) {
    const Size& size = label->getContentSize();
    // The key holds all that shapes the picture: text, size, box, alignment, scale and font.
    // Colour is not in it, because it is applied to the vertices; a label that only changes colour
    // keeps its picture.
    std::string key = label->getString();
    char tail[160];
    // Numbers are rounded in the key, so scales of 1.999 and 2.001 both read 2.00 and share a
    // picture. The font name is added outside this buffer, so its length cannot cut the key short.
    std::snprintf(tail, sizeof tail, "\x1f%.3f|%.3f|%.3f|%d|%d|%.2f|", label->getFontSize(), size.width, size.height,
                  static_cast<int>(label->getHorizontalAlignment()), static_cast<int>(label->getVerticalAlignment()),
                  scale);
    key += tail;
    key += label->getFontName();
    auto it = labels_.find(key);
    if (it == labels_.end()) {
        Image image;
        GlyphRasterizer::getInstance()->render(label->getLines(), label->getFontName(), label->getFontSize(), size,
                                               label->getHorizontalAlignment(), label->getVerticalAlignment(), scale,
                                               image);
        Texture* texture = Texture::createWithImage(image);
        // A failure is not cached, so the text is tried again at the next draw.
        if (!texture) return nullptr;
        texture->retain();
        it = labels_.emplace(key, LabelEntry{texture, frame_}).first;
    }
    // Stamped on each use, which keeps evictLabels from dropping a picture still on show.
    it->second.lastFrame = frame_;
    return it->second.texture;
}

void GLRenderer::evictLabels() {
    // A picture not drawn for two frames goes; a label that comes back draws
    // its text again.
    for (auto it = labels_.begin(); it != labels_.end();) {
        // A picture last drawn in frame 10 is kept at the end of frames 11 and 12 (10 + 2 < 12 is
        // false) and released at the end of 13.
        if (it->second.lastFrame + 2 < frame_) {
            it->second.texture->release();
            it = labels_.erase(it);
        } else {
            ++it;
        }
    }
}

void GLRenderer::drawLabel(LabelTTF* label) {
    const Size& size = label->getContentSize();
    if (size.width <= 0 || size.height <= 0 || label->getLines().empty()) return;
    Texture* texture = labelTexture(label, targetPixelsPerPoint());
    if (!texture) return;
    const Point pos[4] = {Point(0, 0), Point(size.width, 0), Point(0, size.height), Point(size.width, size.height)};
    // The picture's first row is its top and lies at v = 0, so the lower corners take v = 1. Flips
    // mirror these coordinates and leave the positions as they are.
    Point uv[4] = {Point(0, 1), Point(1, 1), Point(0, 0), Point(1, 0)};
    if (label->isFlipX())
        for (Point& p : uv)
            p.x = 1.f - p.x;
    if (label->isFlipY())
        for (Point& p : uv)
            p.y = 1.f - p.y;
    // The text picture is treated as premultiplied, so the colour is multiplied by the opacity
    // too.
    quad(programOf(label, ShaderCache::kPositionTextureColor), texture, label->getBlendFunc(), pos, uv,
         nodeColour(label->getColor(), label->getOpacity(), true));
}

void GLRenderer::drawLayerColor(LayerColor* layer) {
    const Size& size = layer->getContentSize();
    const Point pos[4] = {Point(0, 0), Point(size.width, 0), Point(0, size.height), Point(size.width, size.height)};
    const Point uv[4] = {Point(0.5f, 0.5f), Point(0.5f, 0.5f), Point(0.5f, 0.5f), Point(0.5f, 0.5f)};
    // The null texture becomes the white pixel in submit, and the colour is passed straight, not
    // multiplied by the opacity.
    quad(programOf(layer, ShaderCache::kPositionColor), nullptr, layer->getBlendFunc(), pos, uv,
         nodeColour(layer->getColor(), layer->getOpacity(), false));
}

void GLRenderer::drawScale9(Scale9Sprite* nine) {
    SpriteFrame* frame = nine->getSpriteFrame();
    if (!frame) return;
    Texture* texture = frame->getTexture();
    const Rect& rect = frame->getRect();
    const Size original = frame->getOriginalSize();
    const bool rotated = frame->isRotated();
    const float tw = texture ? static_cast<float>(texture->getPixelsWide()) : 1.f;
    const float th = texture ? static_cast<float>(texture->getPixelsHigh()) : 1.f;
    // A trimmed frame's picture sits inside its untrimmed size.
    const float ox = (original.width - rect.size.width) / 2.f + frame->getOffset().x;
    const float oy = (original.height - rect.size.height) / 2.f + frame->getOffset().y;
    auto map = [&](float x, float y) {
        if (!texture) return Point(0.5f, 0.5f);
        // Points in the trimmed margin are pulled to the picture's nearest edge, so they do not
        // read a neighbour in the same texture. With the picture starting at 25, x = 10 becomes 0.
        const float lx = std::clamp(x - ox, 0.f, rect.size.width);
        const float ly = std::clamp(y - oy, 0.f, rect.size.height);
        return texel(rect, rotated, lx, ly, tw, th);
    };
    ShaderProgram* program = programOf(nine, ShaderCache::kPositionTextureColor);
    const Color4B colour =
        nodeColour(nine->getColor(), nine->getOpacity(), !texture || texture->hasPremultipliedAlpha());
    // Counts through the enum values, so the parts must stay numbered without gaps from BottomLeft
    // to TopRight.
    for (int part = Scale9Sprite::BottomLeft; part <= Scale9Sprite::TopRight; ++part) {
        const Rect src = nine->partSource(static_cast<Scale9Sprite::Part>(part));
        const Rect dst = nine->partDestination(static_cast<Scale9Sprite::Part>(part));
        // A part with no width or height, in the source or on screen, has nothing to show and is
        // skipped.
        if (dst.size.width <= 0 || dst.size.height <= 0 || src.size.width <= 0 || src.size.height <= 0) continue;
        const Point pos[4] = {Point(dst.getMinX(), dst.getMinY()), Point(dst.getMaxX(), dst.getMinY()),
                              Point(dst.getMinX(), dst.getMaxY()), Point(dst.getMaxX(), dst.getMaxY())};
        const Point uv[4] = {map(src.getMinX(), src.getMinY()), map(src.getMaxX(), src.getMinY()),
                             map(src.getMinX(), src.getMaxY()), map(src.getMaxX(), src.getMaxY())};
        quad(program, texture, nine->getBlendFunc(), pos, uv, colour);
    }
}

void GLRenderer::drawProgress(ProgressTimer* timer) {
    Sprite* sprite = timer->getSprite();
    // The picture, colour and blending come from the timer's sprite, while the program is the
    // timer's own if it has one.
    if (!sprite || timer->getPercentage() <= 0.f) return;
    const Size size = timer->getContentSize();
    if (size.width <= 0 || size.height <= 0) return;
    Texture* texture = sprite->getTexture();
    const Rect& rect = sprite->getTextureRect();
    const Point offset = sprite->getOffsetPosition();
    const float tw = texture ? static_cast<float>(texture->getPixelsWide()) : 1.f;
    const float th = texture ? static_cast<float>(texture->getPixelsHigh()) : 1.f;
    // A point of the timer's content to the sprite's picture.
    auto map = [&](const Point& p) {
        if (!texture) return Point(0.5f, 0.5f);
        // Clamped to the picture before flipping, so that a flip mirrors within the picture's own
        // width and height.
        float x = std::clamp(p.x - offset.x, 0.f, rect.size.width);
        float y = std::clamp(p.y - offset.y, 0.f, rect.size.height);
        if (sprite->isFlipX()) x = rect.size.width - x;
        if (sprite->isFlipY()) y = rect.size.height - y;
        return texel(rect, sprite->isTextureRectRotated(), x, y, tw, th);
    };
    ShaderProgram* program = programOf(timer, ShaderCache::kPositionTextureColor);
    const Color4B colour = nodeColour(sprite->getColor(), sprite->getOpacity(), sprite->isOpacityModifyRGB());
    const BlendFunc blend = sprite->getBlendFunc();

    if (timer->getType() == ProgressTimer::Type::Bar) {
        const Rect r = timer->visibleBarRect();
        if (r.size.width <= 0 || r.size.height <= 0) return;
        const Point pos[4] = {Point(r.getMinX(), r.getMinY()), Point(r.getMaxX(), r.getMinY()),
                              Point(r.getMinX(), r.getMaxY()), Point(r.getMaxX(), r.getMaxY())};
        // Coordinates follow from the positions, so a partly filled bar shows a cut piece of the
        // picture, not the whole of it squeezed.
        const Point uv[4] = {map(pos[0]), map(pos[1]), map(pos[2]), map(pos[3])};
        quad(program, texture, blend, pos, uv, colour);
        return;
    }

    // Radial: a fan from the midpoint, sweeping clockwise from twelve
    // o'clock (anticlockwise reversed) through the given share of a turn.
    const float W = size.width, H = size.height;
    const Point mid(W * timer->getMidpoint().x, H * timer->getMidpoint().y);
    const bool reverse = timer->isReverseDirection();
    // At 25 percent the sweep is a quarter turn, pi / 2.
    const float sweep = 2.f * kPi * timer->getPercentage() / 100.f;
    // Angle 0 points straight up. Taking x from the sine makes growing angles turn clockwise, and
    // negating it turns them the other way.
    auto direction = [&](float phi) { return Point(reverse ? -std::sin(phi) : std::sin(phi), std::cos(phi)); };
    // Finds where a ray from the midpoint leaves the box: the nearest border it meets wins. In a
    // 100x50 box with the midpoint at (50, 25), the direction (1, 0) gives t = 50 and the point
    // (100, 25). Components near zero are skipped, as dividing by them would give huge or
    // undefined distances.
    auto edge = [&](const Point& d) {
        float t = 1e30f;
        if (d.x > 1e-6f) t = std::min(t, (W - mid.x) / d.x);
        if (d.x < -1e-6f) t = std::min(t, -mid.x / d.x);
        if (d.y > 1e-6f) t = std::min(t, (H - mid.y) / d.y);
        if (d.y < -1e-6f) t = std::min(t, -mid.y / d.y);
        return mid + d * t;
    };
    // The reverse of direction: x comes first in atan2, so the angle counts from straight up, and
    // it is brought into 0 to 2 pi to be compared with the sweep.
    auto angleOf = [&](const Point& corner) {
        const Point d = corner - mid;
        float phi = std::atan2(reverse ? -d.x : d.x, d.y);
        if (phi < 0) phi += 2.f * kPi;
        return phi;
    };
    std::vector<std::pair<float, Point>> corners;
    for (const Point& c : {Point(W, H), Point(W, 0), Point(0, 0), Point(0, H)})
        corners.emplace_back(angleOf(c), c);
    // The fan needs its corners in sweep order, and that order depends on the midpoint and the
    // direction of turning.
    std::sort(corners.begin(), corners.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Point> fan{mid, edge(direction(0))};
    // Only corners strictly inside the sweep are added, since the two edge points close its ends.
    // For a centred 100x100 timer at 25 percent the fan is (50, 50), (50, 100), (100, 100), (100,
    // 50), which makes two triangles.
    for (const auto& c : corners)
        if (c.first > 0.f && c.first < sweep) fan.push_back(c.second);
    fan.push_back(edge(direction(sweep)));
    std::vector<Vertex> tris;
    tris.reserve((fan.size() - 2) * 3);
    // The fan is written out as separate triangles, because a batch joins the vertices of several
    // calls and a GL fan could not be joined that way.
    for (std::size_t i = 1; i + 1 < fan.size(); ++i)
        for (const Point& p : {fan[0], fan[i], fan[i + 1]})
            tris.push_back(vertex(p, map(p), colour));
    submit(program, texture, blend, GL_TRIANGLES, tris.data(), tris.size());
}

void GLRenderer::drawParticles(ParticleSystem* system) {
    Texture* texture = system->getTexture();
    const bool premultiply = !texture || texture->hasPremultipliedAlpha();
    // Subtracting the system's present place cancels its movement: if it moves by 10 to the right,
    // Relative centres move 10 to the left in its own space. Free does the same with its place in
    // the world. Grouped particles skip this and travel with the system.
    Point shift;
    if (system->getPositionType() == ParticleSystem::PositionType::Free)
        shift = system->convertToWorldSpace(Point());
    else if (system->getPositionType() == ParticleSystem::PositionType::Relative)
        shift = system->getPosition();
    const bool grouped = system->getPositionType() == ParticleSystem::PositionType::Grouped;
    const Point uv[4] = {Point(0, 1), Point(1, 1), Point(0, 0), Point(1, 0)};
    std::vector<Vertex> v;
    v.reserve(system->getParticles().size() * 6);
    for (const Particle& p : system->getParticles()) {
        const Point centre = grouped ? p.pos : p.pos + p.startPos - shift;
        const float half = p.size / 2.f;
        // Alpha is clamped before it scales the colour, so a value above 1 cannot brighten a
        // premultiplied particle.
        const float a = std::clamp(p.color.a, 0.f, 1.f);
        const float k = premultiply ? a : 1.f;
        const Color4B c(toByte(p.color.r * k), toByte(p.color.g * k), toByte(p.color.b * k), toByte(a));
        // The rotation is in degrees and clockwise, while the formula below turns anticlockwise,
        // hence the minus. At 90 degrees the top right corner (half, half) lands at (half, -half).
        const float r = -p.rotation * kPi / 180.f;
        const float cr = std::cos(r), sr = std::sin(r);
        auto corner = [&](float x, float y) { return Point(x * cr - y * sr + centre.x, x * sr + y * cr + centre.y); };
        const Point pos[4] = {corner(-half, -half), corner(half, -half), corner(-half, half), corner(half, half)};
        const Vertex bl = vertex(pos[0], uv[0], c), br = vertex(pos[1], uv[1], c), tl = vertex(pos[2], uv[2], c),
                     tr = vertex(pos[3], uv[3], c);
        for (const Vertex& x : {bl, br, tl, tl, br, tr})
            v.push_back(x);
    }
    // The whole system goes in as one submit, and submit ignores it when there are no particles.
    submit(programOf(system, ShaderCache::kPositionTextureColor), texture, system->getBlendFunc(), GL_TRIANGLES,
           v.data(), v.size());
}

// ---- primitives ----

void GLRenderer::drawSolidRect(const Point& origin, const Point& destination, const Color4F& color) {
    Renderer::drawSolidRect(origin, destination, color);
    if (!ready()) return;
    // The colour is not multiplied by its alpha, which matches the straight blending used below.
    const Color4B c(toByte(color.r), toByte(color.g), toByte(color.b), toByte(color.a));
    const Point pos[4] = {Point(origin.x, origin.y), Point(destination.x, origin.y), Point(origin.x, destination.y),
                          Point(destination.x, destination.y)};
    const Point uv[4] = {Point(), Point(), Point(), Point()};
    quad(ShaderCache::getInstance()->programForKey(ShaderCache::kPositionColor), nullptr, BlendFunc::straight(), pos,
         uv, c);
}

void GLRenderer::drawLine(const Point& from, const Point& to) {
    Renderer::drawLine(from, to);
    if (!ready()) return;
    const Color4B& c = getDrawColor();
    const Vertex v[2] = {vertex(from, Point(), c), vertex(to, Point(), c)};
    // The width is not passed along; submit takes it from getLineWidth and starts a new batch when
    // it differs.
    submit(ShaderCache::getInstance()->programForKey(ShaderCache::kPositionColor), nullptr, BlendFunc::straight(),
           GL_LINES, v, 2);
}

// ---- render textures ----

void GLRenderer::beginRenderTexture(RenderTexture* target) {
    Renderer::beginRenderTexture(target);
    if (!ready()) return;
    // The base class has made the target current by now, and bindTarget looks it up there. The
    // scissor must follow, because view scale and offset count only on screen.
    bindTarget();
    applyScissor();
}

void GLRenderer::endRenderTexture(RenderTexture* target) {
    // Must be read before the base class ends the target, because that changes which one is
    // current. If another target is current, the GL bindings are left as they are.
    const bool ours = currentRenderTexture() == target;
    Renderer::endRenderTexture(target);
    if (!ours || !ready()) return;
    bindTarget();
    applyScissor();
}

void GLRenderer::clearRenderTexture(RenderTexture* target, const Color4F& color) {
    if (!target || !target->getTexture() || !ready()) {
        Renderer::clearRenderTexture(target, color);
        return;
    }
    // Waiting vertices may be meant for this very target, and must land before the clear, not
    // after it.
    flush();
    if (!ensureFramebuffer(target)) return;
    GLTextureData* d = deviceOf(target->getTexture());
    glBindFramebuffer(GL_FRAMEBUFFER, d->framebuffer);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(color.r, color.g, color.b, color.a);
    GLbitfield bits = GL_COLOR_BUFFER_BIT;
    if (target->getDepthStencilFormat() == DepthStencilFormat::Depth24Stencil8) {
        glDepthMask(GL_TRUE);
        glStencilMask(0xFF);
        glClearDepthf(target->getClearDepth());
        glClearStencil(target->getClearStencil());
        bits |= GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
    }
    glClear(bits);
    // Back to the default clear colour that setDefaultState chose.
    glClearColor(0, 0, 0, 1);
    d->gpuNewer = true;
    applyStencil();
    applyDepthWriteMask();
    // The cleared target need not be the current one, so drawing is pointed back to where it was
    // going.
    bindTarget();
    applyScissor();
}

void GLRenderer::syncRenderTexture(RenderTexture* target) {
    Texture* texture = target ? target->getTexture() : nullptr;
    if (!texture || !ready()) return;
    // Comes before the test below, because flush may draw into this texture and set gpuNewer.
    flush();
    GLTextureData* d = deviceOf(texture);
    if (!d || !d->framebuffer || !d->gpuNewer) return;
    const int w = texture->getPixelsWide();
    const int h = texture->getPixelsHigh();
    std::vector<std::uint8_t>& px = texture->pixels();
    px.resize(static_cast<std::size_t>(w) * h * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, d->framebuffer);
    // Reading and uploading both start with the lowest row, so the pixels go back in the order
    // bindTexture would send them and need no flip.
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    // The pixels now agree with the GL texture: no upload for this change.
    texture->markChanged();
    // Taken after markChanged, so that the recorded number is the new one and the next bindTexture
    // does not upload the same pixels.
    d->uploaded = texture->getGeneration();
    d->gpuNewer = false;
    bindTarget();
}

std::vector<std::uint8_t> GLRenderer::readPixels(int x, int y, int width, int height) {
    std::vector<std::uint8_t> out;
    // An empty size or a missing context gives an empty vector, which readPixel turns into
    // transparent black.
    if (width <= 0 || height <= 0 || !ready()) return out;
    flush();
    out.resize(static_cast<std::size_t>(width) * height * 4);
    // Reads from the framebuffer bound at the moment, in its own pixels counted from the bottom
    // left corner.
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    return out;
}

Color4B GLRenderer::readPixel(int x, int y) {
    std::vector<std::uint8_t> p = readPixels(x, y, 1, 1);
    if (p.size() < 4) return Color4B(0, 0, 0, 0);
    return Color4B(p[0], p[1], p[2], p[3]);
}

// ---- state ----

void GLRenderer::applyStencil() {
    if (!GLContext::current()) return;
    const StencilState& s = getStencilState();
    if (s.enabled)
        glEnable(GL_STENCIL_TEST);
    else
        glDisable(GL_STENCIL_TEST);
    // The write mask limits glClear as well as drawing, which is why the clears open it first and
    // call this method afterwards.
    glStencilMask(s.writeMask);
    glStencilFunc(s.func, s.ref, s.valueMask);
    glStencilOp(s.fail, s.depthFail, s.depthPass);
}

void GLRenderer::applyDepthWriteMask() {
    if (!GLContext::current()) return;
    glDepthMask(getDepthWriteMask() ? GL_TRUE : GL_FALSE);
}

void GLRenderer::applyScissor() {
    if (!GLContext::current()) return;
    if (!isScissorEnabled()) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    const Rect& r = getScissorRect();
    // In a render texture points and pixels are the same, so the rectangle is used unscaled.
    float sx = 1.f, sy = 1.f, ox = 0.f, oy = 0.f;
    if (!currentRenderTexture()) {
        const Director* d = Director::getInstance();
        sx = d->getViewScaleX();
        sy = d->getViewScaleY();
        ox = d->getViewOffset().x;
        oy = d->getViewOffset().y;
    }
    // Edges are rounded, not sizes, so that neighbouring rectangles meet. At a scale of 1.5, the
    // spans 0 to 5 and 5 to 10 become 0 to 8 and 8 to 15, with no gap or overlap.
    const long x0 = std::lround(r.getMinX() * sx + ox);
    const long y0 = std::lround(r.getMinY() * sy + oy);
    const long x1 = std::lround(r.getMaxX() * sx + ox);
    const long y1 = std::lround(r.getMaxY() * sy + oy);
    glEnable(GL_SCISSOR_TEST);
    // GL refuses a negative size and would keep the previous scissor, so an inverted rectangle
    // becomes an empty one that lets nothing through.
    glScissor(static_cast<GLint>(x0), static_cast<GLint>(y0), static_cast<GLsizei>(std::max(0L, x1 - x0)),
              static_cast<GLsizei>(std::max(0L, y1 - y0)));
}

}  // namespace engine
