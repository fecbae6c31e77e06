// The sprite-sheet property list through the XML event parser and Plist,
// loaded into the frame cache as the catalogue loads its sheets, then
// dropped again. Its default picture is a real one.

#include <fstream>
#include <iterator>

#include "FuzzSupport.h"
#include "engine/textures/SpriteFrameCache.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::setUp();
    static const bool picture = [] {
        fuzz::makeFolder("fuzzsheet");
        std::ifstream in(TUMBLEROO_SOURCE_DIR "/tests/fixtures/tiny.png", std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        fuzz::writeFile("fuzzsheet/fuzz.png", reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        return true;
    }();
    (void)picture;
    engine::ReleasePool pool;
    fuzz::writeFile("fuzzsheet/fuzz.plist", data, size);
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    cache->addSpriteFramesWithFile("fuzzsheet/fuzz.plist");
    cache->removeSpriteFramesFromFile("fuzzsheet/fuzz.plist");
    return 0;
}
