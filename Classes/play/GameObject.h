#pragma once

#include <string>

#include "GameObjectType.h"
#include "engine/layout/AnimationManager.h"
#include "engine/layout/NodeLoader.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Sprite.h"

// Base of everything on the play field (the ball, the stage tiles and the
// cannon bullets): each is the root of its own layout file under
// "gameobjects/". It holds what the collision world asks of every object:
// type, velocity, collision rectangle and six flags.
class GameObject : public engine::ColoredNode, public engine::AnimationDelegate {
public:
    ~GameObject() override;

    virtual int getType() const { return mType; }
    virtual void setType(int type) { mType = type; }
    virtual float getVx() const { return mVx; }
    virtual void setVx(float vx) { mVx = vx; }
    virtual float getVy() const { return mVy; }
    virtual void setVy(float vy) { mVy = vy; }
    // A timeline started through runAnimation has ended.
    void animationCompleted(const std::string& sequenceName) override;
    // The collision world found this object touching another.
    virtual void handleCollisionWith(GameObject* other);

    // One sub-step of the collision world (not the engine's own schedule).
    void update(float dt) override;
    void onEnter() override;
    void onExit() override;

    // In the play layer's coordinates: the "mBoundingBox" node's box moved by
    // the position; else a box of mWidth x mHeight around the anchor of the
    // sprite; else empty. Scale and rotation of the object do not count.
    engine::Rect getBoundingRect() const;
    engine::Sprite* getSprite() const { return mSprite; }
    // Runs a timeline of the object's layout file and listens for its end;
    // nothing when the object was not read from a layout file.
    void runAnimation(const std::string& name);
    // Above 1 slows the timelines down.
    void setAnimationStretchFactor(float factor);
    // The object's own timers and actions and those of its direct children.
    void pause();
    void resume();
    // Tells the play screen the ball has died.
    void handleGameover();
    void burst() {}

    float mWidth = 0;
    float mHeight = 0;
    engine::Ref<engine::Sprite> mSprite;     // bound by the subclass
    engine::Ref<engine::Node> mBoundingBox;  // bound by the subclass
    int mType = OBJ_NONE;
    float mVx = 0;
    float mVy = 0;
    bool mRemoved = false;
    bool mDisabled = false;
    bool mPassThrough = false;
    bool mMover = false;
    bool mFalling = false;
    bool mMoving = false;

protected:
    GameObject() = default;
};

// The base loader of the game objects' layout files: their roots carry the
// object type as the integer property "mType".
class GameObjectLoader : public engine::NodeLoader {
public:
    bool onHandleProperty(engine::Node* node, engine::Node* parent, const std::string& name,
                          const engine::LayoutValue& value, engine::LayoutReader* reader) override;
};
