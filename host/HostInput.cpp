#include "HostInput.h"

#include <utility>

#include "engine/scene/Director.h"

namespace host {

namespace {
// Read and written on the rendering thread only.
InputSink& sink() {
    static InputSink s;
    return s;
}
}  // namespace

void setInputSink(InputSink s) { sink() = std::move(s); }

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
