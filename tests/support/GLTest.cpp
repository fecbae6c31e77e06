/*
 * Sets up render tests on one headless GL context shared by the whole process, and gives them
 * small textures, pixel reads and colour comparisons. SetUp sizes the surface through useSurface,
 * then gives the director its GL renderer; the pixel helpers read through that renderer, so they
 * need SetUp to have run. A design point goes through the director's view scale and offset before
 * it becomes a pixel.
 */
#include "support/GLTest.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/textures/Image.h"
#include "engine/textures/Texture.h"

namespace testsupport {

engine::HeadlessGLContext* sharedGLContext() {
    // The lambda runs once, at the first call, and its result is kept even when it is null, so a
    // failed creation is not tried again. The last argument of setenv, 0, leaves a value already
    // in the environment alone.
    static std::unique_ptr<engine::HeadlessGLContext> context = [] {
        // A strict ES 2.0 context, so nothing of a later version slips in.
        setenv("MESA_GLES_VERSION_OVERRIDE", "2.0", 0);
        return engine::HeadlessGLContext::create(1136, 640);
    }();
    return context.get();
}

void GLTest::SetUp() {
    EngineTest::SetUp();
    ASSERT_NE(sharedGLContext(), nullptr) << "no headless GL context";
    // A test may have lost the context; the shared one is current again.
    ASSERT_EQ(engine::GLContext::current(), sharedGLContext());
    useSurface(1136, 640, 1136, 640);
    engine::Director::getInstance()->setRenderer(std::make_unique<engine::GLRenderer>());
}

void GLTest::TearDown() {
    EngineTest::TearDown();
}

void GLTest::useSurface(int width, int height, float designWidth, float designHeight, engine::ResolutionPolicy policy) {
    // A failed ASSERT leaves only this function, so the director then keeps its earlier sizes.
    ASSERT_TRUE(sharedGLContext()->resize(width, height));
    auto* d = engine::Director::getInstance();
    d->setFrameSize(engine::Size(static_cast<float>(width), static_cast<float>(height)));
    d->setDesignResolutionSize(designWidth, designHeight, policy);
}

engine::GLRenderer* GLTest::gl() const {
    return static_cast<engine::GLRenderer*>(engine::Director::getInstance()->getRenderer());
}

engine::Color4B GLTest::pixel(int x, int y) const {
    return gl()->readPixel(x, y);
}

engine::Color4B GLTest::pixelAt(const engine::Point& point) const {
    auto* d = engine::Director::getInstance();
    const engine::Point off = d->getViewOffset();
    // Floor, unlike a plain cast, sends a coordinate just below zero to pixel -1 and not to 0. At
    // scale 0.5 and offset 10, x = 25 gives 22.5 and so pixel 22.
    return pixel(static_cast<int>(std::floor(point.x * d->getViewScaleX() + off.x)),
                 static_cast<int>(std::floor(point.y * d->getViewScaleY() + off.y)));
}

engine::Texture* makeTexture(int width, int height, const std::function<engine::Color4B(int x, int y)>& colour) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const engine::Color4B c = colour(x, y);
            std::uint8_t* p = &px[(static_cast<std::size_t>(y) * width + x) * 4];
            // Premultiplies and rounds to the nearest value: red 201 at alpha 128 gives (25728 +
            // 127) / 255 = 101, where plain division would give 100.
            p[0] = static_cast<std::uint8_t>((c.r * c.a + 127) / 255);
            p[1] = static_cast<std::uint8_t>((c.g * c.a + 127) / 255);
            p[2] = static_cast<std::uint8_t>((c.b * c.a + 127) / 255);
            p[3] = c.a;
        }
    engine::Image image;
    image.initWithRGBA(width, height, std::move(px), true, true);
    engine::Texture* t = engine::Texture::createWithImage(image);
    if (t) t->setAliasTexParameters();
    return t;
}

::testing::AssertionResult colourNear(const engine::Color4B& got, const engine::Color4B& want, int tolerance) {
    // Signed differences, so a channel below the wanted value counts as much as one above it. A
    // difference equal to the tolerance still passes.
    const int d[4] = {got.r - want.r, got.g - want.g, got.b - want.b, got.a - want.a};
    for (int v : d)
        if (std::abs(v) > tolerance)
            return ::testing::AssertionFailure()
                   << "got (" << int(got.r) << ", " << int(got.g) << ", " << int(got.b) << ", " << int(got.a)
                   << "), want (" << int(want.r) << ", " << int(want.g) << ", " << int(want.b) << ", " << int(want.a)
                   << ") within " << tolerance;
    return ::testing::AssertionSuccess();
}

bool saveScreenshot(const std::string& name) {
    const std::string shot = ::testing::TempDir() + name;
    engine::Image image;
    if (!engine::GLContext::current() || !engine::GLContext::current()->readPixels(image) ||
        !image.saveToPNG(shot, false))
        return false;
    ::testing::Test::RecordProperty("screenshot", shot);
    return true;
}

}  // namespace testsupport
