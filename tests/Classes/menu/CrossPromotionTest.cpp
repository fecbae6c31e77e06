/*
 * Checks the main menu's row of cross-promotion icons, its caption loop and the popup form of the
 * same promotions. A catalogue is loaded at a fixed clock, the menu built from it chooses entries
 * by word rules and drops those whose date or picture fails, and a touch then leads to an app, a
 * web page or a store. The tests observe this through the menu's nodes, the recorded Java calls
 * and the web log. The catalogue, clock and installed packages have to be set before the menu
 * opens or is touched, and the popup relies on the menu as its delegate to be closed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BlockLayer.h"
#include "CpcPopup.h"
#include "DialogDimmedLayer.h"
#include "DialogTouchPriority.h"
#include "GameBuildSettings.h"
#include "MainMenuLayer.h"
#include "PromotionFixture.h"
#include "engine/base/Scheduler.h"
#include "engine/nodes/LayerColor.h"
#include "engine/scene/Director.h"
#include "engine/text/LabelTTF.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/Texture.h"
#include "engine/ui/Menu.h"
#include "support/TouchInjector.h"

using namespace engine;
using testsupport::JavaSide;
using testsupport::launcherAdvance;
using testsupport::launcherFrames;
using testsupport::PromotionTest;
using Args = std::vector<std::optional<std::string>>;

namespace {

// The fixture's moonrise entry ends on this day, so one day's advance of the clock is enough to
// expire it.
constexpr const char* kToday = "20260315120000";

class CrossPromotionTest : public PromotionTest {
protected:
    // Searches the whole tree below the layer by tag and gives null when the node is missing or is
    // not a label.
    LabelTTF* caption(MainMenuLayer* layer) const {
        return dynamic_cast<LabelTTF*>(Utils::getChildByTagRecursive(layer, MAINMENU_TAG_CPC_CAPTION));
    }
    // Builds the expected log line as exact text, so the order of the pairs matters: uid first,
    // then action. The row's event name is the default and the popup's tests pass their own.
    std::string clickEvent(const std::string& uid, const std::string& action, const char* name = "cpc_btn_click") {
        return std::string("{\"name\":\"") + name + "\",\"pairs\":[[\"uid\",\"" + uid + "\"],[\"action\",\"" + action +
               "\"]]}";
    }
};

}  // namespace

// ---- the row ----

TEST_F(CrossPromotionTest, TheSampleInEnglishShowsItsTwoEntriesInTheBar) {
    // The row follows the catalogue's order and puts each icon 128 further right: the first at x =
    // 92, the second at 92 + 128 = 220, both at the same height.
    loadAt(kToday, contentCatalogue());
    MainMenuLayer* layer = openMenu();
    ASSERT_NE(layer, nullptr);
    const auto buttons = cpcButtons(layer);
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0]->getStringTags(), (std::vector<std::string>{"cpc.moonbounce"}));
    EXPECT_EQ(buttons[1]->getStringTags(), (std::vector<std::string>{GameBuildSettings::kBuiltinCpcUid}));
    EXPECT_EQ(buttons[0]->getPosition(), Point(92, 69));
    EXPECT_EQ(buttons[1]->getPosition(), Point(220, 69));
    for (MenuItemImage* button : buttons) {
        EXPECT_EQ(button->getParent()->getTag(), MAINMENU_TAG_CPC_BAR);
        // The icons have a normal picture only, so code that handles these items must not expect a
        // selected one.
        EXPECT_EQ(button->getSelectedImage(), nullptr);
    }
    // The downloaded icon is the patch folder's picture; the built-in one a
    // frame of the interface sheet.
    auto* downloaded = dynamic_cast<Sprite*>(buttons[0]->getNormalImage());
    ASSERT_NE(downloaded, nullptr);
    EXPECT_NE(downloaded->getTexture(), nullptr);
    EXPECT_EQ(downloaded->getContentSize(), Size(96, 96));
    auto* builtin = dynamic_cast<Sprite*>(buttons[1]->getNormalImage());
    SpriteFrame* frame = SpriteFrameCache::getInstance()->spriteFrameByName(GameBuildSettings::kBuiltinCpcIcon);
    ASSERT_NE(frame, nullptr);
    // The cast may have failed, so the pointer is tested before its frame is compared with the one
    // in the sheet.
    EXPECT_TRUE(builtin && builtin->isFrameDisplayed(frame));
    EXPECT_TRUE(log.contains(LogLevel::Debug, "MainMenuLayer", "available cpc : cpc.moonbounce")) << log.dump();
    // The caption loop runs only when there is a row; the next test covers the opposite case with
    // the same query.
    EXPECT_TRUE(Director::getInstance()->getScheduler()->isScheduled(
        selSchedule(&MainMenuLayer::updateCpcText), layer));
}

TEST_F(CrossPromotionTest, AnotherStoreOrAnEmptyListBuildsNoRowAndNoCaptionLoop) {
    struct Case {
        const char* name;
        const char* store;
        bool withSection;
    } cases[] = {{"another store", "tstore", true}, {"no entries", "googlemarket", false}};
    // Either reason alone must be enough: the full catalogue under another store, or the expected
    // store with the section taken out.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JavaSide::setAnswer("GameActivity.getStore", std::string(c.store));
        std::string text = contentCatalogue();
        if (!c.withSection) {
            // The section is removed from a parsed copy and the tree is written back to text, so
            // the rest of the catalogue stays as it was. The Ref holds the tree while it is
            // edited.
            JsonTreeConverter* converter = JsonTreeConverter::sharedConverter();
            Ref<Dictionary> root(converter->dictionaryFrom(text.c_str(), nullptr));
            ASSERT_NE(root.get(), nullptr);
            root->removeObjectForKey("cpc_ad.v2");
            text = converter->strFrom(root);
        }
        loadAt(kToday, text);
        MainMenuLayer* layer = openMenu();
        ASSERT_NE(layer, nullptr);
        EXPECT_TRUE(cpcButtons(layer).empty());
        // The caption label exists even when no row is built, so a missing loop can be shown by
        // its text staying unchanged.
        ASSERT_NE(caption(layer), nullptr);
        caption(layer)->setString("probe");
        // With a row the first clearing comes at 1.0 s, so a running loop would have wiped the
        // probe well within 3 seconds.
        launcherAdvance(3.f);
        EXPECT_EQ(caption(layer)->getString(), "probe") << "no caption loop";
        EXPECT_FALSE(Director::getInstance()->getScheduler()->isScheduled(
            selSchedule(&MainMenuLayer::updateCpcText), layer));
    }
}

// The rule depends on the whole list. With no external entry, either allow word is enough. As soon
// as one is external, the second word stops counting, and an entry needs the first word or has to
// be external itself. The deny word overrides both.
TEST_F(CrossPromotionTest, TheChoiceFollowsTheDenyAndAllowWords) {
    using Choice = MainMenuLayer::CpcChoice;
    struct Case {
        const char* name;
        std::vector<Choice> listed;
        std::vector<std::string> chosen;
    } cases[] = {
        {"none external: either allow word",
         {{"a.moon", false}, {"b.star", false}, {"c.other", false}, {"d.Moon", false}},
         {"a.moon", "b.star"}},
        {"one external: the first word or external",
         {{"a.moon", false}, {"b.star", false}, {"x.ext", true}, {"y.star", true}},
         {"a.moon", "x.ext", "y.star"}},
        {"deny beats allow, external or not",
         {{"a.retired.moon", false}, {"b.star.retired", true}, {"c.moon", false}},
         {"c.moon"}},
        {"empty", {}, {}},
    };
    // The words are passed as deny, first allow, second allow. In the first case "d.Moon" is left
    // out because matching is case-sensitive; in the second "b.star" is dropped since only the
    // second word fits it, while "y.star" stays for being external.
    for (const Case& c : cases)
        EXPECT_EQ(MainMenuLayer::chooseCpcEntries(c.listed, "retired", "moon", "star"), c.chosen) << c.name;
    // The compiled words keep the sample's entries.
    EXPECT_EQ(MainMenuLayer::chooseCpcEntries({{"cpc.moonbounce", true}, {GameBuildSettings::kBuiltinCpcUid, true}},
                                              GameBuildSettings::CPC_DENY_WORDS[0],
                                              GameBuildSettings::CPC_ALLOW_WORDS[0],
                                              GameBuildSettings::CPC_ALLOW_WORDS[1])
                  .size(),
              2u);
}

TEST_F(CrossPromotionTest, ChosenEntriesKeepTheirSlotsWhenTheirDateOrPictureSkipsThem) {
    // Chosen: moonfall (an http icon), moonrise (a bundled path, ending today),
    // outsider (external, "../cpc_hangul.png"), the built-in entry; starfish
    // has only the second word beside external entries, and the retired one
    // the deny word.
    loadAt(kToday, catalogueWithCpcFixture());
    MainMenuLayer* layer = openMenu();
    ASSERT_NE(layer, nullptr);
    // Reduces a row to pairs of uid and x in the order of the buttons, checking the common height
    // on the way. The layer is a parameter because the test compares two menus.
    auto at = [&](MainMenuLayer* l) {
        std::vector<std::pair<std::string, float>> out;
        for (MenuItemImage* button : cpcButtons(l)) {
            EXPECT_FLOAT_EQ(button->getPositionY(), 69.f);
            out.emplace_back(button->getStringTag(), button->getPositionX());
        }
        return out;
    };
    EXPECT_EQ(at(layer), (std::vector<std::pair<std::string, float>>{
                             {"cpc.moonfall", 92.f}, {"cpc.moonrise", 220.f}, {GameBuildSettings::kBuiltinCpcUid, 476.f}}));
    // The path that climbs out of its folder is turned down with a warning that names it, and the
    // row is still built from the others.
    EXPECT_TRUE(log.contains(LogLevel::Warn, "MainMenuLayer", "cpc icon refused: ../cpc_hangul.png")) << log.dump();
    auto* bundled = dynamic_cast<Sprite*>(cpcButton(layer, "cpc.moonrise")->getNormalImage());
    ASSERT_NE(bundled, nullptr);
    EXPECT_NE(bundled->getTexture(), nullptr);

    // The clock moves on after loading: moonrise ended yesterday.
    JavaSide::advanceClock(24 * 3600);
    // Only the menu is rebuilt and the catalogue is not loaded again, so the date must be tested
    // when the row is built and not just at loading.
    layer = openMenu();
    ASSERT_NE(layer, nullptr);
    // Moonrise leaves a gap at x = 220; neither neighbour moves to fill it.
    EXPECT_EQ(at(layer), (std::vector<std::pair<std::string, float>>{{"cpc.moonfall", 92.f},
                                                                     {GameBuildSettings::kBuiltinCpcUid, 476.f}}));
}

// ---- touches ----

TEST_F(CrossPromotionTest, ATouchStartsTheAppOrOpensItsPageOrItsStorePageAndLogsIt) {
    // An entry is handled in a fixed order of preference: run the app if it is installed,
    // otherwise open its web page, otherwise go to the store. The fixture alone has no entry that
    // can show the first two, so one is copied in from the sample catalogue.
    loadAt(kToday, catalogueWithCpcFixture());
    // The sample's moonbounce beside the fixture's entries.
    {
        JsonTreeConverter* converter = JsonTreeConverter::sharedConverter();
        Ref<Dictionary> root(converter->dictionaryFrom(catalogueWithCpcFixture().c_str(), nullptr));
        Ref<Dictionary> sample(converter->dictionaryFrom(contentCatalogue().c_str(), nullptr));
        ASSERT_TRUE(root && sample);
        auto* section = dynamic_cast<Dictionary*>(root->objectForKey("cpc_ad.v2"));
        auto* sampleSection = dynamic_cast<Dictionary*>(sample->objectForKey("cpc_ad.v2"));
        ASSERT_TRUE(section && sampleSection);
        auto* order = dynamic_cast<Array*>(section->objectForKey("order"));
        auto* data = dynamic_cast<Dictionary*>(section->objectForKey("data"));
        ASSERT_TRUE(order && data);
        // The uid goes into the order list and its record into the data under the same uid, so the
        // merged section has the same form as the others. The result is turned back into text and
        // loaded while both parsed trees are still held.
        order->addObject(String::create("cpc.moonbounce"));
        data->setObject(dynamic_cast<Dictionary*>(sampleSection->objectForKey("data"))->objectForKey("cpc.moonbounce"),
                        "cpc.moonbounce");
        loadCatalogue(converter->strFrom(root));
    }
    // The moonbounce entry appears twice with only the installed packages changed, which shows
    // that installation wins over the page. Moonrise has an address that is not accepted, so it
    // ends at the store like an entry without one.
    struct Case {
        const char* name;
        std::vector<std::string> installed;
        const char* uid;
        const char* action;
        const char* called;
        Args args;
    } cases[] = {
        {"installed, though it has a page", {"org.tumbleroo.moonbounce"}, "cpc.moonbounce", "app_jump",
         "QVGameAppLaunch.runApp", {"org.tumbleroo.moonbounce", "moonbounce://"}},
        {"its web page", {}, "cpc.moonbounce", "open_custom_url", "QVGameUtils.openWebPage",
         {"http://www.tumbleroo.example/moonbounce"}},
        {"a javascript address counts as none", {}, "cpc.moonrise", "open_store", "QVGameAppLaunch.installApp",
         {"googlemarket", "org.tumbleroo.moonrise", "", ""}},
        {"no page", {}, GameBuildSettings::kBuiltinCpcUid, "open_store", "QVGameAppLaunch.installApp",
         {"googlemarket", GameBuildSettings::kBuiltinCpcAndroidPackage, "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round replaces the list of installed packages, so the app installed for the first
        // case is gone again in the second.
        JavaSide::setInstalledPackages(c.installed);
        MainMenuLayer* layer = openMenu();
        ASSERT_NE(layer, nullptr);
        MenuItemImage* button = cpcButton(layer, c.uid);
        ASSERT_NE(button, nullptr);
        JavaSide::clearCalls();
        AudioEngine::getInstance()->reset();
        // The log is measured from its present length, since earlier rounds have already added
        // lines to it.
        const std::size_t logged = JavaSide::webLog().size();
        // A finger on the icon, through the bar's menu.
        const Point p = button->getParent()->convertToWorldSpace(button->getPosition());
        // The button's position is relative to its menu, so it is converted through the parent to
        // reach the screen point. Going through a real touch also covers the bar's touch handling,
        // which a direct call would skip.
        testsupport::TouchInjector(testsupport::TouchInjector::Coords::GL).tap(p);
        launcherFrames(1);
        const std::vector<std::string> lines = JavaSide::webLog();
        ASSERT_EQ(lines.size(), logged + 1);
        EXPECT_EQ(lines.back(), clickEvent(c.uid, c.action));
        const auto calls = JavaSide::calls(c.called);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].args, c.args);
        // Counting all three ways out together catches a handler that does the expected thing and
        // then goes on to another one.
        const std::size_t opened = JavaSide::calls("QVGameAppLaunch.runApp").size() +
                                   JavaSide::calls("QVGameUtils.openWebPage").size() +
                                   JavaSide::calls("QVGameAppLaunch.installApp").size();
        EXPECT_EQ(opened, 1u) << "one way only";
        EXPECT_EQ(buttonSounds(), 1u);
    }
}

// Two guards at different depths: a menu that is not idle stops the handler before the sound,
// while an unknown uid is noticed only after it. In both cases nothing is logged and Java is not
// called.
TEST_F(CrossPromotionTest, TouchesOutsideIdleAndEntriesGoneSinceDoNothing) {
    loadAt(kToday, contentCatalogue());
    MainMenuLayer* layer = openMenu();
    ASSERT_NE(layer, nullptr);
    MenuItemImage* button = cpcButton(layer, "cpc.moonbounce");
    ASSERT_NE(button, nullptr);
    const std::size_t logged = JavaSide::webLog().size();
    JavaSide::clearCalls();
    AudioEngine::getInstance()->reset();
    layer->mMenuState = MENU_CASH_LIST;
    layer->onCpcBtn(button);
    EXPECT_EQ(buttonSounds(), 0u);
    layer->mMenuState = MENU_IDLE;
    // The catalogue has changed under the row.
    button->setStringTag("cpc.gone");
    // The tag now names an entry the catalogue does not have, as if it had been removed after the
    // row was built. The lookup must fail quietly.
    layer->onCpcBtn(button);
    EXPECT_EQ(buttonSounds(), 1u) << "the button still sounds";
    EXPECT_EQ(JavaSide::webLog().size(), logged);
    EXPECT_TRUE(JavaSide::calls().empty());
}

// ---- the caption ----

TEST_F(CrossPromotionTest, TheEmptyCaptionIsClearedEveryTwoAndAHalfSecondsWhileTheMenuLives) {
    // The caption is first cleared at 1.0 s and then every 2.5 s, at 3.5 and 6.0. A probe text is
    // written after each clearing, and the clock is stopped just before and just after the next
    // one is due.
    loadAt(kToday, contentCatalogue());
    // The extra reference keeps the layer alive after its scene has been replaced, so the
    // scheduler can still be asked about it at the end.
    Ref<MainMenuLayer> layer(openMenu());
    ASSERT_NE(layer.get(), nullptr);
    Ref<LabelTTF> label(caption(layer));
    ASSERT_NE(label.get(), nullptr);
    // Times from the menu's first frame.
    label->setString("probe");
    // The steps add up: 0.95 is just short of the first clearing, 0.1 more makes 1.05, and 2.35
    // more makes 3.40, again just short of 3.5.
    launcherAdvance(0.95f);
    EXPECT_EQ(label->getString(), "probe");
    launcherAdvance(0.1f);
    EXPECT_EQ(label->getString(), "") << "at 1.0 s";
    label->setString("probe");
    launcherAdvance(2.35f);
    EXPECT_EQ(label->getString(), "probe") << "only once in a cycle";
    launcherAdvance(0.1f);
    EXPECT_EQ(label->getString(), "") << "at 3.5 s";
    label->setString("probe");
    // From 3.50 this reaches 6.00, one whole cycle in a single advance.
    launcherAdvance(2.5f);
    EXPECT_EQ(label->getString(), "") << "at 6.0 s";

    Scheduler* scheduler = Director::getInstance()->getScheduler();
    Utils::replaceScene(Scene::create());
    launcherFrames(2);
    // Both the starting callback and the repeating one have to be gone, otherwise the scheduler
    // would go on calling a menu that has left the screen.
    EXPECT_FALSE(scheduler->isScheduled(selSchedule(&MainMenuLayer::updateCpcText), layer));
    EXPECT_FALSE(scheduler->isScheduled(selSchedule(&MainMenuLayer::startAnimateCpcText), layer));
}

// ---- the popup form ----

TEST_F(CrossPromotionTest, ThePopupTakesItsClassPriorityOpensThePageOrStoreAndClosesThroughTheMenu) {
    // Takes the popup through three entries: one with a page, one without, and one the catalogue
    // does not know. Each round opens a new popup on the same menu, so closing must leave that
    // menu ready for the next.
    loadAt(kToday, contentCatalogue());
    stageFiles.write("ui/cpc_popup.ccbi", readFile(std::string(TUMBLEROO_FIXTURES_DIR) + "/layouts/cpc_popup.ccbi"));
    MainMenuLayer* layer = openMenu();
    ASSERT_NE(layer, nullptr);
    // Stands in for the menu's own way of opening a dialog. The delegate, the menu's popup pointer
    // and its dialog state are set together because closing goes through the menu, which is
    // expected to reset the last two.
    auto show = [&](const std::string& uid) -> CpcPopup* {
        auto* popup = dynamic_cast<CpcPopup*>(Utils::readNodeFromLayoutFile("ui/cpc_popup.ccbi", 568, 320));
        // Null here means that the layout could not be read or that its root is not a CpcPopup;
        // the callers assert on it.
        if (!popup) return nullptr;
        popup->setUid(uid);
        popup->setDelegate(layer);
        layer->addChild(popup, 50);
        layer->mPopup = popup;
        layer->mMenuState = MENU_DIALOG;
        return popup;
    };
    struct Case {
        const char* uid;
        const char* action;  // nullptr: nothing is opened or logged
        const char* called;
        Args args;
    } cases[] = {
        {"cpc.moonbounce", "open_custom_url", "QVGameUtils.openWebPage", {"http://www.tumbleroo.example/moonbounce"}},
        {GameBuildSettings::kBuiltinCpcUid, "open_store_url", "QVGameAppLaunch.installApp",
         {"googlemarket", GameBuildSettings::kBuiltinCpcAndroidPackage, "", ""}},
        {"cpc.unknown", nullptr, nullptr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uid);
        // The class's touch priority is read before the popup is built, because building it lowers
        // the value. The numbers checked below are relative to this one.
        const int before = DialogTouchPriority::of<CpcPopup>().value();
        // Closing takes the popup out of the menu, so this reference is what keeps it valid for
        // the checks that follow.
        Ref<CpcPopup> popup(show(c.uid));
        ASSERT_NE(popup.get(), nullptr);
        EXPECT_FALSE(log.contains(LogLevel::Warn, "LayoutReader", "")) << log.dump();
        ASSERT_TRUE(popup->getBgImage() && popup->getClickBtn() && popup->getCloseBtn() && popup->getBlockLayer());
        auto* menu = dynamic_cast<Menu*>(popup->getClickBtn()->getParent());
        ASSERT_NE(menu, nullptr);
        // The menu gets ten below the earlier value and the dimmed layer nine below. With lower
        // values served first, the popup's buttons come before the layer that dims the background.
        EXPECT_EQ(menu->getTouchPriority(), before - 10);
        EXPECT_EQ(menu->getTouchMode(), TouchMode::OneByOne);
        Node* area = popup->getChildByTag(787);
        ASSERT_NE(area, nullptr);
        ASSERT_EQ(area->getChildrenCount(), 2u);
        // The layer is appended behind the child that was already in the area, so it is the last
        // of the two.
        auto* dimmed = dynamic_cast<DialogDimmedLayer*>(area->getChildren().back());
        ASSERT_NE(dimmed, nullptr);
        EXPECT_EQ(dimmed->getTouchPriority(), before - 9);
        EXPECT_EQ(dimmed->getContentSize(), Size(600, 400));
        ASSERT_EQ(popup->getBlockLayer()->getChildrenCount(), 1u);
        EXPECT_NE(dynamic_cast<BlockLayer*>(popup->getBlockLayer()->getChildren()[0]), nullptr);

        JavaSide::clearCalls();
        AudioEngine::getInstance()->reset();
        const std::size_t logged = JavaSide::webLog().size();
        popup->onClick(popup->getClickBtn());
        EXPECT_EQ(buttonSounds(), 1u);
        // An unknown uid opens and logs nothing, yet the button still sounds and the popup still
        // closes.
        if (c.action) {
            ASSERT_EQ(JavaSide::webLog().size(), logged + 1);
            // The popup has its own event name, and its store action is "open_store_url" where the
            // row logs "open_store".
            EXPECT_EQ(JavaSide::webLog().back(), clickEvent(c.uid, c.action, "cpc_popup_ok_click"));
            ASSERT_EQ(JavaSide::calls(c.called).size(), 1u);
            EXPECT_EQ(JavaSide::calls(c.called)[0].args, c.args);
            // Here the popup differs from the row, which runs an installed app first: it goes
            // straight to the page or the store.
            EXPECT_TRUE(JavaSide::calls("QVGameAppLaunch.isInstalled").empty()) << "the popup does not ask";
        } else {
            EXPECT_EQ(JavaSide::webLog().size(), logged);
            EXPECT_TRUE(JavaSide::calls().empty());
        }
        // The default answer of the menu's dialogs.
        EXPECT_EQ(popup->getParent(), nullptr);
        // Closing restores the menu in full. If the state stayed at dialog, the icons would ignore
        // further touches.
        EXPECT_EQ(layer->mMenuState, MENU_IDLE);
        EXPECT_EQ(layer->mPopup, nullptr);
        EXPECT_TRUE(log.contains(LogLevel::Debug, "CpcPopup", "CpcPopup onexit"));
        // The value is not given back on closing. If a round starts at p, its menu gets p - 10,
        // the next round starts at p - 10, and its menu gets p - 20.
        EXPECT_EQ(DialogTouchPriority::of<CpcPopup>().value(), before - 10) << "never raised";
    }

    // The close button, the pictures and the positions.
    Ref<CpcPopup> popup(show("cpc.moonbounce"));
    ASSERT_NE(popup.get(), nullptr);
    // The present pictures are remembered first, so that the next call can be shown to leave them
    // alone when its files do not exist.
    Texture* background = popup->getBgImage()->getTexture();
    Node* click = popup->getClickBtn()->getNormalImage();
    popup->setImages("patch/missing.png", "patch/missing.png", "patch/missing.png");
    EXPECT_EQ(popup->getBgImage()->getTexture(), background);
    EXPECT_EQ(popup->getClickBtn()->getNormalImage(), click);
    popup->setImages("patch/cpc_moonbounce.png", "patch/cpc_hangul.png", "patch/cpc_hangul.png");
    EXPECT_NE(popup->getBgImage()->getTexture(), nullptr);
    // The visible part of the background must follow the new picture's size, since a rectangle
    // kept from the old one would crop or overrun it.
    EXPECT_EQ(popup->getBgImage()->getTextureRect().size, Size(96, 96));
    // A new node shows that the button's picture was really replaced, not merely left in place as
    // with the missing files.
    EXPECT_NE(popup->getClickBtn()->getNormalImage(), click);
    EXPECT_NE(popup->getCloseBtn()->getNormalImage(), nullptr);
    // The first point belongs to the click button and the second to the close button.
    popup->setBtnPosition(Point(10, 20), Point(30, 40));
    EXPECT_EQ(popup->getClickBtn()->getPosition(), Point(10, 20));
    EXPECT_EQ(popup->getCloseBtn()->getPosition(), Point(30, 40));
    JavaSide::clearCalls();
    // The close button ends the same way as the click button, with the popup removed and the menu
    // idle, but calls nothing on the Java side.
    popup->onClose(popup->getCloseBtn());
    EXPECT_EQ(popup->getParent(), nullptr);
    EXPECT_EQ(layer->mMenuState, MENU_IDLE);
    EXPECT_TRUE(JavaSide::calls().empty());
}
