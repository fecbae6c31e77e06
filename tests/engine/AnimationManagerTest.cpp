/*
 * Plays the timelines of .ccbi layouts one simulated time step at a time and checks what the nodes
 * look like between steps. open() puts timelines.ccbi on stage and makes the Owner the manager's
 * delegate; a test then starts a sequence, advances FrameDriver and compares node properties with
 * the names collected in owner->completed and owner->callbacks. Tests that use the fixture's
 * pointers must call open() first. The last two tests read other layouts and leave those pointers
 * null.
 */
#include <gtest/gtest.h>

#include "LayoutTestSupport.h"
#include "engine/textures/SpriteFrame.h"

using namespace engine;
using layouttest::Owner;
using testsupport::FrameDriver;

namespace {

// Builds std::string values so that EXPECT_EQ compares the recorded names by content and order,
// not by pointer.
std::vector<std::string> names(std::initializer_list<const char*> list) {
    return std::vector<std::string>(list.begin(), list.end());
}

// Every sequence name the game runs.
// clang-format off
const char* const kGameSequences[] = {
    "Default Timeline", "onClick", "idle", "best", "new", "right", "left", "appear", "disappear", "up", "down",
    "stay up", "stay down", "shake", "stop", "fill", "spin", "bounce", "animation01", "animation02", "animation03",
    "animation04", "timeup", "reward", "fold", "expend", "finish", "repeat", "1", "2", "3", "4", "5", "6", "7", "8",
    "9", "10", "11", "12", "13", "14"};
// clang-format on

}  // namespace

class AnimationManagerTest : public layouttest::LayoutTest {
protected:
    // timelines.ccbi on stage with its owner as the manager's delegate.
    void open() {
        owner = Owner::create();
        root = show("layouts/timelines.ccbi", owner);
        ASSERT_NE(root, nullptr) << log.dump();
        sprite = dynamic_cast<Sprite*>(root->getChildByTag(1));
        ASSERT_NE(sprite, nullptr);
        manager = AnimationManager::fromNode(root);
        ASSERT_NE(manager, nullptr);
        // Loading has already started the default timeline. No time has passed yet, so a delegate
        // set here still hears of that timeline's end.
        manager->setDelegate(owner);
    }

    // All four are null until open() succeeds. They are plain pointers on which the fixture takes
    // no reference.
    Owner* owner = nullptr;
    Node* root = nullptr;
    Sprite* sprite = nullptr;
    AnimationManager* manager = nullptr;
};

TEST_F(AnimationManagerTest, DefaultTimelinePlaysOnLoad) {
    open();
    EXPECT_EQ(manager->getAutoPlaySequenceName(), "Default Timeline");
    EXPECT_EQ(manager->getRunningSequenceName(), "Default Timeline");
    // The first keyframe's values are in place before any time advances.
    EXPECT_EQ(sprite->getPosition(), Point(0, 0));
    EXPECT_EQ(sprite->getOpacity(), 0);

    // Halfway through the one-second timeline the sprite is halfway from (0,0) to (100,50), while
    // the opacity has already reached 255.
    FrameDriver::advance(0.5f);
    EXPECT_NEAR(sprite->getPositionX(), 50.f, 0.01f);
    EXPECT_NEAR(sprite->getPositionY(), 25.f, 0.01f);
    EXPECT_EQ(sprite->getOpacity(), 255);
    EXPECT_TRUE(owner->completed.empty());

    FrameDriver::advance(0.5f);
    EXPECT_EQ(sprite->getPosition(), Point(100, 50));
    EXPECT_EQ(sprite->getColor(), Color3B(0, 0, 255));
    EXPECT_EQ(owner->completed, names({"Default Timeline"}));
    EXPECT_EQ(manager->getRunningSequenceName(), "");
}

TEST_F(AnimationManagerTest, SequenceRunByNameReportsItsEndAndRunsItsCallbacks) {
    open();
    FrameDriver::advance(1.f);
    // Drops the "Default Timeline" entry, so the checks below see only what onClick reports.
    owner->completed.clear();

    ASSERT_TRUE(manager->runSequence("onClick"));
    // The default timeline had left the sprite at (100,50).
    EXPECT_EQ(sprite->getPosition(), Point(10, 10)) << "what other sequences animate goes back to the file's value";
    // Steps of 0.24 and 0.01 bracket the keyframe at 0.25 s: nothing may fire just before it, and
    // it must fire on reaching it. The same pair then brackets the end at 0.5 s.
    FrameDriver::advance(0.24f);
    EXPECT_TRUE(owner->callbacks.empty());
    FrameDriver::advance(0.01f);
    EXPECT_EQ(owner->callbacks, names({"onHalf"})) << "at its keyframe; the root target has no resolver";
    EXPECT_NEAR(root->getScale(), 1.5f, 0.01f);

    FrameDriver::advance(0.24f);
    EXPECT_TRUE(owner->completed.empty());
    FrameDriver::advance(0.01f);
    EXPECT_EQ(owner->completed, names({"onClick"}));
    EXPECT_EQ(root->getScale(), 1.f);
    // Still a single entry: reaching the end does not fire the callback again.
    EXPECT_EQ(owner->callbacks, names({"onHalf"}));
    EXPECT_FALSE(manager->runSequence("no such sequence"));
}

