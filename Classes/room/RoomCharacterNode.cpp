#include "RoomCharacterNode.h"

bool RoomCharacterNode::onAssignMember(engine::Object* target, const std::string& memberName, engine::Node* node) {
    LAYOUT_MEMBER(this, "mCommentLabel", engine::LabelTTF, mCommentLabel);
    LAYOUT_MEMBER(this, "mBubbleImage", engine::Sprite, mBubbleImage);
    return false;
}
