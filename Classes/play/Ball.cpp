#include "Ball.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "CostumeSetInfo.h"
#include "DataManager.h"
#include "GameLayer.h"
#include "MapTile.h"
#include "SoundManager.h"
#include "Utils.h"
#include "engine/base/Containers.h"
#include "engine/nodes/Sprite.h"

using namespace engine;

namespace {

constexpr float kInputStep = 20;
constexpr float kInputCap = 180;
constexpr float kOverCapSlowDown = 8;
constexpr float kFloatInputStep = 12;
constexpr float kFloatInputCap = 300;
constexpr float kFloatRise = 9.333f;
constexpr float kFloatRiseCap = 400;
constexpr float kFloatSink = 8;
constexpr float kGravity = 1000;
constexpr float kDeceleration = 8;
constexpr float kBounce = 320;
constexpr float kHighJump = 554.2562f;
constexpr float kDash = 375;

GameLayer* playScreen() {
    return dynamic_cast<GameLayer*>(BaseLayer::getRunningLayer());
}

float clampf(float v, float lo, float hi) {
    return std::max(lo, std::min(hi, v));
}

bool isOneOf(int type, std::initializer_list<int> types) {
    return std::find(types.begin(), types.end(), type) != types.end();
}

float sign(float v) {
    return v > 0 ? 1.f : -1.f;
}

}  // namespace

Ball::~Ball() {
    releaseAndNull(mIronEye);
    releaseAndNull(mIronBack);
    releaseAndNull(mRocket);
    releaseAndNull(mLastRocket);
}

bool Ball::onAssignMember(Object* target, const std::string& memberName, Node* node) {
    LAYOUT_MEMBER(this, "mSprite", Sprite, mSprite);
    LAYOUT_MEMBER(this, "mBoundingBox", Node, mBoundingBox);
    LAYOUT_MEMBER(this, "mIronEye", Node, mIronEye);
    LAYOUT_MEMBER(this, "mIronBack", Node, mIronBack);
    return false;
}

void Ball::onEnter() {
    GameObject::onEnter();
    if (mIronEye) mIronEye->setVisible(false);
    if (mIronBack) mIronBack->setVisible(false);

    DataManager* dm = DataManager::sharedManager();
    mCostume = dm->getCostumeSetInfo(dm->getSelectedCostumeUid());
    // A uid the catalogue lacks wears the plain ball.
    if (!mCostume) mCostume = dm->getCostumeSetInfo("costume.none");
    mBounceAnim = mCostume ? mCostume->bounce : std::string();
    mVerticalBounceAnim = mCostume ? mCostume->v_bounce : std::string();
    mHorizontalBounceAnim = mCostume ? mCostume->h_bounce : std::string();
    if (!dm->getIsSpecialWorldSelected() && dm->getWorldID(dm->getSelectedWorldIndex()) == "world08") {
        mBounceAnim = "naked";
        mVerticalBounceAnim = "bounce_vertical_naked";
        mHorizontalBounceAnim = "bounce_horizontal_naked";
    }

    if (mSprite) {
        const Size& size = mSprite->getContentSize();
        mWidth = size.width * mSprite->getScaleX();
        mHeight = size.height * mSprite->getScaleY();
    }
    mMover = true;
    mType = OBJ_BALL;
    mGravity = kGravity;
    mDeceleration = kDeceleration;
    if (!mBounceAnim.empty()) runAnimation(mBounceAnim);
}

void Ball::setRocket(MapTile* rocket) {
    if (rocket) rocket->retain();
    releaseAndNull(mRocket);
    mRocket = rocket;
}

void Ball::setLastRocket(MapTile* rocket) {
    if (rocket) rocket->retain();
    releaseAndNull(mLastRocket);
    mLastRocket = rocket;
}

Size Ball::boxSize() const {
    if (mBoundingBox) return mBoundingBox->getContentSize();
    return Size(mWidth, mHeight);
}

Point Ball::boxAnchor() const {
    if (mBoundingBox) return mBoundingBox->getAnchorPoint();
    if (mSprite) return mSprite->getAnchorPoint();
    return Point(0.5f, 0.5f);
}

