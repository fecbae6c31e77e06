#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "CashItem.h"
#include "CostumeSetInfo.h"
#include "CpcAdInfo.h"
#include "GameItem.h"
#include "MapData.h"
#include "QVChatManager.h"
#include "RoomData.h"
#include "RoomFood.h"
#include "RoomGold.h"
#include "RoomItem.h"
#include "RoomVisitor.h"
#include "ShopItem.h"
#include "SpecialWorldInfo.h"
#include "StageInfo.h"
#include "WorldStageIndex.h"
#include "engine/base/Containers.h"

class DataManagerTestAccess;

// Diamonds at which free diamonds stop: gains, rewards, the mine's entry and
// the returning-player notifications.
inline constexpr int FREE_DIAMOND_LIMIT = 15000;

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
    // Event packs by their own "uid" and by store product id.
    void makeEventCashItemMap(engine::Dictionary* section);

    CostumeSetInfo* getCostumeSetInfo(const std::string& uid);
    ShopItem* getShopItemByUid(const std::string& uid);
    // Offer uids in catalogue order, duplicates kept.
    std::vector<std::string>& getShopItemUids();

    std::vector<std::string> getAvailableCpcList();
    CpcAdInfo* getCpcAdInfoByUid(const std::string& uid);

    std::vector<std::string> getSpecialWorldList();
    SpecialWorldInfo* getSpecialWorldInfoByUid(const std::string& uid);
    // The world's next stage to play: the one after the highest stage number
    // cleared or skipped.
    std::string getStageToChallangeForSpecialWorld(const std::string& uid);
    // The cells of the world's stage at a 0-based index; one reference each
    // for the caller.
    std::vector<MapData*> getMapDataForSpecialWorld(const std::string& uid, int index);

    // ---- save data ("userdata" in the property store) ----
    // Reads the stored text and installs it; an empty store gets the
    // new-user record. Unreadable text is kept under "userdata_unreadable"
    // and replaced by a new record that is not uploaded. True once a tree is
    // installed.
    bool loadUserData();
    // Non-empty text: installs its tree, false when it does not parse. Null
    // or empty: installs and stores the new-user record.
    bool loadUserData(const char* text);
    // Writes the working sets back into the tree, stores the tree's text and,
    // when asked and logged in, uploads it. Without a tree it stores nothing.
    void saveUserData(bool upload);
    void saveClearedStageData();
    void saveSkippedStageData();
    void saveUnlockWorldData();
    void saveCostumeData();
    // Rebuilds the cleared, skipped, unlocked and owned sets and the worn
    // costume from the tree.
    void makeDataNewType();
    // Once per installation, before loading: adopts the best old save file
    // and deletes the files it read.
    void dataMigrationToGameProperty();
    // Once per installation: unlocks every world up to the furthest one
    // played, for players whose unlocks were lost.
    void unlockWorldForBugUser20140828();
    // The tree itself (null before loading).
    engine::Dictionary* getUserData();

    // ---- worlds ----
    const std::vector<std::string>& getWorldIDList();
    const std::vector<std::string>& getWorldIDListOrderByShow();
    int getTotalNumberOfWorlds();
    int getNumberOfNormalWorlds();
    // The play-order id at index; "world01" outside the list.
    std::string getWorldID(int index);
    // A released world (says nothing about unlocking).
    bool isWorldOpen(const std::string& id);
    // -1 when absent.
    int indexOfWorldID(const std::string& id);
    int indexOfWorldIDFromShow(const std::string& id);
    // The list length when absent.
    int getWorldOrderIndex(const std::string& id);
    int getWorldOrderIndexOrderByShow(const std::string& id);
    // Position among the worlds of the id's own kind (normal or hell) in the
    // show order; the number of worlds of that kind when absent.
    int getWorldOrderIndexOrderByShowDivisionHell(const std::string& id);
    int chageWorldDataIndexToShowIndex(int index);

    // ---- stages ----
    std::vector<std::string> getStageList();
    std::string getUidForStage(int world, int stage);
    WorldStageIndex getWorldStageIdxFromUid(const std::string& uid);
    // 1-based position in the stage list.
    int getStageOrderIndex(const std::string& uid);
    // 1-based position among the stages of the uid's own kind.
    int getStageOrderIndexDivisionHell(const std::string& uid);
    std::string getNextStageUid(int world, int stage);

    // ---- progress ----
    bool isClearedStageUid(const std::string& uid);
    bool isSkippedStageUid(const std::string& uid);
    bool worldCompleteCheckWithLastStageUid(const std::string& uid);
    int getClearedStageCount();
    void addClearedStage(const std::string& uid);
    void addSkippedStage(const std::string& uid);
    bool didUnlockWorld(const std::string& id);
    void unlockWorld(const std::string& id);
    // The furthest stage cleared or skipped, of one kind or over all worlds.
    std::string getLastOfClearedStage(bool hell);
    std::string getLastOfClearedStageMergeAllWorld();
    // The stage to play next, of one kind or over all worlds.
    std::string getStageToChallange(bool hell);
    std::string getStageToChallangeMergeAllWorld();
    // The next world in the show order waiting to be unlocked.
    std::string getWorldIDToUnlock();
    int getWorldIndexToUnlock();
    // Whether the stage may be played now.
    bool canEnterStage(const std::string& uid, bool special);
    // Best time in seconds; -1 when there is none.
    float getClearRecord(const std::string& uid);
    // Keeps the lower of the stored and the given time.
    void setClearRecord(const std::string& uid, bool hell, bool special, float seconds);
    // The key of the stage's time under "clear_record": the uid for a stage
    // of a special world, "hell_" or "stage_" and its order index otherwise.
    std::string clearRecordKeyForStage(const std::string& uid);

    // ---- stage records and stage files ----
    // While a special world is selected, the two rewards are its rewards for
    // the selected special-world stage, whatever uid is passed.
    int getStageClearReward(const std::string& uid);
    int getShareRewardForStage(const std::string& uid);
    std::string getTutorialForStage(const std::string& uid);
    std::string getMapCreator(const std::string& uid);
    bool isBuyPopupStage(const std::string& uid);
    // The record's own lines; empty while a special world is selected.
    const std::vector<StageDialogLine>& getDialogTextForStage(const std::string& uid);
    const std::vector<StageDialogLine>& getDialogTextForStage(int world, int stage);
    const std::vector<StageDialogLine>& getDialogTextForCurrentStage();
    bool showAdbannerForCurrentStage();
    std::vector<std::string> getFreeItemsForCurrentStage();
    // The localized name of the stage's world; "" for a stage not in the
    // catalogue.
    std::string getWorldNameFromStageUid(const std::string& uid);
    // The cells of "mapdata/<uid>.dat", cell i at position i; the caller
    // holds one reference per cell. Empty when the file is missing, is not a
    // stage file, or the uid would name a file outside "mapdata/".
    std::vector<MapData*> getMapdataForStage(const std::string& uid);
    std::vector<MapData*> getMapdataForStage(int world, int stage);
    std::vector<MapData*> getMapdataForCurrentStage();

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

    // ---- shops: costumes by hash, offers, diamond packs, items ----
    // The first costume built whose uid hashes to this value; null for none.
    CostumeSetInfo* getCostumeByUid(std::uint32_t hash);
    // Null as well for an offer dropped from the catalogue.
    ShopItem* getShopItemByPid(const std::string& productId);
    // The costume shop's list: an owned costume under its first offer only.
    std::vector<std::string> getShopItemUidsRemoveDuplicated();
    // The free-diamond row first, then the packs in catalogue order.
    std::vector<CashItem> getCashItemList();
    // One slot per "order" element, filled by each item's 1-based "order";
    // slots no item names stay empty.
    std::vector<std::optional<GameItem>> getGameItemList();
    std::map<std::string, CashItem*>& getEventCashItems();
    CashItem* getEventCashItemFromUID(const std::string& uid);
    CashItem* getEventCashItemFromPID(const std::string& productId);

    // ---- special worlds and the mine ----
    // The stage after the selected special-world stage; the last stage stays
    // itself.
    std::string getNextStageUidForSpecialWorld();
    // Every stage of the world cleared or skipped; a mine always is.
    bool didClearSpecialWorld(const std::string& uid);
    engine::Dictionary* getMineProbData();
    bool isFirstMineReward();
    void completeFirstMineReward();

    // ---- local notifications ----
    // Cancels every notification, then schedules the catalogue's unless the
    // balance is above the free-diamond limit; saves without upload.
    void addLocalPush();
    // Diamonds of the first due, unpaid notification (then marked paid), 0 at
    // the free-diamond limit, -1 when none is due.
    int getLocalPushReward();

    // ---- chat user ----
    // False when there is no saved chat user; the record is left as it is.
    bool LoadChatUserInfo(QVChatManager::UserInfo& info);
    bool LoadChatUserInfo(QVChatManager::UserInfo* info);
    // Writes the chat's user into the save tree (the save stores it). Reads
    // the chat's record here, on the rendering thread, so the chat's own
    // threads must never write it.
    void saveChatData();
    // Final stages of hell worlds cleared, 0 to 5.
    int getUserGrade();

    // ---- diamonds, rewards and flags ----
    int getUserDiamond();
    void useDiamond(int amount);
    // Adds nothing while the balance is at the limit; a gain that crosses it
    // cancels the notifications, which offer diamonds.
    void gainDiamond(int amount, bool upload);
    void userPurchaseDiamond(int amount);
    // Reports the first spend after a purchase to the web log.
    void userFirstUseDiamond(std::string itemName);
    bool isNewUser();
    bool didReceivedFirstLaunchReward();
    void receiveFirstLaunchRewardComplete();
    int getDayCount();
    bool isDailyRewardAvailable();
    void dailyRewardComplete();
    void toggleMute();
    bool didBuyRemoveAdItem();
    void buyRemoveAdItem();
    bool didBuyIndiaEventItem();
    void boughtIndiaEventItem();
    void addCostume(std::string uid);
    // Reads the stored list, not the working set.
    bool alreadyBoughtCostume(std::string uid);
    std::string getSelectedCostumeUid();
    // Stored by the next save.
    void setSelectedCostumeUid(std::string uid);
    // The worn costume's hash (the chat's avatar); 0 when the catalogue lacks it.
    int getUserSelectedCostume();

    // ---- friends and sharing ----
    bool canSendGiftToFriend(const char* id);
    // Time until the next gift as "hh:mm"; "" when none was sent.
    std::string getRemaingTimeToSendGift(const char* id);
    void sendGiftComplete(const char* id);
    bool didSendInvite(const char* id);
    void sendInviteComplete(const char* id);
    void askedHelpTo(const char* id);
    engine::Array* getAskedList();
    void removeAskedList();
    void gainKey(const char* id);
    engine::Array* getKeySenders();
    int getRemaingKey();
    void removeAllKeys();
    void fbShareCompleted();
    void kakaoShareCompleted();
    bool didReceivedFacebookReward();
    bool didReceivedKakaoReward();
    void postCompleted(std::string postId);
    bool didReceivedPostReward(std::string postId);
    // The picture attached to share posts: the worn costume's share picture.
    std::string getShareIconUrl();

