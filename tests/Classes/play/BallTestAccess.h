/*
 * Gives tests direct access to members of a ball through static functions, without any state of
 * its own. Most of them return a reference, so one function serves both to set a ball up before a
 * step and to read the result after it. A reference is valid only as long as the ball lives.
 */
#pragma once

#include <string>

#include "Ball.h"

// The ball's own state, for tests that set a ball up in a mode or read back
// what a step did to it.
struct BallTestAccess {
    static bool& dead(Ball* b) { return b->mDead; }
    // 0 while the ball lives; otherwise DEATH_FALL or the type of the object that killed it, such
    // as OBJ_BULLET.
    static int& deathCause(Ball* b) { return b->mDeathCause; }
    static float& gravity(Ball* b) { return b->mGravity; }
    static float& deceleration(Ball* b) { return b->mDeceleration; }
    static bool& accelerating(Ball* b) { return b->mAccelerating; }
    static int& direction(Ball* b) { return b->mDirection; }
    static bool& canWarp(Ball* b) { return b->mCanWarp; }
    static bool& doubleJump(Ball* b) { return b->mDoubleJump; }
    static bool& infiniteDoubleJump(Ball* b) { return b->mInfiniteDoubleJump; }
    static bool& floating(Ball* b) { return b->mFloat; }
    static bool& reverse(Ball* b) { return b->mReverse; }
    static bool& invincible(Ball* b) { return b->mInvincible; }
    static bool& inRocket(Ball* b) { return b->mInRocket; }
    // Returned by value, so a test can compare the pointer but not replace it.
    static MapTile* lastRocket(Ball* b) { return b->mLastRocket; }
    static std::string& bounceAnim(Ball* b) { return b->mBounceAnim; }
    static std::string& verticalBounceAnim(Ball* b) { return b->mVerticalBounceAnim; }
    static std::string& horizontalBounceAnim(Ball* b) { return b->mHorizontalBounceAnim; }
    static engine::Node* ironEye(Ball* b) { return b->mIronEye; }
    static engine::Node* ironBack(Ball* b) { return b->mIronBack; }
};
