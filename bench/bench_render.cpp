// Drawn frames on the GL renderer, headless on Mesa's software rasteriser,
// read back at the end so each frame is really finished:
// - a stage-sized scene at 1136 × 640: 260 tile sprites from one sheet (the
//   20 × 13 grid), 20 labels and 2 particle systems;
// - the play screen of the dense sample stage as the game builds it, at the
//   surface sizes phones have (1136 × 640, 2400 × 1080, 2960 × 1440), each in
//   the design size the game selects for it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "AppDelegate.h"
#include "DenseStage.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/GLContext.h"
#include "engine/render/GLRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/LabelTTF.h"
#include "engine/textures/Image.h"
#include "engine/textures/Texture.h"

using namespace engine;

namespace {

// A 256 × 256 sheet of 16 tiles of 64 × 64, each its own colour with a border.
Texture* sheet() {
    // Value-initialised, so every byte starts at zero; four bytes per pixel give 262,144 bytes.
    std::vector<std::uint8_t> px(256 * 256 * 4);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            // Integer division numbers the tiles 0 to 15, row by row: the pixel at x 130, y 70
            // gives 1 * 4 + 2 = tile 6.
            const int tile = (y / 64) * 4 + x / 64;
            // The border is the first three columns and first three rows of each tile.
            const bool border = x % 64 < 3 || y % 64 < 3;
            std::uint8_t* p = &px[(static_cast<std::size_t>(y) * 256 + x) * 4];
            // The factors keep each channel within a byte for 16 tiles: tile 15 gives 240, 65 and
            // 165. More tiles would need smaller steps.
            p[0] = static_cast<std::uint8_t>(border ? 40 : 60 + tile * 12);
            p[1] = static_cast<std::uint8_t>(border ? 40 : 200 - tile * 9);
            p[2] = static_cast<std::uint8_t>(border ? 40 : 90 + tile * 5);
            p[3] = 255;
        }
    Image image;
    // The pixels are moved out here, so px must not be read after this call.
    image.initWithRGBA(256, 256, std::move(px), true, true);
    return Texture::createWithImage(image);
}

Texture* spark() {
    std::vector<std::uint8_t> px(32 * 32 * 4);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // The centre 15.5 lies midway between pixels 15 and 16, so the spot is symmetrical. A
            // corner pixel is about 1.37 radii away and stays clear; one of the four middle pixels
            // gets d = 0.044 and alpha 243.
            const float d = std::hypot(x - 15.5f, y - 15.5f) / 16.f;
            // The test keeps negative values out of the cast, where a float that does not fit a
            // byte is undefined behaviour.
            const auto a = static_cast<std::uint8_t>(d < 1.f ? (1.f - d) * 255.f : 0.f);
            std::uint8_t* p = &px[(static_cast<std::size_t>(y) * 32 + x) * 4];
            // Colour equal to alpha is white already multiplied by its alpha.
            p[0] = p[1] = p[2] = p[3] = a;
        }
    Image image;
    image.initWithRGBA(32, 32, std::move(px), true, true);
    return Texture::createWithImage(image);
}

ParticleSystem* fountain(float x, float y, Texture* texture) {
    // At 100 particles a second and a mean life of 1.5 s, about 150 are alive at once, which is
    // the capacity asked for here.
    ParticleSystem* p = ParticleSystem::createWithTotalParticles(150);
    p->setTexture(texture);
    p->setBlendAdditive(true);
    p->setEmissionRate(100);
    p->setLife(1.5f);
    // Lives spread from 1 to 2 seconds, so the 120 warm-up frames of 1/60 s cover the longest one.
    p->setLifeVar(0.5f);
    p->setAngle(90);
    p->setAngleVar(30);
    p->setSpeed(200);
    p->setSpeedVar(50);
    // A particle shot straight up at 200 stops rising after 1 s, 100 units up, then falls for the
    // rest of its life.
    p->setGravity(Point(0, -200));
    p->setStartSize(24);
    p->setStartSizeVar(8);
    p->setEndSize(4);
    p->setStartColor(Color4F(1.f, 0.7f, 0.2f, 1.f));
    p->setEndColor(Color4F(1.f, 0.2f, 0.1f, 0.f));
    p->setPosition(x, y);
    return p;
}

