#pragma once

#include "engine/base/Geometry.h"
#include "engine/input/Keypad.h"

namespace testsupport {

// Injects touches and keys straight into the engine's dispatchers, as the
// host's events would arrive in a frame (the global switch and running
// transitions still apply). Points are view design points (y down from the
// top-left of the design area) unless the injector is made for GL points
// (y up, as nodes are placed).
class TouchInjector {
public:
    enum class Coords { View, GL };
    explicit TouchInjector(Coords coords = Coords::View) : coords_(coords) {}

    void began(int id, const engine::Point& p) const;
    void moved(int id, const engine::Point& p) const;
    void ended(int id, const engine::Point& p) const;
    void cancelled(int id, const engine::Point& p) const;
    // Began and ended at one point.
    void tap(const engine::Point& p, int id = 0) const;
    // Began at `from`, moved to `to`, ended there.
    void drag(const engine::Point& from, const engine::Point& to, int id = 0) const;

    // A key press; returns its serial.
    static unsigned long back();
    static unsigned long menu();

private:
    engine::Point toView(const engine::Point& p) const;
    Coords coords_;
};

}  // namespace testsupport
