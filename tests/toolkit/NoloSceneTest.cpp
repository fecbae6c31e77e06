/*
 * Checks a NoloScene from loading to leaving: how each mode scales and places the layout, how
 * command texts in the layout become tags, handlers and actions, and how touches and the back key
 * reach them. Most tests open the mode-2 scene, find nodes by string tag, inject a touch or run a
 * command text, then compare the recorded events and logs as whole lists, so an extra report fails
 * as well as a missing one. Timelines and transitions move only when FrameDriver drives frames, so
 * the place of each frame call is part of what is tested.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NoloClipLayer.h"
#include "NoloSceneFixture.h"
#include "engine/base/Containers.h"
#include "engine/input/Keypad.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/layout/AnimationManager.h"
#include "engine/scene/Transition.h"

using engine::Director;
using engine::Node;
using engine::Point;
using engine::Size;
using testsupport::FrameDriver;
using Strings = std::vector<std::string>;

namespace {

bool touchRegistered(NoloScene* scene) {
    // The cast selects the scene's TouchDelegate base, whose address may differ from that of the
    // scene object itself.
    return Director::getInstance()->getTouchDispatcher()->isRegistered(static_cast<engine::TouchDelegate*>(scene));
}
bool keypadRegistered(NoloScene* scene) {
    return Director::getInstance()->getKeypadDispatcher()->isRegistered(scene);
}

}  // namespace

TEST_F(NoloSceneTest, ModeTwoFitsTheLayoutInsideAClipLayerAndRunsItsMemberTexts) {
    ASSERT_TRUE(open());
    Node* root = scene->getMainRootLayoutNode();
    ASSERT_NE(root, nullptr);
    // The width decides the scale: 1136 / 1024 = 1.109375. The height becomes 768 x 1.109375 =
    // 852, so the root sits at y = (768 - 852) / 2 = -42.
    const float s = 1136.f / 1024.f;
    EXPECT_TRUE(root->hasStringTag("#root#"));
    EXPECT_FLOAT_EQ(root->getScale(), s);
    EXPECT_EQ(root->getAnchorPoint(), Point(0, 0));
    EXPECT_FLOAT_EQ(root->getPositionY(), (768.f - 768.f * s) * 0.5f);
    EXPECT_EQ(root->getContentSize(), Size(1024, 768)) << "read at the mode's reference size";
    auto* clip = dynamic_cast<NoloClipLayer*>(root->getParent());
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->getParent(), scene);
    EXPECT_EQ(clip->getContentSize(), scene->getContentSize());

    // The button's texts have already run by now: one left a tag, the other a command object
    // stored under "#onClick" and bound to the button, ready for a later tap.
    Node* btn = tagged("btn");
    ASSERT_NE(btn, nullptr);
    EXPECT_TRUE(btn->hasStringTag("#touchable#"));
    auto* onClick = dynamic_cast<NoloCommand*>(btn->getUserObject("#onClick"));
    ASSERT_NE(onClick, nullptr);
    EXPECT_EQ(onClick->getParams(), Strings{"1"});
    EXPECT_EQ(onClick->getNode(), btn);
    // Comparing the whole list shows that the unknown command is logged once and that nothing else
    // in the layout complains.
    EXPECT_EQ(scene->logs, Strings{"Unknown command : bogus"});
    EXPECT_NE(tagged("afterBogus"), nullptr) << "the rest of the set still runs";
    ASSERT_NE(scene->getRootLayoutAnimationManager(), nullptr);
    EXPECT_EQ(scene->getRootLayoutAnimationManager()->getRunningSequenceName(), "intro");
}

TEST_F(NoloSceneTest, EachModeReadsAtItsSizeAndPlacesTheLayoutForTheDesign) {
    // The root is as large as the size it is read at.
    const struct {
        int mode;
        Size read;
        float scale;
        Point position;
    } cases[] = {
        {1, {1366, 768}, 1.f, {(1136.f - 1366.f) * 0.5f, 0}},
        {2, {1024, 768}, 1136.f / 1024.f, {0, (768.f - 768.f * 1136.f / 1024.f) * 0.5f}},
        {3, {768, 1366}, 1.f, {0, (640.f - 1366.f) * 0.5f}},
        {4, {768, 1024}, 640.f / 1024.f, {(768.f - 768.f * 640.f / 1024.f) * 0.5f, 0}},
        {0, {1136, 640}, 1.f, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        // Each scene is given three layouts in turn, so the placement checked below is that of a
        // replacement, not of a first load.
        RecordingScene* s = RecordingScene::create("layouts/toolkit/nolo_popup.ccbi", c.mode);
        ASSERT_NE(s, nullptr);
        ASSERT_TRUE(s->setMainLayoutFile("layouts/toolkit/nolo_scene_part.ccbi", c.mode)) << "replaced";
        // A single child means the old layout was taken out along with whatever held it, rather
        // than covered by the new one.
        ASSERT_EQ(s->getChildrenCount(), 1u) << "the first layout went";
        s->setMainLayoutFile(kSceneFile, c.mode);
        Node* root = s->getMainRootLayoutNode();
        EXPECT_EQ(root->getContentSize(), c.read);
        EXPECT_FLOAT_EQ(root->getScale(), c.scale);
        EXPECT_FLOAT_EQ(root->getPositionX(), c.position.x);
        EXPECT_FLOAT_EQ(root->getPositionY(), c.position.y);
        EXPECT_EQ(s->getLayoutMode(), c.mode);
    }
    EXPECT_EQ(RecordingScene::create("layouts/toolkit/no_such_file.ccbi", 2), nullptr);
}

TEST_F(NoloSceneTest, TapOnAButtonClicksWithItsCommandWhateverTheNameCase) {
    ASSERT_TRUE(open());
    Node* btn = tagged("btn");
    touch.tap(at(btn, 50, 50));
    EXPECT_EQ(scene->eventTexts(), Strings{"click:onClick(1)"});
    EXPECT_EQ(scene->events[0].node, btn);
    // Phase 0 is the touch beginning and 2 its end; a tap has no move between them, so no 1
    // appears.
    EXPECT_EQ(scene->phases, (std::vector<int>{0, 2}));

    Node* walker = tagged("walker");
    // Running the text only stores a handler on the walker. The name keeps its spelling in the
    // report, while the space before the second parameter is dropped.
    run("@ONCLICK(2, b)", walker);
    scene->events.clear();
    touch.tap(at(walker, 25, 25));
    EXPECT_EQ(scene->eventTexts(), Strings{"click:ONCLICK(2,b)"});

    scene->events.clear();
    // Registering from code takes the bare parameter list and gives the same result as an onClick
    // text would.
    scene->registerClickEvent(tagged("afterBogus"), "x, y");
    touch.tap(at(tagged("afterBogus"), 25, 25));
    EXPECT_EQ(scene->eventTexts(), Strings{"click:onClick(x,y)"});

    scene->events.clear();
    touch.tap(at(tagged("down"), 50, 50));
    EXPECT_EQ(scene->eventTexts(), Strings{"down:onTouchDown(d)"}) << "reported when the touch begins";
}

TEST_F(NoloSceneTest, AFingerThatDriftsPastTheSlopClicksNothingButStillFlings) {
    ASSERT_TRUE(open());
    Node* btn = tagged("btn");
    // DPI 160: the slop is 160 / 72 x 12 = 26.7 points.
    const Point from = at(btn, 20, 50);
    // 27 points is just past the slop and 26 just within it. The second drag runs vertically, so
    // the limit holds on both axes.
    touch.drag(from, from + Point(27, 0));
    EXPECT_TRUE(scene->events.empty());
    touch.drag(from, from + Point(0, 26));
    EXPECT_EQ(scene->eventTexts(), Strings{"click:onClick(1)"});

    scene->events.clear();
    // The same 27-point drift that cancels a click is let through for a fling handler.
    const Point fling = at(tagged("fling"), 20, 50);
    touch.drag(fling, fling + Point(27, 0));
    EXPECT_EQ(scene->eventTexts(), Strings{"fling:onFling(f)"});
}

TEST_F(NoloSceneTest, ATouchEndingOnANestedTouchableChildIsNoClick) {
    ASSERT_TRUE(open());
    Node* btn = tagged("btn");
    // 20 layout points (22 on screen): within the slop, so only the inner
    // search decides.
    touch.drag(at(btn, 140, 50), at(btn, 160, 50));
    EXPECT_TRUE(scene->events.empty());
    touch.drag(at(btn, 100, 50), at(btn, 120, 50));
    EXPECT_EQ(scene->eventTexts(), Strings{"click:onClick(1)"});

    scene->events.clear();
    touch.tap(at(btn, 170, 50));
    EXPECT_EQ(scene->eventTexts(), Strings{"click:onClick(inner)"}) << "the innermost touchable node wins";
    EXPECT_EQ(scene->events[0].node, tagged("inner"));
}

TEST_F(NoloSceneTest, ASecondFingerIsRefusedUnlessMultiTouchIsOn) {
    ASSERT_TRUE(open());
    const Point btn = at(tagged("btn"), 50, 50);
    const Point fling = at(tagged("fling"), 50, 50);
    // Finger 1 goes down while finger 0 is held, so its whole touch is dropped; finger 0 is
    // undisturbed and still clicks when it lifts.
    touch.began(0, btn);
    touch.began(1, fling);
    touch.ended(1, fling);
    EXPECT_TRUE(scene->events.empty());
    touch.ended(0, btn);
    EXPECT_EQ(scene->eventTexts(), Strings{"click:onClick(1)"});

    scene->events.clear();
    scene->setMultiTouchEnabled(true);
    touch.began(0, btn);
    touch.began(1, fling);
    touch.ended(1, fling);
    touch.ended(0, btn);
    // Events come in the order the fingers lift, not the order they went down, so each finger must
    // keep its own target.
    EXPECT_EQ(scene->eventTexts(), (Strings{"fling:onFling(f)", "click:onClick(1)"}));
}

TEST_F(NoloSceneTest, AClipLayerCutsItsTouchableChildWhereItReachesPastIt) {
    ASSERT_TRUE(open());
    Node* clipped = tagged("clipped");
    // x = 300 is a point of the node that the clip layer cuts off, x = 100 one it shows. Both go
    // to the same node, so the clipping alone makes the difference.
    touch.tap(at(clipped, 300, 50));
    EXPECT_TRUE(scene->events.empty());
    touch.tap(at(clipped, 100, 50));
    EXPECT_EQ(scene->eventTexts(), Strings{"click:onClick(clip)"});
}

TEST_F(NoloSceneTest, HandlersComeOnOnlyAfterTheEntranceTransition) {
    engine::Scene* base = engine::Scene::create();
    Director::getInstance()->runWithScene(base);
    FrameDriver::frame();
    scene = RecordingScene::create(kSceneFile, 2);
    Director::getInstance()->replaceScene(engine::TransitionCrossFade::create(0.5f, scene));
    // Three frames into a half-second fade the scene is running already, so being on stage is not
    // enough to turn the handlers on.
    FrameDriver::frames(3);
    ASSERT_TRUE(scene->isRunning());
    EXPECT_FALSE(touchRegistered(scene));
    EXPECT_FALSE(keypadRegistered(scene));
    touch.tap(at(tagged("btn"), 50, 50));
    EXPECT_TRUE(scene->events.empty());

    FrameDriver::advance(0.5f);
    EXPECT_TRUE(touchRegistered(scene));
    EXPECT_TRUE(keypadRegistered(scene));
    touch.tap(at(tagged("btn"), 50, 50));
    EXPECT_EQ(scene->eventTexts(), Strings{"click:onClick(1)"});

    // Without this reference the director could drop the last hold on the scene when it is
    // replaced, and the two checks below would read a dead object.
    engine::Ref<RecordingScene> keep(scene);
    Director::getInstance()->replaceScene(engine::Scene::create());
    FrameDriver::frame();
    EXPECT_FALSE(touchRegistered(scene));
    EXPECT_FALSE(keypadRegistered(scene));
}

TEST_F(NoloSceneTest, SwitchesTakeEffectAtOnceWhileRunning) {
    ASSERT_TRUE(open());
    scene->setTouchEnabled(false);
    scene->setKeypadEnabled(false);
    EXPECT_FALSE(touchRegistered(scene));
    EXPECT_FALSE(keypadRegistered(scene));
    touch.tap(at(tagged("btn"), 50, 50));
    // With the keypad off, the back key must not reach the scene; otherwise this lone scene would
    // ask the director to end.
    testsupport::TouchInjector::back();
    FrameDriver::frame();
    EXPECT_TRUE(scene->events.empty());
    EXPECT_FALSE(Director::getInstance()->isEndRequested());

    scene->setTouchEnabled(true);
    touch.tap(at(tagged("btn"), 50, 50));
    EXPECT_EQ(scene->eventTexts(), Strings{"click:onClick(1)"});
}

// A touch-down handler that switches touches off (as a popup does) must not
// leave its touch followed for ever.
TEST_F(NoloSceneTest, TouchesSwitchedOffMidTouchEndItAsCancelled) {
    ASSERT_TRUE(open());
    scene->onDown = [this] { scene->setTouchEnabled(false); };
    const Point down = at(tagged("down"), 50, 50);
    touch.began(0, down);
    touch.ended(0, down);
    // Phase 3 is the cancel, sent when touches go off inside the down handler. The finger's real
    // end adds nothing after it, so the touch is closed exactly once.
    EXPECT_EQ(scene->phases, (std::vector<int>{0, 3}));

    scene->onDown = nullptr;
    // A fresh tap has to work now. Were the old touch still followed, this one would be refused as
    // a second finger.
    scene->setTouchEnabled(true);
    scene->events.clear();
    touch.tap(at(tagged("btn"), 50, 50));
    EXPECT_EQ(scene->eventTexts(), Strings{"click:onClick(1)"});
}

TEST_F(NoloSceneTest, TheCallbackKeyframeRunsItsCommandsOnTheSceneAtHalfASecond) {
    ASSERT_TRUE(open());
    engine::AnimationManager* part = engine::AnimationManager::fromNode(tagged("part"));
    ASSERT_NE(part, nullptr);
    // The two steps straddle the keyframe: 0.45 s falls short of 0.5, and 0.45 + 0.06 = 0.51 s is
    // past it.
    FrameDriver::advance(0.45f);
    EXPECT_EQ(part->getRunningSequenceName(), "");
    FrameDriver::advance(0.06f);
    EXPECT_EQ(part->getRunningSequenceName(), "second") << "play, searched from the scene";
    // An owner's callback has the scene as its node, and tag leaves the scene
    // alone.
    EXPECT_FALSE(scene->hasStringTag("done"));
    EXPECT_EQ(tagged("done"), nullptr);
    // No new line beyond the one from loading, so the commands of the callback were all known and
    // found their targets.
    EXPECT_TRUE(scene->logs == Strings{"Unknown command : bogus"}) << testing::PrintToString(scene->logs);
}

TEST_F(NoloSceneTest, PlayRunsTheNamedTimelineOrTheFirstOne) {
    ASSERT_TRUE(open());
    Node* root = scene->getMainRootLayoutNode();
    scene->getRootLayoutAnimationManager()->stop();  // its callback plays "second" too
    engine::AnimationManager* part = engine::AnimationManager::fromNode(tagged("part"));
    run("@play(part,second)", root);
    EXPECT_EQ(part->getRunningSequenceName(), "second");
    // An unknown timeline name leaves the running one alone, whereas leaving the name out, as
    // below, picks the first.
    run("@play(part, no such timeline)", root);
    EXPECT_EQ(part->getRunningSequenceName(), "second") << "skipped";
    run("@play(part)", root);
    EXPECT_EQ(part->getRunningSequenceName(), "first");
    // Driving a full second carries "first" to its end, which shows that the timeline moves the
    // nodes and is not merely named as running.
    FrameDriver::advance(1.f);
    EXPECT_FLOAT_EQ(tagged("partRoot")->getRotation(), 90.f);

    scene->logs.clear();
    run("@play()", root);
    EXPECT_EQ(scene->logs, Strings{"error: play has no params. ex) play(tag,[timeline name]) "});
}

TEST_F(NoloSceneTest, MotionDrivesATaggedNodeWithAnotherFilesTimeline) {
    ASSERT_TRUE(open());
    Node* root = scene->getMainRootLayoutNode();
    Node* walker = tagged("walker");
    run("@motion(layouts/toolkit/nolo_motion_walk.ccbi#walk, walker)", root);
    // Halfway through the walk x is compared with a tolerance, because it is interpolated; at the
    // end the position must be exactly the last key's value.
    FrameDriver::advance(0.5f);
    EXPECT_NEAR(walker->getPositionX(), 50.f, 0.01f);
    EXPECT_NEAR(walker->getPositionY(), 0.f, 0.01f);
    FrameDriver::advance(0.5f);
    EXPECT_EQ(walker->getPosition(), Point(100, 0));
    EXPECT_EQ(scene->logs, Strings{"Unknown command : bogus"});
}

TEST_F(NoloSceneTest, MotionReportsMissingFilesAndTimelinesAndStaysInsideTheResources) {
    ASSERT_TRUE(open());
    Node* root = scene->getMainRootLayoutNode();
    Node* walker = tagged("walker");
    const Point start = walker->getPosition();
    const std::string upward = "../fixtures/layouts/toolkit/nolo_motion_walk.ccbi";
    const std::string absolute = std::string(TUMBLEROO_FIXTURES_DIR) + "/layouts/toolkit/nolo_motion_walk.ccbi";
    // Both spellings can be loaded directly. The refusals further down therefore come from the
    // motion command's own rule on paths and not from a file that is missing.
    ASSERT_NE(NoloUtil::loadLayoutFile(upward, nullptr), nullptr) << "the file is there to be read";
    ASSERT_NE(NoloUtil::loadLayoutFile(absolute, nullptr), nullptr);

    // The log tells the failures apart: an unusable file is quoted together with its timeline, a
    // missing timeline is named after the file, and "idle" is found but cannot be mapped onto the
    // walker. The last case has no target tag and gets the usage text.
    const struct {
        std::string params;
        std::string log;
    } cases[] = {
        {"layouts/toolkit/none.ccbi#walk, walker", "layouts/toolkit/none.ccbi#walk : not exist"},
        {"layouts/toolkit/nolo_motion_walk.ccbi#x, walker",
         "layouts/toolkit/nolo_motion_walk.ccbi has no \"x\" timeline"},
        {"layouts/toolkit/nolo_motion_walk.ccbi#idle, walker",
         "layouts/toolkit/nolo_motion_walk.ccbi motion map failed"},
        {upward + "#walk, walker", upward + "#walk : not exist"},
        {absolute + "#walk, walker", absolute + "#walk : not exist"},
        {"layouts/toolkit/nolo_motion_walk.ccbi#walk", "error: motion has no params. ex) motion(file#timeline,tag) "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.params);
        scene->logs.clear();
        run("@motion(" + c.params + ")", root);
        EXPECT_EQ(scene->logs, Strings{c.log});
    }
    // A second is enough for the walk to finish, so an unchanged position proves that none of the
    // refused motions started.
    FrameDriver::advance(1.f);
    EXPECT_EQ(walker->getPosition(), start);
}

TEST_F(NoloSceneTest, RemoveselfTakesANestedFileWithItAndTagLeavesTheSceneAlone) {
    ASSERT_TRUE(open());
    Node* root = scene->getMainRootLayoutNode();
    // The references keep both nodes alive once they are detached, so their parents can still be
    // read.
    engine::Ref<Node> container(tagged("part"));
    engine::Ref<Node> partRoot(tagged("partRoot"));
    ASSERT_EQ(partRoot->getParent(), container.get());
    run("@removeself()", partRoot);
    // The command was given to the nested file's root, yet its container is what leaves the tree;
    // the root stays inside it. A node that is no such root, like the walker below, leaves by
    // itself.
    EXPECT_EQ(container->getParent(), nullptr);
    EXPECT_EQ(partRoot->getParent(), container.get());

    engine::Ref<Node> walker(tagged("walker"));
    run("@removeself()", walker);
    EXPECT_EQ(walker->getParent(), nullptr);
    EXPECT_EQ(root->getChildrenCount(), 5u);

    // A copy, so later changes to the scene's tags would show in the comparison.
    const Strings before = scene->getStringTags();
    run("@tag(x, y)", scene);
    EXPECT_EQ(scene->getStringTags(), before);
    run("@tag(x, y)", root);
    EXPECT_TRUE(root->hasStringTag("x") && root->hasStringTag("y"));
}

TEST_F(NoloSceneTest, AMenuItemTextRunsAtTheNextActionStep) {
    ASSERT_TRUE(open());
    Node* walker = tagged("walker");
    walker->setUserObject("#Selector2NoloCmd", engine::String::create("@tag(menu)"));
    scene->onMenuItemSector2NoloCommandAction(walker);
    // The text is not run inside the callback, so the tag is still absent until a frame has
    // stepped the actions.
    EXPECT_FALSE(walker->hasStringTag("menu"));
    FrameDriver::frame();
    EXPECT_TRUE(walker->hasStringTag("menu"));

    scene->logs.clear();
    Node* plain = tagged("fling");
    // Three calls and one log line: a node without a text and a sender that is not a node are
    // passed over silently, and the text without any command reaches the runner as a null set.
    scene->onMenuItemSector2NoloCommandAction(plain);
    scene->onMenuItemSector2NoloCommandAction(engine::String::create("@tag(menu)"));
    plain->setUserObject("#Selector2NoloCmd", engine::String::create("no commands"));
    scene->onMenuItemSector2NoloCommandAction(plain);
    FrameDriver::frame();
    EXPECT_EQ(scene->logs, Strings{"!!! runNoloCommandSet : pCmdSet is null!!"});
}

TEST_F(NoloSceneTest, TheBackKeyPopsToTheSceneBeneathOrEndsALoneScene) {
    engine::Scene* base = engine::Scene::create();
    Director::getInstance()->runWithScene(base);
    FrameDriver::frame();
    scene = RecordingScene::create(kSceneFile, 2);
    Director::getInstance()->pushScene(scene);
    FrameDriver::frame();
    ASSERT_EQ(Director::getInstance()->getRunningScene(), scene);
    testsupport::TouchInjector::back();
    // The change of scene takes effect in a frame, unlike the end request below, which is set at
    // once.
    FrameDriver::frame();
    EXPECT_EQ(Director::getInstance()->getRunningScene(), base);
    EXPECT_FALSE(Director::getInstance()->isEndRequested());

    // Clears the stack, so the scene opened next has nothing beneath it and the back key has to
    // end instead of pop.
    Director::getInstance()->reset();
    ASSERT_TRUE(open());
    testsupport::TouchInjector::back();
    EXPECT_TRUE(Director::getInstance()->isEndRequested());
}
