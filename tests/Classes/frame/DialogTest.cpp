/*
 * Reads dialogs from layout files, adds them to a test scene and follows them through binding,
 * showing, taps and removal. Adding a dialog to the scene is the turning point: that is when
 * priorities are handed out, texts and fonts reach the labels, and the bounce starts. Tests
 * therefore set texts and tags before adding, and advance the frames before tapping. Recording
 * listeners keep what the buttons report, while the audio engine's call list and captured log
 * lines show the side effects. Touch priorities come from counters that last as long as the
 * process, so most checks are relative to a value read first.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <vector>

#include "PopupFixture.h"
#include "SoundManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Random.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/textures/Texture.h"
#include "support/ChatScope.h"
#include "support/ChatTestHost.h"
#include "support/ClockScope.h"
#include "support/LogCapture.h"

using namespace engine;
using testsupport::FrameDriver;

namespace {

const std::string kFixtures = TUMBLEROO_FIXTURES_DIR;

// Keeps the callbacks in order, and at each one notes the last effect played so far. That snapshot
// is what lets a test tell that the sound came before the listener was told, not after.
struct RecordingDialogDelegate : DialogDelegate {
    void onDialogClicked(Node* dialog, int tag) override {
        clicked.push_back({dialog, tag});
        soundBefore = lastEffect();
    }
    void onDialogClose(Node* dialog) override {
        closed.push_back(dialog);
        soundBefore = lastEffect();
    }
    // Gives an empty string when no effect has been played, so a handler that called its listener
    // first on a cleared call list would not match the button sound.
    static std::string lastEffect() {
        auto plays = AudioEngine::getInstance()->calls("playEffect");
        return plays.empty() ? "" : plays.back().path;
    }
    std::vector<std::pair<Node*, int>> clicked;
    std::vector<Node*> closed;
    std::string soundBefore;
};

struct RecordingImageDialogDelegate : ImageDialogDelegate {
    void onImageDialogClicked(Node* dialog, int tag) override { clicked.push_back({dialog, tag}); }
    void onImageDialogClose(Node* dialog) override { closed.push_back(dialog); }
    std::vector<std::pair<Node*, int>> clicked;
    std::vector<Node*> closed;
};

// Looks under the panel, where showing the dialog puts the layer. Null can mean either that the
// layout has no panel or that the panel has no such layer.
DialogDimmedLayer* dimmedLayerOf(Node* dialog) {
    Node* area = dialog->getChildByTag(TAG_DIALOG_DIM_AREA);
    if (!area) return nullptr;
    for (Node* child : area->getChildren())
        if (auto* dimmed = dynamic_cast<DialogDimmedLayer*>(child)) return dimmed;
    return nullptr;
}

BlockLayer* blockLayerOf(LayerColor* background) {
    for (Node* child : background->getChildren())
        if (auto* block = dynamic_cast<BlockLayer*>(child)) return block;
    return nullptr;
}

// Looks at direct children only and keeps their order. The confetti test depends on that order to
// match each emitter with the random draw that coloured it.
std::vector<ParticleSystem*> emittersOf(Node* dialog) {
    std::vector<ParticleSystem*> out;
    for (Node* child : dialog->getChildren())
        if (auto* p = dynamic_cast<ParticleSystem*>(child)) out.push_back(p);
    return out;
}

}  // namespace

class DialogTest : public PopupTest {
protected:
    // The tag goes on before the dialog enters the scene, because the steps taken on entry depend
    // on it: the tablet scale is already applied to the background when addChild returns. The
    // default position is the middle of the 1136 by 640 background. A layout that fails to load is
    // reported here and gives null.
    Dialog* openDialog(float x = 568, float y = 320, int tag = Node::kInvalidTag) {
        Dialog* dialog = read<Dialog>("ui/ui_dialog.ccbi", x, y);
        EXPECT_NE(dialog, nullptr);
        if (!dialog) return nullptr;
        dialog->setTag(tag);
        scene->addChild(dialog, 50);
        return dialog;
    }
    static std::string buttonSound() { return SoundManager::getFXFileName(FX_BUTTON); }
};

TEST_F(DialogTest, TheLayoutBindsEveryMemberAndHandler) {
    Dialog* dialog = read<Dialog>("ui/ui_dialog.ccbi");
    ASSERT_NE(dialog, nullptr);
    EXPECT_NE(dialog->mTitleLabel, nullptr);
    EXPECT_NE(dialog->mMsgLabel, nullptr);
    EXPECT_NE(dialog->mBtnLabel, nullptr);
    ASSERT_NE(dialog->mClickBtn, nullptr);
    ASSERT_NE(dialog->mCloseBtn, nullptr);
    ASSERT_NE(dialog->mBlockLayer, nullptr);
    // The game font is given to direct children only, as the test with the deeper label shows, so
    // a label nested further down in the layout would keep its own font.
    for (Node* label : {static_cast<Node*>(dialog->mTitleLabel), static_cast<Node*>(dialog->mMsgLabel),
                        static_cast<Node*>(dialog->mBtnLabel)})
        EXPECT_EQ(label->getParent(), dialog) << "labels are direct children";
    // This tag is the number the listener receives with a click, so changing it in the layout
    // changes what listeners see.
    EXPECT_EQ(dialog->mClickBtn->getTag(), 1);
    EXPECT_EQ(dialog->mClickBtn->getTarget(), dialog);
    EXPECT_EQ(dialog->mClickBtn->getSelector(), selMenu(&Dialog::onDialogClicked));
    EXPECT_EQ(dialog->mCloseBtn->getSelector(), selMenu(&Dialog::onDialogClose));
    EXPECT_GT(dialog->mClickBtn->getContentSize().width, 0.f) << "the button's frame is in a sheet";
    EXPECT_EQ(dialog->mBlockLayer->getContentSize(), Size(1136, 640));
    Node* panel = dialog->getChildByTag(TAG_DIALOG_DIM_AREA);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getContentSize(), Size(700, 450));
}

// In a process of its own, where no dialog was shown before: the first dialog
// shown and the second take the counter's first two steps.
TEST_F(DialogTest, TheFirstDialogsOfAProcessTakeTheFirstPriorities) {
    // The flag is global to the test program, so it is put back at the end for the tests that
    // follow.
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a new process, not a copy of this one
    // The block runs in the child process, and the parent only sees its exit code and what it
    // wrote to stderr. The two numbers are ten apart, one step of the counter for each dialog
    // shown.
    EXPECT_EXIT(
        {
            Dialog* first = openDialog();
            const int firstPriority = priorityOf(dynamic_cast<Menu*>(first->mClickBtn->getParent()));
            first->removeFromParent();
            Dialog* second = openDialog();
            const int secondPriority = priorityOf(dynamic_cast<Menu*>(second->mClickBtn->getParent()));
            std::fprintf(stderr, "priorities %d %d\n", firstPriority, secondPriority);
            std::fflush(stderr);
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "priorities -100009 -100019");
    GTEST_FLAG_SET(death_test_style, style);
}

TEST_F(DialogTest, EachShowingLowersItsClassCounterAndGivesItToEveryMenuBelow) {
    // Earlier tests in the same process may already have lowered both counters, so the starting
    // values are read here and all expectations are offsets from them.
    const int start = DialogTouchPriority::of<Dialog>().value();
    const int imageStart = DialogTouchPriority::of<ImageDialog>().value();

    // A menu two nodes deep, and a menu inside a menu, which keeps its own.
    Dialog* first = Dialog::create();
    Node* outer = Node::create();
    Node* inner = Node::create();
    Menu* deep = Menu::create();
    Menu* nested = Menu::create();
    Menu* direct = Menu::create();
    inner->addChild(deep);
    outer->addChild(inner);
    direct->addChild(nested);
    first->addChild(outer);
    first->addChild(direct);
    Node* area = Node::create();
    area->setContentSize(Size(300, 200));
    first->addChild(area, 0, TAG_DIALOG_DIM_AREA);
    // The whole tree has to be in place by now, since entering the scene is what walks it and
    // gives the menus their priority.
    scene->addChild(first);

    EXPECT_EQ(priorityOf(deep), start - 10);
    EXPECT_EQ(priorityOf(direct), start - 10);
    EXPECT_EQ(deep->getTouchMode(), TouchMode::OneByOne);
    // The walk stops at a menu and does not look inside it, so the inner one still has the
    // default.
    EXPECT_EQ(priorityOf(nested), Menu::kDefaultPriority);
    DialogDimmedLayer* dimmed = dimmedLayerOf(first);
    ASSERT_NE(dimmed, nullptr);
    // A lower number gets the touch first. At one above the menus, the dimmed layer lets the
    // dialog's own buttons act before it swallows what is left.
    EXPECT_EQ(priorityOf(dimmed), start - 9);
    EXPECT_EQ(dimmed->getContentSize(), Size(300, 200));
    EXPECT_EQ(dimmed->getAnchorPoint(), Point(0.5f, 0.5f));
    EXPECT_EQ(dimmed->getPosition(), Point(0, 0));
    EXPECT_EQ(dimmed->getOpacity(), 0);
    EXPECT_EQ(dimmed->getColor(), Color3B(0, 0, 0));

    first->removeFromParent();
    Dialog* second = openDialog();
    EXPECT_EQ(priorityOf(dynamic_cast<Menu*>(second->mClickBtn->getParent())), start - 20)
        << "the counter never goes back up";
    // Steps of ten keep dialogs apart: the second has its menus at start - 20 and its dimmed layer
    // at start - 19, and both come before the first one's menus at start - 10.
    EXPECT_EQ(priorityOf(dimmedLayerOf(second)), start - 19);

    ImageDialog* image = read<ImageDialog>("ui/ui_imagedialog.ccbi");
    scene->addChild(image);
    EXPECT_EQ(priorityOf(dynamic_cast<Menu*>(image->mClickBtn->getParent())), imageStart - 10)
        << "the image dialog keeps a counter of its own";
    EXPECT_EQ(priorityOf(dimmedLayerOf(image)), imageStart - 9);
    // Showing the image dialog in between has not moved this counter.
    EXPECT_EQ(DialogTouchPriority::of<Dialog>().value(), start - 20);
}

TEST_F(DialogTest, TheNewestDialogTakesEveryTouchAboveTheScreenAndEarlierDialogs) {
    CountingTarget screenTarget;
    scene->addChild(screenMenu(&screenTarget));
    RecordingDialogDelegate earlierListener, newestListener;
    // Both dialogs use the same layout, so their positions alone decide where the buttons are. The
    // action button is 160 below the dialog's position, which puts it at 300, 160 here and at 800,
    // 160 for the newest.
    Dialog* earlier = openDialog(300, 320);
    earlier->mDelegate = &earlierListener;
    Dialog* newest = openDialog(800, 320);
    newest->mDelegate = &newestListener;
    // Dialogs start at scale 0, and a tap needs the buttons at full size and in their final place.
    // Half a second covers the whole bounce.
    FrameDriver::advance(0.5f);

    // The earlier dialog's action button, outside the newest panel.
    gl.tap(Point(300, 160));
    // This point lies on the screen's menu, as the last tap of the test shows, so a count of 0
    // means that something above swallowed the touch.
    gl.tap(Point(50, 600));
    EXPECT_TRUE(earlierListener.clicked.empty());
    EXPECT_EQ(screenTarget.taps, 0);
    EXPECT_TRUE(newestListener.clicked.empty());

    gl.tap(Point(800, 160));
    ASSERT_EQ(newestListener.clicked.size(), 1u);
    EXPECT_EQ(newestListener.clicked[0], std::make_pair(static_cast<Node*>(newest), 1));

    // Beneath the dimmed layers the background blockers swallow at -800.
    BlockLayer* block = blockLayerOf(newest->mBlockLayer);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(priorityOf(block), BlockLayer::kTouchPriority);
    // Both dimmed layers come before the blockers and either one would take the tap, so both are
    // switched off to leave the background blockers as the only thing in the way.
    dimmedLayerOf(newest)->setTouchEnabled(false);
    dimmedLayerOf(earlier)->setTouchEnabled(false);
    gl.tap(Point(50, 600));
    EXPECT_EQ(screenTarget.taps, 0);
    earlier->removeFromParent();
    newest->removeFromParent();
    gl.tap(Point(50, 600));
    EXPECT_EQ(screenTarget.taps, 1) << "nothing blocks once the dialogs are gone";
}

TEST_F(DialogTest, TextsAndFontsGoIntoTheLabelsAndAnEmptyTextKeepsTheLayouts) {
    Dialog* dialog = read<Dialog>("ui/ui_dialog.ccbi");
    // Read before showing, because the title text is left unset and the label must still hold this
    // afterwards.
    const std::string layoutTitle = dialog->mTitleLabel->getString();
    dialog->mMsgStr = "Your costume has arrived.";
    dialog->mBtnStr = "Wear it";
    scene->addChild(dialog);
    EXPECT_EQ(dialog->mTitleLabel->getString(), layoutTitle);
    EXPECT_FALSE(layoutTitle.empty());
    EXPECT_EQ(dialog->mMsgLabel->getString(), "Your costume has arrived.");
    EXPECT_EQ(dialog->mBtnLabel->getString(), "Wear it");

    Dialog* built = Dialog::create();
    LabelTTF* direct = LabelTTF::create("a", "Helvetica", 20);
    LabelTTF* deeper = LabelTTF::create("b", "Helvetica", 20);
    Node* holder = Node::create();
    holder->addChild(deeper);
    built->addChild(direct);
    built->addChild(holder);
    // If the game font were Helvetica too, the checks below could not tell a label that was
    // changed from one that was left alone.
    ASSERT_STRNE(Utils::getFontName(), "Helvetica");
    scene->addChild(built);
    EXPECT_EQ(direct->getFontName(), Utils::getFontName());
    EXPECT_EQ(deeper->getFontName(), "Helvetica");
}

TEST_F(DialogTest, AMemberOfTheWrongKindStaysNullAndTheDialogStillShows) {
    // The binding error is logged while the layout is being read, so the capture has to start
    // before that.
    LogCapture log;
    Dialog* dialog = read<Dialog>(kFixtures + "/layouts/dialog_wrong_kind.ccbi");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->mTitleLabel, nullptr);
    EXPECT_TRUE(log.contains(LogLevel::Error, "assert", "layout member mTitleLabel")) << log.dump();
    EXPECT_TRUE(log.contains("DialogBase.h:")) << "the line names the binding's source: " << log.dump();
    // This text has no label to go to. Showing must pass over the null member and still fill in
    // the message.
    dialog->mTitleStr = "Title";
    dialog->mMsgStr = "Shown";
    scene->addChild(dialog);
    EXPECT_EQ(dialog->mMsgLabel->getString(), "Shown");
}

TEST_F(DialogTest, WithoutBackgroundOrPanelThoseStepsAreSkipped) {
    const int start = DialogTouchPriority::of<Dialog>().value();
    Dialog* dialog = read<Dialog>(kFixtures + "/layouts/dialog_bare.ccbi");
    ASSERT_NE(dialog, nullptr);
    // Taken after reading and before showing, so the difference counts just the touch handlers
    // that entering the scene registers.
    const std::size_t handlersBefore = touches()->handlerCount();
    scene->addChild(dialog);
    EXPECT_EQ(dialog->mBlockLayer, nullptr);
    EXPECT_EQ(priorityOf(dynamic_cast<Menu*>(dialog->mClickBtn->getParent())), start - 10);
    EXPECT_EQ(touches()->handlerCount(), handlersBefore + 1) << "its menu only: no dimmed layer, no blocker";
    dialog->setCloseBtnHidden(true);  // no close button: nothing to do
    FrameDriver::advance(0.5f);
    EXPECT_FLOAT_EQ(dialog->getScale(), 1.f);
}

TEST_F(DialogTest, HandlersSoundFirstThenTellTheListenerOrCloseWithoutOne) {
    RecordingDialogDelegate listener;
    ChatScope chat(9999, 100, "others", 5);
    Dialog* dialog = openDialog();
    dialog->mDelegate = &listener;
    FrameDriver::advance(0.5f);
    // A ticker hidden after the dialog opened stays hidden through its
    // buttons: they close no chat window.
    QVChatManager::AddChatBar(scene, 60, 640, 95, QVChatManager::CHAT_BAR_DEFAULT);
    ChatFloatingBar* bar = chatBarOf(scene);
    ASSERT_NE(bar, nullptr);
    QVChatManager::HideChatBar();
    // The root is looked up now and checked again at the very end, after all four taps, so one
    // check covers both buttons with and without a listener.
    Node* tickerRoot = bar->getChildByTag(ChatFloatingBar::kRootTag);
    ASSERT_NE(tickerRoot, nullptr);

    gl.tap(Point(568, 160));
    ASSERT_EQ(listener.clicked.size(), 1u);
    EXPECT_EQ(listener.clicked[0].first, dialog);
    EXPECT_EQ(listener.clicked[0].second, 1);
    EXPECT_EQ(listener.soundBefore, buttonSound());
    // Without this the sound of the first tap would still be last in the list, and the check after
    // the close tap would pass even if closing made no sound.
    AudioEngine::getInstance()->clearCalls();
    gl.tap(Point(888, 515));
    ASSERT_EQ(listener.closed.size(), 1u);
    EXPECT_EQ(listener.soundBefore, buttonSound());
    EXPECT_EQ(dialog->getParent(), scene) << "the listener removes it";

    dialog->setCloseBtnHidden(true);
    EXPECT_FALSE(dialog->mCloseBtn->isVisible());
    dialog->setCloseBtnHidden(false);
    EXPECT_TRUE(dialog->mCloseBtn->isVisible());

    // Without a listener: the action button only sounds, the close button
    // removes the dialog.
    Ref<Dialog> keep(dialog);
    dialog->mDelegate = nullptr;
    AudioEngine::getInstance()->clearCalls();
    gl.tap(Point(568, 160));
    EXPECT_EQ(AudioEngine::getInstance()->calls("playEffect").size(), 1u);
    EXPECT_EQ(dialog->getParent(), scene);
    // The close handler takes the dialog out of the scene, which drops the scene's reference. The
    // reference in keep lets the next line still ask for the parent.
    gl.tap(Point(888, 515));
    EXPECT_EQ(dialog->getParent(), nullptr);
    EXPECT_EQ(AudioEngine::getInstance()->calls("playEffect").size(), 2u);
    EXPECT_EQ(listener.clicked.size(), 1u);
    EXPECT_FALSE(tickerRoot->isVisible()) << "only showing closes the chat";
    QVChatManager::RemoveChatBar();
}

TEST_F(DialogTest, ShowingADialogClosesTheChatWindowAndAnImageDialogDoesNot) {
    ChatScope chat(9999, 100, "others", 5);
    QVChatManager::UpdateUserName("Kim");
    ChatTestHost* host = ChatTestHost::create();
    scene->addChild(host, 10);
    ASSERT_TRUE(host->press());
    // Holds the window past its closing, so that its missing parent can be checked once the
    // manager no longer knows it.
    Ref<ChatDialog> window(QVChatManager::GetChatDialog());
    // The image dialog has to come first: once a plain dialog is shown the window is gone, and
    // there would be nothing left to prove about this one.
    scene->addChild(read<ImageDialog>("ui/ui_imagedialog.ccbi"));
    EXPECT_EQ(QVChatManager::GetChatDialog(), window.get()) << "an image dialog leaves the window";
    openDialog();
    EXPECT_EQ(QVChatManager::GetChatDialog(), nullptr);
    EXPECT_EQ(window->getParent(), nullptr);
}

TEST_F(DialogTest, OpensWithABounceAndOnTabletsTheTaggedDialogShrinks) {
    Dialog* phone = openDialog(568, 320, TAG_DIALOG_TABLET_SCALE);
    // The tag is the same one used for the tablet below, so only the frame size makes the
    // difference between the two results.
    EXPECT_EQ(phone->getScale(), 0.f);
    FrameDriver::advance(0.25f);
    EXPECT_GT(phone->getScale(), 0.f);
    FrameDriver::advance(0.25f);
    EXPECT_FLOAT_EQ(phone->getScale(), 1.f) << "a phone is no tablet";
    EXPECT_FLOAT_EQ(phone->mBlockLayer->getScale(), 1.f);

    // From here on the device counts as a tablet, which affects dialogs shown afterwards. The
    // phone dialog above has already been checked.
    Director::getInstance()->setFrameSize(Size(1024, 768));
    ASSERT_TRUE(Utils::isTablet());
    Dialog* tablet = openDialog(568, 320, TAG_DIALOG_TABLET_SCALE);
    EXPECT_FLOAT_EQ(tablet->mBlockLayer->getScale(), 1.25f) << "at once, as the bounce starts";
    // The dialog ends at 0.8 and these two layers are scaled by 1.25, and 0.8 x 1.25 = 1. The
    // background thus still covers the full 1136 by 640 and the panel's dimmed area keeps its
    // size, while the rest of the dialog shrinks.
    EXPECT_FLOAT_EQ(tablet->getChildByTag(TAG_DIALOG_DIM_AREA)->getScale(), 1.25f);
    Dialog* untagged = openDialog();
    FrameDriver::advance(0.5f);
    EXPECT_FLOAT_EQ(tablet->getScale(), 0.8f);
    EXPECT_FLOAT_EQ(tablet->mBlockLayer->getScale(), 1.25f);
    EXPECT_FLOAT_EQ(untagged->getScale(), 1.f);
    EXPECT_FLOAT_EQ(untagged->mBlockLayer->getScale(), 1.f);

    ImageDialog* image = read<ImageDialog>("ui/ui_imagedialog.ccbi");
    image->setTag(TAG_DIALOG_TABLET_SCALE);
    scene->addChild(image);
    EXPECT_EQ(image->getScale(), 0.f);
    FrameDriver::advance(0.5f);
    EXPECT_FLOAT_EQ(image->getScale(), 1.f) << "no tablet variant";
    EXPECT_EQ(image->numberOfRunningActions(), 0u);
}

TEST_F(DialogTest, TheCelebrationDialogThrowsThirtyPiecesOfConfettiOnceOpen) {
    RandomScope randomScope;
    // Each piece takes one draw, which is its index in the colour table. The sequence 0 to 8
    // repeats over the 30 pieces, so the colour of each is known: piece 10 draws 1 and gets the
    // second colour.
    std::vector<std::uint32_t> draws;
    for (std::uint32_t i = 0; i < 30; ++i) draws.push_back(i % 9);
    Random::script(draws);
    Dialog* dialog = openDialog(568, 320, TAG_DIALOG_CONGRATULATION);
    // Stops just short of the half second at which the bounce ends; the next 0.1 reaches it.
    FrameDriver::advance(0.4f);
    EXPECT_TRUE(emittersOf(dialog).empty()) << "not before the bounce ends";
    FrameDriver::advance(0.1f);
    std::vector<ParticleSystem*> emitters = emittersOf(dialog);
    ASSERT_EQ(emitters.size(), 30u);

    // A second copy of the colours, in the order the draws select them. A change to the dialog's
    // own colours or their order has to be made here as well.
    const Color3B table[9] = {{228, 0, 28},  {226, 0, 120}, {52, 168, 251}, {33, 255, 223}, {169, 255, 9},
                              {84, 35, 170}, {233, 67, 31}, {254, 241, 10}, {10, 8, 251}};
    const char* pictures[3] = {"particle_congrat1.png", "particle_congrat2.png", "particle_congrat3.png"};
    for (std::size_t i = 0; i < emitters.size(); ++i) {
        SCOPED_TRACE(i);
        ParticleSystem* p = emitters[i];
        const Color3B& c = table[i % 9];
        // Colours are kept as bytes here but as 0 to 1 in the emitter, so 228 becomes about 0.894.
        // The division must be in float, since integer division would give 0.
        const Color4F expected(c.r / 255.f, c.g / 255.f, c.b / 255.f, 1.f);
        EXPECT_EQ(p->getStartColor(), expected);
        EXPECT_EQ(p->getEndColor(), expected);
        EXPECT_EQ(p->getStartColorVar(), Color4F(0, 0, 0, 0));
        ASSERT_NE(p->getTexture(), nullptr);
        const std::string& source = p->getTexture()->getSourcePath();
        // Pictures go by tens: pieces 0 to 9 use the first, 10 to 19 the second and 20 to 29 the
        // third. Piece 10 is thus the second picture in the second colour.
        EXPECT_NE(source.find(pictures[i / 10]), std::string::npos) << source;
        // Each emitter stands for a single piece of confetti. At 999 a second its one particle
        // comes out almost at once, not spread over the five seconds of its life.
        EXPECT_EQ(p->getTotalParticles(), 1u);
        EXPECT_EQ(p->getEmissionRate(), 999.f);
        EXPECT_EQ(p->getLife(), 5.f);
        EXPECT_EQ(p->getDuration(), 5.f);
        EXPECT_EQ(p->getEmitterMode(), ParticleSystem::Mode::Gravity);
        // With a speed of 150 straight up, this pull stops the rise after 150 / 300 = 0.5 seconds,
        // about 37 units up, and then the piece falls.
        EXPECT_EQ(p->getGravity(), Point(0, -300));
        EXPECT_EQ(p->getSpeed(), 150.f);
        EXPECT_EQ(p->getSpeedVar(), 20.f);
        EXPECT_EQ(p->getAngle(), 90.f);
        EXPECT_EQ(p->getAngleVar(), 10.f);
        EXPECT_EQ(p->getPosition(), Point(0, 200));
        EXPECT_EQ(p->getPosVar(), Point(400, 50));
        EXPECT_EQ(p->getStartSize(), 30.f);
        EXPECT_EQ(p->getStartSizeVar(), 10.f);
        EXPECT_EQ(p->getEndSize(), 30.f);
        EXPECT_EQ(p->getTangentialAccelVar(), 90.f);
        EXPECT_EQ(p->getRadialAccelVar(), 90.f);
        EXPECT_EQ(p->getStartSpinVar(), 90.f);
        EXPECT_EQ(p->getEndSpinVar(), 90.f);
        EXPECT_FALSE(p->isBlendAdditive());
        EXPECT_EQ(p->getZOrder(), Dialog::kConfettiZOrder);
    }
    FrameDriver::advance(1.f);
    EXPECT_EQ(emittersOf(dialog).size(), 30u) << "they stay until the dialog goes";

    // The same opening without the celebration tag, to show that the tag is what brings the
    // confetti.
    Dialog* plain = openDialog();
    FrameDriver::advance(0.5f);
    EXPECT_TRUE(emittersOf(plain).empty());
}

TEST_F(DialogTest, RemovalDropsEveryChildAndReleaseLogsTheDestructor) {
    Dialog* dialog = openDialog(568, 320, TAG_DIALOG_CONGRATULATION);
    FrameDriver::advance(0.5f);
    LogCapture log;
    // This extra reference separates the two events: leaving the scene empties the dialog and logs
    // the exit, while the destructor runs only at the release below.
    dialog->retain();
    dialog->removeFromParent();
    EXPECT_TRUE(log.contains("Dialog onexit"));
    EXPECT_EQ(dialog->getChildrenCount(), 0u) << "labels, menus, layers and confetti";
    EXPECT_FALSE(log.contains("~Dialog()"));
    dialog->release();
    EXPECT_EQ(log.count("~Dialog()"), 1u) << log.dump();

    ImageDialog* image = read<ImageDialog>("ui/ui_imagedialog.ccbi");
    scene->addChild(image);
    FrameDriver::frame();
    // The plain dialog has already logged the same lines, so they are dropped to make the count of
    // one below belong to the image dialog alone.
    log.clear();
    image->retain();
    image->removeFromParent();
    EXPECT_TRUE(log.contains("Dialog onexit"));
    EXPECT_EQ(image->getChildrenCount(), 0u);
    EXPECT_FALSE(log.contains("~Dialog()"));
    image->release();
    // The image dialog logs the same destructor text as the plain one, so the log does not tell
    // the two kinds apart.
    EXPECT_EQ(log.count("~Dialog()"), 1u) << log.dump();
}

class ImageDialogTest : public PopupTest {};

TEST_F(ImageDialogTest, TheLayoutBindsThePicturesAndTheDialogMembers) {
    ImageDialog* dialog = read<ImageDialog>("ui/ui_imagedialog.ccbi");
    ASSERT_NE(dialog, nullptr);
    EXPECT_NE(dialog->mBgImage, nullptr);
    EXPECT_NE(dialog->mImage, nullptr);
    EXPECT_NE(dialog->mTitleLabel, nullptr);
    EXPECT_NE(dialog->mMsgLabel, nullptr);
    EXPECT_NE(dialog->mBtnLabel, nullptr);
    EXPECT_NE(dialog->mBlockLayer, nullptr);
    ASSERT_NE(dialog->mClickBtn, nullptr);
    ASSERT_NE(dialog->mCloseBtn, nullptr);
    EXPECT_EQ(dialog->mClickBtn->getTag(), 1);
    EXPECT_EQ(dialog->mClickBtn->getSelector(), selMenu(&ImageDialog::onClick));
    EXPECT_EQ(dialog->mCloseBtn->getSelector(), selMenu(&ImageDialog::onClose));
    EXPECT_NE(dialog->getChildByTag(TAG_DIALOG_DIM_AREA), nullptr);
    EXPECT_GT(dialog->mImage->getContentSize().width, 0.f);
}

TEST_F(ImageDialogTest, PicturesChangeOnlyToKnownFrames) {
    ImageDialog* dialog = read<ImageDialog>("ui/ui_imagedialog.ccbi");
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    SpriteFrame* image = frames->spriteFrameByName("imagedialog_image.png");
    SpriteFrame* bg = frames->spriteFrameByName("imagedialog_bg.png");
    // Both frames must be known, because each serves as the replacement for the other picture and
    // a null would make the comparisons below meaningless.
    ASSERT_TRUE(image && bg);
    ASSERT_TRUE(dialog->mImage->isFrameDisplayed(image));

    // An unknown name leaves the current picture in place instead of blanking the sprite.
    dialog->setImageFile("no_such_frame.png");
    EXPECT_TRUE(dialog->mImage->isFrameDisplayed(image));
    dialog->setImageFile("imagedialog_bg.png");
    EXPECT_TRUE(dialog->mImage->isFrameDisplayed(bg));
    dialog->setBgImageFile("imagedialog_image.png");
    EXPECT_TRUE(dialog->mBgImage->isFrameDisplayed(image));
    dialog->setBgImageFile("");
    EXPECT_TRUE(dialog->mBgImage->isFrameDisplayed(image));
}

TEST_F(ImageDialogTest, ItsButtonsTellItsListenerOrCloseItWithoutOne) {
    RecordingImageDialogDelegate listener;
    ImageDialog* dialog = read<ImageDialog>("ui/ui_imagedialog.ccbi");
    dialog->mDelegate = &listener;
    scene->addChild(dialog, 100);
    FrameDriver::advance(0.5f);
    gl.tap(Point(568, 150));
    ASSERT_EQ(listener.clicked.size(), 1u);
    EXPECT_EQ(listener.clicked[0], std::make_pair(static_cast<Node*>(dialog), 1));
    gl.tap(Point(888, 515));
    ASSERT_EQ(listener.closed.size(), 1u);
    EXPECT_EQ(dialog->getParent(), scene);
    // One sound for each tap, whichever button it was.
    EXPECT_EQ(AudioEngine::getInstance()->calls("playEffect").size(), 2u);

    // Needed for the last check, which reads the dialog after its close button has taken it out of
    // the scene.
    Ref<ImageDialog> keep(dialog);
    dialog->mDelegate = nullptr;
    gl.tap(Point(568, 150));
    EXPECT_EQ(dialog->getParent(), scene);
    gl.tap(Point(888, 515));
    EXPECT_EQ(dialog->getParent(), nullptr);
    EXPECT_EQ(listener.clicked.size(), 1u);
}
