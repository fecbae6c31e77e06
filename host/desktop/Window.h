#pragma once

#include <SDL2/SDL.h>

#include <memory>

#include "HostInput.h"
#include "engine/render/GLContext.h"

namespace host {

// What one window event means to the game.
struct WindowInput {
    enum class Kind { None, Touch, Back, Close };
    Kind kind = Kind::None;
    TouchRecord touch;
};

// The mouse is finger 0 (down, moves while held, up); Escape and Backspace
// are the back key; closing the window ends the launcher. `mouseDown`
// carries whether the left button is held between events.
WindowInput translateWindowEvent(const SDL_Event& event, bool& mouseDown);

// A window of the surface's size with a GL ES 2.0 context (8-bit stencil,
// 24-bit depth) through SDL2; its own framebuffer is the screen.
class WindowGLContext : public engine::GLContext {
public:
    // Null when there is no display (SDL then offers only its offscreen or
    // dummy driver) or no such context can be made.
    static std::unique_ptr<WindowGLContext> create(int width, int height, const char* title);
    ~WindowGLContext() override;

    int width() const override { return width_; }
    int height() const override { return height_; }
    unsigned framebuffer() const override { return 0; }
    void present() override;

    // Destroys the GL context and makes a new one for the same window.
    bool recreate();
    // Hands pending window events to the game's input; false once the
    // window was closed.
    bool pollEvents();

private:
    WindowGLContext() = default;
    bool makeContext();

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    bool mouseDown_ = false;
    bool closed_ = false;
};

}  // namespace host
