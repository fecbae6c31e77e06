#pragma once

#include <optional>
#include <string>

#include "GameObject.h"
#include "BuilderLoader.h"
#include "engine/layout/LayoutReader.h"

// Every stage object but the ball and the bullets, read from the layout file
// of its type. Each kind acts on its own: blinking tiles vanish and return,
// moving spikes rise and fall, walkers shuttle along their paths, falling
// enemies shake, drop and come back, falling blocks drop and stack, the thief
// takes a goal, cannons fire; what an invincible ball touches bursts.
class MapTile : public GameObject, public engine::MemberAssigner {
public:
    // Every path is walked at this speed, in points a second.
    static constexpr float kPathSpeed = 130;

    static MapTile* create() { return engine::createAutoreleased<MapTile>(); }

    virtual engine::Point getStartPoint() const { return mStartPoint; }
    virtual void setStartPoint(const engine::Point& point) { mStartPoint = point; }
    virtual engine::Point getEndPoint() const { return mEndPoint; }
    virtual void setEndPoint(const engine::Point& point) { mEndPoint = point; }
    virtual float getRotationSpeed() const { return mRotationSpeed; }
    virtual void setRotationSpeed(float speed) { mRotationSpeed = speed; }
    virtual float getEffectiveTime() const { return mEffectiveTime; }
    virtual void setEffectiveTime(float seconds) { mEffectiveTime = seconds; }
    virtual float getRocketFireFactor() const { return mRocketFireFactor; }
    virtual void setRocketFireFactor(float factor) { mRocketFireFactor = factor; }
    void setDelay(float seconds) { mDelay = seconds; }
    void setInterval(float seconds) { mInterval = seconds; }
    void setFiredirection(int direction) { mFireDirection = direction; }

    bool onAssignMember(engine::Object* target, const std::string& memberName, engine::Node* node) override;
    // The collision size is the picture's own (unscaled); the position
    // becomes the origin; flags by kind; then the path speed and the timers
    // of blinking tiles, moving spikes and cannons.
    void onEnter() override;
    // One sub-step: falling, the falling enemy's wait, the path.
    void update(float dt) override;
    // What this tile does when it touches another object in a sub-step.
    void handleCollisionWith(GameObject* other) override;
    // A moving spike becomes harmful once risen and harmless once lowered.
    void animationCompleted(const std::string& sequenceName) override;

    // One cannon shot, unless a solid object stands in the next cell.
    void fire();
    // Spikes, enemies, cannons, thieves and scutepi burst with their own
    // effect: hidden, switched off and removed in the next sub-step; a thief
    // drops the goal it carries. Other tiles do not burst.
    void burst();
    // Back to the origin, at rest; a falling enemy shakes again.
    void reset();
    // The moving spike's toggle: up when lowered, down when raised.
    void moveUpDown();
    // The blinking tile's toggle.
    void blink();

    engine::Point mOrigin;
    engine::Point mStartPoint;
    engine::Point mEndPoint;
    float mRotationSpeed = 0;
    float mEffectiveTime = 10;
    float mRocketFireFactor = 1;
    float mDelay = 0;
    float mInterval = 1;
    int mFireDirection = -1;
    float mTimer = 0;
    bool mCarryingGoal = false;
    bool mSpikeUp = false;

private:
    // The timers' selectors.
    void onBlinkTimer(float dt);
    void onMoveUpDownTimer(float dt);
    void onFireTimer(float dt);
    // Shuttles between the two path points, x first, then y.
    void moveAlongPath(float dt);
    // The thief takes a goal it walks over.
    void takeGoal(GameObject* goal);
    // The goal a burst thief leaves behind, hopping once.
    void dropGoal();
    // Reads an effect at a point onto the play screen (nothing elsewhere),
    // at the given z or at the file's own.
    static void addEffect(const std::string& file, const engine::Point& at, std::optional<int> z);
};

using MapTileBuilderLoader = BuilderLoader<MapTile, GameObjectLoader>;