void Ball::addEffect(const char* file, const Point& at, int z) {
    Node* parent = getParent();
    if (!parent) return;
    if (Node* effect = Utils::readNodeFromLayoutFile(file, at.x, at.y)) parent->addChild(effect, z);
}

// ---- movement ----

void Ball::update(float t) {
    if (mDead || mInRocket) return;
    const Point next(getPositionX() + mVx * t, getPositionY() + mVy * t);

    if (mAccelerating) {
        mDeceleration = kDeceleration;
        mGravity = kGravity;
        if (mFloat) {
            mVx = clampf(mVx + kFloatInputStep * mDirection, -kFloatInputCap, kFloatInputCap);
            mVy = std::min(mVy + kFloatRise, kFloatRiseCap);
        } else {
            if (std::fabs(mVx) <= kInputCap) {
                mVx = clampf(mVx + kInputStep * mDirection, -kInputCap, kInputCap);
            } else if (mDirection != 0 && (mDirection > 0) == (mVx > 0)) {
                // After a dash or a launch the ball slows back to the cap.
                mVx -= kOverCapSlowDown * sign(mVx);
            } else {
                mVx += kInputStep * mDirection;
            }
            mVy -= mGravity * t;
        }
    } else {
        if (mVx > 0)
            mVx = std::max(0.f, mVx - mDeceleration);
        else if (mVx < 0)
            mVx = std::min(0.f, mVx + mDeceleration);
        if (mFloat)
            mVy -= kFloatSink;
        else
            mVy -= mGravity * t;
    }

    setPosition(next);

    const Rect box = getBoundingRect();
    if (box.getMaxY() < -100 || box.getMinY() > 840 || box.getMinX() < -960 || box.getMaxX() > 1920) {
        mDead = true;
        mRemoved = true;
        mDisabled = true;
        SoundManager::sharedManager()->playFX(FX_DIE);
        mDeathCause = DEATH_FALL;
        scheduleOnce(selSchedule(&Ball::handleGameover), 0.7f);
    }
}

void Ball::accelerateTo(int dir) {
    mAccelerating = dir != 0;
    mDirection = mReverse ? -dir : dir;
}

void Ball::doubleJumpTo(int dir) {
    if (mDead) return;
    SoundManager::sharedManager()->playFX(FX_DOUBLE_JUMP);
    addEffect("effect/effect_item.ccbi", getPosition(), 10);
    if (!mInfiniteDoubleJump) {
        if (!mBounceAnim.empty()) runAnimation(mBounceAnim);
        mDoubleJump = false;
    }
    mAccelerating = true;
    // Reverse controls do not turn a double jump round.
    mDirection = dir;
    mVy = 300;
    mVx = 430.f * dir;
}

void Ball::fire(float rotation) {
    const float factor = mRocket ? mRocket->getRocketFireFactor() : 1.f;
    const float speed = 500.f * factor;
    const double angle = (90.0 - rotation) * M_PI / 180.0;
    mVx = static_cast<float>(speed * std::cos(angle));
    mVy = static_cast<float>(speed * std::sin(angle));
    setVisible(true);
    mInRocket = false;
    setLastRocket(mRocket);
    setRocket(nullptr);
    mAccelerating = false;
    mGravity = kGravity;
    mDeceleration = 0;
    scheduleOnce(selSchedule(&Ball::resetRocket), 0.1f);
}

void Ball::switchDirection() {
    mDirection = -mDirection;
}

void Ball::reset(const Point& point) {
    mDead = false;
    mVx = mVy = 0;
    mGravity = kGravity;
    mDeceleration = kDeceleration;
    setPosition(point);
}

// ---- timers ----

void Ball::handleGameover(float) {
    GameLayer* game = playScreen();
    if (!game) return;
    game->mDeathCause = mDeathCause;
    game->handleGameover();
}

void Ball::resetCanWarp(float) {
    mCanWarp = true;
}

void Ball::resetRocket(float) {
    if (!mLastRocket) return;
    mLastRocket->runAnimation("stop");
    mLastRocket->mDisabled = false;
    setLastRocket(nullptr);
}

