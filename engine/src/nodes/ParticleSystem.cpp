/*
 * Emits particles over time, moves them and removes them when their life runs out. The scheduler
 * calls update() while the node is on stage; it adds new particles through addParticle(), advances
 * the living ones and can finally take the node out of its parent. Each particle gets its random
 * start values and its rates of change per second when it is born, so later changes to the
 * settings affect new particles, apart from gravity and the mode, which update() reads on each
 * pass. Stopping ends emission only, while a reset also drops the living particles.
 */
#include "engine/nodes/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Random.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderProgram.h"
#include "engine/scene/Director.h"
#include "engine/textures/Texture.h"

namespace engine {

namespace {

// A draw in [-1, 1) from the engine's random source.
float randomMinus1To1() { return Random::next01() * 2.f - 1.f; }

float radians(float degrees) { return degrees * static_cast<float>(M_PI) / 180.f; }

float clamp01(float v) { return std::clamp(v, 0.f, 1.f); }

}  // namespace

ParticleSystem* ParticleSystem::createWithTotalParticles(unsigned total) {
    auto* p = new ParticleSystem();
    if (!p->initWithTotalParticles(total)) {
        delete p;
        return nullptr;
    }
    p->autorelease();
    return p;
}

ParticleSystem::~ParticleSystem() { safeRelease(texture_); }

bool ParticleSystem::init() { return initWithTotalParticles(150); }

bool ParticleSystem::initWithTotalParticles(unsigned total) {
    setShaderProgram(ShaderCache::getInstance()->programForKey(ShaderCache::kPositionTextureColor));
    total_ = total;
    particles_.clear();
    // update() emits only below total_, so with this room reserved its additions do not reallocate
    // the list.
    particles_.reserve(total);
    active_ = true;
    elapsed_ = emitCounter_ = 0.f;
    return true;
}

void ParticleSystem::setTotalParticles(unsigned total) {
    total_ = total;
    particles_.clear();
    particles_.reserve(total);
    resetSystem();
}

void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0.f;
    emitCounter_ = 0.f;
    particles_.clear();
}

void ParticleSystem::stopSystem() {
    active_ = false;
    // Living particles are kept and run out in update(). Setting the elapsed time to the duration
    // marks the run as complete.
    elapsed_ = duration_;
    emitCounter_ = 0.f;
}

void ParticleSystem::setTexture(Texture* texture) {
    assignRetained(texture_, texture);
    // An additive blend survives a change of texture. Otherwise the blend follows the texture's
    // alpha, and no texture counts as premultiplied.
    if (!isBlendAdditive())
        blendFunc_ = (!texture_ || texture_->hasPremultipliedAlpha()) ? BlendFunc::premultiplied()
                                                                       : BlendFunc::straight();
}

void ParticleSystem::setBlendAdditive(bool additive) {
    if (additive)
        blendFunc_ = BlendFunc::additive();
    else
        blendFunc_ = (!texture_ || texture_->hasPremultipliedAlpha()) ? BlendFunc::premultiplied()
                                                                       : BlendFunc::straight();
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    // Scheduled on each entry and unscheduled on each exit, so a node that leaves and comes back
    // is updated again.
    scheduleUpdate();
}

void ParticleSystem::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

