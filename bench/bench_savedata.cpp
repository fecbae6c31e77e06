// One save of a player who has done everything (every stage cleared with a
// record, a full room with its history) against cJSON printing the same
// document. There is no Java side: the store call fails at once, so what is
// measured is the save's own work (writing the sets back, "reached_stage" and
// the JSON text).

#include <benchmark/benchmark.h>
#include <cjson/cJSON.h>

#include <fstream>
#include <sstream>
#include <string>

#include "DataManager.h"
#include "JsonTreeConverter.h"
#include "NoloUtil.h"
#include "engine/base/Log.h"
#include "engine/base/Object.h"
#include "support/DataManagerReset.h"

namespace {

// The text goes in without escaping, so it must hold no quote, backslash or control character.
std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// Builds a JSON array from n items; item(i) must return a std::string that is already valid JSON.
// With n = 0 the result is "[]", and a comma goes before each item but the first.
template <typename F>
std::string list(int n, F item) {
    std::string out = "[";
    for (int i = 0; i < n; ++i)
        out += (i ? "," : "") + item(i);
    return out + "]";
}

// The room: every object owned and the slots filled, visitors with their
// photos, gifts waiting, and what the player has looked at.
std::string fullRoom() {
    // Makes a quoted id from a prefix and a number: uid("item", 3) gives "item3" with its quotes.
    auto uid = [](const char* prefix, int i) { return quoted(prefix + std::to_string(i)); };
    std::string slots = "{";
    for (int slot = 1; slot <= 14; ++slot)
        slots += (slot > 1 ? "," : "") + quoted(std::to_string(slot)) + ":" + uid("item", slot);
    slots += "}";
    std::string history = "{";
    // 40 visitors with 20 photos each make 800 photo names. The keys must differ, or later entries
    // would repeat earlier ones.
    for (int v = 0; v < 40; ++v) {
        history +=
            (v ? "," : "") + uid("visitor", v) +
            R"(:{"visit_count":27,"last_visit":"20141231235959","gift_count":3,"photos":)" +
            list(20,
                 [v](int p) {
                     // Adding 1000 keeps the last part at four digits: visitor 3, photo 7 gives
                     // visitor3_20141231231007.png.
                     return quoted("visitor" + std::to_string(v) + "_2014123123" + std::to_string(1000 + p) + ".png");
                 }) +
            "}";
    }
    history += "}";
    // The raw strings carry the commas and braces that join the lists, so a key added or moved has
    // to bring its own comma. The 50 waiting gifts wrap round the 40 visitors with i % 40, so
    // visitors 0 to 9 have two each.
    return R"({"gold":123456,"bought_room_items":)" + list(60, [&](int i) { return uid("item", i); }) +
           R"(,"room_status":{"item_location":)" + slots +
           R"(,"visitor_location":{"visitor1":{"slot":3,"time":"20141231120000"},"visitor2":{"slot":7,"time":"20141231120500"}},)" +
           R"("food":{"id":"food4","time":"20141231110000","type":"pizza"}},"visit_history":)" + history +
           R"(,"received_gifts":)" + list(40, [&](int i) { return uid("visitor", i); }) + R"(,"gift_not_received":)" +
           list(50,
                [&](int i) {
                    return R"({"visitor":)" + uid("visitor", i % 40) +
                           R"(,"type":1,"item":"gold","amount":25,"time":"20141231101010"})";
                }) +
           R"(,"checked_visitors":)" + list(40, [&](int i) { return uid("visitor", i); }) + R"(,"checked_photos":)" +
           list(200, [&](int i) { return uid("photo", i); }) +
           R"(,"weather":"night_fullmoon.png","check_time":"20141231235959"})";
}

// The text is the document as serialised after one save, and gives both benchmarks the same input
// size. The manager is only pointed to, not owned.
struct FullSave {
    std::string text;
    DataManager* dm = nullptr;
};

// The manager with the sample catalogue and the full save loaded.
FullSave& fullSave() {
    // Built once, by whichever benchmark asks first, and shared afterwards. Both ask before their
    // timed loop, so the building is not measured.
    static FullSave save = [] {
        FullSave s;
        std::ifstream in(std::string(TUMBLEROO_SOURCE_DIR) + "/content/gamedata.json", std::ios::binary);
        std::stringstream catalogue;
        catalogue << in.rdbuf();
        // The order matters: language, fresh manager, catalogue, then the save, whose stage and
        // world ids are read from the parsed catalogue.
        NoloUtil::setCurrentLanguageCode("en");
        s.dm = DataManagerTestAccess::reset();
        s.dm->parseGameDataFromJSON(catalogue.str().c_str());

        const std::vector<std::string> stages = s.dm->getStageList();
        std::string records = "{";
        for (std::size_t i = 0; i < stages.size(); ++i) {
            // The key takes its prefix from the id and its number from the position in the list:
            // index 0 gives stage_1 with 20000, and an id containing ".h" at index 2 gives hell_3
            // with 20074.
            const bool hell = stages[i].find(".h") != std::string::npos;
            records += (i ? "," : "") + quoted((hell ? "hell_" : "stage_") + std::to_string(i + 1)) + ":" +
                       std::to_string(20000 + static_cast<int>(i) * 37);
        }
        records += "}";
        // The skipped stages are every 30th id up to index 870, so the catalogue must hold at
        // least 871 stages, and at least 34 worlds. The reward dates simply count up from 20140101
        // to 20140220 as numbers, not as calendar days.
        const std::string text =
            R"({"diamond":14999,"cleared_stages":)" +
            list(static_cast<int>(stages.size()), [&](int i) { return quoted(stages[static_cast<std::size_t>(i)]); }) +
            R"(,"skipped_stages":)" +
            list(30, [&](int i) { return quoted(stages[static_cast<std::size_t>(i * 30)]); }) +
            R"(,"unlocked_world":)" +
            list(34, [&](int i) { return quoted(s.dm->getWorldIDListOrderByShow()[static_cast<std::size_t>(i)]); }) +
            R"(,"costume_list":["costume.none","costume.captain","costume.rabbit","costume.invi"],)" +
            R"("select_costume":"costume.rabbit","is_new_user":false,"clear_record":)" + records +
            R"(,"date_reward":)" + list(120, [](int i) { return quoted(std::to_string(20140101 + i)); }) +
            R"(,"day_count":7,"remove_ad":1,"room":)" + fullRoom() + "}";
        s.dm->loadUserData(text.c_str());
        s.dm->makeDataNewType();
        // One save before the text is taken, so that cJSON prints what a save leaves in the data
        // rather than the text assembled above.
        s.dm->saveUserData(false);
        s.text = JsonTreeConverter::sharedConverter()->strFrom(s.dm->getUserData());
        return s;
    }();
    return save;
}

// Discards log output while it lives and puts the previous sink back when it goes, so writing
// messages does not add to the measured time.
class QuietLog {
public:
    QuietLog() : previous_(engine::setLogSink([](engine::LogLevel, const std::string&, const std::string&) {})) {}
    ~QuietLog() { engine::setLogSink(previous_); }

private:
    engine::LogSink previous_;
};

void BM_SaveUserData(benchmark::State& state) {
    // Declared before fullSave(), so the first build is silent too.
    QuietLog quiet;
    FullSave& save = fullSave();
    for (auto _ : state) {
        // A pool for each save, so its autoreleased objects do not pile up over the iterations.
        engine::ReleasePool frame;
        save.dm->saveUserData(false);
        benchmark::DoNotOptimize(save.dm->getUserData());
    }
    // Both benchmarks use the same byte count, so their throughput can be compared directly.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * save.text.size()));
    state.counters["bytes"] = static_cast<double>(save.text.size());
}
BENCHMARK(BM_SaveUserData)->Unit(benchmark::kMicrosecond);

void BM_cJSONPrintUnformatted(benchmark::State& state) {
    QuietLog quiet;
    FullSave& save = fullSave();
    // Parsed outside the loop; only printing and freeing the text are timed.
    cJSON* document = cJSON_Parse(save.text.c_str());
    for (auto _ : state) {
        char* text = cJSON_PrintUnformatted(document);
        benchmark::DoNotOptimize(text);
        // The printed text belongs to the caller and has to be freed in each round.
        cJSON_free(text);
    }
    cJSON_Delete(document);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * save.text.size()));
}
BENCHMARK(BM_cJSONPrintUnformatted)->Unit(benchmark::kMicrosecond);

}  // namespace
