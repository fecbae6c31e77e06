#include "MapTile.h"

#include <algorithm>

#include "Ball.h"
#include "Bullet.h"
#include "DataManager.h"
#include "GameLayer.h"
#include "SoundManager.h"
#include "Utils.h"
#include "engine/actions/Actions.h"
#include "engine/base/Scheduler.h"
#include "engine/nodes/Sprite.h"

using namespace engine;

namespace {

constexpr float kGravity = 1000;
constexpr float kBlinkPeriod = 3;
constexpr float kSpikePeriod = 2;
// How long a falling enemy shakes before it drops.
constexpr float kFallWait = 2;
// Within the scheduler's tolerance, so 120 steps of 1/60 s make 2 s.
constexpr float kTimeTolerance = 1e-4f;
constexpr float kBulletSpeed = 200;
// Above everything on the field.
constexpr int kBurstZ = 999;
// The goals' depth on the field.
constexpr int kGoalZ = 1;

GameLayer* playScreen() {
    return dynamic_cast<GameLayer*>(BaseLayer::getRunningLayer());
}

bool isPickUp(int type) {
    return type == OBJ_ITEM_DOUBLEJUMP || type == OBJ_ITEM_INFINITE_DOUBLEJUMP || type == OBJ_ITEM_FLOAT ||
           type == OBJ_ITEM_REVERSE || type == OBJ_ITEM_INVINCIBLE;
}

// The unit step of each fire direction, up, right, down, left.
bool fireStep(int direction, Point& step) {
    static const Point kSteps[] = {Point(0, 1), Point(1, 0), Point(0, -1), Point(-1, 0)};
    if (direction < FIRE_UP || direction > FIRE_LEFT) return false;
    step = kSteps[direction];
    return true;
}

// Moves one coordinate along the path and turns at the far end: exactly at
// the end reached, the speed reversed.
void shuttle(float& position, float& speed, float a, float b, float dt) {
    position += speed * dt;
    if (speed > 0) {
        const float far = std::max(a, b);
        if (position >= far) {
            position = far;
            speed = -speed;
        }
    } else {
        const float near = std::min(a, b);
        if (position <= near) {
            position = near;
            speed = -speed;
        }
    }
}

}  // namespace

bool MapTile::onAssignMember(Object* target, const std::string& memberName, Node* node) {
    LAYOUT_MEMBER(this, "mSprite", Sprite, mSprite);
    LAYOUT_MEMBER(this, "mBoundingBox", Node, mBoundingBox);
    return false;
}

void MapTile::onEnter() {
    GameObject::onEnter();
    if (mSprite) {
        mWidth = mSprite->getContentSize().width;
        mHeight = mSprite->getContentSize().height;
    }
    mOrigin = getPosition();
    if (mType == OBJ_ENEMY_FALL || mType == OBJ_FALL || mType == OBJ_THIEF || mType == OBJ_SCUTEPI) mMover = true;
    if (mType == OBJ_GOAL || isPickUp(mType)) mPassThrough = true;

    switch (mType) {
        case OBJ_ENEMY:
        case OBJ_MOVE:
        case OBJ_THIEF:
        case OBJ_SCUTEPI:
            if (mStartPoint.x != mEndPoint.x)
                mVx = mStartPoint.x < mEndPoint.x ? kPathSpeed : -kPathSpeed;
            else
                mVy = mStartPoint.y < mEndPoint.y ? kPathSpeed : -kPathSpeed;
            break;
        case OBJ_BLINK:
            // Without a delay the first toggle waits one period.
            schedule(selSchedule(&MapTile::onBlinkTimer), kBlinkPeriod, Scheduler::kRepeatForever,
                     mDelay > 0 ? mDelay : 0);
            break;
        case OBJ_SPIKE_MOVE:
            // Lowered and harmless until it has risen.
            mDisabled = true;
            schedule(selSchedule(&MapTile::onMoveUpDownTimer), kSpikePeriod, Scheduler::kRepeatForever,
                     mDelay > 0 ? mDelay : 0);
            break;
        case OBJ_CANNON: {
            Point step;
            if (mSprite && fireStep(mFireDirection, step)) mSprite->setRotation(90.f * mFireDirection);
            schedule(selSchedule(&MapTile::onFireTimer), mInterval, Scheduler::kRepeatForever, 0);
            break;
        }
        default:
            break;
    }
}

