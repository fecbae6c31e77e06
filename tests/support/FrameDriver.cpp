/*
 * Steps the shared director by hand and resets it around each test, so no scene state carries
 * over.
 */
#include "support/FrameDriver.h"

#include "engine/base/Object.h"

namespace testsupport {

void FrameDriver::frame(float dt) { engine::Director::getInstance()->runFrame(dt); }

void FrameDriver::frames(int n, float dt) {
    for (int i = 0; i < n; ++i) frame(dt);
}

void FrameDriver::advance(float seconds, float step) {
    if (step <= 0) return;
    double left = seconds;
    // advance(0.05, 0.02) runs 0.02, 0.02 and about 0.01; the tolerance keeps rounding dust from
    // adding another frame.
    while (left > 1e-7) {
        float dt = left < step ? static_cast<float>(left) : step;
        frame(dt);
        left -= dt;
    }
}

void EngineTest::SetUp() { engine::Director::getInstance()->reset(); }

void EngineTest::TearDown() {
    engine::Director::getInstance()->reset();
    engine::ReleasePool::bottom().drain();
}

}  // namespace testsupport