TEST_F(AnimationManagerTest, ChainedSequenceRunsAfterItsPredecessorAndBothAreReported) {
    open();
    manager->runSequence("finish");
    FrameDriver::advance(0.25f);
    EXPECT_EQ(owner->completed, names({"finish"}));
    // The successor is already running in the step that ended "finish", with no second call to
    // runSequence.
    EXPECT_EQ(manager->getRunningSequenceName(), "repeat");
    FrameDriver::advance(0.5f);
    EXPECT_EQ(owner->completed, names({"finish", "repeat"}));
    EXPECT_EQ(manager->getRunningSequenceName(), "");
}

TEST_F(AnimationManagerTest, RunningASequenceAgainRestartsIt) {
    open();
    manager->runSequence("onClick");
    // 0.3 s is past the callback at 0.25 s but short of the end at 0.5 s, so the first run leaves
    // one "onHalf" and no completion.
    FrameDriver::advance(0.3f);
    manager->runSequence("onClick");
    EXPECT_EQ(root->getScale(), 1.f) << "back at the first keyframe";
    // 0.6 s after the first start, that run would have ended; the second is only at 0.3 s.
    FrameDriver::advance(0.3f);
    EXPECT_TRUE(owner->completed.empty()) << "the first run's end was dropped";
    FrameDriver::advance(0.2f);
    EXPECT_EQ(owner->completed, names({"onClick"}));
    // One entry from each run, since both passed 0.25 s.
    EXPECT_EQ(owner->callbacks, names({"onHalf", "onHalf"}));
}

TEST_F(AnimationManagerTest, TimelinePausesWithItsNodeAndStopsOnCleanUp) {
    open();
    manager->runSequence("idle");
    FrameDriver::advance(0.5f);
    // "idle" turns the root from 0 to 90 degrees in one second.
    EXPECT_NEAR(root->getRotation(), 45.f, 0.01f);

    root->pauseSchedulerAndActions();
    FrameDriver::advance(1.f);
    EXPECT_NEAR(root->getRotation(), 45.f, 0.01f);
    EXPECT_TRUE(owner->completed.empty());

    // The paused second does not count: the remaining 0.5 s still has to be played before the end
    // is reported.
    root->resumeSchedulerAndActions();
    FrameDriver::advance(0.5f);
    EXPECT_EQ(root->getRotation(), 90.f);
    EXPECT_EQ(owner->completed, names({"idle"}));

    owner->completed.clear();
    manager->runSequence("idle");
    FrameDriver::advance(0.5f);
    // Unlike a pause, cleanup drops the run for good. The rotation stays where it was and no
    // completion arrives.
    root->cleanup();
    FrameDriver::advance(1.f);
    EXPECT_NEAR(root->getRotation(), 45.f, 0.01f);
    EXPECT_TRUE(owner->completed.empty());
}

TEST_F(AnimationManagerTest, FramesAndVisibilityStepAtTheirKeyframes) {
    open();
    SpriteFrame* ball = SpriteFrameCache::getInstance()->spriteFrameByName("ball_normal.png");
    SpriteFrame* close = SpriteFrameCache::getInstance()->spriteFrameByName("btn_close.png");
    manager->runSequence("flip");
    EXPECT_TRUE(sprite->isFrameDisplayed(ball));
    EXPECT_TRUE(sprite->isVisible());
    // Visibility and frame switch at a keyframe instead of blending. The checks fall at 0.24, 0.26
    // and 0.50 s: shown, hidden, then shown again with the other frame.
    FrameDriver::advance(0.24f);
    EXPECT_TRUE(sprite->isVisible());
    FrameDriver::advance(0.02f);
    EXPECT_FALSE(sprite->isVisible());
    EXPECT_TRUE(sprite->isFrameDisplayed(ball));
    FrameDriver::advance(0.24f);
    EXPECT_TRUE(sprite->isVisible());
    EXPECT_TRUE(sprite->isFrameDisplayed(close));
    // Swapping the frame must carry over its rotated flag too, not just the texture.
    EXPECT_TRUE(sprite->isTextureRectRotated());
}