// ---- the step ----

void MapTile::update(float t) {
    mMoving = mVx != 0 || mVy != 0;
    mTimer += t;

    if (mFalling) {
        setPositionY(getPositionY() + mVy * t);
        mVy -= kGravity * t;
        // Gone below the bottom of the field.
        if (getBoundingRect().getMaxY() <= 0) {
            if (mType == OBJ_ENEMY_FALL)
                reset();
            else if (mType == OBJ_FALL)
                mRemoved = true;
        }
    }

    // Every further wait drops it again, falling or not.
    if (mType == OBJ_ENEMY_FALL && mTimer + kTimeTolerance >= kFallWait) {
        runAnimation("stop");
        mFalling = true;
        mTimer = 0;
    }

    moveAlongPath(t);
}

void MapTile::moveAlongPath(float t) {
    const Point none;
    if (mStartPoint == none || mEndPoint == none || mStartPoint == mEndPoint) return;
    Point p = getPosition();
    shuttle(p.x, mVx, mStartPoint.x, mEndPoint.x, t);
    shuttle(p.y, mVy, mStartPoint.y, mEndPoint.y, t);
    setPosition(p);
}

// ---- contacts ----

void MapTile::handleCollisionWith(GameObject* other) {
    if (!other) return;
    auto* ball = other->getType() == OBJ_BALL ? dynamic_cast<Ball*>(other) : nullptr;
    if (ball && ball->isInvincible()) {
        // A scutepi is only ever beaten by a stomp.
        if (mType != OBJ_SCUTEPI) burst();
        return;
    }
    const int type = other->getType();
    const Rect me = getBoundingRect();
    const Rect it = other->getBoundingRect();
    switch (mType) {
        case OBJ_ENEMY_FALL:
            // Come down onto it.
            if (type != OBJ_GOAL && type != OBJ_ENEMY && type != OBJ_BULLET && me.getMinY() <= it.getMaxY() &&
                me.getMaxY() > it.getMaxY())
                reset();
            break;
        case OBJ_FALL:
            // Lands on what is solid, at rest and lower; a resting falling
            // block landed on falls in its turn.
            if (!other->mPassThrough && type != OBJ_BALL && type != OBJ_ENEMY && type != OBJ_BULLET &&
                !other->mFalling && it.getMinY() < me.getMinY() && it.getMaxY() < me.getMaxY()) {
                mFalling = false;
                mVx = mVy = 0;
                setPositionY(it.getMaxY() + me.size.height / 2 + 2);
                if (type == OBJ_FALL) other->mFalling = true;
            }
            break;
        case OBJ_THIEF:
            if (type == OBJ_GOAL && !mCarryingGoal) takeGoal(other);
            break;
        default:
            break;
    }
}

void MapTile::takeGoal(GameObject* goal) {
    // A goal without its picture is taken all the same.
    if (Sprite* picture = Sprite::createWithSpriteFrameName(Utils::getSpriteFileNameForGameobject(OBJ_GOAL))) {
        picture->setScale(0.8f);
        if (mSprite) picture->setPosition(mSprite->getPosition());
        addChild(picture, mSprite ? mSprite->getZOrder() - 1 : -1);
    }
    runAnimation("fill");
    // Still not collected: the stage waits for it to be dropped.
    goal->mRemoved = true;
    goal->mDisabled = true;
    goal->setVisible(false);
    mCarryingGoal = true;
}

// ---- timelines and timers ----

void MapTile::animationCompleted(const std::string& name) {
    if (mType != OBJ_SPIKE_MOVE) return;
    if (name == "up" || name == "stay up") {
        mDisabled = false;
        mSpikeUp = true;
        runAnimation("stay up");
    } else if (name == "down" || name == "stay down") {
        mSpikeUp = false;
        mDisabled = true;
        runAnimation("stay down");
    }
}

