/*
 * Moves the ball each frame and answers what it touches. update steps the position and then
 * changes the speed from the held input, while handleCollisionWithArray lets touched objects act
 * first, then checks for death, and last has ContactGeometry push the ball out of solids and
 * choose the tile that answers. A warp or a rocket ends that pass early, since the ball is no
 * longer where it touched. mDead and mInRocket stop both paths, and fire is what brings the ball
 * out of a rocket. Game over and the ends of the warp pause, the rocket pause and invincibility
 * come from scheduled timers.
 */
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

// The input, float and slow-down steps are applied once per update whatever its length, while
// gravity is multiplied by the time step. A change of frame rate therefore alters the first group
// but not gravity.
constexpr float kInputStep = 20;
constexpr float kInputCap = ContactGeometry::kInputCap;
constexpr float kOverCapSlowDown = 8;
constexpr float kFloatInputStep = 12;
constexpr float kFloatInputCap = 300;
constexpr float kFloatRise = 9.333f;
constexpr float kFloatRiseCap = 400;
constexpr float kFloatSink = 8;
constexpr float kGravity = 1000;
constexpr float kDeceleration = 8;
constexpr float kDash = 375;

// Null when the running layer is not the play screen, so each use of the result has to test it.
GameLayer* playScreen() {
    return dynamic_cast<GameLayer*>(BaseLayer::getRunningLayer());
}

float clampf(float v, float lo, float hi) {
    return std::max(lo, std::min(hi, v));
}

bool isOneOf(int type, std::initializer_list<int> types) {
    return std::find(types.begin(), types.end(), type) != types.end();
}

// What an invincible ball passes through as if it were not there.
bool isHarmlessToInvincible(int type) {
    // Electric blocks and OBJ_SCUTEPI are not listed. The first still stops an invincible ball
    // without killing it, and the second can still kill it.
    return isOneOf(type, {OBJ_ENEMY, OBJ_ENEMY_FALL, OBJ_THIEF, OBJ_BULLET, OBJ_SPIKE, OBJ_CANNON, OBJ_SPIKE_MOVE});
}

// Zero counts as negative, which does not matter to update: it asks only for speeds beyond the
// input cap.
float sign(float v) {
    return v > 0 ? 1.f : -1.f;
}

}  // namespace

Ball::~Ball() = default;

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
    // An empty name means no animation, and the code that plays these names tests for it.
    mBounceAnim = mCostume ? mCostume->bounce : std::string();
    mVerticalBounceAnim = mCostume ? mCostume->v_bounce : std::string();
    mHorizontalBounceAnim = mCostume ? mCostume->h_bounce : std::string();
    // In this world the costume's own bounces are replaced, except when a special world is
    // selected.
    if (!dm->getIsSpecialWorldSelected() && dm->getWorldID(dm->getSelectedWorldIndex()) == "world08") {
        mBounceAnim = "naked";
        mVerticalBounceAnim = "bounce_vertical_naked";
        mHorizontalBounceAnim = "bounce_horizontal_naked";
    }

    if (mSprite) {
        // The scaled sprite size is what boxSize falls back on when the layout has no bounding box
        // node.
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
    mRocket = rocket;
}

void Ball::setLastRocket(MapTile* rocket) {
    mLastRocket = rocket;
}

Size Ball::boxSize() const {
    if (mBoundingBox) return mBoundingBox->getContentSize();
    return Size(mWidth, mHeight);
}

// Falls back in step with boxSize, so that size and anchor describe the same node; a ball with
// neither node counts as centred.
Point Ball::boxAnchor() const {
    if (mBoundingBox) return mBoundingBox->getAnchorPoint();
    if (mSprite) return mSprite->getAnchorPoint();
    return Point(0.5f, 0.5f);
}

// The effect is added beside the ball and not under it, so it stays visible when dieOfContact
// hides the ball. Without a parent nothing is added.
void Ball::addEffect(const char* file, const Point& at, int z) {
    Node* parent = getParent();
    if (!parent) return;
    if (Node* effect = Utils::readNodeFromLayoutFile(file, at.x, at.y)) parent->addChild(effect, z);
}

// ---- movement ----

