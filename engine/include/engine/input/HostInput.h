#pragma once

#include <vector>

#include "engine/base/Geometry.h"
#include "engine/input/Keypad.h"
#include "engine/input/TouchDispatcher.h"

namespace engine {

// Where the platform's input enters the engine. The queueing calls may come
// from any thread: each is queued with Director::postInput and dispatched on
// the rendering thread in the next frame, after the game-thread queue.
class HostInput {
public:
    enum class Units {
        Pixels,        // surface pixels, y down from its top-left
        DesignPoints,  // view design points, y down from the design area's top-left
    };

    struct Contact {
        int id = 0;
        float x = 0.f;
        float y = 0.f;
    };

    static void touches(TouchPhase phase, const std::vector<Contact>& contacts, Units units = Units::Pixels);
    static void touchBegan(int id, float x, float y, Units units = Units::Pixels);
    static void touchMoved(int id, float x, float y, Units units = Units::Pixels);
    static void touchEnded(int id, float x, float y, Units units = Units::Pixels);
    static void touchCancelled(int id, float x, float y, Units units = Units::Pixels);
    // The platform took every touch away (a system dialog, focus loss).
    static void cancelAllTouches();

    static void key(Key key);
    static void keyBack() { key(Key::Back); }
    static void keyMenu() { key(Key::Menu); }

    // The same, dispatched at once: for code already running inside the
    // frame on the rendering thread (a host queue drained by postInput).
    static void deliver(TouchPhase phase, const std::vector<Contact>& contacts, Units units = Units::Pixels);
    static void deliverKey(Key key);
};

}  // namespace engine
