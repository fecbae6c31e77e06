#pragma once

#include <functional>

// Touches and keys from the platform. The entry points queue them as plain
// records to the rendering thread (Director::postInput); inside the next frame
// each record goes to the input sink. The engine's touch and key dispatch
// installs itself as the sink; until one is set, records are dropped.
namespace host {

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// One finger's event, at a position in surface pixels (y down from the top-left).
struct TouchRecord {
    TouchPhase phase = TouchPhase::Began;
    int id = 0;
    float x = 0.f;
    float y = 0.f;
};

enum class KeyCode { Back, Menu };

struct InputSink {
    std::function<void(const TouchRecord&)> touch;
    std::function<void(KeyCode)> key;
};

// Replaces the sink (rendering thread). An empty member drops that kind.
void setInputSink(InputSink sink);

// Queue from any thread; delivered inside the next frame, in order.
void postTouch(const TouchRecord& record);
void postKey(KeyCode key);

// Android key codes of the two keys the game listens to.
constexpr int kKeycodeBack = 4;
constexpr int kKeycodeMenu = 82;

}  // namespace host
