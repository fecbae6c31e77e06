/*
 * Holds the built-in shader sources, the program objects made from them and the cache that hands
 * programs out by key. A ShaderProgram keeps its sources and uniform values apart from its GL
 * object, so the GL side can be dropped and the program still be valid. Uniform changes flush the
 * renderer first and raise a version number. The cache retains its dictionary for good, and both
 * its constructor and reset() go through loadDefaults().
 */
#include "engine/render/ShaderProgram.h"

#include <GLES2/gl2.h>

#include "engine/render/GLContext.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"

namespace engine {

namespace {

// Shared by the plain and the alpha-test fragment shaders, so its varyings must match the
// declarations in both.
const char* const kTexturedVertex = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform mat4 CC_MVPMatrix;
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
void main() {
    gl_Position = CC_MVPMatrix * a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
}
)";

// Multiplies the texel by the vertex colour, alpha included: a texel alpha of 0.5 with a vertex
// alpha of 0.5 gives 0.25.
const char* const kTexturedFragment = R"(
precision mediump float;
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
uniform sampler2D CC_Texture0;
void main() {
    gl_FragColor = v_fragmentColor * texture2D(CC_Texture0, v_texCoord);
}
)";

// Fragments whose texture alpha is not above the threshold leave nothing,
// not even a stencil mark.
const char* const kAlphaTestFragment = R"(
precision mediump float;
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
uniform sampler2D CC_Texture0;
uniform float CC_alpha_value;
void main() {
    vec4 texColor = texture2D(CC_Texture0, v_texCoord);
    if (texColor.a <= CC_alpha_value) discard;
    gl_FragColor = texColor * v_fragmentColor;
}
)";

const char* const kColourVertex = R"(
attribute vec4 a_position;
attribute vec4 a_color;
uniform mat4 CC_MVPMatrix;
varying lowp vec4 v_fragmentColor;
void main() {
    gl_Position = CC_MVPMatrix * a_position;
    v_fragmentColor = a_color;
}
)";

// Pairs with the colour vertex shader, which passes on no texture coordinates.
const char* const kColourFragment = R"(
precision mediump float;
varying lowp vec4 v_fragmentColor;
void main() {
    gl_FragColor = v_fragmentColor;
}
)";

}  // namespace

// ---- program ----

ShaderProgram* ShaderProgram::create(const std::string& vertexSource, const std::string& fragmentSource) {
    // Only stores the sources; no GL call is made here, so a bad shader does not show up as a null
    // result.
    auto* p = new ShaderProgram();
    p->vertexSource_ = vertexSource;
    p->fragmentSource_ = fragmentSource;
    p->autorelease();
    return p;
}

ShaderProgram::~ShaderProgram() {
    releaseDevice();
}

void ShaderProgram::setUniform(const std::string& name, float value) {
    auto it = uniforms_.find(name);
    // An equal value returns before the flush, so setting the same uniform for many nodes does not
    // break up the batch.
    if (it != uniforms_.end() && it->second == value) return;
    // What is already queued keeps the value it was drawn with.
    Director::getInstance()->getRenderer()->flush();
    uniforms_[name] = value;
    // Tells code that remembers an earlier version that the values have changed since.
    ++uniformVersion_;
}

float ShaderProgram::getUniform(const std::string& name, float fallback) const {
    auto it = uniforms_.find(name);
    return it != uniforms_.end() ? it->second : fallback;
}

void ShaderProgram::use() {
    Director::getInstance()->getRenderer()->useProgram(this);
}

void ShaderProgram::releaseDevice() {
    // A GL name means something only in the context that made it. After a context loss the same
    // number may belong to a new object, so deletion is skipped unless the context generation
    // still matches.
    if (device_.program && GLContext::isCurrentGeneration(device_.context)) glDeleteProgram(device_.program);
    // The record is emptied in either case, so a second call deletes nothing.
    device_ = Device();
}

// ---- cache ----

ShaderCache* ShaderCache::getInstance() {
    // Never freed: nodes may release their programs during static teardown.
    static ShaderCache* cache = new ShaderCache();
    return cache;
}

ShaderCache::ShaderCache() {
    programs_ = Dictionary::create();
    // create() hands back an autoreleased object elsewhere in this code, so the cache takes its
    // own reference to outlive the pool.
    programs_->retain();
    loadDefaults();
}

void ShaderCache::loadDefaults() {
    auto add = [this](const char* key, const char* vs, const char* fs) {
        // An existing entry is left in place, so nodes and cache keep sharing one object when
        // reset() runs this again.
        if (!programs_->objectForKey(key)) programs_->setObject(ShaderProgram::create(vs, fs), key);
    };
    add(kPositionTextureColor, kTexturedVertex, kTexturedFragment);
    add(kPositionTextureColorAlphaTest, kTexturedVertex, kAlphaTestFragment);
    add(kPositionColor, kColourVertex, kColourFragment);
    // With a threshold of 0 the shader discards texels whose alpha is exactly 0. On a new program
    // this call reaches the Director's renderer, so the cache must not be created from within the
    // Director's constructor.
    programForKey(kPositionTextureColorAlphaTest)->setUniform(kAlphaValueUniform, 0.f);
}

// Gives the cached object without an extra reference; callers that keep it must retain it.
ShaderProgram* ShaderCache::programForKey(const std::string& key) const {
    return static_cast<ShaderProgram*>(programs_->objectForKey(key));
}

void ShaderCache::addProgram(ShaderProgram* program, const std::string& key) {
    if (!program || key.empty()) return;
    programs_->setObject(program, key);
}

// Covers every program in the cache, added ones included, and just drops their GL objects. Sources
// and uniform values stay. Programs held outside the cache are not touched.
void ShaderCache::reloadDefaultShaders() {
    for (const auto& entry : *programs_)
        static_cast<ShaderProgram*>(entry.object)->releaseDevice();
}

void ShaderCache::reset() {
    // Walks a list of keys instead of the dictionary itself, because entries are removed along the
    // way.
    for (const std::string& key : programs_->allKeys())
        if (key != kPositionTextureColor && key != kPositionTextureColorAlphaTest && key != kPositionColor)
            programs_->removeObjectForKey(key);
    loadDefaults();
}

}  // namespace engine
