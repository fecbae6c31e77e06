#pragma once

#include "support/FrameDriver.h"
#include "support/jvm/JavaSide.h"

namespace testsupport {

// Frames as the desktop launcher runs them: the Java side's queued callbacks
// first, then one frame.
inline void launcherFrame(float dt = FrameDriver::kFrame) {
    JavaSide::pump();
    FrameDriver::frame(dt);
}

inline void launcherFrames(int n, float dt = FrameDriver::kFrame) {
    for (int i = 0; i < n; ++i) launcherFrame(dt);
}

// Launcher frames for this many seconds.
inline void launcherAdvance(float seconds) {
    launcherFrames(static_cast<int>(seconds / FrameDriver::kFrame + 0.5f));
}

}  // namespace testsupport