protected:
    DataManager();
    ~DataManager() override;

    // ======== the room: catalogue, state, visitors, gift box and badges ========
    // (DataManagerRoom.cpp)
public:
    // -- catalogue --
    // Each rebuilds its table and list from the section (null: empty). Objects
    // whose frame is in no room sheet and visitors without their picture are
    // left out, as are entries lacking a required key.
    void makeRoomItemMap(engine::Dictionary* section);
    void makeRoomVisitorMap(engine::Dictionary* section);
    void makeRoomFoodMap(engine::Dictionary* section);
    void makeRoomGoldMap(engine::Dictionary* section);
    // Uids in catalogue order; the food list holds only foods shown in the shop.
    const std::vector<std::string>& getRoomItemList();
    const std::vector<std::string>& getRoomVisitorList();
    const std::vector<std::string>& getRoomFoodList();
    const std::vector<std::string>& getRoomGoldList();
    // Null for a uid the catalogue lacks.
    RoomItem* getRoomItemByUid(const std::string& uid);
    RoomVisitor* getRoomVisitorByUid(const std::string& uid);
    RoomFood* getRoomFoodByUid(const std::string& uid);
    RoomGold* getRoomGoldByUid(const std::string& uid);
    // The first room object in catalogue order that the stage gives; "" for none.
    std::string getRewardItemIdForStage(const std::string& stageUid);
    // One weighted draw over "room_reward_prob"; (ROOM_GIFT_VISITOR_GIFT, 0)
    // when nothing can be drawn.
    std::pair<RoomGiftType, int> getRandomVisitorRewardGoldOrDiamond();

    // -- room state ("room" in the save data) --
    // Null before the room is set up.
    RoomData* getRoomData();
    // A new room with the five default objects in place; saves with upload.
    void setUpRoomData();
    int getUserGold();
    // Never below 0; saves with upload.
    void useGold(int amount);
    // Saturates at the largest int; saves with the given flag.
    void gainGold(int amount, bool upload);
    // Unless free, pays the object's price first; an owned object is neither
    // paid for again nor saved.
    void buyRoomItem(const std::string& uid, bool free);
    void buyRoomGold(const std::string& uid);
    // Serves the food at once, replacing the bowl's content.
    void buyRoomFood(const std::string& uid, bool free);
    // Serves without paying and without a flavour.
    void placeRoomFood(const std::string& uid);
    // Whether the served food still lasts.
    bool isFoodRemaining();
    int getFoodCountInInventory(const std::string& uid);
    bool didBuyRoomItem(const std::string& uid);
    std::vector<std::string> getBoughtRoomItemUidList();
    bool isRoomItemPlaced(const std::string& uid);
    // Puts the object in the slot; not saved.
    void allocateRoomItem(const std::string& uid, LOCATION slot);
    // -1 when not placed.
    int getRoomItemLocation(const std::string& uid);
    engine::Dictionary* getRoomItemData();
    // One shop tab: objects not placed first, then placed ones, each in
    // catalogue order.
    std::vector<std::string> getRoomItemListByCategory(CATEGORY category);

    // -- visitors, gift box, badges and the tutorial --
    engine::Dictionary* getRoomVisitorData();
    // Not saved: the room check saves once it is done.
    void visitorFound(const std::string& uid, const std::string& itemId, LOCATION slot, const std::string& time);
    void visitorMissed(const std::string& uid);
    void removeVisitor(const std::string& uid);
    bool didFoundVisitor(const std::string& uid);
    int getVisitCount(const std::string& uid);
    // YYYYMMDD; "" when unknown.
    std::string getDateOfLastVisit(const std::string& uid);
    // The box itself (the same array on every call); null when there is none.
    engine::Array* getRemainingGiftInBox();
    // Appends the entries; the caller's array is not kept. Saves with upload.
    void addRemaningGiftInBox(engine::Array* entries);
    void clearAllGiftInBox();
    bool didReceiveGift(const std::string& uid);
    void gainVisitorGift(const std::string& uid, bool upload);
    // The lists are null until their first entry.
    engine::Array* getShareAskedVisitorList();
    engine::Array* getShareAskedVisitorGiftList();
    void setSharedVisitor(const std::string& uid);
    void setSharedVisitorGift(const std::string& uid);
    engine::Array* getCheckedVisitorList();
    engine::Array* getCheckedGiftList();
    engine::Array* getCheckedPhotoList();
    void setCheckedVisitor(const std::string& uid);
    void setCheckedGift(const std::string& uid);
    // Not saved.
    void setCheckedPhoto(const std::string& name);
    void removeFromCheckedPhotoList(const std::string& name);
    bool getShowTutorial();
    void setTutorialEnd();

