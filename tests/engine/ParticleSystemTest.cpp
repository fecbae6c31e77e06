/*
 * Runs a particle emitter on a live scene and checks its limits, its use of the random source and
 * its end of life. The tests share one emitter setup, seed the generator before making it, and let
 * frames pass so that particles are born, move and die. Bounds follow from the configured values
 * and their variances rather than from exact positions.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/base/Random.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "support/ClockScope.h"
#include "support/FrameDriver.h"

using namespace engine;
using testsupport::FrameDriver;

namespace {

// The message dialog's confetti emitter.
ParticleSystem* confetti() {
    // With room for one particle, the emission rate of 999 is held back by the total; a test that
    // wants more raises the total afterwards.
    ParticleSystem* p = ParticleSystem::createWithTotalParticles(1);
    p->setEmitterMode(ParticleSystem::Mode::Gravity);
    p->setPosition(Point(0, 200));
    p->setPosVar(Point(400, 50));
    p->setEmissionRate(999);
    p->setLife(5);
    p->setDuration(5);
    p->setStartSize(30);
    p->setStartSizeVar(10);
    p->setEndSize(30);
    p->setBlendAdditive(false);
    p->setGravity(Point(0, -300));
    p->setSpeed(150);
    p->setSpeedVar(20);
    p->setAngle(90);
    p->setAngleVar(10);
    p->setTangentialAccelVar(90);
    p->setRadialAccelVar(90);
    p->setStartSpinVar(90);
    p->setEndSpinVar(90);
    p->setStartColor(Color4F(228 / 255.f, 0, 28 / 255.f, 1));
    p->setEndColor(Color4F(228 / 255.f, 0, 28 / 255.f, 1));
    return p;
}

}  // namespace

class ParticleSystemTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        FrameDriver::frame();
    }
    ReleasePool pool;
    RandomScope randomScope;
    Scene* scene = nullptr;
};

TEST_F(ParticleSystemTest, EmitsUpToItsTotalForItsDurationThenEmpties) {
    Random::seed(42);
    ParticleSystem* p = confetti();
    scene->addChild(p);
    // Adding the system emits nothing by itself; the first particle comes with the next frame.
    EXPECT_EQ(p->getParticleCount(), 0u);
    FrameDriver::frame();
    ASSERT_EQ(p->getParticleCount(), 1u);
    FrameDriver::frames(30);
    EXPECT_EQ(p->getParticleCount(), 1u) << "never more than the total";
    const Particle& one = p->getParticles()[0];
    // The start size is 30 give or take 10 and the end size is 30, so the size stays between 20
    // and 40 throughout.
    EXPECT_GE(one.size, 20.f);
    EXPECT_LE(one.size, 40.f);
    // 400 for the spread of the start position, plus 200 of room for sideways drift.
    EXPECT_LE(std::fabs(one.pos.x), 400.f + 200.f);
    // Particles leave upwards at 170 at most (150 + 20), and gravity has been slowing this one for
    // about 30 frames.
    EXPECT_LT(one.dir.y, 170.f) << "gravity pulls it down";
    // Past the 5 s duration, so emission has ended, though a late particle may still be alive. The
    // second wait outlasts its 5 s life.
    FrameDriver::advance(5.2f);
    EXPECT_FALSE(p->isActive());
    FrameDriver::advance(5.2f);
    EXPECT_EQ(p->getParticleCount(), 0u);
}

TEST_F(ParticleSystemTest, VarianceComesFromTheSeededRandomSource) {
    // Seeds, emits one particle and returns a copy of it, as its system is removed before the
    // return. An old system left on stage could take numbers from the same source and spoil the
    // comparison.
    auto firstParticle = [&](std::uint32_t seed) {
        Random::seed(seed);
        ParticleSystem* p = confetti();
        scene->addChild(p);
        FrameDriver::frame();
        Particle particle = p->getParticles().at(0);
        p->removeFromParent();
        return particle;
    };
    Particle a = firstParticle(7);
    Particle b = firstParticle(7);
    Particle c = firstParticle(8);
    EXPECT_EQ(a.pos, b.pos);
    EXPECT_EQ(a.size, b.size);
    EXPECT_EQ(a.rotation, b.rotation);
    EXPECT_NE(a.pos, c.pos);
}

TEST_F(ParticleSystemTest, TotalCanChangeAfterCreation) {
    Random::seed(1);
    ParticleSystem* p = confetti();
    p->setTotalParticles(5);
    EXPECT_EQ(p->getTotalParticles(), 5u);
    scene->addChild(p);
    // At 999 particles a second, three frames are more than enough to fill all five places.
    FrameDriver::frames(3);
    EXPECT_EQ(p->getParticleCount(), 5u);
    EXPECT_TRUE(p->isFull());
    p->setAutoRemoveOnFinish(true);
    // Stopping ends emission but leaves the living particles to finish. They last 5 s, so after 6
    // s the system is empty and must have removed itself.
    p->stopSystem();
    FrameDriver::advance(6.f);
    EXPECT_EQ(p->getParent(), nullptr) << "an auto-removing system leaves when its particles are gone";
}
