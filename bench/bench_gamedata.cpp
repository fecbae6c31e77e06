// Loading the sample catalogue against parsing its text once with each JSON
// reader. The catalogue's frames are cached (its sheets were loaded once).

#include <benchmark/benchmark.h>
#include <cjson/cJSON.h>
#include <json/json.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "DataManager.h"
#include "NoloUtil.h"
#include "engine/base/Log.h"
#include "engine/base/Object.h"
#include "engine/textures/SpriteFrameCache.h"
#include "support/DataManagerReset.h"
#include "support/FrameLists.h"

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

// The catalogue's frame list as fake sheets, loaded once, so no offer is dropped.
void cacheFrames() {
    static bool done = false;
    if (done) return;
    done = true;
    for (const std::string& plist :
         registerFakeSheetsFromList(std::string(TUMBLEROO_SOURCE_DIR) + "/content/sheets/catalogue.txt"))
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plist);
}

void BM_ParseGameDataFromJSON(benchmark::State& state) {
    // No Java side here: the clock answers "" and cross-promotion entries
    // stop at the date test. Their bridge lines are not what is measured.
    engine::LogSink quiet = engine::setLogSink([](engine::LogLevel, const std::string&, const std::string&) {});
    NoloUtil::setCurrentLanguageCode("en");
    cacheFrames();
    const std::string& text = catalogueText();
    for (auto _ : state) {
        state.PauseTiming();
        DataManager* dm = DataManagerTestAccess::reset();
        state.ResumeTiming();
        engine::ReleasePool pool;
        dm->parseGameDataFromJSON(text.c_str());
        benchmark::DoNotOptimize(dm->getStageList().size());
    }
    engine::setLogSink(quiet);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseGameDataFromJSON)->Unit(benchmark::kMillisecond);

void BM_JsonReaderParse(benchmark::State& state) {
    const std::string& text = catalogueText();
    for (auto _ : state) {
        Json::Reader reader;
        Json::Value value;
        benchmark::DoNotOptimize(reader.parse(text.data(), text.data() + text.size(), value, false));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_JsonReaderParse)->Unit(benchmark::kMillisecond);

void BM_cJSONParse(benchmark::State& state) {
    const std::string& text = catalogueText();
    for (auto _ : state) {
        cJSON* json = cJSON_Parse(text.c_str());
        benchmark::DoNotOptimize(json);
        cJSON_Delete(json);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_cJSONParse)->Unit(benchmark::kMillisecond);

}  // namespace
