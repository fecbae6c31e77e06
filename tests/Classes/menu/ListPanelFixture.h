#pragma once

#include <set>
#include <string>
#include <vector>

#include "BuilderLoader.h"
#include "FacebookUser.h"
#include "GameActivity.h"
#include "GameActivityCallbacks.h"
#include "MainMenuLayer.h"
#include "NoloTableView.h"
#include "engine/layout/NodeLoaderLibrary.h"
#include "support/jvm/MenuDriver.h"

namespace testsupport {

// The real menu, with the rows and sets its list openers fill within reach,
// and the costume shop's button written down (the shop itself is not here:
// it only takes the state, as an open costume list would).
class PanelMenu : public MainMenuLayer {
public:
    static PanelMenu* create() { return engine::createAutoreleased<PanelMenu>(); }
    void onBtnCostume(engine::Object*) override {
        ++costumeOpens;
        flagWhenCostumeOpened = mReopenCostumeShop;
        if (costumeTakesState) mMenuState = MENU_COSTUME_SHOP;
    }
    using MainMenuLayer::mAskFriendList;
    using MainMenuLayer::mAskFriendSelection;
    using MainMenuLayer::mCashItemList;
    using MainMenuLayer::mEligibilityDialog;
    using MainMenuLayer::mFriendRankList;
    using MainMenuLayer::mInviteList;
    using MainMenuLayer::mPendingRequests;
    using MainMenuLayer::mReopenCostumeShop;
    using MainMenuLayer::mRequestList;

    int costumeOpens = 0;
    bool flagWhenCostumeOpened = false;
    bool costumeTakesState = false;
};

// The main menu as MenuTest opens it, with PanelMenu in the real layer's
// place and helpers that open a list panel as the lists' openers do.
class ListPanelTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        engine::NodeLoaderLibrary* library = engine::NodeLoaderLibrary::getInstance();
        library->unregisterNodeLoader("MainMenuScene");
        registerBuilderLoader<PanelMenu>("MainMenuScene");
        // As the library does when it is loaded: the activity's answers reach
        // the managers.
        GASetListener(GameActivityCallbacks::sharedCallbacks());
    }
    void TearDown() override {
        engine::Director::getInstance()->reset();
        engine::NodeLoaderLibrary::getInstance()->unregisterNodeLoader("MainMenuScene");
        MenuTest::TearDown();
    }

    PanelMenu* openPanelMenu(int diamonds = 0) {
        loadSave(saveText({}, {}, diamonds));
        openMenu();
        return dynamic_cast<PanelMenu*>(menu());
    }
    // A panel holding a table of the view size in the given state, added as
    // an opener adds it.
    NoloTableView* openList(MainMenuState state, const engine::Size& view = engine::Size(904, 450)) {
        PanelMenu* layer = dynamic_cast<PanelMenu*>(menu());
        layer->mMenuState = state;
        engine::Node* panel = engine::Node::create();
        NoloTableView* table = NoloTableView::create(layer, view);
        table->tableDelegate = layer;
        table->reloadData();
        panel->addChild(table);
        layer->addChild(panel, 10);
        layer->mListPanel = panel;
        layer->mListTable = table;
        return table;
    }
    // n friends "Friend k" with the ids "id.k".
    static std::vector<FacebookUser> friends(int n) {
        std::vector<FacebookUser> users;
        for (int k = 0; k < n; ++k) {
            FacebookUser user;
            user.setName(("Friend " + std::to_string(k)).c_str());
            user.setID(("id." + std::to_string(k)).c_str());
            users.push_back(user);
        }
        return users;
    }
    // The banner can be shown: ads on and one loaded.
    static void bannerReady() {
        JavaSide::setAdsOn(true);
        AdBridge::sharedManager()->Cache("banner");
    }
};

}  // namespace testsupport
