// The forbidden-word table ("game-flingdrop-forbidden_string.tsv"): read as
// the chat reads it, indexed, and searched in a nick name and in the table's
// own words.

#include "DataManager.h"
#include "DataManagerReset.h"
#include "FuzzSupport.h"
#include "QVChatManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::setUp();
    engine::ReleasePool pool;
    fuzz::writeFile("game-flingdrop-forbidden_string.tsv", data, size);
    DataManager* dm = DataManagerTestAccess::reset();
    const std::map<std::string, std::string>& table = dm->getForbiddenStringTable();

    QVChatManager::SlangInfo slangs;
    slangs.LoadSlangs(table);
    slangs.FindSlang("nick name");
    for (const auto& entry : table) {
        slangs.FindSlang(entry.first);
        slangs.FindSlang(entry.second);
    }
    return 0;
}
