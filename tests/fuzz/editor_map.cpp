// The editor's map reader: the input as a saved map file's text, read into the
// 260 cells and handed to the editor's map as loading does. A map written from
// what was read must read back to the same map: from the first writing on the
// text must not change.

#include <cstdio>
#include <cstdlib>

#include "EditorMap.h"
#include "FDFileManager.h"
#include "FuzzSupport.h"
#include "MapData.h"

namespace {

std::vector<MapData*> unowned(const std::vector<engine::Ref<MapData>>& cells) {
    std::vector<MapData*> out;
    out.reserve(cells.size());
    for (const auto& cell : cells) out.push_back(cell.get());
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::setUp();
    engine::ReleasePool pool;
    const std::vector<engine::Ref<MapData>> cells = FDFileManager::readMapText(fuzz::text(data, size));
    if (cells.size() != 260) std::abort();
    for (const auto& cell : cells)
        if (!cell) std::abort();

    const std::string written = FDFileManager::mapTextFrom(unowned(cells));
    const std::string again = FDFileManager::mapTextFrom(unowned(FDFileManager::readMapText(written)));
    if (again != written) {
        std::fprintf(stderr, "a written map reads back otherwise:\n%s\n---\n%s\n", written.c_str(), again.c_str());
        std::abort();
    }

    EditorMap map;
    map.setMapData(unowned(cells));
    map.rebuildPlacedCells();
    return 0;
}
