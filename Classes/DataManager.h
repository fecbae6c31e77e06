#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "CostumeSetInfo.h"
#include "CpcAdInfo.h"
#include "MapData.h"
#include "ShopItem.h"
#include "SpecialWorldInfo.h"
#include "StageInfo.h"
#include "engine/base/Containers.h"

class DataManagerTestAccess;

// The game's one model object: the game-data catalogue, the settings, the
// localized texts, the save data, and what one screen tells the next (the
// chosen world, stage, special world and editor map). Rendering thread only,
// except the save dictionary, which mUserDataMutex guards.
class DataManager : public engine::Object {
public:
    static DataManager* sharedManager();

    // ---- selection ----
    // The editor's working map. The manager holds a reference on each cell
    // until the map is replaced; the answer is an unowned copy of the list.
    virtual std::vector<MapData*> getEditingMapData();
    virtual void setEditingMapData(std::vector<MapData*> cells);
    virtual std::string getCurrentFile();
    virtual void setCurrentFile(std::string name);
    // The localized name of the world at the selected index (not what
    // setSelectedWorldName stored).
    virtual std::string getSelectedWorldName();
    virtual void setSelectedWorldName(std::string name);
    virtual int getSelectedWorldIndex();
    virtual void setSelectedWorldIndex(int index);
    virtual int getSelectedStageIndex();
    virtual void setSelectedStageIndex(int index);
    virtual std::string getSelectedSpecialWorldId();
    virtual void setSelectedSpecialWorldId(std::string uid);
    virtual int getSelectedSpecialWorldStage();
    virtual void setSelectedSpecialWorldStage(int stage);
    virtual bool getIsSpecialWorldSelected();
    virtual void setIsSpecialWorldSelected(bool selected);
    virtual bool getDidEnterMineFromMainMenu();
    virtual void setDidEnterMineFromMainMenu(bool entered);

    // A small store of objects handed between screens (one reference each).
    void setObjectForKey(engine::Object* object, const std::string& key);
    engine::Object* getObjectForKey(const std::string& key);

    // ---- catalogue ----
    // Builds the catalogue from the patcher's list configuration. Text that
    // does not validate loads no section; the default costume and offer and
    // the interface sheets come in any case.
    void parseGameDataFromJSON(const char* text);

    void makeCostumeSetMap(engine::Dictionary* section);
    void makeShopItemMap(engine::Dictionary* section);
    // Interim: the event packs and the room catalogue are not built yet; these
    // take their sections and do nothing.
    void makeEventCashItemMap(engine::Dictionary* section);
    void makeRoomItemMap(engine::Dictionary* section);
    void makeRoomVisitorMap(engine::Dictionary* section);
    void makeRoomFoodMap(engine::Dictionary* section);
    void makeRoomGoldMap(engine::Dictionary* section);

    CostumeSetInfo* getCostumeSetInfo(const std::string& uid);
    ShopItem* getShopItemByUid(const std::string& uid);
    // Offer uids in catalogue order, duplicates kept.
    std::vector<std::string>& getShopItemUids();

    std::vector<std::string> getAvailableCpcList();
    CpcAdInfo* getCpcAdInfoByUid(const std::string& uid);

    std::vector<std::string> getSpecialWorldList();
    SpecialWorldInfo* getSpecialWorldInfoByUid(const std::string& uid);

    // The play-order id at index; "world01" outside the list.
    std::string getWorldID(int index);
    std::vector<std::string> getStageList();

    // ---- settings ("setting" section; every value has a default) ----
    int getRewardForNewUser();
    int getSNSReward();
    bool isSNSShareEnabled();
    bool isInterstitialAdEnabled();
    bool showInterstialAdAtLaunch();
    int getInterstitalAdPerStage();
    int getCostForUnlockHell();
    int getCostForUnlockWorld();
    int getCostForUnlockWorld(const std::string& worldId);
    // Day 1 to 10 of the daily reward board.
    int getDailyRewardAmount(int day);
    int getAgitShareReward();
    int getAgitTutorialRewardGold();
    int getRoomCheckInterval();
    // The popup text while now lies inside its open/close window, else "".
    std::string getLimitedPopup();
    std::string getEventShopPopup();
    std::string getCpcText();
    std::string getIndiaEventEndDate();
    std::string couponAppVersionForIOS();
    int getMaxChannel();
    int getMaxUser();
    // 5.0 before any settings are loaded; 0.0 when the loaded table lacks it.
    double messageFadeTime();
    std::string getSystemMessageColor();
    // Grades 1 to 5 have their own colour; any other grade the normal one.
    std::string getUserMessageColor(int grade);
    int getProhibitRepeatSayingCount();

