#include "HostInput.h"

#include <utility>

#include "engine/input/HostInput.h"
#include "engine/scene/Director.h"

namespace host {

namespace {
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
InputSink engineSink() {
    InputSink s;
    s.touch = [](const TouchRecord& r) {
        engine::HostInput::deliver(toEngine(r.phase), {{r.id, r.x, r.y}}, engine::HostInput::Units::Pixels);
    };
    s.key = [](KeyCode key) {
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

void setInputSink(InputSink s) { sink() = s.touch || s.key ? std::move(s) : engineSink(); }

void postTouch(const TouchRecord& record) {
    engine::Director::getInstance()->postInput([record] {
        if (sink().touch) sink().touch(record);
    });
}

void postKey(KeyCode key) {
    engine::Director::getInstance()->postInput([key] {
        if (sink().key) sink().key(key);
    });
}

}  // namespace host
