// The save data: a stored text through the loader and the rebuild of the
// working sets that follows it at the title, then a save of the result.

#include "DataManager.h"
#include "DataManagerReset.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::setUp();
    engine::ReleasePool pool;
    DataManager* dm = DataManagerTestAccess::reset();
    const std::string text = fuzz::text(data, size);
    if (!dm->loadUserData(text.c_str())) return 0;
    dm->makeDataNewType();
    dm->getStageToChallange(false);
    dm->getLastOfClearedStageMergeAllWorld();
    dm->getWorldIDToUnlock();
    dm->saveUserData(false);
    return 0;
}
