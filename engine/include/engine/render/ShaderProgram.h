#pragma once

#include <map>
#include <string>

#include "engine/base/Containers.h"
#include "engine/base/Object.h"

namespace engine {

// A GLSL ES 1.00 program: its sources and the values of its float uniforms.
// The values are kept here and handed to GL whenever the program draws, so
// they may be set with or without a context and survive a lost one. The
// attributes are a_position, a_texCoord and a_color; the renderer sets the
// uniforms CC_MVPMatrix and CC_Texture0 itself. The GL program is made on
// first use and deleted with the object.
class ShaderProgram : public Object {
public:
    static ShaderProgram* create(const std::string& vertexSource, const std::string& fragmentSource);
    ~ShaderProgram() override;

    const std::string& getVertexSource() const { return vertexSource_; }
    const std::string& getFragmentSource() const { return fragmentSource_; }

    // Sets a float uniform by name (what is drawn with the program so far
    // keeps the old value).
    void setUniform(const std::string& name, float value);
    float getUniform(const std::string& name, float fallback = 0.f) const;
    const std::map<std::string, float>& getUniforms() const { return uniforms_; }
    // Bumped by every change of a uniform.
    unsigned long getUniformVersion() const { return uniformVersion_; }

    // Makes this the program in use (GL renderer); a node draws with its own
    // program whatever is in use.
    void use();

    // The GL side, kept by the GL renderer: the program's name and the
    // context it belongs to (0: not made).
    struct Device {
        unsigned program = 0;
        unsigned long context = 0;
        int mvp = -1;
        int texture = -1;
        std::map<std::string, int> locations;
        unsigned long uploadedVersion = 0;
        bool failed = false;
    };
    Device& device() { return device_; }
    // Drops the GL program (deleted when its context is still current).
    void releaseDevice();

private:
    ShaderProgram() = default;

    std::string vertexSource_;
    std::string fragmentSource_;
    std::map<std::string, float> uniforms_;
    unsigned long uniformVersion_ = 1;
    Device device_;
};

// The engine's programs by key. The standard ones always exist:
//  - "ShaderPositionTextureColor": texture × vertex colour (sprites, labels,
//    nine-slice sprites, progress timers, particles);
//  - "ShaderPositionTextureColorAlphaTest": the same, discarding fragments
//    whose texture alpha is not above the uniform "CC_alpha_value";
//  - "ShaderPositionColor": vertex colour only (colour layers, primitives).
class ShaderCache {
public:
    static constexpr const char* kPositionTextureColor = "ShaderPositionTextureColor";
    static constexpr const char* kPositionTextureColorAlphaTest = "ShaderPositionTextureColorAlphaTest";
    static constexpr const char* kPositionColor = "ShaderPositionColor";
    static constexpr const char* kAlphaValueUniform = "CC_alpha_value";

    static ShaderCache* getInstance();

    // Null for an unknown key.
    ShaderProgram* programForKey(const std::string& key) const;
    // Keeps the program under the key, replacing one there.
    void addProgram(ShaderProgram* program, const std::string& key);

    // After the GL context was re-created: every program is made again on
    // its next use (the old GL names died with the old context).
    void reloadDefaultShaders();
    // The standard programs with their first uniform values, the others
    // dropped (a fresh process, for tests).
    void reset();

    ShaderCache(const ShaderCache&) = delete;
    ShaderCache& operator=(const ShaderCache&) = delete;

private:
    ShaderCache();
    void loadDefaults();

    Dictionary* programs_;
};

}  // namespace engine
