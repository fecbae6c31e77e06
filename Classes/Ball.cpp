/*
 * Binds the ball's layout nodes to its fields by name, then, on entering, hides both decorations
 * and measures the sprite.
 */
#include "Ball.h"

#include "engine/nodes/Sprite.h"

using namespace engine;

Ball::~Ball() {
    releaseAndNull(mIronEye);
    releaseAndNull(mIronBack);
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
    // Without a sprite the size stays as it was; a 40-wide picture at scale 0.5 gives width 20.
    if (mSprite) {
        const Size& size = mSprite->getContentSize();
        mWidth = size.width * mSprite->getScaleX();
        mHeight = size.height * mSprite->getScaleY();
    }
}
