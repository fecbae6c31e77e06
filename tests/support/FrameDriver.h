#pragma once

#include <gtest/gtest.h>

#include "engine/scene/Director.h"

namespace testsupport {

// Drives the director's frame loop with chosen deltas; no wall clock.
class FrameDriver {
public:
    static constexpr float kFrame = 1.f / 60.f;

    // One frame with this dt.
    static void frame(float dt = kFrame);
    // n frames of dt each.
    static void frames(int n, float dt = kFrame);
    // Advances t seconds in steps of `step` (the last step is shortened so the
    // total is exact).
    static void advance(float seconds, float step = kFrame);
};

// A fixture base that starts and ends every test with a fresh director.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

}  // namespace testsupport
