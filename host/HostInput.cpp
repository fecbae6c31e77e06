/*
 * Carries touches and keys from the platform to a replaceable sink on the rendering thread.
 * postTouch and postKey copy the event into a closure queued with the director; when it runs, it
 * hands the event to the current sink, which starts out as the engine's own dispatchers.
 */
#include "HostInput.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/input/HostInput.h"
#include "engine/scene/Director.h"

namespace host {

namespace {
// Cancelled leaves the switch for the final return, so a value outside the enum also ends the
// touch as cancelled.
engine::TouchPhase toEngine(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began:
            return engine::TouchPhase::Began;
        case TouchPhase::Moved:
            return engine::TouchPhase::Moved;
        case TouchPhase::Ended:
            return engine::TouchPhase::Ended;
        case TouchPhase::Cancelled:
            break;
    }
    return engine::TouchPhase::Cancelled;
}

// By default the platform's input goes to the engine's dispatchers; the
// records arrive inside the frame already, so they are delivered at once.
const char* phaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began:
            return "began";
        case TouchPhase::Moved:
            return "moved";
        case TouchPhase::Ended:
            return "ended";
        case TouchPhase::Cancelled:
            break;
    }
    return "cancelled";
}

InputSink engineSink() {
    InputSink s;
    s.touch = [](const TouchRecord& r) {
        engine::log(engine::LogLevel::Debug, "host", "touch %s id=%d at (%.1f, %.1f)", phaseName(r.phase), r.id, r.x,
                    r.y);
        engine::HostInput::deliver(toEngine(r.phase), {{r.id, r.x, r.y}}, engine::HostInput::Units::Pixels);
    };
    s.key = [](KeyCode key) {
        engine::log(engine::LogLevel::Debug, "host", "key %s", key == KeyCode::Back ? "back" : "menu");
        engine::HostInput::deliverKey(key == KeyCode::Back ? engine::Key::Back : engine::Key::Menu);
    };
    return s;
}

// Read and written on the rendering thread only.
InputSink& sink() {
    static InputSink s = engineSink();
    return s;
}
}  // namespace

// A sink with one empty member drops that kind of event; with both empty, the engine's sink comes
// back.
void setInputSink(InputSink s) { sink() = s.touch || s.key ? std::move(s) : engineSink(); }

void postTouch(const TouchRecord& record) {
    engine::Director::getInstance()->postInput([record] {
        // The sink is looked up at delivery, so an event queued before setInputSink goes to the
        // new one.
        if (sink().touch) sink().touch(record);
    });
}

void postKey(KeyCode key) {
    engine::Director::getInstance()->postInput([key] {
        if (sink().key) sink().key(key);
    });
}

}  // namespace host
