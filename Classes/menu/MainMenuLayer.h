#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "AdmobDelegate.h"
#include "AnimatingButtonDelegate.h"
#include "BaseLayer.h"
#include "CashItem.h"
#include "ChatDialogDelegate.h"
#include "CpcPopupDelegate.h"
#include "DailyRewardDialogDelegate.h"
#include "Dialog.h"
#include "EnterMineDialogDelegate.h"
#include "DialogDelegate.h"
#include "DialogNickNameDelegate.h"
#include "FBDelegate.h"
#include "FacebookUser.h"
#include "ImageDialogDelegate.h"
#include "NativeBridge.h"
#include "NoloScrollView.h"
#include "NoloScrollViewScrollFinishedListener.h"
#include "NoloTableView.h"
#include "NoloTableViewDataSource.h"
#include "NoloTableViewDelegate.h"
#include "PlayerAPIDelegate.h"
#include "QVGameCoupon.h"
#include "QVGameIServiceAPI.h"
#include "QVGameMsgBox.h"
#include "ShareHelper.h"
#include "TNKDelegate.h"
#include "UnlockDialogDelegate.h"
#include "UnlockHellDialogDelegate.h"
#include "engine/base/Ref.h"
#include "engine/layout/AnimationManager.h"
#include "engine/layout/LayoutReader.h"
#include "engine/nodes/Sprite.h"
#include "engine/text/LabelTTF.h"
#include "engine/ui/ControlButton.h"
#include "engine/ui/MenuItem.h"

class AnimatingButton;

// The main menu's input state; 1 to 6 also say what the list panel shows.
enum MainMenuState {
    MENU_IDLE = 0,
    MENU_CASH_LIST = 1,
    MENU_REQUEST_LIST = 2,
    MENU_FRIEND_RANK = 3,
    MENU_INVITE_LIST = 4,
    MENU_ASK_LIST = 5,
    MENU_COSTUME_SHOP = 6,
    MENU_DIALOG = 7,
};

// Node tags of "ui/ui_mainmenu.ccbi".
enum MainMenuTag {
    MAINMENU_TAG_CPC_BAR = 200,
    MAINMENU_TAG_GOOGLE_ONLY = 830,
    MAINMENU_TAG_DARK_WORLD_SPRITE = 2009,
    MAINMENU_TAG_SPECIAL_WORLDS = 2010,
    MAINMENU_TAG_CPC_CAPTION = 2011,
    MAINMENU_TAG_ROOM_BUTTON = 2014,
    MAINMENU_TAG_EVENT_MARK = 2343,
};

// The tag of the list panel's row content, by list; and the settings' text
// panel.
enum MainMenuCellTag {
    MAINMENU_CELL_TAG_COSTUME = 949,
    MAINMENU_TAG_TEXT_PANEL = 989,
    MAINMENU_CELL_TAG_ASK = 994,
    MAINMENU_CELL_TAG_INVITE = 995,
    MAINMENU_CELL_TAG_FRIEND = 996,
    MAINMENU_CELL_TAG_REQUEST = 997,
    MAINMENU_CELL_TAG_CASH = 999,
};

// The menu's own dialogs that are not message dialogs.
enum MainMenuPopupTag {
    MAINMENU_DIALOG_HELL_GATE = 2001,
    MAINMENU_DIALOG_WORLD_UNLOCK = 2003,
};

// Tags of the menu's own dialogs, read back when they answer.
enum MainMenuDialogTag {
    MAINMENU_DIALOG_COSTUME_BOUGHT = 947,
    MAINMENU_DIALOG_DAILY_REWARD_RESULT = 2000,
    MAINMENU_DIALOG_SETTINGS = 2002,
    MAINMENU_DIALOG_LOCALPUSH_REWARD = 2005,
    MAINMENU_DIALOG_DAILY_BOARD = 2008,
    MAINMENU_DIALOG_IMAGE_EVENT = 2015,
};

// The settings dialog's buttons, found by tag at any depth.
enum SettingButtonTag {
    SETTING_BTN_SOUND = 101,
    SETTING_BTN_CREDITS = 102,
    SETTING_BTN_LICENCE = 103,
    SETTING_BTN_FACEBOOK = 104,
    SETTING_BTN_CHAT = 106,
    SETTING_BTN_TERMS = 107,
};

