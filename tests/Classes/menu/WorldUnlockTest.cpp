/*
 * Tests how a locked world is opened from the main menu: what a tap decides, the dialog paid with
 * diamonds or friends' keys, the panel for asking friends, and the gates of the hell worlds. Tests
 * that need a certain catalogue or save load it before opening the menu, then call the menu's
 * handlers or tap, and step time forward where an animation or scene change is involved. Outcomes
 * are read from the menu's state, the data manager, the saved text, the web log and recorded
 * platform calls. The hell gate tests reuse the world fixture with the hell prices taken out of
 * the catalogue.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "AnimatingButton.h"
#include "BoxedNumber.h"
#include "FBFriendAskCell.h"
#include "JsonTreeConverter.h"
#include "ListPanelFixture.h"
#include "MainMenuLayer.h"
#include "QVGameProperty.h"
#include "RZImageSprite.h"
#include "SelectStageScene.h"
#include "UnlockDialog.h"
#include "UnlockHellDialog.h"
#include "Utils.h"
#include "engine/nodes/LayerColor.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/ui/Menu.h"
#include "engine/ui/Scale9Sprite.h"
#include "support/FBUIBridgeScope.h"
#include "support/TouchInjector.h"
#include "support/jvm/MenuDriver.h"

using namespace engine;
using testsupport::JavaSide;
using testsupport::launcherAdvance;
using testsupport::ListPanelTest;
using testsupport::PanelMenu;

namespace {

constexpr const char* kButtonSound = "sound/effect_button.mp3";
using Tap = MainMenuLayer::WorldTap;

// Each comparison adds 0 or 1. The count covers the audio engine's whole record, so a test checks
// either the total or the change since an earlier count.
std::size_t soundsOf(const std::string& path) {
    std::size_t n = 0;
    for (const auto& call : AudioEngine::getInstance()->calls("playEffect")) n += call.path == path;
    return n;
}

// The sample catalogue with one change.
std::string editedCatalogue(const std::string& text, const std::function<void(Dictionary*)>& edit) {
    // The text is parsed, changed in place by the callback and written back as JSON. Text that
    // cannot be parsed fails the test and is returned unchanged; EXPECT is used because a fatal
    // assertion cannot return from a function with a result.
    JsonTreeConverter* converter = JsonTreeConverter::sharedConverter();
    Ref<Dictionary> root(converter->dictionaryFrom(text.c_str(), nullptr));
    EXPECT_NE(root.get(), nullptr);
    if (!root) return text;
    edit(root);
    return converter->strFrom(root);
}

void setSetting(Dictionary* root, const std::string& key, int value) {
    auto* settings = dynamic_cast<Dictionary*>(root->objectForKey("setting"));
    ASSERT_NE(settings, nullptr);
    // A negative value takes the key out altogether, so the game has to fall back on its built-in
    // default.
    if (value < 0)
        settings->removeObjectForKey(key);
    else
        settings->setObject(BoxedNumber::create(value), key);
}

void removeStage(Dictionary* root, const std::string& uid) {
    auto* stages = dynamic_cast<Dictionary*>(root->objectForKey("stage"));
    ASSERT_NE(stages, nullptr);
    auto* order = dynamic_cast<Array*>(stages->objectForKey("order"));
    ASSERT_NE(order, nullptr);
    // The stage is listed in "order" and described in "data". Both entries go, so that neither
    // list still mentions a stage the other lacks.
    Utils::removeStringFromArray(order, uid);
    if (auto* data = dynamic_cast<Dictionary*>(stages->objectForKey("data"))) data->removeObjectForKey(uid);
}

std::string savedText() { return QVGameProperty::sharedInstance()->getString("userdata", ""); }

std::size_t eventsNamed(const std::string& name) {
    std::size_t n = 0;
    // The closing quote is part of the search, so a longer event name that begins the same way is
    // not counted.
    for (const std::string& line : JavaSide::webLog()) n += line.find("\"name\":\"" + name + "\"") != std::string::npos;
    return n;
}

// Later lines overwrite earlier ones, which leaves the newest event. The result is empty when
// there was none, and a search in it then fails the check.
std::string lastEventNamed(const std::string& name) {
    std::string found;
    for (const std::string& line : JavaSide::webLog())
        if (line.find("\"name\":\"" + name + "\"") != std::string::npos) found = line;
    return found;
}

// Searches direct children only and needs the exact text, so a label nested deeper is not found.
LabelTTF* labelWithText(Node* node, const std::string& text) {
    for (Node* child : node->getChildren())
        if (auto* label = dynamic_cast<LabelTTF*>(child))
            if (label->getString() == text) return label;
    return nullptr;
}

// Walks the tree depth first and notes an item before its children. The result follows the order
// of the children, and the tests below rely on that when they pick items by position.
void collectItems(Node* node, std::vector<MenuItem*>& items) {
    for (Node* child : node->getChildren()) {
        if (auto* item = dynamic_cast<MenuItem*>(child)) items.push_back(item);
        collectItems(child, items);
    }
}

// Notes each answer in the order it arrives, so one comparison checks both which button sent what
// and that nothing was sent twice.
struct DialogAnswers : UnlockDialogDelegate {
    void onUnlockDialogAskFriend() override { calls.push_back("ask"); }
    void onUnlockDialogPurchase() override { calls.push_back("purchase"); }
    void onUnlockDialogOpen() override { calls.push_back("open"); }
    void onUnlockDialogClose() override { calls.push_back("close"); }
    std::vector<std::string> calls;
};

}  // namespace

// Adds saves with chosen progress to the panel fixture, and short ways to the dialog, the world
// buttons and the notices. The lookups go through menu(), so they follow the menu that is open
// now, while a pointer kept by a test stays with the old one.
class WorldUnlockTest : public ListPanelTest {
protected:
    // A save with these cleared and skipped stages, unlocked worlds,
    // diamonds and the rest of its JSON (",\"received_key\":[...]").
    void useSave(const std::vector<std::string>& cleared, const std::vector<std::string>& skipped = {},
                 const std::vector<std::string>& unlocked = {}, int diamonds = 0, const std::string& extra = "") {
        std::string text = saveText(cleared, unlocked, diamonds);
        std::string list = "[";
        // The first entry opens with a quote and later ones with a comma and a quote: a and b give
        // ["a","b"], and an empty list gives [].
        for (std::size_t i = 0; i < skipped.size(); ++i) list += (i ? ",\"" : "\"") + skipped[i] + "\"";
        list += "]";
        // This relies on saveText writing the skipped stages as an empty list in exactly this
        // spelling.
        text = Utils::ReplaceString(text, "\"skipped_stages\":[]", "\"skipped_stages\":" + list);
        // The extra text goes in just before the closing brace, which is why it has to begin with
        // a comma.
        text.insert(text.size() - 1, extra);
        loadSave(text);
    }
    PanelMenu* layer() const { return dynamic_cast<PanelMenu*>(menu()); }
    // Found by its tag among the menu's direct children. Null means that the dialog is closed.
    UnlockDialog* unlockDialog() const {
        return dynamic_cast<UnlockDialog*>(menu()->getChildByTag(MAINMENU_DIALOG_WORLD_UNLOCK));
    }
    int worldIndex(const char* id) const { return dm->indexOfWorldID(id); }
    // What the world's button shows when no action runs on it any more.
    bool buttonLocked(const char* id) const {
        // After an unlock the lock stays attached until it has shrunk away, so this turns false
        // only when that animation is over.
        return Utils::getChildByTagRecursive(button(id), WORLD_BUTTON_TAG_LOCK) != nullptr;
    }
    static std::vector<std::string> alerts() {
        std::vector<std::string> messages;
        // Title and message are joined with a slash, the same form that notice() builds, so the
        // two can be compared directly.
        for (const auto& shown : Alert::shown()) messages.push_back(shown.title + "/" + shown.message);
        return messages;
    }
    std::string notice(const char* key) const { return dm->getLocalizedString("notice") + "/" + dm->getLocalizedString(key); }
};

// ---- the tap ----

TEST_F(WorldUnlockTest, TheTapDecisionCoversEveryBranch) {
    struct Case {
        const char* what;
        std::vector<std::string> cleared, skipped, unlocked;
        const char* world;
        MainMenuState state;
        bool leaving;
        Tap expected;
    };
    // The last stage decides whether a world counts as finished: s28 for world03 and s21 for
    // hell02, while s27 and s20 are not enough. A skipped last stage counts like a cleared one.
    // The final three rows use an unlocked world, so only the menu's state or the leaving flag can
    // be the reason for the refusal.
    const Case cases[] = {
        {"unlocked", {}, {}, {}, "world02", MENU_IDLE, false, Tap::kStageList},
        {"predecessor cleared", {"stage.w3.s28"}, {}, {}, "world04", MENU_IDLE, false, Tap::kUnlockDialog},
        {"predecessor skipped", {}, {"stage.w3.s28"}, {}, "world04", MENU_IDLE, false, Tap::kUnlockDialog},
        {"predecessor unfinished", {"stage.w3.s27"}, {}, {}, "world04", MENU_IDLE, false,
         Tap::kNeedBeforeWorldClear},
        {"first hell, world29 unfinished", {}, {}, {}, "hell01", MENU_IDLE, false, Tap::kHellGate},
        {"hell03, hell02 unfinished", {"stage.h2.s20"}, {}, {}, "hell03", MENU_IDLE, false,
         Tap::kHellGateNotPayable},
        {"hell03, hell02 finished", {"stage.h2.s21"}, {}, {}, "hell03", MENU_IDLE, false, Tap::kHellGate},
        {"hell03, hell02 skipped", {}, {"stage.h2.s21"}, {}, "hell03", MENU_IDLE, false, Tap::kHellGate},
        {"unlocked hell", {}, {}, {"hell02"}, "hell02", MENU_IDLE, false, Tap::kStageList},
        {"a dialog is open", {}, {}, {}, "world02", MENU_DIALOG, false, Tap::kIgnored},
        {"a list is open", {}, {}, {}, "world02", MENU_CASH_LIST, false, Tap::kIgnored},
        {"leaving", {}, {}, {}, "world02", MENU_IDLE, true, Tap::kIgnored},
    };
    for (const Case& c : cases) {
        // No menu is opened here. The decision is a static function of the world's index, the two
        // values passed in and the loaded data, so a new save per case is enough.
        useSave(c.cleared, c.skipped, c.unlocked);
        EXPECT_EQ(MainMenuLayer::worldTapFor(worldIndex(c.world), c.state, c.leaving), c.expected) << c.what;
    }

    loadCatalogue(editedCatalogue(contentCatalogue(), [](Dictionary* root) { removeStage(root, "stage.w4.s1"); }));
    useSave({"stage.w3.s28"});
    // The predecessor is finished, so without the missing first stage this tap would give
    // kUnlockDialog. The check for data therefore comes before the offer.
    EXPECT_EQ(MainMenuLayer::worldTapFor(worldIndex("world04"), MENU_IDLE, false), Tap::kNoWorldData);
}

TEST_F(WorldUnlockTest, TapsShowTheNoticesAndIgnoredTapsMakeNoSound) {
    useSave({"stage.w3.s27"});
    PanelMenu* menu = dynamic_cast<PanelMenu*>(openMenu());
    ASSERT_NE(menu, nullptr);
    menu->onBtnTouchUp(worldIndex("world04"));
    EXPECT_EQ(alerts(), std::vector<std::string>{notice("need_before_world_clear")});
    EXPECT_EQ(menu->mMenuState, MENU_IDLE);
    EXPECT_EQ(soundsOf(kButtonSound), 1u);
    // world02 is open from the start, so an accepted tap would make a sound and go to the stage
    // list. The state is put back to idle before mLeaving is set, so each refusal has a single
    // cause.
    menu->mMenuState = MENU_DIALOG;
    menu->onBtnTouchUp(worldIndex("world02"));
    menu->mMenuState = MENU_IDLE;
    menu->mLeaving = true;
    menu->onBtnTouchUp(worldIndex("world02"));
    EXPECT_EQ(soundsOf(kButtonSound), 1u) << "neither in a dialog nor while leaving";
    // An accepted tap reaches the stage list within 0.55 seconds elsewhere in these tests, so the
    // same menu after 0.6 seconds means that no scene change was started.
    launcherAdvance(0.6f);
    EXPECT_EQ(this->menu(), menu);

    // A world without its first stage, locked or not.
    loadCatalogue(editedCatalogue(contentCatalogue(), [](Dictionary* root) { removeStage(root, "stage.w4.s1"); }));
    for (bool unlocked : {false, true}) {
        // Shown alerts pile up, so they are cleared for each pass. The menu is opened anew as
        // well, because the one used above still has mLeaving set.
        Alert::clear();
        useSave({"stage.w3.s28"}, {}, unlocked ? std::vector<std::string>{"world04"} : std::vector<std::string>{});
        menu = dynamic_cast<PanelMenu*>(openMenu());
        ASSERT_NE(menu, nullptr);
        menu->onBtnTouchUp(worldIndex("world04"));
        EXPECT_EQ(alerts(), std::vector<std::string>{notice("no_world_data")}) << unlocked;
        EXPECT_EQ(unlockDialog(), nullptr);
        launcherAdvance(0.6f);
        EXPECT_EQ(this->menu(), menu) << "no stage list";
    }
}

TEST_F(WorldUnlockTest, TheDialogOffersTheNextWorldAtItsCost) {
    struct Case {
        int setting;  // -1: absent
        int shown;
    };
    // With the setting at 30 the dialog shows 30. With -1 setSetting removes the key, and the
    // dialog shows the default of 50.
    for (const Case& c : {Case{30, 30}, Case{-1, 50}}) {
        loadCatalogue(editedCatalogue(contentCatalogue(),
                                      [&](Dictionary* root) { setSetting(root, "cost_unlock_world04", c.setting); }));
        useSave({"stage.w3.s28"});
        PanelMenu* menu = dynamic_cast<PanelMenu*>(openMenu());
        ASSERT_NE(menu, nullptr);
        menu->onBtnTouchUp(worldIndex("world04"));
        UnlockDialog* dialog = unlockDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->getZOrder(), 100);
        EXPECT_EQ(dialog->getPosition(), Point(568, 320));
        ASSERT_NE(dialog->mLabelCost.get(), nullptr);
        EXPECT_EQ(dialog->mLabelCost->getString(), std::to_string(c.shown));
        EXPECT_EQ(dialog->mLabelTitle->getString(), dm->getLocalizedString("title_unlock_world"));
        EXPECT_EQ(menu->mPopup.get(), dialog);
        EXPECT_EQ(menu->mMenuState, MENU_DIALOG);
        EXPECT_EQ(dialog->mDelegate, menu);
        EXPECT_LT(dialog->getScale(), 0.5f) << "it bounces in";
        // The tap needs the dialog at full size. Its close button is then 300 right of and 200
        // above the middle, at (868, 520) with y up; the injector without GL mode takes y from the
        // top, so 640 - 520 = 120 is passed.
        launcherAdvance(0.55f);
        EXPECT_FLOAT_EQ(dialog->getScale(), 1.f);
        // A finger on its close button, above the world buttons.
        testsupport::TouchInjector().tap(Point(868, 640 - 520));
        EXPECT_EQ(unlockDialog(), nullptr);
        EXPECT_EQ(menu->mPopup.get(), nullptr);
        EXPECT_EQ(menu->mMenuState, MENU_IDLE);
        EXPECT_TRUE(buttonLocked("world04"));
    }
}

// ---- unlocking ----

TEST_F(WorldUnlockTest, BuyingAWorldSpendsTheCostAndOpensTheButton) {
    // 50 diamonds are exactly the default cost, so the purchase has to succeed and leave 0. The
    // save also holds a received key and two asked friends, to show that buying clears both lists.
    useSave({"stage.w3.s28"}, {}, {}, 50,
            ",\"purchasediamond\":1,\"received_key\":[\"11\"],\"asked_friends\":[\"21\",\"22\"]");
    PanelMenu* menu = dynamic_cast<PanelMenu*>(openMenu());
    ASSERT_NE(menu, nullptr);
    menu->onBtnTouchUp(worldIndex("world04"));
    ASSERT_NE(unlockDialog(), nullptr);
    Node* lock = Utils::getChildByTagRecursive(button("world04"), WORLD_BUTTON_TAG_LOCK);
    ASSERT_NE(lock, nullptr);
    // The animation takes the lock off the button. This reference keeps it alive, so that its
    // scale and parent can still be read afterwards.
    Ref<Node> keepLock(lock);
    unlockDialog()->onPurchase(nullptr);

    EXPECT_TRUE(dm->didUnlockWorld("world04"));
    EXPECT_EQ(dm->getUserDiamond(), 0);
    EXPECT_EQ(menu->getUserDiamondLabel()->getString(), "0");
    EXPECT_EQ(unlockDialog(), nullptr);
    EXPECT_EQ(menu->mPopup.get(), nullptr);
    EXPECT_EQ(menu->mMenuState, MENU_IDLE);
    // FIRST_USE goes with spending diamonds: the refused purchase and the free unlock by friends
    // both expect none.
    EXPECT_EQ(eventsNamed("FIRST_USE"), 1u);
    const std::string event = lastEventNamed("unlock_world_by_diamond");
    // The log counts worlds from 1 while the index starts at 0, so 1 is added before comparing.
    EXPECT_NE(event.find("[\"world\",\"" + std::to_string(worldIndex("world04") + 1) + "\"]"), std::string::npos)
        << event;
    // The stored text is read instead of the data manager, which shows that the purchase was
    // written out at once.
    const std::string saved = savedText();
    EXPECT_NE(saved.find("\"received_key\":[]"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\"asked_friends\":[]"), std::string::npos) << saved;
    EXPECT_NE(saved.find("world04"), std::string::npos);

    // The lock shrinks away as the name grows in.
    LabelTTF* name = labelWithText(button("world04"), dm->getLocalizedString("world04"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->getFontSize(), 48);
    EXPECT_EQ(name->getColor(), Color3B(0, 0, 0));
    // After 0.15 seconds the lock is caught partway. After 0.35 seconds in all it has left the
    // button and the name stands at full size.
    launcherAdvance(0.15f);
    EXPECT_GT(lock->getScale(), 0.f);
    EXPECT_LT(lock->getScale(), 1.f);
    launcherAdvance(0.2f);
    EXPECT_EQ(lock->getParent(), nullptr);
    EXPECT_FALSE(buttonLocked("world04"));
    EXPECT_FLOAT_EQ(name->getScale(), 1.f);

    // A second tap opens the world.
    menu->onBtnTouchUp(worldIndex("world04"));
    // The stage list is reached only after the scene change has run, so time has to pass before
    // the running scene is checked.
    launcherAdvance(0.55f);
    EXPECT_NE(dynamic_cast<SelectStageScene*>(Director::getInstance()->getRunningScene()), nullptr);
    EXPECT_EQ(dm->getSelectedWorldIndex(), worldIndex("world04"));
    EXPECT_FALSE(dm->getIsSpecialWorldSelected());
}

TEST_F(WorldUnlockTest, TooFewDiamondsOpenTheShopAndSpendNothing) {
    // One diamond short of the default cost of 50, so the refusal sits right at the limit.
    useSave({"stage.w3.s28"}, {}, {}, 49, ",\"purchasediamond\":1");
    PanelMenu* menu = dynamic_cast<PanelMenu*>(openMenu());
    ASSERT_NE(menu, nullptr);
    menu->onBtnTouchUp(worldIndex("world04"));
    ASSERT_NE(unlockDialog(), nullptr);
    unlockDialog()->onPurchase(nullptr);
    EXPECT_FALSE(dm->didUnlockWorld("world04"));
    EXPECT_EQ(dm->getUserDiamond(), 49);
    // The dialog gives way to the diamond shop, so the menu ends in the shop's state and not in
    // MENU_IDLE.
    EXPECT_EQ(menu->mMenuState, MENU_CASH_LIST) << "the diamond shop";
    EXPECT_NE(menu->mListPanel.get(), nullptr);
    EXPECT_EQ(eventsNamed("FIRST_USE"), 0u);
    EXPECT_EQ(eventsNamed("unlock_world_by_diamond"), 0u);
    EXPECT_TRUE(buttonLocked("world04"));
}

TEST_F(WorldUnlockTest, TheLogCountsThePlayOrder) {
    std::vector<std::string> unlocked = {"world04", "world05", "world06"};
    // With world04 to world06 open and the last stage of world06 cleared, world07 is next. 100 -
    // 50 leaves 50 diamonds.
    useSave({"stage.w6.s28"}, {}, unlocked, 100);
    ASSERT_EQ(dm->getWorldIDToUnlock(), "world07");
    PanelMenu* menu = dynamic_cast<PanelMenu*>(openMenu());
    ASSERT_NE(menu, nullptr);
    // Called without a dialog, the handler finds the world through getWorldIDToUnlock, so it does
    // not depend on which button was tapped.
    menu->onUnlockDialogPurchase();
    EXPECT_TRUE(dm->didUnlockWorld("world07"));
    EXPECT_EQ(dm->getUserDiamond(), 50);
    const std::string event = lastEventNamed("unlock_world_by_diamond");
    // The number is the place in the list and not the digits of the id: world07 is logged as 8,
    // while world04 is logged as 4.
    EXPECT_NE(event.find("[\"world\",\"8\"]"), std::string::npos) << event;
}

TEST_F(WorldUnlockTest, FriendsKeysShowTheirPhotosAndThreeOpenTheWorld) {
    struct Case {
        const char* keys;
        std::vector<std::string> photos;
        bool locked;
    };
    // Only strings count as keys. "101", 7 and "102" make three entries but two keys, so the world
    // stays locked, while three strings around an empty object open it. A fourth key gets no
    // photo, since there are three holders.
    const Case cases[] = {
        {"[]", {}, true},
        {"[\"101\",\"102\"]", {"101", "102"}, true},
        {"[\"101\",7,\"102\"]", {"101", "102"}, true},
        {"[\"101\",\"102\",\"103\",\"104\"]", {"101", "102", "103"}, false},
        {"[\"101\",{},\"102\",\"103\"]", {"101", "102", "103"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        useSave({"stage.w3.s28"}, {}, {}, 0, std::string(",\"purchasediamond\":1,\"received_key\":") + c.keys + ",\"asked_friends\":[\"9\"]");
        PanelMenu* menu = dynamic_cast<PanelMenu*>(openMenu());
        ASSERT_NE(menu, nullptr);
        // Counted before each case because the log may still hold the unlocks of earlier cases.
        // The check below looks at the growth only.
        const std::size_t friendUnlocks = eventsNamed("unlock_world_by_friend");
        menu->onBtnTouchUp(worldIndex("world04"));
        UnlockDialog* dialog = unlockDialog();
        ASSERT_NE(dialog, nullptr);
        Sprite* holders[] = {dialog->mPhoto1, dialog->mPhoto2, dialog->mPhoto3};
        for (std::size_t i = 0; i < 3; ++i) {
            ASSERT_NE(holders[i], nullptr);
            // A filled holder has exactly one child, the photo, whose address comes from the
            // friend's id. An unused holder has no children, so the ternary keeps front() from
            // being called on an empty list.
            auto* photo = holders[i]->getChildren().empty()
                              ? nullptr
                              : dynamic_cast<RZImageSprite*>(holders[i]->getChildren().front());
            if (i < c.photos.size()) {
                ASSERT_NE(photo, nullptr) << i;
                EXPECT_EQ(holders[i]->getChildren().size(), 1u);
                EXPECT_EQ(photo->getUrl(), RZImageSprite::photoUrl(c.photos[i]));
            } else {
                EXPECT_TRUE(holders[i]->getChildren().empty()) << i;
            }
        }
        // Exactly one of the two nodes is visible: the lock with its ask button below three keys,
        // the open button from three on.
        EXPECT_EQ(dialog->mNodeLock->isVisible(), c.locked);
        EXPECT_EQ(dialog->mNodeOpen->isVisible(), !c.locked);
        EXPECT_TRUE(dialog->getSender1().empty());

        // "open" unlocks only with three keys, whatever the layout shows.
        dialog->onOpen(nullptr);
        EXPECT_EQ(unlockDialog(), nullptr);
        EXPECT_EQ(menu->mMenuState, MENU_IDLE);
        EXPECT_EQ(dm->didUnlockWorld("world04"), !c.locked);
        EXPECT_EQ(eventsNamed("unlock_world_by_friend"), friendUnlocks + (c.locked ? 0u : 1u));
        // An unlock by friends uses up the keys and forgets who was asked, so the next world
        // starts from empty lists. No diamonds are spent.
        if (!c.locked) {
            EXPECT_NE(lastEventNamed("unlock_world_by_friend").find("[\"world\",\"4\"]"), std::string::npos);
            EXPECT_NE(savedText().find("\"received_key\":[]"), std::string::npos);
            EXPECT_NE(savedText().find("\"asked_friends\":[]"), std::string::npos);
            EXPECT_EQ(eventsNamed("FIRST_USE"), 0u) << "free";
        }
    }
}

// ---- asking friends ----

TEST_F(WorldUnlockTest, AskingWithoutASessionLogsIn) {
    // The scope stands in for the Facebook bridge during this test and records its calls, so it
    // has to exist before the ask button is pressed.
    testsupport::FBUIBridgeScope facebook;
    useSave({"stage.w3.s28"});
    PanelMenu* menu = dynamic_cast<PanelMenu*>(openMenu());
    ASSERT_NE(menu, nullptr);
    menu->onBtnTouchUp(worldIndex("world04"));
    ASSERT_NE(unlockDialog(), nullptr);
    unlockDialog()->onAskFriends(nullptr);
    // Login is the only call made. The dialog closes and no panel follows, so the player has to
    // ask again once logged in.
    EXPECT_EQ(facebook.calls(), std::vector<std::string>{"Login()"});
    EXPECT_EQ(menu->mMenuState, MENU_IDLE);
    EXPECT_EQ(unlockDialog(), nullptr);
    EXPECT_EQ(menu->mPopup.get(), nullptr);
    EXPECT_EQ(menu->mListPanel.get(), nullptr);
}

TEST_F(WorldUnlockTest, TheAskPanelListsTheInstalledFriendsAndCloses) {
    PanelMenu* menu = openPanelMenu();
    ASSERT_NE(menu, nullptr);
    // One made-up entry goes in first, so that the empty list afterwards proves it was replaced
    // and not merely left empty.
    menu->mAskFriendList = {FacebookUser()};
    menu->showAskFriendPanel();
    EXPECT_EQ(menu->mMenuState, MENU_ASK_LIST);
    // The optional tells an open panel from a closed one: it holds an empty set while nothing is
    // ticked, and no value at all once the panel has gone.
    ASSERT_TRUE(menu->mAskFriendSelection.has_value());
    EXPECT_TRUE(menu->mAskFriendSelection->empty());
    EXPECT_TRUE(menu->mAskFriendList.empty()) << "the installed friends replace the old list";
    Node* panel = menu->mListPanel;
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getParent(), menu);
    EXPECT_EQ(panel->getPosition(), Point(568, 320));
    EXPECT_EQ(panel->getZOrder(), 10);
    EXPECT_FLOAT_EQ(panel->getScale(), 1.f);

    const auto& parts = panel->getChildren();
    // The parts are checked by position: dimming layer, background, title, table and menu.
    // Children added in another order would break the indexes below.
    ASSERT_EQ(parts.size(), 5u);
    auto* dim = dynamic_cast<LayerColor*>(parts[0]);
    ASSERT_NE(dim, nullptr);
    EXPECT_EQ(dim->getContentSize(), Size(1136, 640));
    // The panel's origin is the middle of the screen, so the layer starts half a screen to the
    // left and below, at (-568, -320), to cover all 1136 x 640 points.
    EXPECT_EQ(dim->getPosition(), Point(-568, -320));
    EXPECT_EQ(dim->getOpacity(), 204);
    EXPECT_EQ(dim->getColor(), Color3B(208, 233, 244));
    auto* background = dynamic_cast<Scale9Sprite*>(parts[1]);
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->getContentSize(), Size(693, 604));
    auto* title = dynamic_cast<LabelTTF*>(parts[2]);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), dm->getLocalizedString("title_ask_friends"));
    EXPECT_EQ(title->getPosition(), Point(0, 255));
    EXPECT_EQ(parts[3], menu->mListTable.get());
    EXPECT_EQ(menu->mListTable->getPosition(), Point(-340, -160));
    EXPECT_EQ(menu->mListTable->getViewSize(), Size(680, 360));
    EXPECT_EQ(menu->numberOfCellsInTableView(menu->mListTable), 0u);
    EXPECT_EQ(menu->cellSizeForTable(menu->mListTable), Size(678, 106)) << "the ask rows";

    std::vector<MenuItem*> items;
    // The items come in the order of the layout: close at the top right, "check all" at the lower
    // left and "ask" at the lower right.
    collectItems(parts[4], items);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0]->getPosition(), Point(305, 258));
    EXPECT_EQ(items[1]->getPosition(), Point(-180, -225));
    EXPECT_EQ(items[2]->getPosition(), Point(180, -225));
    Node* checkMark = items[1]->getChildByTag(992);
    ASSERT_NE(checkMark, nullptr);
    EXPECT_FALSE(checkMark->isVisible());
    EXPECT_NE(labelWithText(items[1], dm->getLocalizedString("check_all")), nullptr);
    EXPECT_NE(labelWithText(items[2], dm->getLocalizedString("ask")), nullptr);
    items[1]->activate();
    EXPECT_TRUE(checkMark->isVisible()) << "check all shows its mark";
    EXPECT_TRUE(menu->mAskFriendSelection->empty()) << "and ticks nothing";
    EXPECT_EQ(menu->mMenuState, MENU_ASK_LIST);

    // activate() runs the item's callback directly, so no touch position is needed.
    items[0]->activate();
    EXPECT_EQ(menu->mMenuState, MENU_IDLE);
    EXPECT_EQ(menu->mListPanel.get(), nullptr);
    EXPECT_EQ(panel->getParent(), nullptr);

    // Asking closes the panel too.
    menu->showAskFriendPanel();
    // The selection is inserted into only after the panel was opened again, since closing it
    // removed the set and dereferencing the empty optional would be undefined.
    menu->mAskFriendSelection->insert("200001");
    menu->onAccept(nullptr);
    EXPECT_TRUE(log.contains(LogLevel::Debug, "MainMenuLayer", "selected id : 200001"));
    EXPECT_EQ(menu->mMenuState, MENU_IDLE);
    EXPECT_EQ(menu->mListPanel.get(), nullptr);
    EXPECT_EQ(menu->mListTable.get(), nullptr);
    // Accepting notes the chosen id in the debug log and then cleans up as closing does: the
    // panel, the table and the selection all go.
    EXPECT_FALSE(menu->mAskFriendSelection.has_value());
}

// ---- the back key, the offer after play and the layout ----

TEST_F(WorldUnlockTest, TheBackKeyClosesTheDialogWithoutAnAnswer) {
    // This save could open the world either way, with 100 diamonds or with three keys. If the back
    // key were taken for any answer but closing, the world would be unlocked or the diamonds gone.
    useSave({"stage.w3.s28"}, {}, {}, 100, ",\"received_key\":[\"1\",\"2\",\"3\"]");
    PanelMenu* menu = dynamic_cast<PanelMenu*>(openMenu());
    ASSERT_NE(menu, nullptr);
    menu->onBtnTouchUp(worldIndex("world04"));
    ASSERT_NE(unlockDialog(), nullptr);
    menu->onBackBtnClicked();
    EXPECT_EQ(unlockDialog(), nullptr);
    EXPECT_EQ(menu->mPopup.get(), nullptr);
    EXPECT_EQ(menu->mMenuState, MENU_IDLE);
    EXPECT_FALSE(dm->didUnlockWorld("world04"));
    EXPECT_EQ(dm->getUserDiamond(), 100);
}

TEST_F(WorldUnlockTest, AfterPlayTheNextWorldIsOffered) {
    useSave({"stage.w3.s28"});
    // Both indexes start at 0: world 2 is world03 and stage 27 is s28, its last stage. Together
    // with the pending flag they put the game where it stands right after that stage was played,
    // and they have to be set before the menu opens.
    dm->setSelectedWorldIndex(2);
    dm->setSelectedStageIndex(27);
    dm->mWorldUnlockPending = true;
    PanelMenu* menu = dynamic_cast<PanelMenu*>(openMenu());
    ASSERT_NE(menu, nullptr);
    // The offer comes by itself after a delay. It has not appeared at 1.1 seconds and is there at
    // 1.25.
    launcherAdvance(1.1f);
    EXPECT_EQ(unlockDialog(), nullptr);
    launcherAdvance(0.15f);
    ASSERT_NE(unlockDialog(), nullptr);
    // The cost is asked of the data manager instead of being written out, because this test leaves
    // the price in the catalogue as it is.
    EXPECT_EQ(unlockDialog()->mLabelCost->getString(),
              std::to_string(dm->getCostForUnlockWorld(dm->getWorldIDToUnlock())));
    EXPECT_EQ(menu->mMenuState, MENU_DIALOG);
    unlockDialog()->onClose(nullptr);
    EXPECT_EQ(menu->mMenuState, MENU_IDLE);
}

TEST_F(WorldUnlockTest, TheDialogLayoutBindsEveryMemberAndButton) {
    openPanelMenu();
    // Each call reads a new dialog from the layout file. The reference is needed because the
    // dialog has no parent yet that would keep it alive.
    auto read = [] {
        return Ref<UnlockDialog>(
            dynamic_cast<UnlockDialog*>(Utils::readNodeFromLayoutFile(UnlockDialog::kLayoutFile, 568, 320)));
    };
    Ref<UnlockDialog> dialog = read();
    ASSERT_NE(dialog.get(), nullptr);
    // These members are filled while the layout is read, so one that was not bound shows up as
    // null here.
    for (Node* member : std::initializer_list<Node*>{dialog->mLabelTitle, dialog->mLabelAsk, dialog->mLabelOpen,
                                                     dialog->mLabelUnlock, dialog->mLabelCost, dialog->mPhoto1,
                                                     dialog->mPhoto2, dialog->mPhoto3, dialog->mNodeLock,
                                                     dialog->mNodeOpen})
        EXPECT_NE(member, nullptr);
    // The ask button under the lock, the open button under the open node,
    // the purchase and close buttons outside both.
    std::vector<MenuItem*> lockItems, openItems, all;
    // Counting the items below each node and then in the whole dialog gives 1 + 1 + 2 = 4, which
    // places the purchase and close buttons outside both nodes.
    collectItems(dialog->mNodeLock, lockItems);
    collectItems(dialog->mNodeOpen, openItems);
    collectItems(dialog, all);
    EXPECT_EQ(lockItems.size(), 1u);
    EXPECT_EQ(openItems.size(), 1u);
    ASSERT_EQ(all.size(), 4u);
    DialogAnswers answers;
    // A new dialog is read for every button, because a press takes the dialog off its parent. The
    // item at position i is the same button each time, since the file is read in the same order.
    for (std::size_t i = 0; i < 4; ++i) {
        Ref<UnlockDialog> fresh = read();
        ASSERT_NE(fresh.get(), nullptr);
        std::vector<MenuItem*> items;
        collectItems(fresh, items);
        ASSERT_EQ(items.size(), 4u);
        // A bare node serves as the parent, so that there is something to be removed from. The
        // reference in fresh keeps the dialog alive for the check after its removal.
        Ref<Node> stage(Node::create());
        stage->addChild(fresh);
        fresh->mDelegate = &answers;
        items[i]->activate();
        EXPECT_EQ(fresh->getParent(), nullptr) << "each button takes the dialog away";
    }
    EXPECT_EQ(answers.calls, (std::vector<std::string>{"ask", "open", "purchase", "close"}));
}

// ---- the hell gate ----

namespace {

// Only notes the answers and leaves the gate where it is. Taking the gate away is the delegate's
// task, which the layout test at the end depends on.
struct GateAnswers : UnlockHellDialogDelegate {
    void onUnlockHellDialogClose(Node*) override { calls.push_back("close"); }
    void onUnlockHellDialogView(Node*) override { calls.push_back("view"); }
    void onUnlockHellDialogUnlock(Node*) override { calls.push_back("unlock"); }
    std::vector<std::string> calls;
};

// False when the node is not a sprite or the frame is not in the cache, so a sheet that was not
// loaded fails the check instead of crashing it.
bool showsFrame(Node* node, const char* frame) {
    auto* sprite = dynamic_cast<Sprite*>(node);
    SpriteFrame* f = SpriteFrameCache::getInstance()->spriteFrameByName(frame);
    return sprite && f && sprite->isFrameDisplayed(f);
}

// Counts only the calls for this key whose second argument is "true", so other counter calls for
// the same key do not matter. The size is compared first, because the arguments are then read by
// position.
std::size_t counterIncreases(const std::string& key) {
    std::size_t n = 0;
    for (const auto& call : JavaSide::calls("QVGameIServiceAPI.counter"))
        n += call.args.size() == 2 && call.args[0] == key && call.args[1] == "true";
    return n;
}

}  // namespace

// Takes the general hell price and those of hell01 to hell05 out of the catalogue, so every gate
// here costs the default of 70 whatever the sample file says.
class HellGateTest : public WorldUnlockTest {
protected:
    void SetUp() override {
        WorldUnlockTest::SetUp();
        // The price from the compiled-in default.
        loadCatalogue(editedCatalogue(contentCatalogue(), [](Dictionary* root) {
            setSetting(root, "cost_unlock_hell", -1);
            // %02d pads the number to two digits, so the keys run from cost_unlock_hell01 to
            // cost_unlock_hell05.
            for (int i = 1; i <= 5; ++i) setSetting(root, Utils::stringFormat("cost_unlock_hell%02d", i), -1);
        }));
    }
    UnlockHellDialog* gate() const {
        return dynamic_cast<UnlockHellDialog*>(menu()->getChildByTag(MAINMENU_DIALOG_HELL_GATE));
    }
    // The menu with hell02's gate open (payable: hell01 is finished).
    PanelMenu* openHell02Gate(int diamonds, bool hell01Finished = true) {
        // hell01 is unlocked in both cases; whether its last stage, s21, is cleared decides if
        // hell02 can be paid for. The gate opens either way. The result is null if the menu is of
        // another type.
        useSave(hell01Finished ? std::vector<std::string>{"stage.h1.s21"} : std::vector<std::string>{}, {},
                {"hell01"}, diamonds, ",\"purchasediamond\":1");
        auto* menu = dynamic_cast<PanelMenu*>(openMenu());
        if (menu) menu->onBtnTouchUp(worldIndex("hell02"));
        return menu;
    }
};

TEST_F(HellGateTest, EachGateReadsItsFileAndShowsCountAndPrice) {
    struct Case {
        const char* world;
        const char* background;
        bool unlockable;
    };
    // hell01 can be paid for although the save is empty, while hell03 cannot because hell02 is
    // unfinished. The two also differ in background, which shows that each was read from its own
    // layout.
    for (const Case& c : {Case{"hell01", "hell_gate_bg.png", true}, Case{"hell03", "hell_gate02_bg.png", false}}) {
        SCOPED_TRACE(c.world);
        useSave({});
        PanelMenu* menu = dynamic_cast<PanelMenu*>(openMenu());
        ASSERT_NE(menu, nullptr);
        menu->onBtnTouchUp(worldIndex(c.world));
        UnlockHellDialog* dialog = gate();
        ASSERT_NE(dialog, nullptr);
        // The background is the first child, so that it is drawn beneath the others.
        EXPECT_TRUE(showsFrame(dialog->getChildren().front(), c.background));
        EXPECT_EQ(dialog->mUnlockable, c.unlockable);
        EXPECT_EQ(dialog->getPosition(), Point(568, 320));
        EXPECT_EQ(dialog->getZOrder(), 10);
        // Unlike the unlock dialog, the gate stands at its final scale at once, so no time has to
        // pass before this check.
        EXPECT_FLOAT_EQ(dialog->getScale(), Utils::getDialogScale());
        EXPECT_EQ(dialog->mDelegate, menu);
        EXPECT_EQ(menu->mPopup.get(), dialog);
        EXPECT_EQ(menu->mMenuState, MENU_DIALOG);
        EXPECT_EQ(dialog->mChallangerLabel->getString(), dm->getLocalizedString("challenger") + " 192")
            << "the cached count before the server answers";
        EXPECT_EQ(dialog->mTitleLabel->getString(), dm->getLocalizedString("warning"));
        EXPECT_EQ(dialog->mUnlcokLabel->getString(), dm->getLocalizedString("unlock"));
        // The price label is looked up by its tag through the whole tree, since it is not a direct
        // child of the dialog.
        auto* cost = dynamic_cast<LabelTTF*>(Utils::getChildByTagRecursive(dialog, 50002));
        ASSERT_NE(cost, nullptr);
        EXPECT_NE(cost->getParent(), dialog) << "nested one level down";
        EXPECT_EQ(cost->getString(), "70");
        dialog->onClose(nullptr);
        EXPECT_EQ(gate(), nullptr);
        EXPECT_EQ(menu->mPopup.get(), nullptr);
        EXPECT_EQ(menu->mMenuState, MENU_IDLE);
    }
}

TEST_F(HellGateTest, ChallengersAreGroupedByThousands) {
    struct Case {
        int count;
        const char* shown;
    };
    // Groups of three are counted from the right and the sign is left out: -1234 becomes -1,234
    // and not -,123,4. INT32_MIN is included because its positive value does not fit in an int, so
    // plain negation would overflow.
    const Case cases[] = {{0, "0"},        {999, "999"},           {1000, "1,000"},
                          {1234567, "1,234,567"}, {-1234, "-1,234"}, {INT32_MIN, "-2,147,483,648"},
                          {INT32_MAX, "2,147,483,647"}};
    openPanelMenu();
    Ref<UnlockHellDialog> dialog(
        dynamic_cast<UnlockHellDialog*>(Utils::readNodeFromLayoutFile("ui/ui_dialog_enter_hell02.ccbi", 568, 320)));
    ASSERT_NE(dialog.get(), nullptr);
    // The same dialog is used for every count, so each call must also replace the text of the one
    // before.
    for (const Case& c : cases) {
        dialog->setChallanger(c.count);
        EXPECT_EQ(dialog->mChallangerLabel->getString(), dm->getLocalizedString("challenger") + " " + c.shown);
    }
}

TEST_F(HellGateTest, PayingCountsThePlayerAndOpensTheWorld) {
    // 70 diamonds are exactly the default price, so paying has to succeed and leave 0.
    PanelMenu* menu = openHell02Gate(70);
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(gate(), nullptr);
    // Cleared once the gate is open, so that only the counter calls made by paying are counted.
    JavaSide::clearCalls();
    gate()->onUnlock(nullptr);
    EXPECT_EQ(gate(), nullptr);
    EXPECT_EQ(menu->mPopup.get(), nullptr);
    EXPECT_EQ(counterIncreases("flingdrop_count_hell02"), 1u);
    EXPECT_TRUE(dm->didUnlockWorld("hell02"));
    EXPECT_EQ(dm->getUserDiamond(), 0);
    EXPECT_EQ(menu->getUserDiamondLabel()->getString(), "0");
    EXPECT_EQ(eventsNamed("FIRST_USE"), 1u);
    const std::string event = lastEventNamed("unlock_hell_by_diamond");
    // The hell event carries the world's id, where the event for ordinary worlds carries a number.
    EXPECT_NE(event.find("[\"world\",\"hell02\"]"), std::string::npos) << event;
    // Paying at a gate selects the world and goes straight on to its stages, while an ordinary
    // world needs a second tap after it was bought.
    EXPECT_EQ(dm->getSelectedWorldIndex(), worldIndex("hell02"));
    launcherAdvance(0.55f);
    EXPECT_NE(dynamic_cast<SelectStageScene*>(Director::getInstance()->getRunningScene()), nullptr);

    // Back on the menu the world shows its name.
    openMenu();
    // The menu was built again from the unlocked data, so the button has no lock from the start
    // and no animation has to be waited for.
    EXPECT_FALSE(buttonLocked("hell02"));
    EXPECT_NE(labelWithText(button("hell02"), dm->getLocalizedString("hell02")), nullptr);
}

TEST_F(HellGateTest, TooFewDiamondsOpenTheShopAndCountNothing) {
    // One diamond below the default price of 70.
    PanelMenu* menu = openHell02Gate(69);
    ASSERT_NE(gate(), nullptr);
    JavaSide::clearCalls();
    gate()->onUnlock(nullptr);
    EXPECT_EQ(gate(), nullptr);
    EXPECT_EQ(menu->mMenuState, MENU_CASH_LIST);
    // The player is counted only when the price has been paid, so a refusal must leave the
    // challengers' counter alone.
    EXPECT_EQ(counterIncreases("flingdrop_count_hell02"), 0u);
    EXPECT_FALSE(dm->didUnlockWorld("hell02"));
    EXPECT_EQ(dm->getUserDiamond(), 69);
    EXPECT_EQ(eventsNamed("FIRST_USE"), 0u);
}

TEST_F(HellGateTest, TheBoardAndTheRefusalKeepTheGateOpen) {
    // 100 diamonds would cover the price, so the unfinished hell01 is the only reason for the
    // refusal below.
    PanelMenu* menu = openHell02Gate(100, false);
    UnlockHellDialog* dialog = gate();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->mUnlockable);
    JavaSide::clearCalls();
    const std::size_t sounds = soundsOf(kButtonSound);
    // A finger on its "view" button.
    const float scale = Utils::getDialogScale();
    // The button is 150 left of and 140 below the middle, both times the dialog scale. The
    // injector takes y from the top, so the height is subtracted from 640; at a scale of 1 the tap
    // is at (418, 460).
    testsupport::TouchInjector().tap(Point(568 - 150 * scale, 640 - (320 - 140 * scale)));
    const auto calls = JavaSide::calls("QVGameBoard.showBoardPage");
    ASSERT_EQ(calls.size(), 1u);
    using Args = decltype(calls[0].args);
    EXPECT_EQ(calls[0].args,
              (Args{"tumbleroo_hell", "hell02.en", dm->getLocalizedString("hell02"), "", "false", "", "", ""}));
    EXPECT_EQ(gate(), dialog);

    dialog->onUnlock(nullptr);
    // Progress is checked before the price: the player gets the notice, keeps all 100 diamonds and
    // still has the gate open.
    EXPECT_EQ(alerts(), std::vector<std::string>{notice("need_before_world_clear")});
    EXPECT_EQ(gate(), dialog);
    EXPECT_EQ(menu->mMenuState, MENU_DIALOG);
    EXPECT_FALSE(dm->didUnlockWorld("hell02"));
    EXPECT_EQ(dm->getUserDiamond(), 100);
    EXPECT_EQ(soundsOf(kButtonSound), sounds) << "the gate's buttons make no sound";

    // The back key is what closes the gate here, and the menu must forget its popup and become
    // idle with it.
    menu->onBackBtnClicked();
    EXPECT_EQ(gate(), nullptr);
    EXPECT_EQ(menu->mPopup.get(), nullptr);
    EXPECT_EQ(menu->mMenuState, MENU_IDLE);
}

TEST_F(HellGateTest, ServerCountsReachOnlyTheirButtonsLabel) {
    useSave({});
    PanelMenu* menu = dynamic_cast<PanelMenu*>(openMenu());
    ASSERT_NE(menu, nullptr);
    menu->onBtnTouchUp(worldIndex("hell03"));
    ASSERT_NE(gate(), nullptr);
    // operator[] adds a null entry when the key is missing, so the labels are checked before use.
    // Both lookups come before the map's size is taken further down.
    LabelTTF* label = menu->mHellCounterLabels["flingdrop_count_hell03"];
    LabelTTF* other = menu->mHellCounterLabels["flingdrop_count_hell02"];
    ASSERT_NE(label, nullptr);
    ASSERT_NE(other, nullptr);
    const std::string before = other->getString();
    menu->counterCallback(1000, "flingdrop_count_hell03");
    // The button's label shows the bare number, 1000, while the gate writes its count with
    // thousands separators.
    EXPECT_EQ(label->getString(), "1000");
    EXPECT_EQ(other->getString(), before);
    EXPECT_EQ(gate()->mChallangerLabel->getString(), dm->getLocalizedString("challenger") + " 192")
        << "the open gate keeps its number";
    // A key without a label must be ignored. The size would grow if the callback added an entry
    // for it.
    const std::size_t labels = menu->mHellCounterLabels.size();
    menu->counterCallback(5, "flingdrop_count_world04");
    EXPECT_EQ(menu->mHellCounterLabels.size(), labels);
    EXPECT_EQ(label->getString(), "1000");
}

TEST_F(HellGateTest, BothGateLayoutsBindEveryMemberAndButton) {
    openPanelMenu();
    // Both files are read into the same class, so each has to bind the same members and send the
    // same three answers.
    for (const char* file : {"ui/ui_dialog_enter_hell.ccbi", "ui/ui_dialog_enter_hell02.ccbi"}) {
        SCOPED_TRACE(file);
        Ref<UnlockHellDialog> dialog(dynamic_cast<UnlockHellDialog*>(Utils::readNodeFromLayoutFile(file, 568, 320)));
        ASSERT_NE(dialog.get(), nullptr);
        for (Node* member : std::initializer_list<Node*>{dialog->mTitleLabel, dialog->mMsgLabel1, dialog->mMsgLabel2,
                                                         dialog->mChallangerLabel, dialog->mLastwordLabel,
                                                         dialog->mUnlcokLabel, dialog->mViewLabel})
            EXPECT_NE(member, nullptr);
        GateAnswers answers;
        dialog->mDelegate = &answers;
        std::vector<MenuItem*> items;
        collectItems(dialog, items);
        ASSERT_EQ(items.size(), 3u);
        Ref<Node> stage(Node::create());
        // The parent is there to show the opposite of the unlock dialog: after all three buttons
        // the gate still hangs on it.
        stage->addChild(dialog);
        // One dialog is enough for all the buttons, since none of them takes it away. The answers
        // then follow the order of the items in the layout.
        for (MenuItem* item : items) item->activate();
        EXPECT_EQ(answers.calls, (std::vector<std::string>{"view", "unlock", "close"}));
        EXPECT_EQ(dialog->getParent(), stage.get()) << "the menu, not the gate, takes it away";
    }
}
