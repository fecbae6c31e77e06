/*
 * Checks the diamond shop of the special-world menu: which rows it lists, how its panel is laid
 * out, and what touching the KakaoStory, Facebook and free-diamond rows sets off. The tests open
 * the menu, call its handlers directly and read its members, while recorders for the Java side,
 * Facebook and audio show what went out. Those recordings and the manager's delegate outlive a
 * single call, so they are cleared just before the step under test. A touched row closes the
 * panel, so the shop has to be opened again before another row can be touched.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CashItemCell.h"
#include "GameBuildSettings.h"
#include "SpecialWorldMenuFixture.h"
#include "TNKManager.h"
#include "engine/audio/AudioEngine.h"
#include "support/FBCallRecorder.h"

using namespace engine;
using testsupport::JavaSide;
using testsupport::launcherAdvance;
using testsupport::launcherFrame;
using testsupport::launcherFrames;
using testsupport::SpecialWorldMenuTest;

namespace {

// The special-world menu's diamond shop, with KakaoStory installed unless a
// test says.
class SpecialWorldShopTest : public SpecialWorldMenuTest {
protected:
    // The answer is the text "true" and not a bool, and it is in place before a test opens the
    // menu.
    void SetUp() override {
        SpecialWorldMenuTest::SetUp();
        JavaSide::setAnswer("QVGameKakaoLink.getIsStoryInstalled", std::string("true"));
    }
    // Gives null when the shop is closed, when the table has no cell at that index, or when the
    // cell holds no cash item. The item cell is a tagged child of the table cell, not the table
    // cell itself.
    CashItemCell* row(SpecialWorldMenuLayer* layer, unsigned index) const {
        if (!layer->mShopTable) return nullptr;
        TableCell* cell = layer->mShopTable->cellAtIndex(index);
        return cell ? dynamic_cast<CashItemCell*>(cell->getChildByTag(SWMENU_CELL_TAG_CASH)) : nullptr;
    }
    // Reduces the rows to one number each, with -1 for a row that is not social, so a whole list
    // can be compared at once.
    std::vector<int> socialTypes(const SpecialWorldMenuLayer* layer) const {
        std::vector<int> out;
        for (const CashItem& item : layer->mCashItemList) out.push_back(item.is_social_item ? item.social_type : -1);
        return out;
    }
    // Calls the table's touch handler directly, without a touch event. The shop must be open,
    // since the table is used without a null check.
    void touchRow(SpecialWorldMenuLayer* layer, unsigned index) {
        layer->tableCellTouched(layer->mShopTable, layer->mShopTable->cellAtIndex(index));
    }
    // Keeps the order in which the calls were made, not the order of the wanted names, and keeps
    // repeats. Comparing the result therefore checks both the sequence and that nothing was called
    // twice.
    std::vector<std::string> javaNames(const std::vector<std::string>& wanted) const {
        std::vector<std::string> out;
        for (const auto& call : JavaSide::calls())
            for (const std::string& name : wanted)
                if (call.name == name) out.push_back(name);
        return out;
    }
};

// Makes a null argument readable and keeps it distinct from an empty string.
std::string text(const std::optional<std::string>& value) { return value.value_or("<null>"); }

}  // namespace

TEST_F(SpecialWorldShopTest, TheShopListsKakaoStoryFacebookThenThePacksInItsOwnPanel) {
    SpecialWorldMenuLayer* layer = openSpecialMenu();
    ASSERT_NE(layer, nullptr);
    AudioEngine::getInstance()->reset();
    layer->onBuy(nullptr);
    ASSERT_NE(layer->mShopPanel.get(), nullptr);
    EXPECT_EQ(AudioEngine::getInstance()->calls("playEffect").size(), 1u);
    const std::vector<CashItem> packs = dm->getCashItemList();
    ASSERT_FALSE(packs.empty());
    // The two share rows are put in front of the packs by the menu, and the rest must match the
    // data manager's list in its own order. Index 2 is thus the first pack.
    std::vector<int> expected = {SOCIAL_KAKAOSTORY_SHARE, SOCIAL_FACEBOOK_SHARE};
    for (const CashItem& item : packs) expected.push_back(item.is_social_item ? item.social_type : -1);
    EXPECT_EQ(socialTypes(layer), expected);
    EXPECT_EQ(expected[2], SOCIAL_FREE_DIAMONDS) << "the free row leads the packs";

    Node* panel = layer->mShopPanel;
    EXPECT_EQ(panel->getPosition(), Point(568, 370));
    EXPECT_EQ(panel->getZOrder(), 10);
    // The table is centred on the panel's origin: 880 wide from -440 reaches 440, and 450 high
    // from -225 reaches 225.
    EXPECT_EQ(layer->mShopTable->getPosition(), Point(-440, -225));
    EXPECT_EQ(layer->mShopTable->getViewSize(), Size(880, 450));
    // The children are found by what they show, not by tag. Each label directly in the panel
    // overwrites title, so the last one decides, whereas close stays true once any menu item
    // matches.
    bool background = false, title = false, close = false;
    for (Node* child : panel->getChildren()) {
        if (showsFrame(child, "bg_buy.png")) background = child->getPosition() == Point(0, 0) && child->getScale() == 2;
        if (auto* label = dynamic_cast<LabelTTF*>(child))
            title = label->getString() == dm->getLocalizedString("title_diamond_shop") &&
                    label->getPosition() == Point(0, 220);
        if (auto* menu = dynamic_cast<Menu*>(child))
            for (Node* item : menu->getChildren()) close = close || item->getPosition() == Point(460, 240);
    }
    EXPECT_TRUE(background);
    EXPECT_TRUE(title);
    EXPECT_TRUE(close);

    CashItemCell* kakao = row(layer, 0);
    ASSERT_NE(kakao, nullptr);
    EXPECT_EQ(kakao->getParent()->getPosition(), Point(0, 0));
    EXPECT_EQ(kakao->getItemQuantityLabel()->getString(), std::to_string(dm->getSNSReward()));
    EXPECT_EQ(kakao->getItemPriceLabel()->getString(), dm->getLocalizedString("share"));
    EXPECT_TRUE(showsFrame(kakao->getBuyBtnImage(), "btn_kakaostory.png"));
    EXPECT_TRUE(showsFrame(kakao->getIconImage(), "free_diamonds.png"));
    EXPECT_TRUE(showsFrame(row(layer, 1)->getBuyBtnImage(), "btn_facebook.png"));
    EXPECT_EQ(kakao->getChildByTag(CASHCELL_TAG_GET_FREE), nullptr);

    // Open, the shop holds the screen; the back key closes it.
    layer->onBuy(nullptr);
    // None of these handlers may act while the shop is open. The unchanged panel pointer also
    // shows that the second onBuy did not build a new panel.
    layer->onWorldClick(nullptr);
    layer->onBtnChat(nullptr);
    layer->onFreeDiamond(nullptr);
    EXPECT_EQ(layer->mShopPanel.get(), panel);
    layer->onBackBtnClicked();
    EXPECT_EQ(layer->mShopPanel.get(), nullptr);
    // The back key was used up by closing the shop; the menu itself is not being left.
    EXPECT_FALSE(layer->mInTransition);
}

// Needs no open menu, because shopRows is static and is asked again after each change of the save
// and of the Java answer.
TEST_F(SpecialWorldShopTest, TheShareRowsFollowTheSettingTheRewardsAndKakaoStory) {
    struct Case {
        const char* what;
        bool installed, kakaoPaid, facebookPaid;
        std::vector<int> first;
    } cases[] = {
        {"both", true, false, false, {SOCIAL_KAKAOSTORY_SHARE, SOCIAL_FACEBOOK_SHARE, SOCIAL_FREE_DIAMONDS}},
        {"no KakaoStory", false, false, false, {SOCIAL_FACEBOOK_SHARE, SOCIAL_FREE_DIAMONDS}},
        {"KakaoStory paid", true, true, false, {SOCIAL_FACEBOOK_SHARE, SOCIAL_FREE_DIAMONDS}},
        {"Facebook paid", true, false, true, {SOCIAL_KAKAOSTORY_SHARE, SOCIAL_FREE_DIAMONDS}},
    };
    for (const Case& c : cases) {
        JavaSide::setAnswer("QVGameKakaoLink.getIsStoryInstalled", std::string(c.installed ? "true" : "false"));
        std::string save = saveText({});
        // Drops the closing brace so that two more fields can be appended to the JSON object, and
        // the brace is then put back after them.
        save.pop_back();
        save += std::string(",\"kakao_reward_received\":") + (c.kakaoPaid ? "1" : "0") +
                ",\"facebook_reward_received\":" + (c.facebookPaid ? "1" : "0") + "}";
        loadSave(save);
        std::vector<int> types;
        // Collects only as many social rows as the case lists and passes over the ordinary packs.
        // Each case ends with the free row, so a share row that should be gone would push it back
        // and fail the comparison.
        for (const CashItem& item : SpecialWorldMenuLayer::shopRows())
            if (item.is_social_item && types.size() < c.first.size()) types.push_back(item.social_type);
        EXPECT_EQ(types, c.first) << c.what;
    }
}

TEST_F(SpecialWorldShopTest, TheKakaoStoryRowAsksForTheShareScreenAndPaysOnce) {
    SpecialWorldMenuLayer* layer = openSpecialMenu();
    ASSERT_NE(layer, nullptr);
    layer->onBuy(nullptr);
    const int before = dm->getUserDiamond();
    // Opening the menu and the shop may already have called Java, so the list is emptied to hold
    // only what the touch causes.
    JavaSide::clearCalls();
    touchRow(layer, 0);
    EXPECT_EQ(layer->mShopPanel.get(), nullptr) << "the panel closes first";
    // The story's details must be handed over before the link is opened.
    EXPECT_EQ(javaNames({"QVGameKakaoLink.setStoryUrlInfo", "QVGameKakaoLink.openStoryLink"}),
              (std::vector<std::string>{"QVGameKakaoLink.setStoryUrlInfo", "QVGameKakaoLink.openStoryLink"}));
    const auto info = JavaSide::calls("QVGameKakaoLink.setStoryUrlInfo");
    ASSERT_EQ(info.size(), 1u);
    EXPECT_EQ(text(info[0].args[0]), dm->getLocalizedString("appname"));
    EXPECT_EQ(text(info[0].args[1]), dm->getLocalizedString("kakao_post_title"));
    EXPECT_EQ(text(info[0].args[2]), dm->getShareIconUrl());
    EXPECT_EQ(text(info[0].args[3]), "website");
    const auto link = JavaSide::calls("QVGameKakaoLink.openStoryLink");
    EXPECT_EQ(text(link[0].args[0]), dm->getLocalizedString("kakao_post_msg") + "\n" + GameBuildSettings::kShareLink);
    EXPECT_EQ(text(link[0].args[1]), dm->getLocalizedString("kakao_post_desc"));
    // No frame or callback runs between the touch and this check, so the 20 diamonds and the
    // label's new text come from the touch itself.
    EXPECT_EQ(dm->getUserDiamond(), before + 20);
    EXPECT_EQ(layer->getUserDiamondLabel()->getString(), std::to_string(before + 20));
    EXPECT_TRUE(dm->didReceivedKakaoReward());
    const std::vector<std::string> events = JavaSide::webLog();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_NE(events[0].find("\"share_kakao_story_common\""), std::string::npos);

    layer->onBuy(nullptr);
    // The rows are built anew at each opening. With the KakaoStory reward now marked as received,
    // Facebook moves up to the first place.
    EXPECT_EQ(socialTypes(layer).front(), SOCIAL_FACEBOOK_SHARE) << "gone at the next opening";
}

TEST_F(SpecialWorldShopTest, TheFacebookRowLogsInWithoutASessionAndPostsWithOne) {
    // Created before the menu is used, so that it records the login the touch asks for.
    FBCallRecorder facebook;
    SpecialWorldMenuLayer* layer = openSpecialMenu();
    ASSERT_NE(layer, nullptr);
    layer->onBuy(nullptr);
    const int before = dm->getUserDiamond();
    touchRow(layer, 1);
    EXPECT_EQ(layer->mShopPanel.get(), nullptr);
    EXPECT_EQ(facebook.calls(), std::vector<std::string>{"performLogin(false)"});
    EXPECT_EQ(dm->getUserDiamond(), before) << "nothing is paid here";

    facebook.clear();
    // Called directly with true in place of a finished login, which leads on to the post dialog.
    layer->shareOnFacebook(true);
    // The recorder joins the arguments with bars. The two bars in a row stand for an empty
    // argument between the caption and the description.
    EXPECT_EQ(facebook.calls(), std::vector<std::string>{
                                    "showPostDialog(" + dm->getLocalizedString("fb_post_heading") + "|" +
                                    dm->getLocalizedString("fb_post_caption") + "||" +
                                    dm->getLocalizedString("fb_post_description") + "|" + dm->getShareIconUrl() +
                                    "|" + GameBuildSettings::kShareLink + ")"});
    // Searching backwards from position 0 can only match at the very start, so this checks the
    // prefix.
    EXPECT_EQ(std::string(GameBuildSettings::kShareLink).rfind("https://", 0), 0u);
}

TEST_F(SpecialWorldShopTest, TheFreeRowAndButtonOpenTheOfferWallAndAGrantRefreshesTheLabelLater) {
    loadSave(saveText({}, {}, 15000));
    SpecialWorldMenuLayer* layer = openSpecialMenu();
    ASSERT_NE(layer, nullptr);
    // Cleared so that finding the layer there afterwards proves that the touch set it.
    TNKManager::sharedManager()->delegate = nullptr;
    layer->onBuy(nullptr);
    JavaSide::clearCalls();
    AudioEngine::getInstance()->reset();
    touchRow(layer, 2);
    EXPECT_EQ(layer->mShopPanel.get(), nullptr);
    EXPECT_EQ(javaNames({"GameActivity.queryPoints", "GameActivity.showAdList"}),
              (std::vector<std::string>{"GameActivity.queryPoints", "GameActivity.showAdList"}))
        << "even at the limit";
    EXPECT_EQ(TNKManager::sharedManager()->delegate, static_cast<TNKDelegate*>(layer));
    EXPECT_TRUE(AudioEngine::getInstance()->calls("playEffect").empty()) << "no sound";

    // The button: the same, unless something holds the screen.
    TNKManager::sharedManager()->delegate = nullptr;
    // An open popup blocks the button, so the delegate stays null. The flag is lowered again for
    // the steps that follow.
    layer->mPopupOpen = true;
    layer->onFreeDiamond(nullptr);
    EXPECT_EQ(TNKManager::sharedManager()->delegate, nullptr);
    layer->mPopupOpen = false;

    loadSave(saveText({}, {}, 10));
    // Brings the label to the new save's 10 diamonds, the starting value for the checks below.
    layer->updateDiamondLabel();
    JavaSide::setOfferWallPoints(5);
    layer->onFreeDiamond(nullptr);
    EXPECT_EQ(TNKManager::sharedManager()->delegate, static_cast<TNKDelegate*>(layer));
    // Steps through the Java callbacks until the purchase is requested, but at most 20 times, so a
    // request that never comes fails the check below instead of hanging the test.
    for (int i = 0; i < 20 && JavaSide::calls("GameActivity.purchaseItem").empty(); ++i) JavaSide::pump();
    ASSERT_EQ(JavaSide::calls("GameActivity.purchaseItem").size(), 1u);
    dm->gainDiamond(5, true);  // what the full offer-wall manager grants
    while (JavaSide::pendingCallbacks() > 0) JavaSide::pump();
    // The balance is already 15, but the label waits. It still reads 10 after 0.4 seconds and
    // reads 15 after 0.6, so the delayed refresh falls between the two.
    EXPECT_EQ(layer->getUserDiamondLabel()->getString(), "10");
    launcherAdvance(0.4f);
    EXPECT_EQ(layer->getUserDiamondLabel()->getString(), "10") << "not yet";
    launcherAdvance(0.2f);
    EXPECT_EQ(layer->getUserDiamondLabel()->getString(), "15");
    // The points are held on the shared Java side and not in this test, so they are set back to
    // zero.
    JavaSide::setOfferWallPoints(0);
}
