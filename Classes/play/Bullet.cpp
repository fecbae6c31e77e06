/*
 * Moves a cannon's shot and decides what ends its flight. In each CollisionWorld step the bullet
 * is updated first, then told of the ball if their boxes meet, then of the objects sharing its
 * cells. Ending the flight only raises mRemoved; the node leaves the field in the step after.
 */
#include "Bullet.h"

#include "Ball.h"
#include "GameLayer.h"
#include "SoundManager.h"
#include "Utils.h"
#include "engine/nodes/Sprite.h"

using namespace engine;

namespace {

// The play field, in points.
constexpr float kFieldWidth = 960;
constexpr float kFieldHeight = 640;

}  // namespace

bool Bullet::onAssignMember(Object* target, const std::string& memberName, Node* node) {
    LAYOUT_MEMBER(this, "mSprite", Sprite, mSprite);
    LAYOUT_MEMBER(this, "mBoundingBox", Node, mBoundingBox);
    return false;
}

void Bullet::onEnter() {
    GameObject::onEnter();
    if (mSprite) {
        mWidth = mSprite->getContentSize().width * mSprite->getScaleX();
        mHeight = mSprite->getContentSize().height * mSprite->getScaleY();
    }
    mType = OBJ_BULLET;
    // Being a mover is half of what the neighbour test in CollisionWorld asks for; the other half
    // is mMoving, set in update().
    mMover = true;
}

void Bullet::onExit() {
    mCannon = nullptr;
    GameObject::onExit();
}

void Bullet::update(float t) {
    // At zero speed the bullet is left out of the neighbour test but can still meet the ball.
    mMoving = mVx != 0 || mVy != 0;
    setPosition(getPositionX() + mVx * t, getPositionY() + mVy * t);
    // Only once nothing of it is left on the field.
    const Rect r = getBoundingRect();
    if (r.getMaxX() < 0 || r.getMinX() > kFieldWidth || r.getMaxY() < 0 || r.getMinY() > kFieldHeight)
        mRemoved = true;
}

void Bullet::handleCollisionWith(GameObject* other) {
    if (!other) return;
    if (auto* ball = other->getType() == OBJ_BALL ? dynamic_cast<Ball*>(other) : nullptr) {
        // A normal ball dies of it in its own resolution.
        if (!ball->isInvincible()) return;
        SoundManager::sharedManager()->playFX(FX_BURST);
        mRemoved = true;
        // The node stays until the next step, so this keeps further neighbours from being handed
        // to it meanwhile.
        mDisabled = true;
        setVisible(false);
        if (auto* game = dynamic_cast<GameLayer*>(BaseLayer::getRunningLayer()))
            if (Node* effect =
                    Utils::readNodeFromLayoutFile("effect/effect_burst_cannon.ccbi", getPositionX(), getPositionY())) {
                effect->setScale(0.5f);
                game->addChild(effect, 999);
            }
        return;
    }
    const int type = other->getType();
    // The cannon is matched by address, so whatever its type, the one that was set is passed by.
    if (type == OBJ_GOAL || type == OBJ_THIEF || type == OBJ_BULLET || type == OBJ_ENEMY || type == OBJ_SCUTEPI ||
        other == mCannon.get())
        return;
    // Without an effect or a sound.
    mRemoved = true;
}