void ParticleSystem::addParticle() {
    Particle p;
    p.timeToLive = std::max(0.f, life_ + lifeVar_ * randomMinus1To1());
    p.pos.x = sourcePosition_.x + posVar_.x * randomMinus1To1();
    p.pos.y = sourcePosition_.y + posVar_.y * randomMinus1To1();

    Color4F start(clamp01(startColor_.r + startColorVar_.r * randomMinus1To1()),
                  clamp01(startColor_.g + startColorVar_.g * randomMinus1To1()),
                  clamp01(startColor_.b + startColorVar_.b * randomMinus1To1()),
                  clamp01(startColor_.a + startColorVar_.a * randomMinus1To1()));
    Color4F end(clamp01(endColor_.r + endColorVar_.r * randomMinus1To1()),
                clamp01(endColor_.g + endColorVar_.g * randomMinus1To1()),
                clamp01(endColor_.b + endColorVar_.b * randomMinus1To1()),
                clamp01(endColor_.a + endColorVar_.a * randomMinus1To1()));
    p.color = start;
    const float ttl = p.timeToLive > 0 ? p.timeToLive : 1.f;
    // Rates are per second: red going from 0.2 to 1.0 over 2 seconds gives 0.4. Both ends are
    // clamped first, so the colour heads for a valid value.
    p.deltaColor = Color4F((end.r - start.r) / ttl, (end.g - start.g) / ttl, (end.b - start.b) / ttl,
                           (end.a - start.a) / ttl);

    float startSize = std::max(0.f, startSize_ + startSizeVar_ * randomMinus1To1());
    p.size = startSize;
    // This marker value means that the size stays constant, so it is compared before any variance
    // is added.
    if (endSize_ == kStartSizeEqualToEndSize) {
        p.deltaSize = 0.f;
    } else {
        float endSize = std::max(0.f, endSize_ + endSizeVar_ * randomMinus1To1());
        p.deltaSize = (endSize - startSize) / ttl;
    }

    float startSpin = startSpin_ + startSpinVar_ * randomMinus1To1();
    float endSpin = endSpin_ + endSpinVar_ * randomMinus1To1();
    p.rotation = startSpin;
    p.deltaRotation = (endSpin - startSpin) / ttl;

    // Remembers where the emitter was at birth, in world space for Free and in the parent's space
    // for Relative. Other position types leave the field at its default.
    if (positionType_ == PositionType::Free)
        p.startPos = convertToWorldSpace(Point());
    else if (positionType_ == PositionType::Relative)
        p.startPos = position_;

    const float a = radians(angle_ + angleVar_ * randomMinus1To1());
    if (mode_ == Mode::Gravity) {
        float s = speed_ + speedVar_ * randomMinus1To1();
        // The direction vector has the speed as its length, so update() can use it directly as a
        // velocity.
        p.dir = Point(std::cos(a), std::sin(a)) * s;
        p.radialAccel = radialAccel_ + radialAccelVar_ * randomMinus1To1();
        p.tangentialAccel = tangentialAccel_ + tangentialAccelVar_ * randomMinus1To1();
    } else {
        float startRadius = startRadius_ + startRadiusVar_ * randomMinus1To1();
        float endRadius = endRadius_ + endRadiusVar_ * randomMinus1To1();
        p.radius = startRadius;
        p.deltaRadius = endRadius_ == kStartRadiusEqualToEndRadius ? 0.f : (endRadius - startRadius) / ttl;
        p.angle = a;
        p.degreesPerSecond = radians(rotatePerSecond_ + rotatePerSecondVar_ * randomMinus1To1());
    }
    particles_.push_back(p);
}

void ParticleSystem::update(float dt) {
    // Removal from the parent at the end may drop the last outside reference; this one keeps the
    // object alive until update() returns.
    Ref keep(this);
    if (active_ && emissionRate_ > 0) {
        // Despite its name this is the time between two particles. An emission rate of 50 gives
        // 0.02 seconds, so a frame of 0.05 emits two and leaves about 0.01 for the next one.
        const float rate = 1.f / emissionRate_;
        // No time is added while the system is full, so a long wait does not build up a burst for
        // when places become free.
        if (particles_.size() < total_) emitCounter_ += dt;
        while (particles_.size() < total_ && emitCounter_ > rate) {
            addParticle();
            emitCounter_ -= rate;
        }
        elapsed_ += dt;
        if (duration_ != kDurationInfinity && duration_ < elapsed_) stopSystem();
    }

    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) {
            // The last particle fills the gap, which avoids shifting the list but changes its
            // order. The index stays put, so the particle moved here is still updated in this
            // pass.
            particles_[i] = particles_.back();
            particles_.pop_back();
            continue;
        }
        if (mode_ == Mode::Gravity) {
            Point radial;
            // At the origin there is no outward direction and the length is zero, so the radial
            // and tangential parts stay zero and only gravity acts.
            if (p.pos.x != 0 || p.pos.y != 0) radial = p.pos / p.pos.length();
            Point tangential(-radial.y, radial.x);
            Point accel = radial * p.radialAccel + tangential * p.tangentialAccel + gravity_;
            // The velocity is advanced first, and the position then uses the new velocity.
            p.dir += accel * dt;
            p.pos += p.dir * dt;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            // The position is computed afresh from angle and radius, replacing the one set at
            // birth. Angle 0 with radius 10 gives (-10, 0).
            p.pos = Point(-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius);
        }
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
        p.size = std::max(0.f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }

    // Waits for the last living particle, so a stopped effect fades out before its node is
    // removed.
    if (!active_ && particles_.empty() && autoRemoveOnFinish_) {
        unscheduleUpdate();
        removeFromParentAndCleanup(true);
    }
}

void ParticleSystem::draw() {
    if (!particles_.empty()) Director::getInstance()->getRenderer()->drawNode(this);
}

}  // namespace engine
