// The game-data catalogue: the patcher's list configuration through the
// whole load, into a fresh data manager each time, then the lookups the
// screens make first.

#include "DataManager.h"
#include "DataManagerReset.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::setUp();
    engine::ReleasePool pool;
    DataManager* dm = DataManagerTestAccess::reset();
    const std::string text = fuzz::text(data, size);
    dm->parseGameDataFromJSON(text.c_str());

    for (const std::string& uid : dm->getStageList()) {
        dm->getStageClearReward(uid);
        dm->getDialogTextForStage(uid);
        dm->getWorldNameFromStageUid(uid);
    }
    for (const std::string& uid : dm->getSpecialWorldList()) dm->getSpecialWorldInfoByUid(uid);
    for (const std::string& uid : dm->getShopItemUids()) dm->getShopItemByUid(uid);
    dm->getAvailableCpcList();
    dm->getLocalizedString("notice");
    dm->getSystemMessageColor();
    return 0;
}
