// The main menu's animated button: one masked re-render of a 300 x 300
// picture and mask per frame, on the null renderer (a new render texture,
// cleared, both sprites visited, the old one released).
#include <benchmark/benchmark.h>

#include "MaskSprite.h"
#include "engine/base/Object.h"
#include "engine/scene/Director.h"
#include "engine/textures/Texture.h"

using namespace engine;

namespace {

void BM_MaskSpriteSetImageAndMask(benchmark::State& state) {
    Director::getInstance()->reset();
    Sprite* picture = Sprite::createWithTexture(Texture::createEmpty(300, 300));
    Sprite* mask = Sprite::createWithTexture(Texture::createEmpty(300, 300));
    MaskSprite* masked = MaskSprite::create(picture, mask);
    Ref<Sprite> keepPicture(picture), keepMask(mask);
    Ref<MaskSprite> keepMasked(masked);
    ReleasePool::bottom().drain();
    for (auto _ : state) {
        masked->setImageAndMask(picture, mask);
        // As the frame's end does.
        ReleasePool::bottom().drain();
    }
}
BENCHMARK(BM_MaskSpriteSetImageAndMask)->Unit(benchmark::kMicrosecond);

}  // namespace
