/*
 * Builds a still scene from engine nodes and wraps it in an application object that runs it at
 * launch. Small pixel functions feed picture(), which stores premultiplied textures in the shared
 * texture cache, so building the scene again reuses them. createDemoScene() places its nodes at
 * literal points, which fit the 1136 by 640 design size that the application object sets first.
 * The demo flag only records a choice: selectDemo() sets it and demoSelected() reports it, and the
 * caller acts on it.
 */
#include "DemoScene.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/LabelTTF.h"
#include "engine/text/TextMetrics.h"
#include "engine/textures/Image.h"
#include "engine/textures/SpriteFrame.h"
#include "engine/textures/TextureCache.h"
#include "engine/ui/Scale9Sprite.h"

namespace host {

namespace {

using engine::Color4B;

// A premultiplied picture from a function of the pixel (x, y from the top),
// kept in the texture cache under the key.
engine::Texture* picture(const std::string& key, int w, int h, const std::function<Color4B(int, int)>& f) {
    // The key alone decides a hit: with the key already cached, w, h and f are ignored and f never
    // runs. A changed picture therefore needs a new key to show up while the old texture is
    // cached.
    auto* cache = engine::TextureCache::getInstance();
    if (engine::Texture* t = cache->textureForKey(key)) return t;
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Color4B c = f(x, y);
            std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
            // Premultiplied colour in integer steps: a green of 200 at alpha 128 is stored as 200
            // * 128 / 255 = 100, and full alpha leaves the colour unchanged.
            p[0] = static_cast<std::uint8_t>(c.r * c.a / 255);
            p[1] = static_cast<std::uint8_t>(c.g * c.a / 255);
            p[2] = static_cast<std::uint8_t>(c.b * c.a / 255);
            p[3] = c.a;
        }
    engine::Image image;
    image.initWithRGBA(w, h, std::move(px), true, true);
    return cache->addImage(image, key);
}

// Coverage of a disc of radius r centred in a square of side 2r, smoothed
// over a pixel.
std::uint8_t disc(int x, int y, float r) {
    // Distances run from the pixel's centre, hence the 0.5. With r = 24, pixel (0, 23) lies 23.505
    // from the middle, so coverage is 0.495 and the result 126; the corner (0, 0) gives 0.
    const float dx = static_cast<float>(x) + 0.5f - r, dy = static_cast<float>(y) + 0.5f - r;
    const float d = std::sqrt(dx * dx + dy * dy);
    return static_cast<std::uint8_t>(std::clamp(r - d, 0.f, 1.f) * 255.f);
}

// Four courses of 14 pixels, each starting with 2 of mortar. Odd courses shift by 14, half a
// 28-pixel brick, so their upright joints fall at x = 14 and 42 instead of 0 and 28. 56 is a
// multiple of both 28 and 14, and the number of courses is even, so neighbouring tiles join
// without a seam.
engine::Texture* brick() {
    return picture("demo/brick", 56, 56, [](int x, int y) {
        const bool mortar = y % 14 < 2 || (x + (y / 14 % 2) * 14) % 28 < 2;
        return mortar ? Color4B(120, 70, 40, 255) : Color4B(214, 120, 64, 255);
    });
}

engine::Texture* ball() {
    return picture("demo/ball", 48, 48, [](int x, int y) {
        // Brightest at (16, 16), up and left of the middle. The farthest pixel, (47, 47), still
        // gets about 0.54, so the casts below stay within a byte.
        const float shade = 1.f - 0.5f * std::hypot(x - 16.f, y - 16.f) / 48.f;
        return Color4B(static_cast<std::uint8_t>(255 * shade), static_cast<std::uint8_t>(205 * shade),
                       static_cast<std::uint8_t>(40 * shade), disc(x, y, 24.f));
    });
}

engine::Texture* panel() {
    // A rounded square: corners of radius 8 around the inner square 8..16.
    return picture("demo/panel", 24, 24, [](int x, int y) {
        const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
        // Clamping finds the nearest point of the inner square, so d is 0 inside it and grows
        // evenly around the corners. Pixel (0, 12) has d = 7.5 and gets the full 230; the corner
        // (0, 0) has d = 10.6 and stays clear.
        const float d = std::hypot(px - std::clamp(px, 8.f, 16.f), py - std::clamp(py, 8.f, 16.f));
        return Color4B(255, 255, 255, static_cast<std::uint8_t>(std::clamp(8.5f - d, 0.f, 1.f) * 230.f));
    });
}

engine::Texture* dial() {
    return picture("demo/dial", 96, 96, [](int x, int y) { return Color4B(80, 200, 120, disc(x, y, 48.f)); });
}

// The system font, or Debian's copy of the same when the content pack has
// not brought it.
std::string titleFont() {
    engine::FontMetrics metrics;
    if (metrics.hasFont("Helvetica")) return "Helvetica";
    const char* debian = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    // With neither font found the name is returned anyway, so the labels always get a font name to
    // ask for.
    return engine::FileUtils::getInstance()->isFileExist(debian) ? debian : "Helvetica";
}

class DemoApplication : public engine::Application {
public:
    bool applicationDidFinishLaunching() override {
        engine::Director* director = engine::Director::getInstance();
        director->setDesignResolutionSize(1136, 640, engine::ResolutionPolicy::NoBorder);
        director->runWithScene(createDemoScene());
        engine::log(engine::LogLevel::Info, "demo", "showing the engine demo");
        return true;
    }
    void applicationDidEnterBackground() override { engine::Director::getInstance()->stopAnimation(); }
    void applicationWillEnterForeground() override { engine::Director::getInstance()->startAnimation(); }
};

}  // namespace

