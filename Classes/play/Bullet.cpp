#include "Bullet.h"

#include "LayoutRefMember.h"
#include "engine/nodes/Sprite.h"

using namespace engine;

bool Bullet::onAssignMember(Object* target, const std::string& memberName, Node* node) {
    LAYOUT_REF_MEMBER(this, "mSprite", Sprite, mSprite);
    LAYOUT_REF_MEMBER(this, "mBoundingBox", Node, mBoundingBox);
    return false;
}
