#pragma once

#include <string>
#include <vector>

#include "ContactGeometry.h"
#include "GameObject.h"
#include "BuilderLoader.h"
#include "MapTile.h"
#include "engine/layout/LayoutReader.h"

namespace engine {
class Array;
}

class GameLayer;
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
    // Every object the ball touched in one sub-step, in the order found: what
    // it passes through or is caught by, then the geometric step against the
    // solid ones (ContactGeometry), then the tile's answer to the face met and
    // the bounce.
    void handleCollisionWithArray(engine::Array* objects);

    // Timed callbacks.
    void handleGameover(float dt);
    void resetCanWarp(float dt);
    void resetRocket(float dt);
    void removeInvincible(float dt);

    void setRocket(MapTile* rocket);
    void setLastRocket(MapTile* rocket);

    // What touch steering asks: a launcher holds the ball, and which; a
    // double jump is held.
    bool isInRocket() const { return mInRocket; }
    MapTile* getRocket() const { return mRocket; }
    bool hasDoubleJump() const { return mDoubleJump; }
    // What the tiles and bullets it touches ask: they burst on it.
    bool isInvincible() const { return mInvincible; }
    // The modes the stage items give.
    bool hasInfiniteDoubleJump() const { return mInfiniteDoubleJump; }
    bool isFloating() const { return mFloat; }
    bool isReversed() const { return mReverse; }
    // The five mode flags at once; leaving reverse controls turns the held
    // input round (switchDirection).
    void setMode(bool doubleJump, bool infinite, bool floatMode, bool reverse, bool invincible);

private:
    friend struct BallTestAccess;

    // The box's size and anchor, from "mBoundingBox" (else the picture's).
    engine::Size boxSize() const;
    engine::Point boxAnchor() const;
    // Reads an effect at a point and adds it to the ball's parent.
    void addEffect(const char* file, const engine::Point& at, int z);
    // Killed by a contact (squeezed, an enemy, a spike, a dash into a wall).
    void dieOfContact(bool removed);
    // The pick-up's mode, with the others switched off.
    void takePickup(GameObject* item);

    // ---- the steps of one contact resolution ----
    // Each object touched, in order: a warp or a launcher takes the ball away
    // (false: nothing more is resolved); goals and pick-ups are taken, what
    // kills is noted, and the solid objects are gathered.
    bool touchObjects(engine::Array* objects, const engine::Rect& box, GameLayer* game,
                      std::vector<GameObject*>& solids, bool& deadly);
    void warpThrough(GameObject* warp, int direction);
    void enterRocket(GameObject* rocket);
    void reachGoal(GameObject* goal, GameLayer* game);
    // Squeezed between blinking tiles, invincible or not, or touched by what
    // kills: true when the ball died.
    bool diesOfTouch(const engine::Rect& box, const std::vector<GameObject*>& solids, bool deadly);
    // The geometric step's view of the ball and of the solids.
    ContactGeometry::Body contactBody(const engine::Rect& box) const;
    static std::vector<ContactGeometry::Solid> contactSolids(const std::vector<GameObject*>& solids);
    // The tile's answer to the face the ball met; true when the ball died.
    bool answerFace(GameObject* tile, const ContactGeometry::Result& contact, const engine::Rect& box,
                    GameLayer* game, int& fx);
    // An arrow block met from above: a dash its way, or death against a
    // block beyond it; true when the ball died.
    bool dashOff(GameObject* arrow, const engine::Rect& box, GameLayer* game, int& fx);
    // The bounce's sound and the animation of the face in the ball's mode.
    void playBounce(int face, int fx);

    engine::Ref<engine::Node> mIronEye;
    engine::Ref<engine::Node> mIronBack;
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
    engine::Ref<MapTile> mRocket;      // while set
    engine::Ref<MapTile> mLastRocket;  // while set
};

using BallBuilderLoader = BuilderLoader<Ball, GameObjectLoader>;