namespace {
bool& demoFlag() {
    static bool demo = false;
    return demo;
}
}  // namespace

void selectDemo() { demoFlag() = true; }
bool demoSelected() { return demoFlag(); }

std::unique_ptr<engine::Application> createDemoApplication() {
    return std::make_unique<DemoApplication>();
}

engine::Scene* createDemoScene() {
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(engine::LayerColor::create(Color4B(92, 172, 232, 255), 1136, 640));
    scene->addChild(engine::LayerColor::create(Color4B(70, 140, 60, 255), 1136, 56));

    // The floor and two platforms, 56 points a tile.
    auto tile = [&](int col, int row) {
        engine::Sprite* s = engine::Sprite::createWithTexture(brick());
        // A zero anchor makes the position the tile's corner rather than its middle, so the grid
        // arithmetic below needs no half-tile offset.
        s->setAnchorPoint(engine::Point());
        s->setPosition(static_cast<float>(col * 56 + 8), static_cast<float>(56 + row * 56));
        scene->addChild(s);
    };
    // 20 tiles of 56 make 1120, which with the offset of 8 leaves the same margin at both ends of
    // 1136.
    for (int col = 0; col < 20; ++col)
        tile(col, 0);
    for (int col = 4; col < 8; ++col)
        tile(col, 3);
    for (int col = 12; col < 17; ++col)
        tile(col, 5);

    engine::Sprite* b = engine::Sprite::createWithTexture(ball());
    // Row 3 ends at 56 + 3 * 56 + 56 = 280, so a radius of 24 around y = 308 leaves the ball 4
    // points above the platform.
    b->setPosition(348, 308);
    scene->addChild(b);

    // The middle 8 by 8 stretches while the 8-pixel borders keep their size, which matches the
    // corner radius drawn in panel(). Changing one without the other would distort the corners.
    engine::Scale9Sprite* board = engine::Scale9Sprite::createWithSpriteFrame(
        engine::SpriteFrame::create(panel(), engine::Rect(0, 0, 24, 24)), engine::Rect(8, 8, 8, 8));
    board->setPreferredSize(engine::Size(440, 130));
    board->setPosition(568, 540);
    scene->addChild(board);
    const std::string font = titleFont();
    engine::LabelTTF* title = engine::LabelTTF::create("Tumbleroo", font, 60);
    title->setColor(engine::Color3B(30, 60, 130));
    title->setPosition(568, 555);
    scene->addChild(title);
    engine::LabelTTF* subtitle = engine::LabelTTF::create("engine demo", font, 24);
    subtitle->setColor(engine::Color3B(60, 90, 150));
    subtitle->setPosition(568, 500);
    scene->addChild(subtitle);

    engine::ProgressTimer* timer = engine::ProgressTimer::create(engine::Sprite::createWithTexture(dial()));
    timer->setType(engine::ProgressTimer::Type::Radial);
    timer->setPercentage(70);
    timer->setPosition(1020, 420);
    scene->addChild(timer);
    return scene;
}

}  // namespace host
