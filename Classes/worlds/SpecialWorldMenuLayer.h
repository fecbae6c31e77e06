#pragma once

#include <string>
#include <vector>

#include "AdmobDelegate.h"
#include "BaseLayer.h"
#include "CashItem.h"
#include "ChatDialogDelegate.h"
#include "DialogDelegate.h"
#include "DialogNickNameDelegate.h"
#include "EnterMineDialogDelegate.h"
#include "NoloScrollView.h"
#include "NoloTableView.h"
#include "NoloTableViewDataSource.h"
#include "NoloTableViewDelegate.h"
#include "QVGameCoupon.h"
#include "SpecialWorldInfo.h"
#include "TNKDelegate.h"
#include "engine/base/Ref.h"
#include "engine/layout/AnimationManager.h"
#include "engine/layout/LayoutReader.h"
#include "engine/text/LabelTTF.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

class EnterMineDialog;

// The row tag of the special-world menu's diamond shop.
constexpr int SWMENU_CELL_TAG_CASH = 1002;

// The special-world menu ("ui/ui_special_world_menu.ccbi"): one button per
// playable special world and mine in a horizontal scroller, each with its
// name, dates, weekdays and cleared mark, dimmed outside its dates and
// weekdays. A stage world opens its stage list, a mine its entry dialog. The
// screen also has the diamond balance with its own diamond shop, free
// diamonds, the coupon and chat buttons and the way back to the main menu.
class SpecialWorldMenuLayer : public BaseLayer,
                              public engine::SelectorResolver,
                              public engine::MemberAssigner,
                              public engine::AnimationDelegate,
                              public QVGameCouponHandler,
                              public DialogDelegate,
                              public AdmobDelegate,
                              public NoloTableViewDelegate,
                              public NoloTableViewDataSource,
                              public EnterMineDialogDelegate,
                              public ChatDialogDelegate,
                              public DialogNickNameDelegate,
                              public TNKDelegate {
public:
    static constexpr int kGoOutTag = 2000;
    static constexpr float kWorldSpacing = 400.f;
    static constexpr float kWorldY = 320.f;
    static constexpr float kTailWidth = 200.f;
    static constexpr int kDialogZOrder = 3;
    static constexpr int kShopZOrder = 10;
    static constexpr int kTouchConsumeZOrder = 999;

    // The margin by which the edge groups move in on a narrow frame, 0 on
    // wide ones.
    static float edgeMarginFor(float frameWidth, float frameHeight);
    // The screen's three sheets; sheets loaded stay.
    static void loadSheets();

    static SpecialWorldMenuLayer* create();
    ~SpecialWorldMenuLayer() override;

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;

    engine::SelMenuHandler onResolveMenuSelector(engine::Object* target, const std::string& selectorName) override;
    engine::SelControlHandler onResolveControlSelector(engine::Object* target,
                                                       const std::string& selectorName) override;
    bool onAssignMember(engine::Object* target, const std::string& memberName, engine::Node* node) override;
    // "onClick" ended: the main menu follows.
    void animationCompleted(const std::string& name) override;

    bool isWorldOpen(const std::string& uid);
    void onWorldClick(engine::Object* sender);
    void onBack(engine::Object* sender);
    void onBackBtnClicked() override;
    void switchToMain();
    void updateDiamondLabel();
    void onBtnChat(engine::Object* sender);

    // The generic dialog, the chat window and the nick-name dialog.
    void onDialogClicked(engine::Node* dialog, int button) override;
    void onDialogClose(engine::Node* dialog) override;
    void UpdateNickName(const std::string&) override {}

    // The mine entry dialog: entering pays the fee and opens the mine, too
    // few diamonds open the diamond shop.
    void onEnterMineDialogClicked(engine::Node* dialog, int buttonTag) override;
    void onEnterMineDialogClose(engine::Node* dialog) override;

    // ---- the diamond shop and the offer wall ----
    void onBuy(engine::Object* sender);
    void showDiamondShop();
    void onFreeDiamond(engine::Object* sender);
    void onTnkPurchaseItem() override;
    void onCloseTableView(engine::Object* sender);
    // The shop's rows: the share rows first (KakaoStory, then Facebook) when
    // sharing is on and their rewards are still to be had, then the packs.
    static std::vector<CashItem> shopRows();
    // The Facebook row: a post with a session, else a log-in.
    void shareOnFacebook(bool sessionActive);
    // The KakaoStory row: the share screen is asked for and the reward paid.
    void shareOnKakaoStory();

    unsigned numberOfCellsInTableView(NoloTableView* table) override;
    engine::Size cellSizeForTable(NoloTableView* table) override;
    engine::TableCell* tableCellAtIndex(NoloTableView* table, unsigned index) override;
    void tableCellTouched(NoloTableView* table, engine::TableCell* cell) override;
    void tableCellHighlight(NoloTableView* table, engine::TableCell* cell) override;
    void tableCellUnhighlight(NoloTableView* table, engine::TableCell* cell) override;
    void scrollViewDidScroll(NoloScrollView*) override {}
    void scrollViewDidZoom(NoloScrollView*) override {}

    // ---- coupons ----
    // Opens the coupon page (the banner hides while it is up).
    void onBtnCoupon(engine::Object* sender);
    void onCouponRegister(bool ok, const char* message) override;
    // The page closed: the banner again, when one is available.
    void onCouponViewClose() override;
    // The coupon setting against the app's version; nothing asks it yet.
    bool verCheckForCoupon();

    // The mine entry dialog among the layer's children, or null.
    EnterMineDialog* enterMineDialog() const;

    engine::Node* getLeftNode() const { return mLeftNode; }
    engine::Node* getRightNode() const { return mRightNode; }
    engine::LabelTTF* getUserDiamondLabel() const { return mUserDiamondLabel; }
    engine::MenuItemImage* getCouponBtn() const { return mCouponBtn; }
    engine::MenuItemImage* getFreeBtn() const { return mFreeBtn; }
    NoloScrollView* getScrollView() const { return mScrollView; }
    engine::Node* getContentNode() const { return mContentNode; }
    engine::Menu* getWorldMenu() const { return mWorldMenu; }
    float getEdgeMargin() const { return mEdgeMargin; }

    // The diamond shop: the panel is null while the shop is closed.
    engine::Ref<engine::Node> mShopPanel;
    engine::Ref<NoloTableView> mShopTable;
    std::vector<CashItem> mCashItemList;
    std::string mSelectedWorldUid;
    bool mInTransition = false;
    bool mPopupOpen = false;

private:
    void buildWorldButtons(bool korean);
    void addWorldButton(const SpecialWorldInfo& info, int index, bool korean);
    bool hasAllStageFiles(const SpecialWorldInfo& info);
    void openEnterMineDialog(const SpecialWorldInfo* info);
    void removeDialog(engine::Node* dialog);
    void updateDiamondLabelLater(float dt);
    void forgetListeners();

    engine::Ref<engine::Node> mLeftNode;
    engine::Ref<engine::Node> mRightNode;
    engine::Ref<engine::LabelTTF> mUserDiamondLabel;
    engine::Ref<engine::MenuItemImage> mCouponBtn;
    engine::Ref<engine::MenuItemImage> mFreeBtn;
    engine::Ref<engine::Node> mContentNode;
    engine::Ref<engine::Menu> mWorldMenu;
    engine::Ref<NoloScrollView> mScrollView;
    float mEdgeMargin = 0;
    bool mLeftForMain = false;
};
