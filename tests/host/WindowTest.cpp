// The desktop window: what its events mean to the game, and a real window
// (under Xvfb; skipped without a display) handing them to the game's input.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Host.h"
#include "HostInput.h"
#include "Window.h"
#include "support/FrameDriver.h"

using host::TouchPhase;
using host::WindowInput;

namespace {

// The caller passes the press or release type, so one helper makes both halves of a click. SDL's
// event is a union: only the button member is meaningful for these types.
SDL_Event mouseButton(Uint32 type, Uint8 button, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event mouseMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// Makes key presses only. The repeat flag is what SDL sets on the presses it generates while a key
// is held.
SDL_Event key(SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// Closing a window is a sub-event: the outer type says only that something happened to a window,
// and the inner field says what.
SDL_Event windowClose() {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    return e;
}

// Turns an input into one short string, so that expected sequences can be written as plain text. A
// touch leaves the switch and is formatted below as phase, finger id and position, for example
// "began 0 100,200".
std::string describe(const WindowInput& in) {
    switch (in.kind) {
        case WindowInput::Kind::None:
            return "none";
        case WindowInput::Kind::Back:
            return "back";
        case WindowInput::Kind::Close:
            return "close";
        case WindowInput::Kind::Touch:
            break;
    }
    // Indexed by the phase's numeric value, so the words must stay in the order of the TouchPhase
    // enumerators. Positions are cut to whole numbers.
    const char* phase[] = {"began", "moved", "ended", "cancelled"};
    return std::string(phase[static_cast<int>(in.touch.phase)]) + " " + std::to_string(in.touch.id) + " " +
           std::to_string(static_cast<int>(in.touch.x)) + "," + std::to_string(static_cast<int>(in.touch.y));
}

}  // namespace

// In order, with the button state carried from event to event.
TEST(WindowEventTest, TheMouseIsFingerZeroAndEscapeOrBackspaceIsTheBackKey) {
    struct Step {
        SDL_Event event;
        const char* want;
    };
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    const Step steps[] = {
        {mouseMotion(5, 5), "none"},  // no button held: not a touch
        {mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 5, 5), "none"},
        {mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 200), "began 0 100,200"},
        {mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 101, 200), "none"},  // already down
        {mouseMotion(110, 205), "moved 0 110,205"},
        {mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 110, 205), "none"},
        {mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 120, 210), "ended 0 120,210"},
        {mouseMotion(130, 210), "none"},
        {mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 130, 210), "none"},
        {key(SDLK_ESCAPE), "back"},
        {key(SDLK_BACKSPACE), "back"},
        {key(SDLK_ESCAPE, true), "none"},  // a held key repeats nothing
        {key(SDLK_RETURN), "none"},
        {windowClose(), "close"},
        {quit, "close"},
    };
    // The one piece of state between the steps, so their order matters. The left press at 100,200
    // sets it, which makes the second press "none" and the motion to 110,205 a move. The right
    // button's release leaves it set, and the left release at 120,210 clears it, so the motion to
    // 130,210 is "none" again.
    bool down = false;
    for (const Step& s : steps)
        EXPECT_EQ(describe(host::translateWindowEvent(s.event, down)), s.want) << s.want;
}

class WindowTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        // The skip returns from here, before the engine is set up, and the test body does not run.
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (the window suite runs under Xvfb)";
        EngineTest::SetUp();
    }
    void TearDown() override {
        // The test's sink holds references to locals of the test body, which are gone by now, so
        // it is replaced with an empty one before the engine is torn down.
        host::setInputSink(host::InputSink());
        EngineTest::TearDown();
    }
};

TEST_F(WindowTest, AWindowHandsItsEventsToTheGameAndEndsWhenClosed) {
    std::unique_ptr<host::WindowGLContext> window = host::WindowGLContext::create(320, 200, "test");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(engine::GLContext::current(), window.get());
    EXPECT_EQ(window->framebuffer(), 0u);
    std::vector<std::string> got;
    host::InputSink sink;
    // Wraps the record as a WindowInput so that describe() gives it the same form as in the
    // translation test.
    sink.touch = [&](const host::TouchRecord& r) {
        WindowInput in;
        in.kind = WindowInput::Kind::Touch;
        in.touch = r;
        got.push_back(describe(in));
    };
    sink.key = [&](host::KeyCode k) { got.push_back(k == host::KeyCode::Back ? "back" : "menu"); };
    host::setInputSink(sink);

    // SDL copies each pushed event into its queue, so the loop variable may go out of scope before
    // the poll.
    for (SDL_Event e : {mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20), mouseMotion(15, 25),
                        mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 16, 26), key(SDLK_ESCAPE)})
        SDL_PushEvent(&e);
    // True means the window is still open. The sink's record is compared only after both this poll
    // and a frame have run.
    EXPECT_TRUE(window->pollEvents());
    testsupport::FrameDriver::frame();
    EXPECT_EQ(got, (std::vector<std::string>{"began 0 10,20", "moved 0 15,25", "ended 0 16,26", "back"}));

    SDL_Event close = windowClose();
    SDL_PushEvent(&close);
    EXPECT_FALSE(window->pollEvents());
    EXPECT_FALSE(window->pollEvents()) << "closed stays closed";

    // A lost context comes back current, of a new generation.
    const unsigned long generation = window->generation();
    // The context object keeps its address, so the pointer check alone could not show that
    // anything was renewed; the changed generation does.
    ASSERT_TRUE(window->recreate());
    EXPECT_EQ(engine::GLContext::current(), window.get());
    EXPECT_NE(window->generation(), generation);
}
