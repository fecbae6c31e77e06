#pragma once

#include <string>

#include "RoomCharacterNodeDelegate.h"
#include "engine/base/Ref.h"
#include "engine/layout/LayoutReader.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Sprite.h"
#include "engine/text/LabelTTF.h"

// A visitor figure, root of each "visitor/<uid>.ccbi". Interim: it keeps the
// visitor it shows and binds its bubble and label; the typing speech bubble
// comes with the visitors' comments.
class RoomCharacterNode : public engine::ColoredNode, public engine::MemberAssigner {
public:
    static RoomCharacterNode* create() { return engine::createAutoreleased<RoomCharacterNode>(); }

    bool onAssignMember(engine::Object* target, const std::string& memberName, engine::Node* node) override;

    void setUid(std::string uid) { mUid = std::move(uid); }
    const std::string& getUid() const { return mUid; }

    engine::LabelTTF* getCommentLabel() const { return mCommentLabel; }
    engine::Sprite* getBubbleImage() const { return mBubbleImage; }

    // Not owned; the room sets it.
    RoomCharacterNodeDelegate* mDelegate = nullptr;

private:
    engine::Ref<engine::LabelTTF> mCommentLabel;
    engine::Ref<engine::Sprite> mBubbleImage;
    std::string mUid;
};