void Ball::removeInvincible(float) {
    if (!mInvincible) return;
    addEffect("effect/effect_item.ccbi", getPosition(), 10);
    SoundManager::sharedManager()->playFX(FX_ITEM);
    runAnimation("normal");
    mInvincible = false;
}

// ---- contacts ----

void Ball::dieOfContact(bool removed) {
    mDead = true;
    // A spike or a dash into a wall leaves the flag as it was.
    if (removed) mRemoved = true;
    mDisabled = true;
    setVisible(false);
    SoundManager::sharedManager()->playFX(FX_DIE);
    addEffect("effect/effect_burst.ccbi", getPosition(), 10);
    scheduleOnce(selSchedule(&Ball::handleGameover), 1.5f);
}

void Ball::setMode(bool doubleJump, bool infinite, bool floatMode, bool reverse, bool invincible) {
    // The held input keeps its screen direction when reverse controls flip.
    if (mReverse != reverse) mDirection = -mDirection;
    mDoubleJump = doubleJump;
    mInfiniteDoubleJump = infinite;
    mFloat = floatMode;
    mReverse = reverse;
    mInvincible = invincible;
}

void Ball::takePickup(GameObject* item) {
    item->mRemoved = true;
    if (mInvincible) unschedule(selSchedule(&Ball::removeInvincible));
    switch (item->getType()) {
        case OBJ_ITEM_DOUBLEJUMP:
            // A second one is used up without changing the ball.
            if (!mDoubleJump) {
                runAnimation("doublejump");
                setMode(true, mInfiniteDoubleJump, false, false, false);
            }
            break;
        case OBJ_ITEM_INFINITE_DOUBLEJUMP:
            runAnimation("infinite_doublejump");
            setMode(true, true, false, false, false);
            break;
        case OBJ_ITEM_FLOAT:
            runAnimation("float");
            setMode(false, false, true, false, false);
            mVx = mVy = 0;
            break;
        case OBJ_ITEM_REVERSE:
            runAnimation("reverse");
            setMode(false, false, false, true, false);
            break;
        case OBJ_ITEM_INVINCIBLE: {
            runAnimation("invincible");
            setMode(false, false, false, false, true);
            auto* tile = dynamic_cast<MapTile*>(item);
            const float time = tile ? tile->getEffectiveTime() : 10.f;
            // 0 or less: for the rest of the attempt.
            if (time > 0) scheduleOnce(selSchedule(&Ball::removeInvincible), time);
            break;
        }
        default:
            break;
    }
    addEffect("effect/effect_item.ccbi", item->getPosition(), 10);
    SoundManager::sharedManager()->playFX(FX_ITEM);
}

