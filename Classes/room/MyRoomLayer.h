#pragma once

#include <map>
#include <string>
#include <vector>

#include "AgitShareDialogDelegate.h"
#include "AgitTutorialDelegate.h"
#include "BaseLayer.h"
#include "ChatDialogDelegate.h"
#include "Dialog.h"
#include "DialogDelegate.h"
#include "DialogNickNameDelegate.h"
#include "ItemPlaceMenuDelegate.h"
#include "MyRoomGiftCollectionDelegate.h"
#include "MyRoomMessageDelegate.h"
#include "MyRoomShopDelegate.h"
#include "MyRoomVisitorCollectionDelegate.h"
#include "QVGameMsgBox.h"
#include "RoomCharacterNodeDelegate.h"
#include "RoomData.h"
#include "TNKDelegate.h"
#include "TakePhotoMenuDelegate.h"
#include "engine/base/Containers.h"
#include "engine/base/Ref.h"
#include "engine/layout/LayoutReader.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"
#include "engine/text/LabelTTF.h"
#include "engine/ui/MenuItem.h"

// Node tags of "ui/ui_myroom.ccbi" that the room reads.
enum MyRoomTag {
    ROOM_MENU_TOGGLE_TAG = 100,
    ROOM_POPUP_CLOSE_TAG = 101,
    ROOM_POPUP_VISITOR_COLLECTION = 102,
    ROOM_POPUP_GIFT_COLLECTION = 103,
    ROOM_POPUP_VISITOR_DETAIL = 104,
    ROOM_POPUP_GIFT_DETAIL = 105,
    ROOM_POPUP_GIFT_BOX = 106,
    ROOM_GOLD_LABEL_TAG = 107,
    ROOM_DIAMOND_LABEL_TAG = 108,
    ROOM_GIFT_SIGN_TAG = 109,
    ROOM_POPUP_TAKE_PHOTO = 110,
    ROOM_WEATHER_TAG = 111,
    ROOM_FOOD_BAR_TAG = 112,
    ROOM_TUTORIAL_TAG = 113,
    ROOM_WIGGLE_ACTION_TAG = 114,
    ROOM_GIFT_SIGN2_TAG = 116,
    ROOM_FOOD_EMPTY_TAG = 117,
    ROOM_NO_FOOD_LABEL_TAG = 118,
    ROOM_NEW_VISITOR_BADGE_TAG = 119,
    ROOM_NEW_GIFT_BADGE_TAG = 120,
    ROOM_NEXT_VISIT_LABEL_TAG = 121,
    ROOM_COUNTDOWN_TAG = 122,
    ROOM_OBJECT_TAG_BASE = 1000,
    ROOM_VISITOR_TAG_BASE = 2000,
    ROOM_DIALOG_REPLACE_ITEM = 3000,
    ROOM_DIALOG_REMOVE_ITEM = 3001,
    AGIT_SHARE_DIALOG_TAG = 9876,
};

// One present-visitor check's claims: a room object's uid to the visitors
// that chose it, in the order they chose it; walked in ascending uid order.
using RoomVisitClaims = std::map<std::string, std::vector<std::string>>;

