/*
 * Turns touches into ball moves, telling a double tap from separate taps by side and elapsed time.
 * advance has to be fed game time so that a tap expires. With a double jump held, a second touch
 * on the same side after 0.2 s jumps; after 0.3 s it only steers.
 */
#include "TouchSteering.h"

#include "Ball.h"
#include "MapTile.h"
#include "engine/nodes/Sprite.h"

using namespace engine;

int TouchSteering::sideOf(float x, float width) {
    const float half = width / 2;
    return x > half ? 1 : -1;
}

void TouchSteering::touchDown(Ball* ball, int side) {
    if (ball->isInRocket()) {
        // The tap state stays as it was.
        if (MapTile* rocket = ball->getRocket()) {
            Node* sprite = rocket->getSprite();
            ball->fire(sprite ? sprite->getRotation() : rocket->getRotation());
        }
        return;
    }
    if (mTapPending && mTapTimer < kDoubleTapWindow && ball->hasDoubleJump() && side == mTapDirection) {
        ball->doubleJumpTo(side);
        // Forgetting the tap makes a third quick touch start a new pair.
        mTapPending = false;
        mTapDirection = 0;
    } else {
        ball->accelerateTo(side);
        mTapDirection = side;
        mTapPending = true;
    }
    mTapTimer = 0;
}

void TouchSteering::lift(Ball* ball) {
    ball->accelerateTo(0);
}

void TouchSteering::advance(float dt) {
    mTapTimer += dt;
    if (mTapTimer > kDoubleTapWindow) reset();
}

void TouchSteering::reset() {
    mTapPending = false;
    mTapDirection = 0;
    mTapTimer = 0;
}