void MapTile::blink() {
    mDisabled = !mDisabled;
    runAnimation(mDisabled ? "disappear" : "appear");
}

void MapTile::moveUpDown() {
    runAnimation(mSpikeUp ? "down" : "up");
}

void MapTile::onBlinkTimer(float) {
    blink();
}

void MapTile::onMoveUpDownTimer(float) {
    moveUpDown();
}

void MapTile::onFireTimer(float) {
    fire();
}

void MapTile::fire() {
    GameLayer* game = playScreen();
    Point step;
    // Any other direction turns nothing and fires nothing.
    if (!game || !fireStep(mFireDirection, step)) return;
    const Point at = getPosition();
    if (game->existCollidingBlockAtPoint(Point(at.x + GRID_CELL * step.x, at.y + GRID_CELL * step.y))) return;
    auto* bullet = dynamic_cast<Bullet*>(
        Utils::readNodeFromLayoutFile(Utils::getLayoutFilePathForGameobject(OBJ_BULLET), at.x, at.y));
    if (!bullet) return;
    bullet->setVx(kBulletSpeed * step.x);
    bullet->setVy(kBulletSpeed * step.y);
    bullet->setCannon(this);
    // Under the cannon, so it slides out from beneath it.
    game->addChild(bullet, getZOrder() - 1);
}

void MapTile::reset() {
    setPosition(mOrigin);
    mFalling = false;
    mTimer = 0;
    mVx = mVy = 0;
    if (mType == OBJ_ENEMY_FALL) runAnimation("shake");
}

// ---- bursting ----

void MapTile::addEffect(const std::string& file, const Point& at, std::optional<int> z) {
    GameLayer* game = playScreen();
    if (!game) return;
    Node* effect = Utils::readNodeFromLayoutFile(file, at.x, at.y);
    if (!effect) return;
    if (z)
        game->addChild(effect, *z);
    else
        game->addChild(effect);
}

void MapTile::burst() {
    Point at = getPosition();
    std::string file;
    std::optional<int> z = kBurstZ;
    switch (mType) {
        // The thief's effect has always been spelled so.
        case OBJ_THIEF:
            file = "effect/effect_burst_theif.ccbi";
            z.reset();
            break;
        case OBJ_SCUTEPI:
            file = "effect/effect_burst_scutepi.ccbi";
            z.reset();
            break;
        case OBJ_SPIKE:
            file = "effect/effect_burst_spike.ccbi";
            break;
        case OBJ_SPIKE_MOVE:
            // Where the rising picture stands now.
            file = "effect/effect_burst_spike.ccbi";
            if (mSprite) at = at + mSprite->getPosition();
            break;
        case OBJ_ENEMY_FALL:
            file = "effect/effect_burst_enemy_fall.ccbi";
            break;
        case OBJ_ENEMY:
            // By the world selected last, a special world's too.
            file = Utils::stringFormat("effect/effect_burst_enemy%02d.ccbi",
                                       DataManager::sharedManager()->getSelectedWorldIndex() + 1);
            break;
        case OBJ_CANNON:
            file = "effect/effect_burst_cannon.ccbi";
            break;
        default:
            return;
    }
    addEffect(file, at, z);
    if (mType == OBJ_THIEF && mCarryingGoal) dropGoal();
    SoundManager::sharedManager()->playFX(FX_BURST);
    mRemoved = true;
    mDisabled = true;
    setVisible(false);
}

void MapTile::dropGoal() {
    mCarryingGoal = false;
    GameLayer* game = playScreen();
    if (!game) return;
    const Point at = getPosition();
    auto* goal = dynamic_cast<GameObject*>(
        Utils::readNodeFromLayoutFile(Utils::getLayoutFilePathForGameobject(OBJ_GOAL), at.x, at.y));
    if (!goal) return;
    game->addChild(goal, kGoalZ);
    goal->runAction(JumpBy::create(0.3f, Point(0, 0), 10, 1));
}
