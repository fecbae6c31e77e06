// Picture decoding: PNG and JPEG bytes through Image, with its size limit.

#include "FuzzSupport.h"
#include "engine/textures/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::setUp();
    engine::Image image;
    if (image.initWithData(data, size)) {
        const std::size_t expected = static_cast<std::size_t>(image.getWidth()) * image.getHeight() * 4;
        if (image.getData().size() != expected) std::abort();
    }
    return 0;
}
