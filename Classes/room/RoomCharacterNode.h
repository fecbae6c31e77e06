#pragma once

#include <string>

#include "RoomCharacterNodeDelegate.h"
#include "engine/base/Ref.h"
#include "engine/layout/LayoutReader.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Sprite.h"
#include "engine/text/LabelTTF.h"

// A visitor figure, root of each "visitor/<uid>.ccbi", with a speech bubble
// in which a comment is typed one character every 0.1 s (from 0.5 s after
// the start); the complete text stays 4 s, then the bubble goes and the
// delegate hears that the comment has ended.
class RoomCharacterNode : public engine::ColoredNode, public engine::MemberAssigner {
public:
    static constexpr float kTypingDelay = 0.5f;
    static constexpr float kTypingStep = 0.1f;
    static constexpr float kShowTime = 4.0f;
    static constexpr float kMenuScrollTolerance = 30.f;

    static RoomCharacterNode* create() { return engine::createAutoreleased<RoomCharacterNode>(); }

    void onEnter() override;
    void onExit() override;
    bool onAssignMember(engine::Object* target, const std::string& memberName, engine::Node* node) override;

    void setUid(std::string uid) { mUid = std::move(uid); }
    const std::string& getUid() const { return mUid; }
    // Starts typing the comment on an idle figure.
    void startComment(const std::string& uid, const std::string& comment);
    // One typing step (scheduled).
    void updateComment(float dt);
    // The end of a comment (scheduled once).
    void commentEnded(float dt);

    engine::LabelTTF* getCommentLabel() const { return mCommentLabel; }
    engine::Sprite* getBubbleImage() const { return mBubbleImage; }
    const std::string& getComment() const { return mComment; }

    // Not owned; the room sets it.
    RoomCharacterNodeDelegate* mDelegate = nullptr;

private:
    void showBubble(bool label, bool bubble);

    engine::Ref<engine::LabelTTF> mCommentLabel;
    engine::Ref<engine::Sprite> mBubbleImage;
    std::string mUid;
    std::string mComment;
    int mTypedCount = 0;
};
