// The environment JSON the Java side hands to the start function, into the
// application's key-to-text pairs.

#include "AppDelegate.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::setUp();
    static AppDelegate* app = new AppDelegate();
    app->setEnvJson(fuzz::text(data, size));
    app->getKey2Str("lang", "");
    return 0;
}
