#pragma once

#include <string>

#include "GameObject.h"
#include "LayoutLoaders.h"
#include "engine/layout/LayoutReader.h"

namespace engine {
class Array;
}

class MapTile;
struct CostumeSetInfo;

// What killed the ball, besides the type of the object that did.
enum DeathCause {
    DEATH_STUCK = 88,
    DEATH_FALL = 99,
};

// The player's ball, read from "gameobjects/ball.ccbi": moved by input and
// gravity in each sub-step, bounced, warped and launched by what it touches,
// dressed in the selected costume.
class Ball : public GameObject, public engine::MemberAssigner {
public:
    static Ball* create() { return engine::createAutoreleased<Ball>(); }
    ~Ball() override;

    bool onAssignMember(engine::Object* target, const std::string& memberName, engine::Node* node) override;
    // Hides the decorations, takes the costume's bounce names, sets the
    // collision size and the rates, and bounces once.
    void onEnter() override;

    // One sub-step: input, gravity, move, and the field's limits.
    void update(float dt) override;
    // -1, +1, or 0 for a lifted finger; turned round under reverse controls.
    void accelerateTo(int dir);
    void doubleJumpTo(int dir);
    // Leaves the launcher at 90 degrees minus its sprite's rotation.
    void fire(float rotation);
    void switchDirection();
    // Nothing in the game calls it.
    void reset(const engine::Point& point);
    // Every object the ball touched in one sub-step, in the order found.
    void handleCollisionWithArray(engine::Array* objects);

    // Timed callbacks.
    void handleGameover(float dt);
    void resetCanWarp(float dt);
    void resetRocket(float dt);
    void removeInvincible(float dt);

    void setRocket(MapTile* rocket);
    void setLastRocket(MapTile* rocket);

    engine::Node* mIronEye = nullptr;   // retained
    engine::Node* mIronBack = nullptr;  // retained
    const CostumeSetInfo* mCostume = nullptr;  // owned by the catalogue
    std::string mBounceAnim;
    std::string mVerticalBounceAnim;
    std::string mHorizontalBounceAnim;
    bool mAccelerating = false;
    int mDirection = 0;
    float mDeceleration = 0;
    float mGravity = 0;
    int mDeathCause = 0;
    bool mCanWarp = true;
    bool mDoubleJump = false;
    bool mInfiniteDoubleJump = false;
    bool mFloat = false;
    bool mReverse = false;
    bool mInvincible = false;
    bool mDead = false;
    bool mInRocket = false;
    MapTile* mRocket = nullptr;      // retained while set
    MapTile* mLastRocket = nullptr;  // retained while set

private:
    // The box's size and anchor, from "mBoundingBox" (else the picture's).
    engine::Size boxSize() const;
    engine::Point boxAnchor() const;
    // Reads an effect at a point and adds it to the ball's parent.
    void addEffect(const char* file, const engine::Point& at, int z);
    // Killed by a contact (squeezed, an enemy, a spike, a dash into a wall).
    void dieOfContact(bool removed);
    // The pick-up's mode, with the others switched off.
    void takePickup(GameObject* item);
    void setMode(bool doubleJump, bool infinite, bool floatMode, bool reverse, bool invincible);
};

using BallBuilderLoader = BuilderLoader<Ball, GameObjectLoader>;
