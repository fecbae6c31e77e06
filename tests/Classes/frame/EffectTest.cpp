/*
 * Plays effects from layout files frame by frame and checks when they leave the scene. An effect
 * starts its default timeline on its own; when that ends it either runs again or removes itself,
 * depending on its loop flag. The short fixture's run takes about 0.2 seconds, so the small frame
 * step can stop just before and just after its end.
 */
#include <gtest/gtest.h>

#include "PopupFixture.h"
#include "engine/nodes/ParticleSystem.h"

using namespace engine;
using testsupport::FrameDriver;

namespace {
const std::string kShort = std::string(TUMBLEROO_FIXTURES_DIR) + "/layouts/effect_short.ccbi";
constexpr float kStep = 0.05f;
}  // namespace

class EffectTest : public PopupTest {
protected:
    // The loop flag is set before the effect enters the scene, so it is in place well before the
    // first end of the timeline, where it decides between replaying and leaving.
    Effect* show(const std::string& file, bool loop) {
        Effect* effect = read<Effect>(file, 100, 100);
        EXPECT_NE(effect, nullptr);
        if (!effect) return nullptr;
        effect->mLoop = loop;
        scene->addChild(effect);
        return effect;
    }
};

TEST_F(EffectTest, TheBurstLayoutIsAnEffectWithItsTimeline) {
    Effect* effect = read<Effect>("effect/effect_burst.ccbi");
    ASSERT_NE(effect, nullptr);
    ASSERT_EQ(effect->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<ParticleSystem*>(effect->getChildren()[0]), nullptr);
    AnimationManager* manager = AnimationManager::fromNode(effect);
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->getAutoPlaySequenceName(), Effect::kDefaultTimeline);
    EXPECT_EQ(effect->mFinishListener, nullptr);
    scene->addChild(effect);
    FrameDriver::advance(1.f, kStep);
    EXPECT_EQ(scene->getChildrenCount(), 0u) << "it plays once and goes";
}

TEST_F(EffectTest, OnceItsTimelineEndsItRemovesItself) {
    Effect* effect = show(kShort, false);
    // The effect drops out of the scene by itself, so a reference is needed to look at what is
    // left of it.
    effect->retain();
    FrameDriver::advance(0.15f, kStep);
    EXPECT_EQ(effect->getParent(), scene);
    FrameDriver::advance(0.1f, kStep);
    EXPECT_EQ(effect->getParent(), nullptr);
    EXPECT_EQ(effect->getChildrenCount(), 0u);
    EXPECT_EQ(effect->numberOfRunningActions(), 0u);
    effect->release();
    // More frames after the last reference is gone, to exercise the case where something still
    // scheduled would call into the removed effect.
    FrameDriver::advance(0.5f, kStep);

    // Left to the pool alone, it goes inside its own callback.
    show(kShort, false);
    FrameDriver::advance(0.3f, kStep);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(EffectTest, ALoopingEffectReplaysItsTimelineForEver) {
    Effect* effect = show(kShort, true);
    AnimationManager* manager = AnimationManager::fromNode(effect);
    // At about 0.2 seconds a run, 1.1 seconds is five full runs and part of a sixth.
    FrameDriver::advance(1.1f, kStep);
    EXPECT_EQ(effect->getParent(), scene) << "after five runs";
    EXPECT_EQ(manager->getRunningSequenceName(), Effect::kDefaultTimeline);
    effect->removeFromParent();
    FrameDriver::advance(0.5f, kStep);
}

TEST_F(EffectTest, RestartRunsTheDefaultTimelineFromItsStart) {
    Effect* effect = show(kShort, true);
    AnimationManager* manager = AnimationManager::fromNode(effect);
    FrameDriver::advance(0.1f, kStep);
    ASSERT_TRUE(manager->runSequence("Other"));
    EXPECT_EQ(effect->getOpacity(), 255) << "the other sequence puts the file's value back";
    effect->restartAnimation();
    EXPECT_EQ(manager->getRunningSequenceName(), Effect::kDefaultTimeline);
    // Opacity tells a restart from a mere change of name: 255 before the call, and back at the
    // timeline's first value straight after it, with no frame in between.
    EXPECT_EQ(effect->getOpacity(), 0) << "its first keyframe";
}

TEST_F(EffectTest, ParticleTotalsReachOnlyDirectChildren) {
    Effect* effect = read<Effect>(kShort);
    auto* direct = dynamic_cast<ParticleSystem*>(effect->getChildren()[0]);
    auto* nested = dynamic_cast<ParticleSystem*>(effect->getChildren()[1]->getChildren()[0]);
    ASSERT_TRUE(direct && nested);
    effect->setTotalParticle(3);
    EXPECT_EQ(direct->getTotalParticles(), 3u);
    // The total from the layout, untouched because this emitter sits one node deeper.
    EXPECT_EQ(nested->getTotalParticles(), 10u);
}

TEST_F(EffectTest, AnEffectWithoutTimelinesWaitsToBeRemoved) {
    Effect* effect = Effect::create();
    Ref<Effect> keep(effect);
    effect->addChild(Node::create());
    scene->addChild(effect);
    // There is no timeline to run here, so this must do nothing. No end is ever reported either,
    // which is why the effect stays until it is removed by hand.
    effect->restartAnimation();
    FrameDriver::advance(1.f, kStep);
    EXPECT_EQ(effect->getParent(), scene);
    effect->removeFromParent();
    EXPECT_EQ(effect->getChildrenCount(), 0u);
}