    // ---- texts ----
    // The game data's text, else the string table's, else the key itself.
    std::string getLocalizedString(std::string key);
    // The chat's forbidden words; read again while the table is empty.
    std::map<std::string, std::string>& getForbiddenStringTable();

    // ---- device flags ----
    bool isMuted();

    // Flags the screens exchange directly.
    bool mRoomTutorialRunning = false;
    bool& agitTutorialRunning = mRoomTutorialRunning;
    bool isEditorTestPlay = false;
    bool mWorldChangePending = false;
    bool mWorldUnlockPending = false;

protected:
    DataManager();
    ~DataManager() override;

private:
    friend class DataManagerTestAccess;
    static DataManager* sSharedManager;

    // Texts of one table file, by key, from the column of the current
    // language (else English).
    static void readStringTable(const std::string& file, std::map<std::string, std::string>& table);

    // Setting lookups: the default when there is no table, no key, or a value
    // of another JSON type.
    int settingInt(const std::string& key, int defaultValue);
    bool settingFlag(const std::string& key, bool defaultValue);
    std::string settingText(const std::string& key, const std::string& defaultValue);
    std::string timeWindowPopup(const char* textKey, const char* openKey, const char* closeKey);

    void loadStageSection(engine::Object* section);
    void loadSpecialWorldSection(engine::Object* section);
    void loadCpcAdSection(engine::Object* section);
    void loadGameDataStrings(engine::Object* section);
    void addDefaultCostumeAndOffer();
    void dropOffersWithoutPicture();

    std::vector<MapData*> mEditingMapData;
    std::string mCurrentFile;
    std::string mSelectedWorldName;
    int mSelectedWorldIndex = 0;
    int mSelectedStageIndex = 0;
    std::string mSelectedSpecialWorldId;
    int mSelectedSpecialWorldStage = 0;
    bool mIsSpecialWorldSelected = false;
    bool mDidEnterMineFromMainMenu = false;
    bool mStringTableLoaded = false;
    std::map<std::string, std::string> mStringTable;
    std::map<std::string, std::string> mGameDataStrings;
    std::map<std::string, std::string> mForbiddenStringTable;
    engine::Dictionary* mUserData = nullptr;
    engine::Dictionary* mCashItemData = nullptr;
    engine::Dictionary* mGameItemData = nullptr;
    engine::Dictionary* mLocalPushData = nullptr;
    engine::Dictionary* mSettingData = nullptr;
    engine::Dictionary* mObjectData = nullptr;
    engine::Dictionary* mMineProbData = nullptr;
    engine::Dictionary* mRoomRewardProbData = nullptr;
    std::mutex mUserDataMutex;
    std::vector<std::string> mWorldIdList;
    std::vector<std::string> mWorldIdListOrderByShow;
    std::map<std::string, ShopItem*> mShopItemMap;
    std::map<std::string, std::string> mShopPidMap;
    std::vector<std::string> mShopItemUids;
    std::map<std::string, CostumeSetInfo*> mCostumeSetMap;
    std::map<std::uint32_t, CostumeSetInfo*> mCostumeHashMap;
    std::string mSelectedCostumeUid;
    std::vector<std::string> mCpcAdUids;
    std::set<std::string> mClearedStages;
    std::set<std::string> mSkippedStages;
    std::set<std::string> mUnlockedWorlds;
    std::vector<std::string> mStageUids;
    std::vector<std::string> mSpecialWorldUids;
    std::map<std::string, StageInfo*> mStageMap;
    std::map<std::string, SpecialWorldInfo*> mSpecialWorldMap;
    std::map<std::string, CpcAdInfo*> mCpcAdMap;
    std::set<std::string> mOwnedCostumes;

    // Every record ever built; the maps point into these, so a pointer kept by
    // a screen survives a reload. Never pruned.
    std::deque<StageInfo> mStageStore;
    std::deque<SpecialWorldInfo> mSpecialWorldStore;
    std::deque<CpcAdInfo> mCpcAdStore;
    std::deque<CostumeSetInfo> mCostumeStore;
    std::deque<ShopItem> mShopItemStore;
};
