// The layout reader on the project's JSON layout format, with the game's
// loaders registered in the process-wide library (so custom classes see the
// fuzzed properties) and the content pack's files to nest.

#include "FuzzSupport.h"
#include "IntroScene.h"
#include "engine/layout/LayoutReader.h"
#include "engine/layout/NodeLoaderLibrary.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::setUp();
    static const bool registered = [] {
        fuzz::makeFolder("fuzzlayout");
        IntroScene::registerLoaders();
        return true;
    }();
    (void)registered;
    engine::ReleasePool pool;
    fuzz::writeFile("fuzzlayout/fuzz.ccbi", data, size);
    // Every input is written under the same name.
    engine::LayoutReader::purgeCache();
    engine::LayoutReader* reader = engine::LayoutReader::create(engine::NodeLoaderLibrary::getInstance());
    reader->read("fuzzlayout/fuzz.ccbi");
    return 0;
}
