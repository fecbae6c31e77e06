// The environment JSON the Java side hands to the start function, into a
// new application's key-to-text pairs (as at a start, where it comes once).

#include "AppDelegate.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::setUp();
    AppDelegate app;
    app.setEnvJson(fuzz::text(data, size));
    app.getKey2Str("lang", "");
    return 0;
}
