#include "MapTile.h"

#include "LayoutRefMember.h"
#include "SoundManager.h"
#include "engine/nodes/Sprite.h"

using namespace engine;

bool MapTile::onAssignMember(Object* target, const std::string& memberName, Node* node) {
    LAYOUT_REF_MEMBER(this, "mSprite", Sprite, mSprite);
    LAYOUT_REF_MEMBER(this, "mBoundingBox", Node, mBoundingBox);
    return false;
}

void MapTile::onEnter() {
    GameObject::onEnter();
    if (mSprite) {
        mWidth = mSprite->getContentSize().width;
        mHeight = mSprite->getContentSize().height;
    }
    mOrigin = getPosition();
    switch (mType) {
        case OBJ_ENEMY_FALL:
        case OBJ_FALL:
        case OBJ_THIEF:
        case OBJ_SCUTEPI:
            mMover = true;
            break;
        case OBJ_GOAL:
        case OBJ_ITEM_DOUBLEJUMP:
        case OBJ_ITEM_INFINITE_DOUBLEJUMP:
        case OBJ_ITEM_FLOAT:
        case OBJ_ITEM_REVERSE:
        case OBJ_ITEM_INVINCIBLE:
            mPassThrough = true;
            break;
        default:
            break;
    }
}

void MapTile::burst() {
    switch (mType) {
        case OBJ_SPIKE:
        case OBJ_ENEMY_FALL:
        case OBJ_ENEMY:
        case OBJ_CANNON:
        case OBJ_THIEF:
        case OBJ_SCUTEPI:
        case OBJ_SPIKE_MOVE:
            SoundManager::sharedManager()->playFX(FX_BURST);
            mRemoved = true;
            mDisabled = true;
            setVisible(false);
            break;
        default:
            break;
    }
}
