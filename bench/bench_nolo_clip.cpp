// One drawn frame of clip and mask nodes on the GL renderer, headless on
// Mesa's software rasteriser at 1136 × 640: 8 nested clip layers, each with
// a sprite, and inside the innermost 20 mask sprites of one size in
// render-texture mode (two children each, so none takes the stencil path).
// The second bench draws the same tree with masks and clipping off: plain
// layers in place of the clip layers, the mask sprites drawn as sprites.
// Each frame is read back at the end so it is really finished.
//
// Counters: textures_after_first_frame (render textures the pool made after
// the first frame; the target is 0) and pool (its size).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "NoloClipLayer.h"
#include "NoloMaskSprite.h"
#include "engine/base/Containers.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/GLContext.h"
#include "engine/render/GLRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/textures/Image.h"
#include "engine/textures/Texture.h"

using namespace engine;

namespace {

constexpr int kLayers = 8;
constexpr int kMasks = 20;
constexpr float kMaskSize = 96.f;

Texture* picture(int size, bool roundAlpha) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = (x + 0.5f) / size - 0.5f, dy = (y + 0.5f) / size - 0.5f;
            const std::uint8_t a = !roundAlpha ? 255 : dx * dx + dy * dy < 0.2f ? 255 : 0;
            std::uint8_t* p = &px[(static_cast<std::size_t>(y) * size + x) * 4];
            p[0] = p[1] = p[2] = p[3] = a;
        }
    Image image;
    image.initWithRGBA(size, size, std::move(px), true, true);
    return Texture::createWithImage(image);
}

Sprite* colouredSprite(Texture* texture, const Point& at, float width, float height, const Color3B& colour) {
    Sprite* s = Sprite::createWithTexture(texture);
    s->setAnchorPoint(Point());
    s->setPosition(at);
    s->setScaleX(width / texture->getPixelsWide());
    s->setScaleY(height / texture->getPixelsHigh());
    s->setColor(colour);
    return s;
}

// The tree; with `clipping` the nodes clip, without it the same shapes draw
// plainly.
Scene* buildTree(bool clipping) {
    Texture* solid = picture(4, false);
    Texture* round = picture(static_cast<int>(kMaskSize), true);
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(40, 40, 60, 255)));
    Node* parent = scene;
    for (int k = 0; k < kLayers; ++k) {
        const float inset = 10.f * static_cast<float>(k);
        LayerColor* layer = clipping ? NoloClipLayer::create() : LayerColor::create();
        layer->setContentSize(Size(1096 - 2 * inset, 600 - 2 * inset));
        layer->setPosition(k == 0 ? Point(20, 20) : Point(10, 10));
        if (auto* clip = dynamic_cast<NoloClipLayer*>(layer)) clip->setUseBackgroundColor(k == 0);
        layer->setColor(Color3B(60, 60, 90));
        layer->setOpacity(k == 0 ? 255 : 0);
        layer->addChild(
            colouredSprite(solid, Point(-5, -5), 40, 40, Color3B(static_cast<std::uint8_t>(40 * k), 200, 120)));
        parent->addChild(layer);
        parent = layer;
    }
    for (int i = 0; i < kMasks; ++i) {
        NoloMaskSprite* mask = NoloMaskSprite::createWithTexture(round);
        mask->setAnchorPoint(Point());
        mask->setPosition(60.f + static_cast<float>(i % 5) * 190.f, 40.f + static_cast<float>(i / 5) * 130.f);
        mask->setUseStencilMask(false);
        mask->setUseMask(clipping);
        mask->addChild(colouredSprite(solid, Point(0, 0), kMaskSize, kMaskSize / 2, Color3B(230, 90, 60)));
        mask->addChild(colouredSprite(solid, Point(0, kMaskSize / 2), kMaskSize, kMaskSize / 2, Color3B(60, 160, 230)));
        parent->addChild(mask);
    }
    return scene;
}

std::size_t poolSize() {
    auto* pool = dynamic_cast<Array*>(
        Director::getInstance()->getSharedObjects()->objectForKey(NoloMaskSprite::kSharedRenderTextureArrayKey));
    return pool ? pool->count() : 0;
}

void drawTree(benchmark::State& state, bool clipping) {
    setenv("MESA_GLES_VERSION_OVERRIDE", "2.0", 0);
    std::unique_ptr<HeadlessGLContext> context = HeadlessGLContext::create(1136, 640);
    if (!context) {
        state.SkipWithError("no headless GL context");
        return;
    }
    Director* d = Director::getInstance();
    d->reset();
    d->setFrameSize(Size(1136, 640));
    d->setDesignResolutionSize(1136, 640, ResolutionPolicy::NoBorder);
    d->setRenderer(std::make_unique<GLRenderer>());
    d->runWithScene(buildTree(clipping));
    auto* gl = static_cast<GLRenderer*>(d->getRenderer());

    d->runFrame(1.f / 60.f);
    const std::size_t afterFirst = poolSize();
    for (auto _ : state) {
        d->runFrame(1.f / 60.f);
        benchmark::DoNotOptimize(gl->readPixel(0, 0));
    }
    state.counters["pool"] = static_cast<double>(poolSize());
    state.counters["textures_after_first_frame"] = static_cast<double>(poolSize() - afterFirst);
    d->reset();
}

void BM_ClipLayersAndMaskSprites(benchmark::State& state) {
    drawTree(state, true);
}
void BM_SameTreeWithMasksAndClippingOff(benchmark::State& state) {
    drawTree(state, false);
}

BENCHMARK(BM_ClipLayersAndMaskSprites)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SameTreeWithMasksAndClippingOff)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