private:
    // The room's containers; a missing one, or one of another kind, is
    // absent, or replaced by an empty one when create is set.
    engine::Dictionary* roomStatus(bool create);
    engine::Dictionary* roomStatusDictionary(const char* key, bool create);
    engine::Dictionary* visitHistoryEntry(const std::string& uid, bool create);
    engine::Array* roomList(const char* key);
    // Adds the text to the room list once; true when it was new.
    bool addToRoomList(const char* key, const std::string& text);
    void countVisit(const std::string& uid, const std::string& date);
    void serveRoomFood(const std::string& uid, bool pay, bool flavour);

    std::map<std::string, RoomItem*> mRoomItemMap;
    std::map<std::string, RoomVisitor*> mRoomVisitorMap;
    std::map<std::string, RoomFood*> mRoomFoodMap;
    std::map<std::string, RoomGold*> mRoomGoldMap;
    std::vector<std::string> mRoomItemList;
    std::vector<std::string> mRoomVisitorList;
    std::vector<std::string> mRoomFoodList;
    std::vector<std::string> mRoomGoldList;
    // Every room record ever built; callers keep plain pointers into these
    // across a reload, so they are never pruned.
    std::deque<RoomItem> mRoomItemStore;
    std::deque<RoomVisitor> mRoomVisitorStore;
    std::deque<RoomFood> mRoomFoodStore;
    std::deque<RoomGold> mRoomGoldStore;
    // ======== end of the room ========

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
    static bool readStageRecord(engine::Dictionary* entry, const std::string& language, StageInfo& stage);

    // Swaps the tree in under the save mutex; the manager holds one reference.
    void installUserData(engine::Dictionary* tree);
    static engine::Dictionary* makeNewUserRecord();
    void storeStringSet(const std::set<std::string>& values, const char* key);

    StageInfo* stageInfo(const std::string& uid);
    // getWorldID without the copy, for the loops over every stage played.
    const std::string& worldIdAt(int index) const;
    // The first and last uid of the stage list ("stage.w1.s1" when empty).
    std::string firstStageUid();
    std::string lastStageUid();
    // A record's world and stage numbers as indexes, out-of-range ones as 0.
    WorldStageIndex indexFromRecord(const StageInfo& stage);
    // A stage of a special world: its uid holds "special", or what precedes
    // its first "_" is a special world of the catalogue.
    bool isSpecialStageUid(const std::string& uid);
    std::string clearRecordKey(const std::string& uid, bool hell, bool special);
    int specialWorldReward(std::vector<int> SpecialWorldInfo::*rewards);
    std::string currentStageUid();
    void loadSpecialWorldSection(engine::Object* section);
    void loadCpcAdSection(engine::Object* section);
    void loadGameDataStrings(engine::Object* section);
    void addDefaultCostumeAndOffer();
    void dropOffersWithoutPicture();

    std::vector<engine::Ref<MapData>> mEditingMapData;
    std::string mCurrentFile;
    std::string mSelectedWorldName;
    int mSelectedWorldIndex = 0;
    int mSelectedStageIndex = 0;
    std::string mSelectedSpecialWorldId;
    int mSelectedSpecialWorldStage = 0;
    bool mIsSpecialWorldSelected = false;
    bool mDidEnterMineFromMainMenu = false;
    bool mStringTableLoaded = false;
    // LoadChatUserInfo has run: until then a save keeps the tree's "chat_userinfo"
    // as it stands (an old save migrated before the title reads it keeps its user).
    bool mChatUserInfoLoaded = false;
    std::map<std::string, std::string> mStringTable;
    std::map<std::string, std::string> mGameDataStrings;
    std::map<std::string, std::string> mForbiddenStringTable;
    engine::Ref<engine::Dictionary> mUserData;
    engine::Ref<engine::Dictionary> mCashItemData;
    engine::Ref<engine::Dictionary> mGameItemData;
    engine::Ref<engine::Dictionary> mLocalPushData;
    engine::Ref<engine::Dictionary> mSettingData;
    engine::Ref<engine::Dictionary> mObjectData;
    engine::Ref<engine::Dictionary> mMineProbData;
    engine::Ref<engine::Dictionary> mRoomRewardProbData;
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
    // Looked up for every stage played on each save; never walked in order.
    std::unordered_map<std::string, StageInfo*> mStageMap;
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

    // Event packs: records kept for the life of the process, like the others.
    std::map<std::string, CashItem*> mEventCashItemMap;
    std::map<std::string, CashItem*> mEventCashPidMap;
    std::deque<CashItem> mEventCashItemStore;
};