// Children of a world button.
enum WorldButtonTag {
    WORLD_BUTTON_TAG_CLEARED = 990,
    WORLD_BUTTON_TAG_LOCK = 2004,
};

// The hub of the game ("ui/ui_mainmenu.ccbi"): the diamond balance, the
// button groups and a scroller with one animated button per world. Every way
// back to the menu makes a new one. The features the menu hosts hang on its
// members, its input state and the operations below; those not built yet are
// interim and do nothing (each says which).
class MainMenuLayer : public BaseLayer,
                      public engine::SelectorResolver,
                      public engine::MemberAssigner,
                      public AnimatingButtonDelegate,
                      public DialogDelegate,
                      public QVGameMsgBoxHandler,
                      public NoloTableViewDataSource,
                      public NoloTableViewDelegate,
                      public QVGameIServiceAPIHandler,
                      public FBDelegate,
                      public AdmobDelegate,
                      public PlayerAPIDelegate,
                      public QVGameCouponHandler,
                      public engine::AnimationDelegate,
                      public NoloScrollViewScrollFinishedListener,
                      public ShareHelperHandler,
                      public ImageDialogDelegate,
                      public ChatDialogDelegate,
                      public DialogNickNameDelegate,
                      public NativeBridgeDelegate,
                      public TNKDelegate,
                      public UnlockDialogDelegate,
                      public UnlockHellDialogDelegate,
                      public DailyRewardDialogDelegate,
                      public CpcPopupDelegate,
                      public EnterMineDialogDelegate {
public:
    static constexpr float kCentreX = 568.f;
    static constexpr float kCentreY = 320.f;
    static constexpr float kWorldSpacing = 400.f;
    static constexpr float kMineButtonsWidth = 200.f;
    static constexpr float kDragSlop = 30.f;
    static constexpr int kLoadingZOrder = 15;
    static constexpr int kHellCounterBase = 192;

    // What one world's button shows (the button model of the scroller).
    struct WorldButtonInfo {
        std::string id;
        float x = 0;
        // The world's play-order index.
        int tag = -1;
        bool hell = false;
        // The world's last stage, by which a finished world is known.
        std::string lastStageUid;
        bool unlocked = false;
        bool open = false;
        bool cleared = false;
        engine::Color3B nameColor;
    };
    // The catalogue and save-data questions the model asks.
    struct WorldLookup {
        std::function<int(const std::string&)> playIndex;
        std::function<bool(const std::string&)> unlocked;
        std::function<bool(const std::string&)> open;
        std::function<bool(const std::string&)> completeByLastStage;
    };
    static WorldLookup dataManagerLookup();
    // One entry per world of the show order, with the buttons after the
    // mine buttons when those come first.
    static std::vector<WorldButtonInfo> worldButtonInfos(const std::vector<std::string>& showOrder,
                                                         bool afterMineButtons, const WorldLookup& lookup);
    // The frame size's hidden width on narrow screens, 0 on wide ones.
    static float hiddenWidthFor(float frameWidth, float frameHeight);
    // Whether the event mark still shows at that 14-digit local time.
    static bool beforeEventEnd(const std::string& now);

    // The menu's fourteen sheets, in their fixed order; loaded sheets stay.
    static void loadSheets();
    // A sprite of the frame; a missing frame is logged and drawn as nothing,
    // so the rest of what uses it is still built.
    static engine::Sprite* frameSprite(const std::string& name);
    // A label in the game's font and that colour, its text centred in the
    // given dimensions (0 x 0: the text's own size).
    static engine::LabelTTF* makeLabel(const std::string& text, float size, const engine::Size& dimensions,
                                       const engine::Color3B& color);
    // The panels' nine-slice background ("bg_request.png", an empty one when
    // the sheet lacks it), centred at the point.
    static void addPanelBackground(engine::Node* panel, const engine::Size& size, const engine::Point& position);
    // The friends panels' "check all" button at the point: its caption and its
    // unchecked box with the check mark (tag 992) hidden over it.
    engine::MenuItemSprite* checkAllButton(const engine::Point& at);
    // The shops' common panel: the dimmed backing, the background picture at
    // double size at (0, backgroundY) and the localised title at titleY.
    static engine::Node* createShopPanel(const char* backgroundFrame, const std::string& titleKey, float titleY,
                                         float backgroundY = -50.f);
    // The shops' horizontal list of that size with its lower left corner at
    // `at`, filled at once and added to the panel.
    static NoloTableView* addShopTable(engine::Node* panel, NoloTableViewDataSource* source,
                                       NoloTableViewDelegate* delegate, const engine::Size& size,
                                       const engine::Point& at);
    // The shops' close button ("btn_cancel.png") at `at` in a menu of its own.
    static void addShopCloseButton(engine::Node* panel, engine::Object* target, engine::SelMenuHandler selector,
                                   const engine::Point& at);

    static MainMenuLayer* create();
    ~MainMenuLayer() override;

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;

    void onBackBtnClicked() override;

    engine::SelMenuHandler onResolveMenuSelector(engine::Object* target, const std::string& selectorName) override;
    engine::SelControlHandler onResolveControlSelector(engine::Object* target,
                                                       const std::string& selectorName) override;
    bool onAssignMember(engine::Object* target, const std::string& memberName, engine::Node* node) override;

    // The layout's timeline ended: "onClick" leaves for the special worlds.
    void animationCompleted(const std::string& name) override;

    // World-button touches (all touches of a gesture together; the first is used).
    void touchesBegan(engine::Set* touches) override;
    void touchesMoved(engine::Set* touches) override;
    void touchesEnded(engine::Set* touches) override;
    void touchesCancelled(engine::Set* touches) override;

    void onScrollViewXScrollFinished(NoloScrollView* scroller) override;
    void onScrollViewYScrollFinished(NoloScrollView*) override {}
    void scrollViewDidScroll(NoloScrollView*) override {}
    void scrollViewDidZoom(NoloScrollView*) override {}
    void scrollEnded() {}
    void swipeLeft() {}
    void swipeRight() {}

    void updateDiamondLabel();
    void showLoading();
    void hideLoading();
    void removeNode(engine::Node* node);
    void CheckChatImg(engine::Node* dialog, bool on);

    // Doors and buttons of this screen.
    void onBtnAgit(engine::Object* sender);
    void onEditMap(engine::Object* sender, engine::ControlEvent event);
    void onBtnChat(engine::Object* sender);

    // ---- world taps, world unlocking and the hell gate ----
    // What a released world button leads to.
    enum class WorldTap {
        kIgnored,      // not idle, or leaving: not even a sound
        kNothing,      // the world is not released yet
        kStageList,
        kNoWorldData,  // its first stage is not in the catalogue
        kUnlockDialog,
        kNeedBeforeWorldClear,
        kHellGate,
        kHellGateNotPayable,
    };
    // Decided from the world's play-order index, the menu's state and the
    // save data alone.
    static WorldTap worldTapFor(int tag, MainMenuState state, bool leaving);
    void onBtnTouchUp(int tag) override;
    void replaceSelectStageLayer(int worldIndex);
    // Offers the next world to unlock (not necessarily the tapped one).
    virtual void showWorldUnlockDialog();
    void unlockWorld(int worldIndex);
    // Friends to ask for keys, in the list panel.
    void showAskFriendPanel();
    void onUnlockDialogAskFriend() override;
    void onUnlockDialogPurchase() override;
    void onUnlockDialogOpen() override;
    void onUnlockDialogClose() override;
    void showHellGateUnlockDialog(const std::string& worldId, bool unlockable);
    void onUnlockHellDialogClose(engine::Node* node) override;
    void onUnlockHellDialogView(engine::Node* node) override;
    void onUnlockHellDialogUnlock(engine::Node* node) override;
    // The server's count of a hell gate: under that world's button.
    void counterCallback(int value, std::string key) override;

    // Every dialog of the menu answers here, by its tag: the settings, the
    // rewards' notices and board, the costume bought, the chat window and
    // the nick-name dialog; any other dialog or popup takes the default
    // (the menu is idle and the dialog goes).
    void onDialogClicked(engine::Node* dialog, int tag) override;
    void onDialogClose(engine::Node* dialog) override;
    // The steps of the dialog answers, by dialog tag (see onDialogClicked).
    void clickedDefault(engine::Node* dialog, int button);
    void closedDefault(engine::Node* dialog);
    void clickedLocalpushReward(engine::Node* dialog, int button);
    void clickedDailyRewardResult(engine::Node* dialog, int button);
    void closedDailyRewardResult(engine::Node* dialog);
    void closedDailyBoard(engine::Node* dialog);
    void clickedCostumeBought(engine::Node* dialog, int button);
    void closedCostumeBought(engine::Node* dialog);
    void closedChatDialog(engine::Node* dialog);
    void clickedNickNameDialog(engine::Node* dialog, int button);
    void closedNickNameDialog(engine::Node* dialog);
    // The settings dialog's buttons and close; the dialog goes with the
    // pointer the eligibility answer would use.
    void answerSettings(engine::Node* dialog, int button);
    void closeSettings(engine::Node* dialog);
    void removeSettingsDialog(engine::Node* dialog);

    // ---- the costume shop ----
    // Opens the shop panel; the list panel's close calls it with no sender
    // to come back from the diamond shop.
    virtual void onBtnCostume(engine::Object* sender);
    // Keeps the worn costume valid and shows it on the costume button.
    virtual void costumeCheck();
    // The purchase box's answer (other boxes are not the menu's).
    void onQVGameMsgBoxResult(int tag, int button) override;
    // Shows the prepared mDialog with its bounce.
    void showDialog();

    // ---- the list panel (one at a time; mMenuState says which list) ----
    // What the table is answered in one state; other states answer 0 x 0,
    // no rows and an empty row.
    struct ListRowSpec {
        engine::Size size;
        const char* layoutFile = nullptr;
        engine::Point position;
        int childTag = engine::Node::kInvalidTag;
    };
    static ListRowSpec listRowSpec(MainMenuState state);
    // A friend's stage as the ranking shows it: the progress markers become
    // the catalogue's first ("no_cleared_stage") or last ("all_cleared") stage.
    static std::string rankingStageUid(const std::string& uid);
    engine::Size cellSizeForTable(NoloTableView* table) override;
    engine::TableCell* tableCellAtIndex(NoloTableView* table, unsigned index) override;
    unsigned numberOfCellsInTableView(NoloTableView* table) override;
    void tableCellTouched(NoloTableView* table, engine::TableCell* cell) override;
    void tableCellHighlight(NoloTableView* table, engine::TableCell* cell) override;
    void tableCellUnhighlight(NoloTableView* table, engine::TableCell* cell) override;
    // Every list panel's close button; the lists also call it with no sender.
    virtual void onCloseTableView(engine::Object* sender);
    // The close button of the settings' credits panel.
    void onCloseScrollView(engine::Object* sender);

    // ---- the diamond shop and the offer wall ----
    void onBuy(engine::Object* sender);
    void showDiamondShop();
    void onFreeDiamond(engine::Object* sender);
    // The offer wall granted diamonds: the label follows 0.5 s later.
    void onTnkPurchaseItem() override;

    // ---- daily and returning-player rewards ----
    // The chain's first step, run when the menu has appeared and by
    // AppDelegate on every return to the foreground; only an idle menu
    // starts it.
    virtual void checkLocalpushReward();
    void checkDailyReward();
    void onDailyRewardClose(engine::Node* board) override;

    // ---- cross-promotion ----
    // One listed entry as the choice sees it.
    struct CpcChoice {
        std::string uid;
        bool external = false;
    };
    // The uids that get a button, in list order: never one holding the deny
    // word; else, while no listed entry is external, one holding either allow
    // word, otherwise one holding the first allow word or external itself.
    static std::vector<std::string> chooseCpcEntries(const std::vector<CpcChoice>& listed, const std::string& denyWord,
                                                     const std::string& firstAllowWord,
                                                     const std::string& secondAllowWord);
    // The icon of an entry: a downloaded picture, a frame of the loaded
    // sheets or a file of the content; null when none can be made, or when
    // the name could leave the content folders.
    static engine::Sprite* cpcIconSprite(const std::string& icon);
    // The row of other apps' icons in the node tagged 200 (Google store
    // builds only), then the caption loop.
    virtual void checkCpcData();
    void onCpcBtn(engine::Object* sender);
    // The caption typed out a letter every 0.1 s, again 1.5 s after it is whole.
    void startAnimateCpcText(float dt = 0);
    void updateCpcText(float dt = 0);
    void onCpcPopupClose(engine::Node* popup) override;

    // ---- coupons ----
    void onBtnCoupon(engine::Object* sender);
    void onCouponRegister(bool ok, const char* message) override;
    void onCouponViewClose() override {}
    // The coupon setting against the app's version; nothing asks it yet.
    bool verCheckForCoupon();

    // ---- the partner app: started when installed, else its popup ----
    void onBtnPippet(engine::Object* sender);

    // ---- settings, text panels and the cafe ----
    void onSetting(engine::Object* sender);
    // The chat switch's answer from the platform; it switches the chat on
    // even when the settings dialog has closed meanwhile.
    void onEligibleAllContents(bool eligible) override;
    // The credits or licence panel (tag 989), made for the caller to add.
    engine::Node* createTextPanel(const std::string& title, const std::string& text);
    // The community page, or the timed event's notice before its end.
    void onCafe(engine::Object* sender);
    void onImageDialogClicked(engine::Node* dialog, int tag) override;
    void onImageDialogClose(engine::Node* dialog) override;

    // ---- friends, invitations and requests (each list needs a Facebook session) ----
    void onFriendList(engine::Object* sender);
    // In the ranking and invitation panels: the two lists replace each other.
    void onInviteBtn(engine::Object* sender);
    void onShowRequest(engine::Object* sender);
    void showPendingRequests();
    // The request and ask panels' "check all" (shows its mark, ticks nothing)
    // and "accept"/"ask".
    void onCheckAll(engine::Object* sender);
    void onAccept(engine::Object* sender);
    // Up to three friends' photos on each world button they have reached,
    // changed every 2 s on worlds with more friends.
    void addFriendPhoto();
    void refreshFriendPhoto(float dt = 0.f);
    void fbFetchedNewPhoto(const char* fbId) override;
    void fbLoginCallback(bool ok, const std::string& message) override;
    void fbUserDetailCallback(bool ok, FacebookUser user) override;
    void fbGetFriendListFinished() override;
    void fbFetchedNewRequest() override;
    void fbFetchedScores() override {}
    void fbIncomingRequest(int count) override;
    void fbSendInviteCompleted(const char* fbId) override;
    void fbSendGiftCompleted(const char* fbId) override;
    void fbPostWallCompleted(bool ok) override;
    void fbPostPhotoComplted(bool) override {}
    void fetchFriendInfoFinished() override;
    void getMetaDataFinished(bool ok) override;
    void onShareImageResult(int result) override;
    void UpdateNickName(const std::string&) override {}
    // The special-world door: plays "onClick", whose end leads to
    // switchToDarkWorld.
    void onDarkWorldBtn(engine::Object* sender);
    virtual void switchToDarkWorld();
    // The mine buttons at the front of the world scroller and their entry
    // dialog.
    virtual void addDiaMineBtn();
    void onDiaMineBtn(engine::Object* sender);
    bool isWorldOpen(const std::string& uid);
    void onEnterMineDialogClicked(engine::Node* dialog, int buttonTag) override;
    void onEnterMineDialogClose(engine::Node* dialog) override;
    // The uid of the mine whose button was pressed last.
    std::string mSelectedMineUid;

    // ---- shared with the features ----
    MainMenuState mMenuState = MENU_IDLE;
    engine::Ref<Dialog> mDialog;
    engine::Ref<engine::Node> mPopup;
    bool mLeaving = false;
    engine::Ref<engine::Node> mListPanel;
    engine::Ref<NoloTableView> mListTable;
    engine::Ref<NoloScrollView> mWorldScroller;
    engine::Ref<engine::Node> mWorldContainer;
    // Count labels of the hell worlds' buttons by counter key; not owned
    // (the buttons hold them).
    std::map<std::string, engine::LabelTTF*> mHellCounterLabels;

    // The world buttons, in the container's order.
    std::vector<AnimatingButton*> worldButtons() const;
    AnimatingButton* worldButtonFor(const std::string& id) const;
    engine::Node* getLoadingView() const { return mLoadingView; }
    const engine::Point& getTouchStartPoint() const { return mTouchStartPoint; }

    engine::LabelTTF* getUserDiamondLabel() const { return mUserDiamondLabel; }
    engine::Sprite* getIconNew() const { return mIconNew; }
    engine::ControlButton* getBtnMapEdit() const { return mBtnMapEdit; }
    engine::MenuItemSprite* getBtnCostume() const { return mBtnCostume; }
    engine::Node* getLeftNode() const { return mLeftNode; }
    engine::Node* getRightNode() const { return mRightNode; }
    engine::MenuItemImage* getBtnCoupon() const { return mBtnCoupon; }
    engine::MenuItemImage* getCafeBtn() const { return mCafeBtn; }
    engine::MenuItemImage* getFreeBtn() const { return mFreeBtn; }

private:
    void placeButtonGroups();
    void applyLanguage();
    void placeSpecialWorldsNode();
    void buildWorldButton(const WorldButtonInfo& info);
    void centreSelectedWorld();
    void scrollToPendingWorld();
    void bounceInSpecialWorlds();
    void showWorldUnlockDialogLater(float dt);
    // The unlock dialog has gone: the menu forgets it.
    void forgetPopup();
    void removeHellGate(engine::Node* node);
    void updateDiamondLabelLater(float dt);
    // The row's content under the state's tag, when it is of that class.
    template <typename T>
    T* rowContent(engine::TableCell* cell) const;
    void fillRow(engine::TableCell* cell, unsigned index);
    void fillRankingRow(engine::TableCell* cell, unsigned index);
    void fillCostumeRow(engine::TableCell* cell, unsigned index);
    // One friends panel (ranking, invitation or request list) in mListPanel.
    void buildFriendsPanel(MainMenuState state);
    // The panel goes with its table.
    void removeListPanel();
    void costumeRowTouched(engine::TableCell* cell);
    // A notice of the menu ("ui/ui_dialog.ccbi"), made mDialog with the menu
    // in MENU_DIALOG; the caller adds it.
    Dialog* makeNotice(int tag, const std::string& message);
    // Adds the notice at once, with the diamond label refreshed.
    void addNotice(int tag, const std::string& message);
    void showDialogLater(float dt);
    // The 1-based catalogue position of the furthest cleared normal stage.
    static int furthestClearedOrder();
    bool worldTouchesAct() const;
    bool buttonCounts(const AnimatingButton* button) const;
    engine::Point containerPoint(engine::Set* touches) const;
    static engine::Touch* firstTouch(engine::Set* touches);
    void releaseOutside(const engine::Point& point);

protected:
    // The rest of the menu's state; the features that use it come later.
    engine::Point mTouchStartPoint;
    std::string mHellGateWorldId;
    std::optional<std::set<std::string>> mPendingRequests;
    std::optional<std::set<std::string>> mAskFriendSelection;
    engine::Ref<engine::Node> mLoadingView;
    std::vector<FacebookUser> mFriendRankList;
    std::vector<CashItem> mCashItemList;
    std::vector<FacebookUser> mRequestList;
    std::vector<FacebookUser> mAskFriendList;
    std::vector<FacebookUser> mInviteList;
    std::string mCpcCaptionText;
    int mCpcCaptionLength = 0;
    engine::Ref<engine::Node> mEligibilityDialog;
    std::string mBuyingCostumeUid;
    // Kept while the purchase box is open.
    engine::Ref<engine::Node> mBuyingCostumeCell;
    bool mReopenCostumeShop = false;

    engine::Ref<engine::LabelTTF> mUserDiamondLabel;
    engine::Ref<engine::Sprite> mIconNew;
    engine::Ref<engine::ControlButton> mBtnMapEdit;
    engine::Ref<engine::MenuItemSprite> mBtnCostume;
    engine::Ref<engine::Node> mLeftNode;
    engine::Ref<engine::Node> mRightNode;
    engine::Ref<engine::MenuItemImage> mBtnCoupon;
    engine::Ref<engine::MenuItemImage> mCafeBtn;
    engine::Ref<engine::MenuItemImage> mFreeBtn;
};
