#pragma once

namespace engine {

// Blend factors, with the values OpenGL gives them, so the GL renderer can
// hand them on unchanged.
namespace blend {
constexpr unsigned kZero = 0;
constexpr unsigned kOne = 1;
constexpr unsigned kSrcColor = 0x0300;
constexpr unsigned kOneMinusSrcColor = 0x0301;
constexpr unsigned kSrcAlpha = 0x0302;
constexpr unsigned kOneMinusSrcAlpha = 0x0303;
constexpr unsigned kDstAlpha = 0x0304;
constexpr unsigned kOneMinusDstAlpha = 0x0305;
constexpr unsigned kDstColor = 0x0306;
constexpr unsigned kOneMinusDstColor = 0x0307;
}  // namespace blend

struct BlendFunc {
    unsigned src = blend::kOne;
    unsigned dst = blend::kOneMinusSrcAlpha;

    bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
    bool operator!=(const BlendFunc& o) const { return !(*this == o); }

    // For premultiplied pictures, and for straight alpha.
    static constexpr BlendFunc premultiplied() { return {blend::kOne, blend::kOneMinusSrcAlpha}; }
    static constexpr BlendFunc straight() { return {blend::kSrcAlpha, blend::kOneMinusSrcAlpha}; }
    static constexpr BlendFunc additive() { return {blend::kSrcAlpha, blend::kOne}; }
};

// Nodes whose blend function can be set (sprites, labels, colour layers,
// particle systems).
class BlendProtocol {
public:
    virtual ~BlendProtocol() = default;
    virtual void setBlendFunc(const BlendFunc& f) = 0;
    virtual BlendFunc getBlendFunc() const = 0;
};

}  // namespace engine
