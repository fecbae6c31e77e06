// The stage reader: the input as a shipped stage file ("mapdata/<uid>.dat"),
// read into cells as the play screen asks for them.

#include <cstdlib>

#include "DataManager.h"
#include "FuzzSupport.h"
#include "MapData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::setUp();
    engine::ReleasePool pool;
    static const bool folder = (fuzz::makeFolder("mapdata"), true);
    (void)folder;
    fuzz::writeFile("mapdata/stage.fuzz.s1.dat", data, size);

    std::vector<MapData*> cells = DataManager::sharedManager()->getMapdataForStage("stage.fuzz.s1");
    if (cells.size() > 260) std::abort();
    for (MapData* cell : cells) {
        if (!cell) std::abort();
        cell->getDelay();
        cell->getInterval();
        cell->release();
    }
    return 0;
}
