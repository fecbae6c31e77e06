/*
 * Holds the settings of a particle emitter together with the list of its living particles. The
 * inline setters store their argument in one field, without checking it and without touching the
 * particle list, so they can be called in whatever order suits the caller. The living count and
 * the full test are worked out from the list and the total, so no separate counter has to be kept
 * in step. Each particle carries its own position, colour, size and motion values, which lets
 * particles born under the same settings differ.
 */
#pragma once

#include <vector>

#include "engine/nodes/Node.h"
#include "engine/render/BlendFunc.h"

namespace engine {

// A forward declaration is enough because this header handles textures by pointer alone; code that
// calls into one needs its full definition.
class Texture;

// One particle of a system, in the system's space.
struct Particle {
    Point pos;
    Point startPos;
    Color4F color;
    // Colour, size, rotation and radius are each paired with a delta, so a particle can carry its
    // own rate of change apart from the emitter's start and end settings.
    Color4F deltaColor;
    float size = 0.f;
    float deltaSize = 0.f;
    float rotation = 0.f;
    float deltaRotation = 0.f;
    // Zero by default, so a freshly built Particle has no life until this is filled in.
    float timeToLive = 0.f;
    // Gravity mode.
    Point dir;
    float radialAccel = 0.f;
    float tangentialAccel = 0.f;
    // Radius mode.
    float angle = 0.f;
    float degreesPerSecond = 0.f;
    float radius = 0.f;
    float deltaRadius = 0.f;
};

// A particle emitter. While on stage it emits at its rate up to its total,
// for its duration (kDurationInfinity: for ever), and moves its particles
// each frame. Every variance is drawn from the engine's random source, so a
// seeded source gives the same particles. Drawing uses the particles' state.
class ParticleSystem : public Node, public BlendProtocol {
public:
    enum class Mode { Gravity, Radius };
    enum class PositionType { Free, Relative, Grouped };
    // A marker, not a length of time. It is also the initial duration, so a system whose duration
    // is never set has no time limit.
    static constexpr float kDurationInfinity = -1.f;
    // A marker that shares its value with the two other constants here. The size setters store it
    // as given, so after setEndSize(-1) getEndSize returns -1 and not a resolved size.
    static constexpr float kStartSizeEqualToEndSize = -1.f;
    static constexpr float kStartRadiusEqualToEndRadius = -1.f;

    static ParticleSystem* createWithTotalParticles(unsigned total);
    ~ParticleSystem() override;
    bool init() override;
    bool initWithTotalParticles(unsigned total);

    // Changing the total drops the particles alive now and restarts.
    void setTotalParticles(unsigned total);
    unsigned getTotalParticles() const { return total_; }
    unsigned getParticleCount() const { return static_cast<unsigned>(particles_.size()); }
    // Gives the live list, not a copy. Adding or removing particles can invalidate references and
    // iterators into it, so don't keep them across calls that change the system.
    const std::vector<Particle>& getParticles() const { return particles_; }
    // Uses >= so that a list at or above the limit counts as full. With a total of 50, 49
    // particles give false and 50 give true; with the initial total of 0 an empty system is
    // already full.
    bool isFull() const { return particles_.size() >= total_; }
    bool isActive() const { return active_; }
    void resetSystem();
    void stopSystem();
    void setAutoRemoveOnFinish(bool on) { autoRemoveOnFinish_ = on; }
    bool isAutoRemoveOnFinish() const { return autoRemoveOnFinish_; }

    void setTexture(Texture* texture);
    Texture* getTexture() const { return texture_; }
    void setBlendAdditive(bool additive);
    // Worked out from the blend function, with no flag of its own: both factors must match
    // kSrcAlpha and kOne. Setting that same pair through setBlendFunc therefore makes this true as
    // well.
    bool isBlendAdditive() const { return blendFunc_ == BlendFunc::additive(); }
    void setBlendFunc(const BlendFunc& f) override { blendFunc_ = f; }
    BlendFunc getBlendFunc() const override { return blendFunc_; }

    // Changes the mode alone. Particles already in the list are not converted and keep whatever
    // values they hold for either mode.
    void setEmitterMode(Mode mode) { mode_ = mode; }
    Mode getEmitterMode() const { return mode_; }
    void setPositionType(PositionType type) { positionType_ = type; }
    PositionType getPositionType() const { return positionType_; }

    void setSourcePosition(const Point& p) { sourcePosition_ = p; }
    const Point& getSourcePosition() const { return sourcePosition_; }
    void setPosVar(const Point& p) { posVar_ = p; }
    const Point& getPosVar() const { return posVar_; }
    void setEmissionRate(float rate) { emissionRate_ = rate; }
    float getEmissionRate() const { return emissionRate_; }
    // Leaves the emission rate as it was; a caller that wants the rate to follow the lifetime must
    // set both.
    void setLife(float life) { life_ = life; }
    float getLife() const { return life_; }
    void setLifeVar(float v) { lifeVar_ = v; }
    float getLifeVar() const { return lifeVar_; }
    void setDuration(float d) { duration_ = d; }
    float getDuration() const { return duration_; }
    void setAngle(float a) { angle_ = a; }
    float getAngle() const { return angle_; }
    void setAngleVar(float v) { angleVar_ = v; }
    float getAngleVar() const { return angleVar_; }