void BM_DrawnStageFrame(benchmark::State& state) {
    // Has to come before the context is created to affect it. The last argument 0 leaves a value
    // already in the environment in force.
    setenv("MESA_GLES_VERSION_OVERRIDE", "2.0", 0);
    // Held until the function returns, so the context is still there when the director is reset at
    // the end.
    std::unique_ptr<HeadlessGLContext> context = HeadlessGLContext::create(1136, 640);
    if (!context) {
        state.SkipWithError("no headless GL context");
        return;
    }
    Director* d = Director::getInstance();
    // The director is shared by the benchmarks of this program, so each one resets it before
    // setting its own sizes and renderer.
    d->reset();
    d->setFrameSize(Size(1136, 640));
    d->setDesignResolutionSize(1136, 640, ResolutionPolicy::NoBorder);
    d->setRenderer(std::make_unique<GLRenderer>());

    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(90, 170, 230, 255)));
    Texture* tiles = sheet();
    for (int row = 0; row < 13; ++row)
        for (int col = 0; col < 20; ++col) {
            // Since 20 % 16 is 4, each row starts four tiles further on than the row below, and
            // the pattern repeats after four rows.
            const int tile = (row * 20 + col) % 16;
            Sprite* s = Sprite::createWithTexture(
                tiles, Rect(static_cast<float>(tile % 4 * 64), static_cast<float>(tile / 4 * 64), 64, 64));
            s->setAnchorPoint(Point());
            // 20 columns of 56.8 fill the width of 1136. Rows are only 49.2 apart, so neighbours
            // overlap by 7.6 and the top row ends at 647.2, just past the edge.
            s->setScale(56.8f / 64.f);
            s->setPosition(col * 56.8f, row * 49.2f);
            scene->addChild(s);
        }
    const std::string font = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    for (int i = 0; i < 20; ++i) {
        LabelTTF* label = LabelTTF::create("Stage " + std::to_string(i + 1) + " clear 12:34", font, 20);
        // Five columns from x 120 to 1000 and four rows from y 560 down to 440; i / 5 is an
        // integer division and gives the row.
        label->setPosition(120.f + (i % 5) * 220.f, 560.f - (i / 5) * 40.f);
        scene->addChild(label);
    }
    Texture* sparks = spark();
    scene->addChild(fountain(300, 100, sparks));
    scene->addChild(fountain(800, 100, sparks));
    d->runWithScene(scene);
    // The cast holds because the renderer set above is a GLRenderer.
    auto* gl = static_cast<GLRenderer*>(d->getRenderer());
    // Let the fountains fill up.
    for (int i = 0; i < 120; ++i)
        d->runFrame(1.f / 60.f);

    // Taken after the warm-up, so the average below counts the draws of the timed frames only.
    const unsigned long callsBefore = gl->drawCalls();
    for (auto _ : state) {
        d->runFrame(1.f / 60.f);
        benchmark::DoNotOptimize(gl->readPixel(0, 0));
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // Average per timed frame; the maximum with 1 keeps the divisor from being zero.
    state.counters["draw_calls"] =
        static_cast<double>(gl->drawCalls() - callsBefore) / static_cast<double>(std::max<long>(1, state.iterations()));
    d->reset();
}
// Wall time is used because the software rasteriser can work on threads of its own, which the CPU
// time of this thread would not include.
BENCHMARK(BM_DrawnStageFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The dense stage's play screen on a surface of range(0) × range(1) pixels.
void BM_DrawnPlayScreen(benchmark::State& state) {
    setenv("MESA_GLES_VERSION_OVERRIDE", "2.0", 0);
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    std::unique_ptr<HeadlessGLContext> context = HeadlessGLContext::create(width, height);
    if (!context) {
        state.SkipWithError("no headless GL context");
        return;
    }
    Director* d = Director::getInstance();
    d->reset();
    d->setFrameSize(Size(static_cast<float>(width), static_cast<float>(height)));
    const Size design = AppDelegate::designSizeFor(static_cast<float>(width), static_cast<float>(height), nullptr);
    d->setDesignResolutionSize(design.width, design.height, ResolutionPolicy::NoBorder);
    d->setRenderer(std::make_unique<GLRenderer>());
    densestage::Stage stage = densestage::open();
    // A partly built stage would draw less and report a time that cannot be compared, so it counts
    // as a failure.
    if (!stage.layer || stage.cells.size() != densestage::kCells) {
        state.SkipWithError("the dense stage did not open");
        d->reset();
        return;
    }
    auto* gl = static_cast<GLRenderer*>(d->getRenderer());
    // Half a second of game time passes before anything is counted.
    for (int i = 0; i < 30; ++i)
        d->runFrame(1.f / 60.f);

    const unsigned long callsBefore = gl->drawCalls();
    for (auto _ : state) {
        d->runFrame(1.f / 60.f);
        benchmark::DoNotOptimize(gl->readPixel(0, 0));
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draw_calls"] =
        static_cast<double>(gl->drawCalls() - callsBefore) / static_cast<double>(std::max<long>(1, state.iterations()));
    state.counters["design_w"] = design.width;
    // Gives back the reference the opened stage holds on its scene, before the director is reset.
    stage.scene->release();
    d->reset();
}
BENCHMARK(BM_DrawnPlayScreen)
    ->Args({1136, 640})
    ->Args({2400, 1080})
    ->Args({2960, 1440})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
