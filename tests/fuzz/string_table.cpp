// The tab-separated string table ("game-flingdrop-string.tsv") through the
// CSV reader, as the first localised text asks for it, in a language the
// header may or may not name.

#include "DataManager.h"
#include "DataManagerReset.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::setUp();
    engine::ReleasePool pool;
    fuzz::writeFile("game-flingdrop-string.tsv", data, size);
    DataManager* dm = DataManagerTestAccess::reset();
    dm->getLocalizedString("notice");
    dm->getLocalizedString("");
    return 0;
}