void Ball::update(float t) {
    // In a rocket the speed is left alone, and fire overwrites it on the way out.
    if (mDead || mInRocket) return;
    // The step uses the speed from before this update's changes. With a vertical speed of 300 and
    // t of 0.02 the ball rises 6, and only then does gravity cut the speed to 280.
    const Point next(getPositionX() + mVx * t, getPositionY() + mVy * t);

    if (mAccelerating) {
        // Input ends a rocket flight or a dash, as both set the deceleration to 0 and a dash also
        // switches gravity off.
        mDeceleration = kDeceleration;
        mGravity = kGravity;
        if (mFloat) {
            mVx = clampf(mVx + kFloatInputStep * mDirection, -kFloatInputCap, kFloatInputCap);
            mVy = std::min(mVy + kFloatRise, kFloatRiseCap);
        } else {
            // Up to the cap, input adds 20 per update and is clamped. Beyond it, input in the
            // direction of travel takes off 8 per update, so a launch fades instead of being cut
            // to the cap at once, while opposing input takes off 20.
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
        // The speed stops at 0 and does not swing past it: 5 becomes 0, not -3. After fire or a
        // dash the deceleration is 0, so the sideways speed holds.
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
    // The whole box has to be outside before the ball is lost, and invincibility does not help.
    // mDead makes later updates return at once, so the game over is scheduled a single time.
    if (box.getMaxY() < -100 || box.getMinY() > 840 || box.getMinX() < -960 || box.getMaxX() > 1920) {
        mDead = true;
        mRemoved = true;
        mDisabled = true;
        SoundManager::sharedManager()->playFX(FX_DIE);
        mDeathCause = DEATH_FALL;
        scheduleOnce(selSchedule(&Ball::handleGameover), 0.7f);
    }
}

// A direction of 0 means the input was let go, after which update slows the ball.
void Ball::accelerateTo(int dir) {
    mAccelerating = dir != 0;
    mDirection = mReverse ? -dir : dir;
}

// mDoubleJump is not tested here, so the caller decides whether a jump is due. A single jump is
// used up and the ball returns to its plain look; an infinite one keeps both.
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
    // The speeds are set and not added, so a ball falling at 600 rises as fast as one at rest.
    mVy = 300;
    mVx = 430.f * dir;
}

// Rotation is counted clockwise from straight up: 0 gives a speed of (0, 500) and 90 gives (500,
// 0), before the rocket's factor. Without a rocket the factor is 1.
void Ball::fire(float rotation) {
    const float factor = mRocket ? mRocket->getRocketFireFactor() : 1.f;
    const float speed = 500.f * factor;
    const double angle = (90.0 - rotation) * M_PI / 180.0;
    mVx = static_cast<float>(speed * std::cos(angle));
    mVy = static_cast<float>(speed * std::sin(angle));
    setVisible(true);
    mInRocket = false;
    // The rocket is handed on before mRocket is cleared, because resetRocket needs it 0.1 seconds
    // later to stop its animation and clear the mDisabled flag set on entry.
    setLastRocket(mRocket);
    setRocket(nullptr);
    mAccelerating = false;
    mGravity = kGravity;
    // With no deceleration the shot keeps its sideways speed until input or a solid contact
    // restores the normal value.
    mDeceleration = 0;
    scheduleOnce(selSchedule(&Ball::resetRocket), 0.1f);
}

void Ball::switchDirection() {
    mDirection = -mDirection;
}

// Only the death flag, the motion and the place are reset. The pickup mode, the held input and
// timers already scheduled stay as they are.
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
    // The cause was stored at the moment of death and is handed over before the game over that
    // follows it.
    game->setDeathCause(mDeathCause);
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

// Does nothing if another pickup has already replaced the mode.
void Ball::removeInvincible(float) {
    if (!mInvincible) return;
    addEffect("effect/effect_item.ccbi", getPosition(), 10);
    SoundManager::sharedManager()->playFX(FX_ITEM);
    runAnimation("normal");
    mInvincible = false;
}

// ---- contacts ----

void Ball::dieOfContact(bool removed) {
    // mDead keeps later updates and contacts away during the 1.5 seconds before game over. The
    // caller stores mDeathCause beforehand, as this method does not choose one.
    mDead = true;
    // A spike or a dash into a wall leaves the flag as it was.
    if (removed) mRemoved = true;
    mDisabled = true;
    setVisible(false);
    SoundManager::sharedManager()->playFX(FX_DIE);
    addEffect("effect/effect_burst.ccbi", getPosition(), 10);
    scheduleOnce(selSchedule(&Ball::handleGameover), 1.5f);
}

// Sets all the modes at once, so a new pickup replaces the old one. When reverse changes, the
// stored direction is negated: with right held, 1 becomes -1, which is what accelerateTo(1) would
// store under reverse controls.
void Ball::setMode(bool doubleJump, bool infinite, bool floatMode, bool reverse, bool invincible) {
    // The held input keeps its screen direction when reverse controls flip.
    if (mReverse != reverse) switchDirection();
    mDoubleJump = doubleJump;
    mInfiniteDoubleJump = infinite;
    mFloat = floatMode;
    mReverse = reverse;
    mInvincible = invincible;
}

void Ball::takePickup(GameObject* item) {
    item->mRemoved = true;
    // The running timer is dropped first; otherwise the end of an earlier invincibility would cut
    // a newly taken one short.
    if (mInvincible) unschedule(selSchedule(&Ball::removeInvincible));
    switch (item->getType()) {
        case OBJ_ITEM_DOUBLEJUMP:
            // A second one is used up without changing the ball.
            if (!mDoubleJump) {
                runAnimation("doublejump");
                setMode(true, mInfiniteDoubleJump, false, false, false);
            }
            break;
        // Sets mDoubleJump as well, so a later single double jump item does not downgrade the
        // ball.
        case OBJ_ITEM_INFINITE_DOUBLEJUMP:
            runAnimation("infinite_doublejump");
            setMode(true, true, false, false, false);
            break;
        case OBJ_ITEM_FLOAT:
            runAnimation("float");
            setMode(false, false, true, false, false);
            // Floating starts from a standstill, with no speed carried over from the fall or the
            // jump.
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
    const Ref<Array> keep(objects);
    const Rect box = getBoundingRect();
    GameLayer* game = playScreen();

    std::vector<GameObject*> solids;
    bool deadly = false;
    // False means a warp or rocket has moved the ball. The rest of the contact is dropped, even a
    // deadly touch found earlier in the same pass.
    if (!touchObjects(objects, box, game, solids, deadly)) return;
    if (diesOfTouch(box, solids, deadly)) return;
    // Touching only things the ball passes through causes no bounce and leaves a dash or rocket
    // flight running.
    if (solids.empty()) return;

    // Any solid contact ends a dash or rocket flight. This stands before answerFace because an
    // arrow block sets both values to 0 again.
    mDeceleration = kDeceleration;
    mGravity = kGravity;
    const ContactGeometry::Result contact = ContactGeometry::resolve(contactBody(box), contactSolids(solids));
    setPosition(contact.position);
    mVx = contact.vx;
    mVy = contact.vy;

    int fx = FX_BOUNCE;
    // The index points into solids, which contactSolids copies in the same order; a negative one
    // means no tile answers. A true result from answerFace means the ball died, so no bounce is
    // played.
    if (contact.answering >= 0 &&
        answerFace(solids[static_cast<std::size_t>(contact.answering)], contact, box, game, fx))
        return;
    if (!mFloat) playBounce(contact.face, fx);
}

// Objects are handled in array order, and the effects of one reach the next: invincibility picked
// up here already protects against enemies later in the array.
bool Ball::touchObjects(Array* objects, const Rect& box, GameLayer* game, std::vector<GameObject*>& solids,
                        bool& deadly) {
    for (std::size_t i = 0; i < objects->count(); ++i) {
        auto* object = dynamic_cast<GameObject*>(objects->objectAtIndex(i));
        if (!object) continue;
        const int type = object->getType();
        if (mInvincible && isHarmlessToInvincible(type)) continue;

        // A direction of 0 means this touch does not warp, and the object is then treated like any
        // other.
        if (type == OBJ_WARP && mCanWarp) {
            if (const int direction = ContactGeometry::warpDirection(box, object->getBoundingRect(), mVy)) {
                warpThrough(object, direction);
                return false;
            }
        }

        if (!object->mPassThrough) solids.push_back(object);

        switch (type) {
            // With several deadly objects touched, the last one gives the cause of death.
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
                // A stomp spares the ball, and answerFace then bursts the creature. Any other
                // touch of OBJ_SCUTEPI kills even an invincible ball.
                const bool stomp = ContactGeometry::isStomp(box, object->getBoundingRect(), mVy);
                if (!stomp && (type == OBJ_SCUTEPI || !mInvincible)) {
                    deadly = true;
                    mDeathCause = type;
                }
                break;
            }
            case OBJ_ROCKET:
                enterRocket(object);
                return false;
            case OBJ_GOAL:
                reachGoal(object, game);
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
    return true;
}

// The ball comes out 29 to the side of the end point: for an end at x 400 and direction -1 it
// appears at 371 with a speed of -350. A warp that is not a MapTile leads to its own position.
void Ball::warpThrough(GameObject* warp, int direction) {
    auto* tile = dynamic_cast<MapTile*>(warp);
    const Point end = tile ? tile->getEndPoint() : warp->getPosition();
    setPosition(Point(end.x + 29.f * direction, end.y));
    mVx = 350.f * direction;
    mVy = 50;
    mGravity = kGravity;
    mDeceleration = kDeceleration;
    // For one second no warp takes the ball, so one at the exit cannot send it straight back.
    mCanWarp = false;
    scheduleOnce(selSchedule(&Ball::resetCanWarp), 1.f);
}

void Ball::enterRocket(GameObject* rocket) {
    auto* tile = dynamic_cast<MapTile*>(rocket);
    // The test also guards the division. A rotation speed of 2 gives a stretch factor of 0.5, set
    // before the spin starts.
    if (tile && tile->getRotationSpeed() > 0) {
        tile->setAnimationStretchFactor(1.f / tile->getRotationSpeed());
        tile->runAnimation("spin");
    }
    setPosition(rocket->getPosition());
    rocket->mDisabled = true;
    setRocket(tile);
    mInRocket = true;
    setVisible(false);
}

void Ball::reachGoal(GameObject* goal, GameLayer* game) {
    goal->mRemoved = true;
    goal->mDisabled = true;
    goal->setVisible(false);
    if (game) game->collideWithGoal(goal);
    SoundManager::sharedManager()->playFX(FX_GOAL);
}

// Being squeezed is judged against blink blocks alone. It overrides a cause stored by
// touchObjects, and invincibility does not prevent it.
bool Ball::diesOfTouch(const Rect& box, const std::vector<GameObject*>& solids, bool deadly) {
    std::vector<Rect> blinks;
    for (GameObject* solid : solids)
        if (solid->getType() == OBJ_BLINK) blinks.push_back(solid->getBoundingRect());
    const bool stuck = ContactGeometry::isSqueezed(box, blinks);
    if (stuck) mDeathCause = DEATH_STUCK;
    if (!stuck && !deadly) return false;
    dieOfContact(true);
    return true;
}

ContactGeometry::Body Ball::contactBody(const Rect& box) const {
    ContactGeometry::Body body;
    body.rect = box;
    body.position = getPosition();
    body.size = boxSize();
    body.anchor = boxAnchor();
    body.vx = mVx;
    body.vy = mVy;
    body.floating = mFloat;
    return body;
}

// No object is left out or moved, because the result's answering index is used on the original
// list.
std::vector<ContactGeometry::Solid> Ball::contactSolids(const std::vector<GameObject*>& solids) {
    std::vector<ContactGeometry::Solid> out;
    out.reserve(solids.size());
    for (GameObject* object : solids) {
        ContactGeometry::Solid solid;
        solid.rect = object->getBoundingRect();
        solid.position = object->getPosition();
        solid.vx = object->getVx();
        solid.vy = object->getVy();
        solid.movingBlock = object->getType() == OBJ_MOVE;
        solid.jumpBlock = object->getType() == OBJ_JUMP;
        out.push_back(solid);
    }
    return out;
}

// Returns true only when the ball died of the tile. fx comes in as the plain bounce sound and is
// replaced where the tile has its own.
bool Ball::answerFace(GameObject* tile, const ContactGeometry::Result& contact, const Rect& box, GameLayer* game,
                      int& fx) {
    if (contact.highJump) {
        tile->runAnimation("bounce");
        fx = FX_HIGH_JUMP;
    }
    const int face = contact.face;
    const int type = tile->getType();
    switch (type) {
        // These break only when landed on, and the ball still bounces off them as the result is
        // false.
        case OBJ_WEAK:
        case OBJ_CANNON:
            if (face == ContactGeometry::FACE_TOP) {
                SoundManager::sharedManager()->playFX(FX_BURST);
                tile->mRemoved = true;
                if (type == OBJ_CANNON) addEffect("effect/effect_burst_cannon.ccbi", tile->getPosition(), 5);
            }
            return false;
        case OBJ_FALL:
            if (face == ContactGeometry::FACE_TOP) tile->mFalling = true;
            return false;
        // Invincible balls skip spikes in touchObjects, but one that takes the pickup after the
        // spike was collected in the same pass gets here, so the flag is tested again.
        case OBJ_SPIKE:
            // Its top and sides kill; its underside is a block.
            if ((face == ContactGeometry::FACE_TOP || face == ContactGeometry::FACE_LEFT ||
                 face == ContactGeometry::FACE_RIGHT) &&
                !mInvincible) {
                mDeathCause = OBJ_SPIKE;
                dieOfContact(false);
                return true;
            }
            return false;
        // A thief that gets here was stomped, since a harmful touch has already ended the pass in
        // diesOfTouch.
        case OBJ_THIEF:
            if (auto* thief = dynamic_cast<MapTile*>(tile)) thief->burst();
            return false;
        case OBJ_SCUTEPI:
            if (game) game->kill_a_Scutepi(tile);
            if (auto* scutepi = dynamic_cast<MapTile*>(tile)) scutepi->burst();
            return false;
        case OBJ_LEFT:
        case OBJ_RIGHT:
            return face == ContactGeometry::FACE_TOP && dashOff(tile, box, game, fx);
        default:
            return false;
    }
}

bool Ball::dashOff(GameObject* arrow, const Rect& box, GameLayer* game, int& fx) {
    const bool left = arrow->getType() == OBJ_LEFT;
    const float d = left ? -1.f : 1.f;
    // The probe lies 48 to the side the arrow points to, at the arrow's own height. A block there
    // kills the ball instead of launching it.
    const Point beyond(arrow->getPositionX() + 48.f * d, arrow->getPositionY());
    if (game && game->existCollidingBlockAtPoint(beyond)) {
        // Dashing into a wall keeps the cause stored before.
        dieOfContact(false);
        return true;
    }
    const Rect r = arrow->getBoundingRect();
    const float x = left ? r.getMinX() - box.size.width * 0.5f - 1 : r.getMaxX() + box.size.width + 1;
    // The ball is set at the arrow's own height, so it dashes along the row of the block and not
    // above it.
    setPosition(Point(x, arrow->getPositionY()));
    // These undo the values just restored by the contact. Without gravity or deceleration a ball
    // that is not floating travels level at 375 until input or another solid contact.
    mDeceleration = 0;
    mGravity = 0;
    mAccelerating = false;
    mVx = kDash * d;
    mVy = 0;
    fx = FX_ARROW_BLOCK;
    return false;
}

// The infinite mode is tested before the single one because its pickup sets both flags. Only the
// plain ball uses the costume's own animations, and with an empty name just the sound is played.
void Ball::playBounce(int face, int fx) {
    SoundManager::sharedManager()->playFX(fx);
    const bool vertical = face == ContactGeometry::FACE_TOP || face == ContactGeometry::FACE_BOTTOM;
    const std::string base = vertical ? "bounce_vertical" : "bounce_horizontal";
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
        animation = vertical ? mVerticalBounceAnim : mHorizontalBounceAnim;
    if (!animation.empty()) runAnimation(animation);
}
