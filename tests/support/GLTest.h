#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/render/GLContext.h"
#include "engine/render/GLRenderer.h"
#include "engine/scene/Director.h"
#include "support/FrameDriver.h"

namespace engine {
class Texture;
}

namespace testsupport {

// The test process's one headless GL context (strict GL ES 2.0), made on
// first use: making one costs tens of milliseconds. Null when none can be
// made.
engine::HeadlessGLContext* sharedGLContext();

// Render tests: a fresh director drawing with the GL renderer on the shared
// context, onto a 1136 × 640 surface with the same design size (one pixel a
// point) unless useSurface says otherwise.
class GLTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A surface of w × h pixels showing a design area through the policy.
    void useSurface(int width, int height, float designWidth, float designHeight,
                    engine::ResolutionPolicy policy = engine::ResolutionPolicy::NoBorder);
    engine::GLRenderer* gl() const;

    // A pixel of what is drawn into now, from the bottom-left.
    engine::Color4B pixel(int x, int y) const;
    // The screen's pixel under a design point.
    engine::Color4B pixelAt(const engine::Point& point) const;
};

// A premultiplied texture (autoreleased) of w × h pixels, each the
// straight-alpha colour the function gives for (x, y from the top), sampled
// without filtering.
engine::Texture* makeTexture(int width, int height, const std::function<engine::Color4B(int x, int y)>& colour);

// Saves what is drawn into now as a PNG in the test's temporary folder and
// records it as the test's "screenshot" property; false when it could not.
bool saveScreenshot(const std::string& name);

// Each channel within the tolerance.
::testing::AssertionResult colourNear(const engine::Color4B& got, const engine::Color4B& want, int tolerance = 3);

}  // namespace testsupport
