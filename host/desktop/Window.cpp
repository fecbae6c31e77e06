/*
 * Opens an SDL2 window with a GL ES context and turns its events into the game's touches and back
 * key. create() brings up SDL video, the window and the context in that order, and the destructor
 * undoes them in reverse, also for an object whose context failed. pollEvents() drains SDL's queue
 * through translateWindowEvent(), which keeps no state itself: the held button lives in
 * mouseDown_, and a close request stays in closed_ for good.
 */
#include "Window.h"

#include <cstring>

#include "engine/base/Log.h"

namespace host {

namespace {
constexpr const char* kTag = "window";
}

WindowInput translateWindowEvent(const SDL_Event& event, bool& mouseDown) {
    WindowInput in;
    auto touch = [&](TouchPhase phase, int x, int y) {
        in.kind = WindowInput::Kind::Touch;
        in.touch.phase = phase;
        in.touch.id = 0;
        in.touch.x = static_cast<float>(x);
        in.touch.y = static_cast<float>(y);
    };
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            // The held flag keeps touches in order: a second press while held, or a release with
            // no press before it, yields None, so Began and Ended come in pairs.
            if (event.button.button == SDL_BUTTON_LEFT && !mouseDown) {
                mouseDown = true;
                touch(TouchPhase::Began, event.button.x, event.button.y);
            }
            break;
        case SDL_MOUSEMOTION:
            // A mouse moving with no button held is dropped, since a finger has no such state.
            if (mouseDown) touch(TouchPhase::Moved, event.motion.x, event.motion.y);
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT && mouseDown) {
                mouseDown = false;
                touch(TouchPhase::Ended, event.button.x, event.button.y);
            }
            break;
        case SDL_KEYDOWN:
            // SDL repeats the key-down event while a key is held; skipping repeats makes one long
            // press a single Back.
            if (!event.key.repeat && (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_BACKSPACE))
                in.kind = WindowInput::Kind::Back;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) in.kind = WindowInput::Kind::Close;
            break;
        case SDL_QUIT:
            in.kind = WindowInput::Kind::Close;
            break;
        default:
            break;
    }
    return in;
}

std::unique_ptr<WindowGLContext> WindowGLContext::create(int width, int height, const char* title) {
    // Checked before SDL is started, so there is nothing to undo.
    if (width <= 0 || height <= 0) return nullptr;
    // The JVM keeps its own signal handlers.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        engine::log(engine::LogLevel::Info, kTag, "no display: %s", SDL_GetError());
        return nullptr;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    // These drivers start successfully without a screen, so the result of SDL_InitSubSystem alone
    // does not prove there is a display.
    if (!driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) {
        engine::log(engine::LogLevel::Info, kTag, "no display (video driver %s)", driver ? driver : "none");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    std::unique_ptr<WindowGLContext> w(new WindowGLContext());
    w->width_ = width;
    w->height_ = height;
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    w->window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                  SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (!w->window_) {
        engine::log(engine::LogLevel::Warn, kTag, "cannot open a window: %s", SDL_GetError());
        // The destructor quits the video subsystem only when window_ is set, so this path has to
        // do it itself. SDL counts starts and quits, and each start needs exactly one quit.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // Here window_ is set, so destroying w closes the window and quits video; a further quit on
    // this line would be one too many.
    if (!w->makeContext()) return nullptr;
    engine::log(engine::LogLevel::Info, kTag, "window of %dx%d on %s", width, height, driver);
    return w;
}

// Needs window_, and serves both create() and recreate(). The context is made current before the
// swap interval is set, because the interval applies to the current context.
bool WindowGLContext::makeContext() {
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        engine::log(engine::LogLevel::Warn, kTag, "no GL ES 2.0 context for the window: %s", SDL_GetError());
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    // Frames are paced by the launcher.
    SDL_GL_SetSwapInterval(0);
    becameCurrent();
    return true;
}

WindowGLContext::~WindowGLContext() {
    // Leaves the context before deleting it, and deletes it before the window it was made for.
    leftCurrent();
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) {
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

void WindowGLContext::present() {
    if (window_) SDL_GL_SwapWindow(window_);
}

bool WindowGLContext::recreate() {
    leftCurrent();
    if (context_) SDL_GL_DeleteContext(context_);
    // If makeContext() then fails, context_ is null and the destructor skips deleting it, while
    // the window stays open.
    context_ = nullptr;
    return makeContext();
}

bool WindowGLContext::pollEvents() {
    SDL_Event event;
    // Empties the queue in one call, even past a close event, so input already waiting is still
    // posted. closed_ is never cleared, and later calls keep returning false.
    while (SDL_PollEvent(&event)) {
        const WindowInput in = translateWindowEvent(event, mouseDown_);
        switch (in.kind) {
            case WindowInput::Kind::Touch:
                postTouch(in.touch);
                break;
            case WindowInput::Kind::Back:
                postKey(KeyCode::Back);
                break;
            case WindowInput::Kind::Close:
                closed_ = true;
                break;
            case WindowInput::Kind::None:
                break;
        }
    }
    return !closed_;
}

}  // namespace host