TEST_F(AnimationManagerTest, StretchFactorAndTweenDurationStretchTheRun) {
    open();
    // A factor of 2 doubles every time in onClick: the 0.25 s keyframe falls at 0.5 s and the end
    // at 1 s.
    manager->setStretchFactor(2.f);
    manager->runSequence("onClick");
    FrameDriver::advance(0.5f);
    EXPECT_NEAR(root->getScale(), 1.5f, 0.01f);
    FrameDriver::advance(0.49f);
    EXPECT_TRUE(owner->completed.empty());
    FrameDriver::advance(0.01f);
    EXPECT_EQ(owner->completed, names({"onClick"}));

    manager->setStretchFactor(1.f);
    owner->completed.clear();
    root->setRotation(90.f);
    // The second argument puts a 0.5 s lead-in before the sequence, from the current 90 degrees
    // down to the first keyframe at 0. At 0.25 s the root passes 45 on the way down, at 1 s it
    // passes 45 again on the way up, and the end comes at 1.5 s.
    manager->runSequence("idle", 0.5f);
    FrameDriver::advance(0.25f);
    EXPECT_NEAR(root->getRotation(), 45.f, 0.01f) << "tweening to the first keyframe";
    FrameDriver::advance(0.75f);
    EXPECT_NEAR(root->getRotation(), 45.f, 0.01f) << "then the keyframes";
    FrameDriver::advance(0.5f);
    EXPECT_EQ(owner->completed, names({"idle"}));
}

TEST_F(AnimationManagerTest, SequencesAreFoundByName) {
    Node* named = read("layouts/named_sequences.ccbi");
    AnimationManager* found = AnimationManager::fromNode(named);
    ASSERT_NE(found, nullptr) << log.dump();
    for (const char* name : kGameSequences)
        EXPECT_TRUE(found->hasSequence(name)) << name;
    EXPECT_FALSE(found->hasSequence("15"));
    EXPECT_FALSE(found->hasSequence("onclick")) << "names are exact";
    EXPECT_EQ(found->getSequenceId("nope"), -1);
    EXPECT_EQ(found->getFirstSequenceName(), "Default Timeline");
    EXPECT_EQ(found->getSequenceDuration("bounce"), 0.6f);
    EXPECT_EQ(AnimationManager::fromNode(Node::create()), nullptr) << "a node not read from a file has none";
    EXPECT_EQ(AnimationManager::fromNode(nullptr), nullptr);
}

TEST_F(AnimationManagerTest, SpecialTargetTakesTheRootsKeyframes) {
    Owner* watcher = Owner::create();
    Node* target = Node::create();
    // Differs from the first keyframe, so the jump to (0,0) checked below can be seen.
    target->setPosition(Point(7, 7));
    scene->addChild(target);
    {
        // The file's root goes away at once, as the toolkit's motion command
        // throws it away; the target goes on moving.
        ReleasePool scoped;
        Node* loaded = read("layouts/motion.ccbi");
        AnimationManager* motion = AnimationManager::fromNode(loaded);
        ASSERT_NE(motion, nullptr) << log.dump();
        loaded->cleanup();
        loaded->removeAllChildren();
        motion->setDelegate(watcher);
        // A negative result says why nothing started: -1 for an unknown name, -2 for a null target
        // or a sequence without root keyframes. Success returns the sequence's id.
        EXPECT_EQ(motion->runOnSpecialTarget("nope", target), -1);
        EXPECT_EQ(motion->runOnSpecialTarget("shake", nullptr), -2);
        EXPECT_EQ(motion->runOnSpecialTarget("blink", target), -2) << "it animates no root";
        EXPECT_EQ(motion->runOnSpecialTarget("shake", target), motion->getSequenceId("shake"));
        EXPECT_EQ(motion->getSpecialTarget(), target);
    }
    // Keyframe positions are taken as they stand, not as offsets from the target's old (7,7).
    EXPECT_EQ(target->getPosition(), Point(0, 0));
    FrameDriver::advance(0.25f);
    EXPECT_NEAR(target->getPositionX(), 15.f, 0.01f);
    EXPECT_NEAR(target->getRotation(), -10.f, 0.01f);
    FrameDriver::advance(0.25f);
    EXPECT_EQ(target->getPosition(), Point(30, 0));
    // The delegate is still told of the end after the scope that loaded the file has closed.
    EXPECT_EQ(watcher->completed, names({"shake"}));
    EXPECT_EQ(target->getUserObject(), nullptr) << "the target's own user object is untouched";
}