void Ball::handleCollisionWithArray(Array* objects) {
    if (!objects || mInRocket || mDead) return;
    // Keeps every touched object alive while handlers run.
    objects->retain();
    struct Releaser {
        Array* a;
        ~Releaser() { a->release(); }
    } releaser{objects};

    const Rect B = getBoundingRect();
    const Size box = boxSize();
    const Point anchor = boxAnchor();
    GameLayer* game = playScreen();
    SoundManager* sound = SoundManager::sharedManager();

    std::vector<GameObject*> solids;
    bool deadly = false;
    int fx = FX_BOUNCE;
    int face = -1;

    for (std::size_t i = 0; i < objects->count(); ++i) {
        auto* object = dynamic_cast<GameObject*>(objects->objectAtIndex(i));
        if (!object) continue;
        const int type = object->getType();
        if (mInvincible && isOneOf(type, {OBJ_ENEMY, OBJ_ENEMY_FALL, OBJ_THIEF, OBJ_BULLET, OBJ_SPIKE, OBJ_CANNON,
                                          OBJ_SPIKE_MOVE}))
            continue;

        if (type == OBJ_WARP && mCanWarp) {
            const Rect W = object->getBoundingRect();
            int side = 0;
            if (B.getMinY() <= W.getMaxY() && B.getMaxY() > W.getMaxY() && mVy < 0) {
                side = 0;
            } else if (B.getMaxY() >= W.getMinY() && B.getMinY() < W.getMinY() && mVy > 0) {
                side = 0;
            } else if (B.getMaxX() >= W.getMinX() && B.getMinX() < W.getMinX()) {
                side = 1;
            } else if (B.getMinX() <= W.getMaxX() && B.getMaxX() > W.getMaxX()) {
                side = -1;
            }
            if (side != 0) {
                auto* tile = dynamic_cast<MapTile*>(object);
                const Point end = tile ? tile->getEndPoint() : object->getPosition();
                setPosition(Point(end.x + 29.f * side, end.y));
                mVx = 350.f * side;
                mVy = 50;
                mGravity = kGravity;
                mDeceleration = kDeceleration;
                mCanWarp = false;
                scheduleOnce(selSchedule(&Ball::resetCanWarp), 1.f);
                return;
            }
        }

        if (!object->mPassThrough) solids.push_back(object);

        switch (type) {
            case OBJ_ELECTRIC:
            case OBJ_ENEMY:
            case OBJ_ENEMY_FALL:
            case OBJ_BULLET:
            case OBJ_SPIKE_MOVE:
                if (!mInvincible) {
                    deadly = true;
                    mDeathCause = type;
                }
                break;
            case OBJ_THIEF:
            case OBJ_SCUTEPI: {
                const Rect R = object->getBoundingRect();
                const bool stomp = B.getMinY() <= R.getMaxY() && B.getMaxY() > R.getMaxY() && mVy < 0;
                if (!stomp && (type == OBJ_SCUTEPI || !mInvincible)) {
                    deadly = true;
                    mDeathCause = type;
                }
                break;
            }
            case OBJ_ROCKET: {
                auto* tile = dynamic_cast<MapTile*>(object);
                if (tile && tile->getRotationSpeed() > 0) {
                    tile->setAnimationStretchFactor(1.f / tile->getRotationSpeed());
                    tile->runAnimation("spin");
                }
                setPosition(object->getPosition());
                object->mDisabled = true;
                setRocket(tile);
                mInRocket = true;
                setVisible(false);
                return;
            }
            case OBJ_GOAL:
                object->mRemoved = true;
                object->mDisabled = true;
                object->setVisible(false);
                if (game) game->collideWithGoal(object);
                sound->playFX(FX_GOAL);
                break;
            case OBJ_ITEM_DOUBLEJUMP:
            case OBJ_ITEM_INFINITE_DOUBLEJUMP:
            case OBJ_ITEM_FLOAT:
            case OBJ_ITEM_REVERSE:
            case OBJ_ITEM_INVINCIBLE:
                takePickup(object);
                break;
            default:
                break;
        }
    }

    // Squeezed between blinking tiles: stuck, invincible or not.
    float squeezed = 0;
    for (GameObject* solid : solids)
        if (solid->getType() == OBJ_BLINK) {
            const Rect overlap = B.intersection(solid->getBoundingRect());
            squeezed += overlap.size.width * overlap.size.height;
        }
    const bool stuck = squeezed >= 0.9f * B.size.width * B.size.height;
    if (stuck) mDeathCause = DEATH_STUCK;
    if (stuck || deadly) {
        dieOfContact(true);
        return;
    }
    if (solids.empty()) return;
    mDeceleration = kDeceleration;
    mGravity = kGravity;

    auto placeAbove = [&](const Rect& r) { setPositionY(r.getMaxY() + box.height * anchor.y + 1); };
    auto placeBelow = [&](const Rect& r) { setPositionY(r.getMinY() - box.height * anchor.y - 1); };
    auto placeLeft = [&](const Rect& r) { setPositionX(r.getMinX() - box.width * anchor.x - 1); };
    auto placeRight = [&](const Rect& r) { setPositionX(r.getMaxX() + box.width * anchor.x + 1); };

    // A landing: the bounce, or the jump block's higher one.
    auto land = [&](const Rect& r, GameObject* o) {
        placeAbove(r);
        if (mFloat) {
            mVx = mVy = 0;
        } else {
            mVx = clampf(mVx, -kInputCap, kInputCap);
            if (o->getType() == OBJ_JUMP) {
                mVy = kHighJump;
                o->runAnimation("bounce");
                fx = FX_HIGH_JUMP;
            } else {
                mVy = kBounce;
            }
        }
        face = 0;
    };

    // The tiles' answers to the face found; true when the ball died.
    auto react = [&](GameObject* o) -> bool {
        const int g = o->getType();
        switch (g) {
            case OBJ_WEAK:
            case OBJ_CANNON:
                if (face == 0) {
                    sound->playFX(FX_BURST);
                    o->mRemoved = true;
                    if (g == OBJ_CANNON) addEffect("effect/effect_burst_cannon.ccbi", o->getPosition(), 5);
                }
                return false;
            case OBJ_FALL:
                if (face == 0) o->mFalling = true;
                return false;
            case OBJ_SPIKE:
                if ((face == 0 || face == 2 || face == 3) && !mInvincible) {
                    mDeathCause = OBJ_SPIKE;
                    dieOfContact(false);
                    return true;
                }
                return false;
            case OBJ_THIEF:
                if (auto* tile = dynamic_cast<MapTile*>(o)) tile->burst();
                return false;
            case OBJ_SCUTEPI:
                if (game) game->kill_a_Scutepi(o);
                if (auto* tile = dynamic_cast<MapTile*>(o)) tile->burst();
                return false;
            case OBJ_LEFT:
            case OBJ_RIGHT: {
                if (face != 0) return false;
                const float d = g == OBJ_LEFT ? -1.f : 1.f;
                const Point beyond(o->getPositionX() + 48.f * d, o->getPositionY());
                if (game && game->existCollidingBlockAtPoint(beyond)) {
                    // Dashing into a wall keeps the cause stored before.
                    dieOfContact(false);
                    return true;
                }
                const Rect r = o->getBoundingRect();
                const float x = g == OBJ_LEFT ? r.getMinX() - B.size.width * 0.5f - 1 : r.getMaxX() + B.size.width + 1;
                setPosition(Point(x, o->getPositionY()));
                mDeceleration = 0;
                mGravity = 0;
                mAccelerating = false;
                mVx = kDash * d;
                mVy = 0;
                fx = FX_ARROW_BLOCK;
                return false;
            }
            default:
                return false;
        }
    };

    // The moving blocks carry the ball along.
    auto carry = [&](bool reseat) {
        for (GameObject* m : solids) {
            if (m->getType() != OBJ_MOVE) continue;
            const Rect r = m->getBoundingRect();
            if (mFloat) {
                mVx = mVy = 0;
            } else {
                mVx += m->getVx();
                mVy += m->getVy();
            }
            if (m->getVx() != 0) {
                const float d = sign(m->getVx());
                setPositionX((d > 0 ? r.getMaxX() : r.getMinX()) + box.width * 0.5f * d + 2 * d);
                if (reseat && !mFloat) {
                    if (mVy > 0)
                        setPositionY(r.getMaxY() + box.height * 0.5f + 1);
                    else
                        setPositionY(r.getMinY() - (box.height * 0.5f + 1));
                }
            }
            if (m->getVy() != 0) {
                const float d = sign(m->getVy());
                setPositionY((d > 0 ? r.getMaxY() : r.getMinY()) + box.height * 0.5f * d + 2 * d);
            }
        }
    };

    auto hasMover = [&]() {
        return std::any_of(solids.begin(), solids.end(), [](GameObject* o) { return o->getType() == OBJ_MOVE; });
    };

    // The ball pushed out from the centre of a rectangle, diagonally.
    auto pushFromCentre = [&](const Rect& u, float w, float h) {
        const float cx = u.getMidX();
        const float cy = u.getMidY();
        const float sx = cx < getPositionX() ? 1.f : -1.f;
        const float sy = cy < getPositionY() ? 1.f : -1.f;
        setPosition(Point(cx + sx * (w * 0.5f + 1), cy + sy * (h * 0.5f + 1)));
    };

    if (solids.size() == 1) {
        GameObject* o = solids.front();
        const Rect R = o->getBoundingRect();
        if (o->getType() == OBJ_MOVE && mVx == 0) {
            if (B.getMaxY() > R.getMaxY() && mVy < 0) {
                placeAbove(R);
                mVx = clampf(mVx, -kInputCap, kInputCap);
                mVy = mFloat ? 0 : kBounce;
                face = 0;
            } else if (B.getMinX() < R.getMinX()) {
                placeLeft(R);
                if (!mFloat) mVx += o->getVx();
                face = 2;
            } else if (B.getMaxX() > R.getMaxX()) {
                placeRight(R);
                if (!mFloat) mVx += o->getVx();
                face = 3;
            } else if (B.getMinY() < R.getMinY() && mVy > 0) {
                placeBelow(R);
                if (!mFloat) mVy = o->getVy();
                face = 1;
            } else {
                face = -1;
            }
        } else {
            if (B.getMaxY() > R.getMaxY() && mVy < 0) {
                land(R, o);
            } else if (B.getMinY() < R.getMinY() && mVy > 0) {
                placeBelow(R);
                mVy = mFloat ? 0 : o->getVy();
                face = 1;
            } else if (B.getMinX() < R.getMinX() && mVx > 0) {
                placeLeft(R);
                mVx = mFloat ? 0 : o->getVx() - mVx;
                face = 2;
            } else if (B.getMaxX() > R.getMaxX() && mVx < 0) {
                placeRight(R);
                mVx = mFloat ? 0 : o->getVx() - mVx;
                face = 3;
            } else {
                face = -1;
            }
            if (react(o)) return;
        }
    } else if (solids.size() == 2) {
        GameObject* p = solids[0];
        GameObject* q = solids[1];
        const Rect pr = p->getBoundingRect();
        const Rect qr = q->getBoundingRect();
        auto distance = [&](const Rect& r) {
            return std::hypot(r.getMidX() - B.getMidX(), r.getMidY() - B.getMidY());
        };
        GameObject* o = distance(qr) < distance(pr) ? q : p;
        const Rect U = pr.unionWithRect(qr);
        const bool aligned = std::fabs(p->getPositionX() - q->getPositionX()) <= 5 ||
                             std::fabs(p->getPositionY() - q->getPositionY()) <= 5;
        if (aligned) {
            if (B.getMaxY() > U.getMaxY() && mVy < 0) {
                land(U, o);
            } else if (B.getMinX() < U.getMinX() && mVx > 0) {
                placeLeft(U);
                mVx = mFloat ? 0 : o->getVx() - mVx;
                face = 2;
            } else if (B.getMaxX() > U.getMaxX() && mVx < 0) {
                placeRight(U);
                mVx = mFloat ? 0 : o->getVx() - mVx;
                face = 3;
            } else if (B.getMinY() < U.getMinY() && mVy > 0) {
                placeBelow(U);
                mVy = mFloat ? 0 : o->getVy();
                face = 1;
            } else {
                face = -1;
            }
            if (react(o)) return;
        } else {
            pushFromCentre(U, box.width, box.height);
            if (hasMover()) {
                carry(false);
            } else if (mFloat) {
                mVx = mVy = 0;
            } else {
                mVx *= -0.5f;
                mVy *= -0.5f;
            }
            face = -1;
        }
    } else {
        Rect U = solids.front()->getBoundingRect();
        for (GameObject* o : solids)
            U = U.unionWithRect(o->getBoundingRect());
        face = -1;
        if (!hasMover()) {
            pushFromCentre(U, B.size.width, B.size.height);
            if (mFloat) {
                mVx = mVy = 0;
                return;
            }
            mVx *= -0.5f;
            mVy *= -0.5f;
        } else {
            if (mFloat) {
                mVx = mVy = 0;
            } else {
                mVx *= -0.5f;
                mVy *= -0.5f;
            }
            carry(true);
            if (mFloat) return;
        }
    }

    if (mFloat) return;
    sound->playFX(fx);
    const std::string base = face == 0 || face == 1 ? "bounce_vertical" : "bounce_horizontal";
    std::string animation;
    if (mInfiniteDoubleJump)
        animation = base + "_infinite_doublejump";
    else if (mDoubleJump)
        animation = base + "_doublejump";
    else if (mReverse)
        animation = base + "_reverse";
    else if (mInvincible)
        animation = base + "_invincible";
    else
        animation = face == 0 || face == 1 ? mVerticalBounceAnim : mHorizontalBounceAnim;
    if (!animation.empty()) runAnimation(animation);
}
