#pragma once

#include <set>
#include <string>
#include <vector>

#include "BuilderLoader.h"
#include "CashItem.h"
#include "GameItem.h"
#include "NoloTableViewDataSource.h"
#include "NoloTableViewDelegate.h"
#include "NoloTableView.h"
#include "TNKDelegate.h"
#include "TutorialDelegate.h"
#include "engine/base/Ref.h"
#include "engine/layout/LayoutReader.h"
#include "engine/nodes/Node.h"

namespace engine {
class LabelTTF;
class MenuItem;
class MenuItemImage;
class TableCell;
}  // namespace engine

class PauseMenuDelegate;

// Children of the pause menu looked up by tag.
enum PauseMenuTag {
    TAG_PAUSE_SHOP_TEXT = 666,
    TAG_GAME_ITEM_CELL = 998,
    TAG_CASH_ITEM_CELL = 999,
    TAG_PAUSE_DIAMOND_LABEL = 10004,
};

// The pause menu ("ui/ui_pause_menu.ccbi"): the stage's name, the player's
// diamonds and a horizontal list of the stage items with their prices, free
// ones first; a second view of the list is the diamond shop. Resuming
// charges the selected items and hands them to the play screen.
class PauseMenu : public engine::ColoredNode,
                  public engine::SelectorResolver,
                  public engine::MemberAssigner,
                  public NoloTableViewDataSource,
                  public NoloTableViewDelegate,
                  public TutorialDelegate,
                  public TNKDelegate {
public:
    static constexpr int kShopLimit = 15000;

    static PauseMenu* create() { return engine::createAutoreleased<PauseMenu>(); }
    ~PauseMenu() override;

    void onEnter() override;
    void onExit() override;

    bool onAssignMember(engine::Object* target, const std::string& memberName, engine::Node* node) override;
    engine::SelMenuHandler onResolveMenuSelector(engine::Object* target, const std::string& selectorName) override;

    void onResume(engine::Object* sender);
    void onExitToStage(engine::Object* sender);
    void onBuyCloseBtn(engine::Object* sender);

    engine::Size cellSizeForTable(NoloTableView* table) override;
    engine::TableCell* tableCellAtIndex(NoloTableView* table, unsigned idx) override;
    unsigned numberOfCellsInTableView(NoloTableView* table) override;
    void tableCellTouched(NoloTableView* table, engine::TableCell* cell) override;
    void tableCellHighlight(NoloTableView* table, engine::TableCell* cell) override;
    void tableCellUnhighlight(NoloTableView* table, engine::TableCell* cell) override;
    // The scroll reports are not needed.
    void scrollViewDidScroll(NoloScrollView*) override {}

    void onTutorialClose() override;
    void onTnkPurchaseItem() override;

    // An item's price here: 0 when the stage grants it (or in the editor's
    // test play), else its cost, tripled on a hell stage.
    int priceOf(const GameItem& item) const;
    // The balance less every selected item not taken before.
    void refreshSelection();
    // What the selection costs now: the items selected and not taken before.
    int selectionCost() const;
    // The item flags of the selection.
    int selectionFlags() const;

    PauseMenuDelegate* mDelegate = nullptr;  // not owned: the play screen
    int mBoughtFlags = 0;

private:
    friend struct PauseMenuTestAccess;

    bool isFree(const std::string& uid) const;
    void touchItem(unsigned index);
    void showItemTutorial(const std::string& uid);
    // Flips between the items and the diamond shop; an unaffordable item
    // flips without the limit on the balance.
    void switchView(bool testLimit);
    void onDiamondsGranted(float dt);
    void showDiamonds(int diamonds);
    std::string stageName() const;

    engine::Ref<engine::MenuItem> mBtnPlay;
    engine::Ref<engine::LabelTTF> mTitleLabel;
    engine::Ref<engine::LabelTTF> mCurrentStage;
    engine::Ref<engine::LabelTTF> mUserDiamondLabel;
    engine::Ref<engine::MenuItemImage> mBtnBuyClose;
    engine::Ref<engine::MenuItemImage> mBtnHome;
    engine::Ref<NoloTableView> mTableView;

    std::vector<GameItem> mGameItems;
    std::vector<CashItem> mCashItems;
    std::vector<std::string> mFreeItems;
    std::set<std::string> mSelectedItems;
    std::set<std::string> mBoughtItems;
    int mRemainingDiamonds = 0;
    bool mShowingDiamondShop = false;
    bool mTutorialShown = false;
    bool mHellStage = false;
};

using PauseMenuBuilderLoader = BuilderLoader<PauseMenu, engine::NodeLoader>;
