#pragma once

#include <cstdint>

// One nested clipping level of a drawing pass: a bit of the stencil buffer
// that the clipping node's mask sets and its children are tested against.
// It lives on the stack of the node's visit; the state it changes (stencil
// and depth writing, through the renderer) is saved first and given back.
class NoloStencil {
public:
    // The deepest level in use, -1 when none. Levels 0 to 7 exist.
    static std::int32_t g_currentLayer;
    static constexpr std::int32_t kMaxLayers = 8;

    NoloStencil() = default;
    NoloStencil(const NoloStencil&) = delete;
    NoloStencil& operator=(const NoloStencil&) = delete;

    // Takes the next level, clears its bit everywhere and sets things up so
    // that what is drawn next sets the bit without touching the colours.
    // False (nothing changed) when all levels are in use.
    bool begin_before_draw_mask();
    // What is drawn next shows only where this level's bit and every
    // enclosing level's bit are set.
    void process_before_draw_child();
    // Puts the saved state back and gives the level back.
    void end();

    // A white rectangle over the whole target, whatever the matrices are.
    static void drawFullScreenQuadClearStencil();

private:
    std::uint32_t maskLayer = 0;
    std::uint32_t maskLayerBelow = 0;
    std::uint32_t maskLayerAndBelow = 0;

    bool savedStencilTestEnabled = false;
    std::uint32_t savedStencilWriteMask = 0;
    std::uint32_t savedStencilFunc = 0;
    std::int32_t savedStencilRef = 0;
    std::uint32_t savedStencilValueMask = 0;
    std::uint32_t savedStencilFail = 0;
    std::uint32_t savedStencilPassDepthFail = 0;
    std::uint32_t savedStencilPassDepthPass = 0;
    bool savedDepthWriteMask = true;

    bool began = false;
};
