// The title's answer to the patcher's icon question on the sample catalogue
// text against one conversion of the same text to a data tree.

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "IntroLayer.h"
#include "JsonTreeConverter.h"
#include "NoloUtil.h"
#include "engine/base/Object.h"
#include "engine/base/Ref.h"

namespace {

const std::string& catalogueText() {
    static const std::string text = [] {
        std::ifstream in(std::string(TUMBLEROO_SOURCE_DIR) + "/content/gamedata.json", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }();
    return text;
}

void BM_IconQuestion(benchmark::State& state) {
    NoloUtil::setCurrentLanguageCode("en");
    engine::ReleasePool pool;
    engine::Ref<IntroLayer> layer(IntroLayer::create());
    for (auto _ : state) {
        benchmark::DoNotOptimize(layer->onQVPatcherCheckToBeUpdatedFile(catalogueText().c_str()));
        pool.drain();
    }
}
BENCHMARK(BM_IconQuestion)->Unit(benchmark::kMillisecond);

void BM_OneTreeConversion(benchmark::State& state) {
    engine::ReleasePool pool;
    for (auto _ : state) {
        benchmark::DoNotOptimize(JsonTreeConverter::sharedConverter()->dictionaryFrom(catalogueText().c_str(), nullptr));
        pool.drain();
    }
}
BENCHMARK(BM_OneTreeConversion)->Unit(benchmark::kMillisecond);

}  // namespace