// The personal room ("ui/ui_myroom.ccbi"): the placed objects, the food with
// its time bar and the visitors of the last check under "mRootObject", the
// balances, badges and the countdown to the next room check, and the popups
// under "mRootDialog". On entering it makes sure the saved room exists, then
// runs the tutorial visit or, on an ordinary visit, the room check when it is
// due. It listens to every popup of the room.
class MyRoomLayer : public BaseLayer,
                    public engine::SelectorResolver,
                    public engine::MemberAssigner,
                    public QVGameMsgBoxHandler,
                    public DialogDelegate,
                    public MyRoomShopDelegate,
                    public MyRoomVisitorCollectionDelegate,
                    public MyRoomGiftCollectionDelegate,
                    public MyRoomMessageDelegate,
                    public ItemPlaceMenuDelegate,
                    public TakePhotoMenuDelegate,
                    public RoomCharacterNodeDelegate,
                    public AgitShareDialogDelegate,
                    public AgitTutorialDelegate,
                    public ChatDialogDelegate,
                    public DialogNickNameDelegate,
                    public TNKDelegate {
public:
    static constexpr float kNarrowRatio = 1.775f;
    static constexpr float kPopupX = 568.f;
    static constexpr float kPopupY = 250.f;
    static constexpr float kDialogX = 568.f;
    static constexpr float kDialogY = 320.f;
    static constexpr int kDialogZOrder = 100;
    static constexpr int kShareDialogZOrder = 1000;
    static constexpr int kTutorialZOrder = 999;
    static constexpr int kLoadingZOrder = 15;
    static constexpr int kWeatherZOrder = 2;
    static constexpr int kFoodZOrder = 5;

    // The room's nine sheets, then the chat's.
    static void loadSheets();
    static MyRoomLayer* create();
    ~MyRoomLayer() override;
    bool init() override;

    void onEnter() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    void onBackBtnClicked() override;

    engine::SelMenuHandler onResolveMenuSelector(engine::Object* target, const std::string& selectorName) override;
    engine::SelControlHandler onResolveControlSelector(engine::Object* target,
                                                       const std::string& selectorName) override;
    bool onAssignMember(engine::Object* target, const std::string& memberName, engine::Node* node) override;

    void onTnkPurchaseItem() override;
    void onCommentEnd(std::string uid, std::string comment) override;
    void onQVGameMsgBoxResult(int tag, int button) override;
    void UpdateNickName(const std::string& name) override;
    void onDialogClicked(engine::Node* dialog, int buttonTag) override;
    void onDialogClose(engine::Node* dialog) override;
    void onRoomItemClick(std::string uid) override;
    void onLocationClick(int location) override;
    void onRoomFoodClick(std::string uid) override;
    void onRoomGoldClick(std::string uid) override;
    void onTnkClick() override;
    void updateLabels() override;
    void onTakePhoto(std::string visitorUid, engine::Rect rect) override;
    void onAgitShareDialogClicked() override;
    void onTutorialEnd() override;
    void onVisitorCollectionClick(std::string uid) override;
    void onGiftCollectionClick(std::string uid) override;
    void onReceiveAllGift() override;

    // ---- the screen ----
    // One countdown step, every second.
    void updateTimeLabel(float dt);
    void onBtnHome(engine::Object* sender);
    void onBtnClose(engine::Object* sender);
    void onBtnChat(engine::Object* sender);
    void checkExistNewVisitor();
    void checkExistNewPhoto();
    void checkExistNewGift();
    void showLoading();
    void hideLoading();
    void removeNode(engine::Node* node);
    // Off the screen now, alive until the frame ends.
    static void removeLater(engine::Node* node);
    // Shows a popup read by the caller: into "mRootDialog" at z 0, tagged,
    // as the open popup; the side-menu button hides, the close button shows,
    // the home button hides.
    void openPopup(engine::Node* popup, int tag);
    // A popup's own close: through the room's close button when it is the
    // room's open popup, else it only removes itself.
    static void closePopup(engine::Node* popup);

    // A visitor's photos: names exactly "<uid>_<14 digits>.png", newest first.
    static std::vector<std::string> getVisitorPhotoList(const std::string& uid);

    // ---- the visitor simulation, run by the room check ----
    // The weather picture for the hour, stored as room "weather".
    void checkWeather();
    // Books the visits made while the player was away, with their gifts.
    void checkMissedVisitors();
    // The visitors in the room now: seated, gifts booked, the first comment
    // started and at most one new visitor offered for sharing.
    void checkVisibleVisitors();
    // The roll of the visitor's own gift, by its visits so far and the food.
    bool didVisitorGiftFound(const std::string& visitorUid);

    // ---- objects, food and visitors on screen ----
    void setObjectsAndFood();
    void setVisitors();
    void locateRoomItem(LOCATION slot, const std::string& objectUid);
    void locateRoomFood(const std::string& foodUid);
    void locateRoomVisitor(LOCATION slot, const std::string& visitorUid, const std::string& objectUid);
    void removeRoomItem(const std::string& objectUid);

    // ---- visitor comments ----
    // The next speaker and comment, never the last comment again when
    // another can be found; both empty for the first comment of a check.
    void startVisitorComment(const std::string& lastUid, const std::string& lastComment);

    // ---- interactions ----
    void onBtnExpend(engine::Object* sender);
    void onExpend();
    void onClose();
    void onBtnShop(engine::Object* sender);
    void onBtnVisitorCollection(engine::Object* sender);
    void onBtnGiftCollection(engine::Object* sender);
    void onBtnMessage(engine::Object* sender);
    void onBtnCamera(engine::Object* sender);
    void updateGoldDiamondLabel();
    void setFoodProgreeBarVisible(bool visible);
    void showVisitorDetail(std::string uid);
    void showGiftDetail(std::string uid);
    // The take-photo menu's capture rules, with the touch's world location:
    // whether they took the touch. Only while the menu is the open popup.
    bool takePhotoTouchBegan(const engine::Point& location);
    bool takePhotoTouchMoved(const engine::Point& location);
    bool takePhotoTouchEnded(const engine::Point& location);

    // Room touches: the first touch of a set, in the room's own space.
    void touchesBegan(engine::Set* touches) override;
    void touchesMoved(engine::Set* touches) override;
    void touchesEnded(engine::Set* touches) override;
    void touchesCancelled(engine::Set* touches) override;

    // ---- state, for the popups and tests ----
    bool isMenuExpanded() const { return mMenuExpanded; }
    bool isTutorialRunning() const { return mTutorialRunning; }
    bool isLeaving() const { return mLeaving; }
    int getRemainingSeconds() const { return mRemainingSeconds; }
    engine::Node* getCurrentPopup() const { return mCurrentPopup; }
    Dialog* getDialog() const { return mDialog; }
    engine::Node* getLoading() const { return mLoading; }
    engine::ProgressTimer* getFoodProgressBar() const { return mFoodProgressBar; }
    engine::Array* getGiftList() const { return mGiftList; }
    engine::Node* getRootObject() const { return mRootObject; }
    engine::Node* getRootDialog() const { return mRootDialog; }
    int getPlaceMode() const { return mPlaceMode; }
    const std::string& getSelectedUid() const { return mSelectedUid; }
    bool isDragging() const { return mDragging; }
    engine::Node* getLeftNode() const { return mLeftNode; }
    engine::Node* getRightNode() const { return mRightNode; }
    engine::MenuItem* getBackBtn() const { return mBackBtn; }
    engine::LabelTTF* getTimeLabel() const { return mTimeLabel; }
    const std::string& getVisitorToRemove() const { return mVisitorToRemove; }
    int getSelectedLocation() const { return mSelectedLocation; }

private:
    engine::Node* tagged(int tag);
    // A node the layout must hold: a missing one is logged.
    engine::Node* required(int tag);
    void setTaggedVisible(int tag, bool visible);
    void startCountdown();
    // Room "check_time" when it holds 14 digits, else "".
    std::string checkTime();
    // The seconds left before the next check, from "check_time" and now.
    int remainingSeconds(const std::string& now);
    engine::ProgressTimer* makeFoodProgressBar();
    void placeFoodPicture(const std::string& frame);
    void swapPopupButtons();
    // The banner, the sound, the side menu and the food bars, then the popup.
    void openMenuPopup(const char* file, int tag, bool banner, bool toggleMenu);
    void showBannerOutsideTutorial();
    void openSlotChooser(const std::vector<int>& locations);
    void placeSelectedItem();
    void removeVisitorAtSelectedLocation();
    void onBowlTouched();
    void wiggleObjectAt(const engine::Point& roomPoint);
    void refreshLabelsLater(float dt);

    engine::Ref<engine::Sprite> mFoodImage;
    engine::Ref<engine::Node> mLeftNode;
    engine::Ref<engine::Node> mRightNode;
    engine::Ref<engine::Node> mRootDialog;
    engine::Ref<engine::Node> mRootObject;
    engine::Ref<engine::MenuItem> mBackBtn;
    engine::Ref<engine::LabelTTF> mTimeLabel;

    bool mMenuExpanded = false;
    int mRemainingSeconds = 0;
    engine::Ref<engine::Node> mLoading;
    engine::Ref<Dialog> mDialog;
    engine::Ref<engine::Node> mCurrentPopup;
    bool mTutorialRunning = false;
    engine::Ref<engine::Array> mGiftList;
    int mPlaceMode = 0;
    std::string mSelectedUid;
    std::string mVisitorToRemove;
    int mSelectedLocation = 0;
    bool mLeaving = false;
    bool mDragging = false;
    engine::Point mTouchStart;
    engine::Point mLastTouch;
    engine::Ref<engine::ProgressTimer> mFoodProgressBar;
    // The entry's "now": 14 digits, or "" when the Java side failed.
    std::string mNow;
};
