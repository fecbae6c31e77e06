#pragma once

namespace engine {

// Stencil functions and operations, with the values OpenGL gives them, so
// code above the renderer needs no GL header.
namespace stencil {
constexpr unsigned kNever = 0x0200;
constexpr unsigned kLess = 0x0201;
constexpr unsigned kEqual = 0x0202;
constexpr unsigned kLequal = 0x0203;
constexpr unsigned kGreater = 0x0204;
constexpr unsigned kNotEqual = 0x0205;
constexpr unsigned kGequal = 0x0206;
constexpr unsigned kAlways = 0x0207;

constexpr unsigned kZero = 0;
constexpr unsigned kKeep = 0x1E00;
constexpr unsigned kReplace = 0x1E01;
constexpr unsigned kIncr = 0x1E02;
constexpr unsigned kDecr = 0x1E03;
constexpr unsigned kInvert = 0x150A;
constexpr unsigned kIncrWrap = 0x8507;
constexpr unsigned kDecrWrap = 0x8508;
}  // namespace stencil

// The stencil test as GL keeps it; the defaults are GL's.
struct StencilState {
    bool enabled = false;
    unsigned writeMask = 0xFFFFFFFFu;
    unsigned func = stencil::kAlways;
    int ref = 0;
    unsigned valueMask = 0xFFFFFFFFu;
    unsigned fail = stencil::kKeep;
    unsigned depthFail = stencil::kKeep;
    unsigned depthPass = stencil::kKeep;

    bool operator==(const StencilState& o) const {
        return enabled == o.enabled && writeMask == o.writeMask && func == o.func && ref == o.ref &&
               valueMask == o.valueMask && fail == o.fail && depthFail == o.depthFail && depthPass == o.depthPass;
    }
    bool operator!=(const StencilState& o) const { return !(*this == o); }
};

}  // namespace engine
