#pragma once

#include "GameObject.h"
#include "LayoutLoaders.h"
#include "engine/layout/LayoutReader.h"

// Every stage object but the ball and the bullets, read from the layout file
// of its type. Interim: its layout members, the parameters the stage builder
// hands it, and its size and flags on entering; timers, paths, falls and
// contacts come with the full tile, which replaces this class.
class MapTile : public GameObject, public engine::MemberAssigner {
public:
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
    // becomes the origin; goals and pick-ups pass through, falling and
    // walking kinds are movers.
    void onEnter() override;
    // Spikes, enemies, cannons, thieves and scutepi burst: hidden, switched
    // off and removed in the next sub-step; other tiles do not burst.
    void burst();

    engine::Point mOrigin;
    engine::Point mStartPoint;
    engine::Point mEndPoint;
    float mRotationSpeed = 0;
    float mEffectiveTime = 10;
    float mRocketFireFactor = 1;
    float mDelay = 0;
    float mInterval = 1;
    int mFireDirection = -1;
};

using MapTileBuilderLoader = BuilderLoader<MapTile, GameObjectLoader>;