    void setStartSize(float s) { startSize_ = s; }
    float getStartSize() const { return startSize_; }
    void setStartSizeVar(float v) { startSizeVar_ = v; }
    float getStartSizeVar() const { return startSizeVar_; }
    void setEndSize(float s) { endSize_ = s; }
    float getEndSize() const { return endSize_; }
    void setEndSizeVar(float v) { endSizeVar_ = v; }
    float getEndSizeVar() const { return endSizeVar_; }
    void setStartSpin(float s) { startSpin_ = s; }
    float getStartSpin() const { return startSpin_; }
    void setStartSpinVar(float v) { startSpinVar_ = v; }
    float getStartSpinVar() const { return startSpinVar_; }
    void setEndSpin(float s) { endSpin_ = s; }
    float getEndSpin() const { return endSpin_; }
    void setEndSpinVar(float v) { endSpinVar_ = v; }
    float getEndSpinVar() const { return endSpinVar_; }
    void setStartColor(const Color4F& c) { startColor_ = c; }
    const Color4F& getStartColor() const { return startColor_; }
    void setStartColorVar(const Color4F& c) { startColorVar_ = c; }
    const Color4F& getStartColorVar() const { return startColorVar_; }
    void setEndColor(const Color4F& c) { endColor_ = c; }
    const Color4F& getEndColor() const { return endColor_; }
    void setEndColorVar(const Color4F& c) { endColorVar_ = c; }
    const Color4F& getEndColorVar() const { return endColorVar_; }

    // Gravity mode.
    void setGravity(const Point& g) { gravity_ = g; }
    const Point& getGravity() const { return gravity_; }
    void setSpeed(float s) { speed_ = s; }
    float getSpeed() const { return speed_; }
    void setSpeedVar(float v) { speedVar_ = v; }
    float getSpeedVar() const { return speedVar_; }
    void setTangentialAccel(float a) { tangentialAccel_ = a; }
    float getTangentialAccel() const { return tangentialAccel_; }
    void setTangentialAccelVar(float v) { tangentialAccelVar_ = v; }
    float getTangentialAccelVar() const { return tangentialAccelVar_; }
    void setRadialAccel(float a) { radialAccel_ = a; }
    float getRadialAccel() const { return radialAccel_; }
    void setRadialAccelVar(float v) { radialAccelVar_ = v; }
    float getRadialAccelVar() const { return radialAccelVar_; }

    // Radius mode.
    void setStartRadius(float r) { startRadius_ = r; }
    float getStartRadius() const { return startRadius_; }
    void setStartRadiusVar(float v) { startRadiusVar_ = v; }
    float getStartRadiusVar() const { return startRadiusVar_; }
    void setEndRadius(float r) { endRadius_ = r; }
    float getEndRadius() const { return endRadius_; }
    void setEndRadiusVar(float v) { endRadiusVar_ = v; }
    float getEndRadiusVar() const { return endRadiusVar_; }
    void setRotatePerSecond(float d) { rotatePerSecond_ = d; }
    float getRotatePerSecond() const { return rotatePerSecond_; }
    void setRotatePerSecondVar(float v) { rotatePerSecondVar_ = v; }
    float getRotatePerSecondVar() const { return rotatePerSecondVar_; }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void draw() override;

private:
    void addParticle();

    // Its size is the living count, so dead particles must not be left in it, or getParticleCount
    // and isFull would count them.
    std::vector<Particle> particles_;
    unsigned total_ = 0;
    bool active_ = true;
    bool autoRemoveOnFinish_ = false;
    float elapsed_ = 0.f;
    float emitCounter_ = 0.f;
    Texture* texture_ = nullptr;
    // Starts as kOne with kOneMinusSrcAlpha, so isBlendAdditive is false until the blend function
    // is changed.
    BlendFunc blendFunc_ = BlendFunc::premultiplied();
    Mode mode_ = Mode::Gravity;
    PositionType positionType_ = PositionType::Free;

    Point sourcePosition_;
    Point posVar_;
    // Starts at zero, so a rate has to be set before the system can emit at one.
    float emissionRate_ = 0.f;
    float life_ = 0.f, lifeVar_ = 0.f;
    float duration_ = kDurationInfinity;
    float angle_ = 0.f, angleVar_ = 0.f;
    float startSize_ = 0.f, startSizeVar_ = 0.f, endSize_ = 0.f, endSizeVar_ = 0.f;
    float startSpin_ = 0.f, startSpinVar_ = 0.f, endSpin_ = 0.f, endSpinVar_ = 0.f;
    // The variances are zeroed in all four channels explicitly, so that an unset variance adds no
    // spread whatever Color4F's own default is. The start and end colours do take that default.
    Color4F startColor_, startColorVar_{0, 0, 0, 0}, endColor_, endColorVar_{0, 0, 0, 0};
    Point gravity_;
    float speed_ = 0.f, speedVar_ = 0.f;
    float tangentialAccel_ = 0.f, tangentialAccelVar_ = 0.f;
    float radialAccel_ = 0.f, radialAccelVar_ = 0.f;
    float startRadius_ = 0.f, startRadiusVar_ = 0.f, endRadius_ = 0.f, endRadiusVar_ = 0.f;
    float rotatePerSecond_ = 0.f, rotatePerSecondVar_ = 0.f;
};

}  // namespace engine
