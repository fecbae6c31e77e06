#pragma once

#include <string>

#include "engine/layout/LayoutReader.h"
#include "engine/nodes/Node.h"

namespace engine {
class LabelTTF;
class Sprite;
}  // namespace engine

// One row of the chat window: the sender's avatar and the line's text in the
// colour of its kind or the sender's grade.
class ChatDialogCell : public engine::Node, public engine::SelectorResolver, public engine::MemberAssigner {
public:
    static constexpr int kAvatarTag = 14401;
    static constexpr int kTextTag = 14402;
    static constexpr float kScrollTolerance = 30.f;

    static ChatDialogCell* create();
    bool init() override;

    void onEnter() override;
    void onExit() override;

    engine::SelMenuHandler onResolveMenuSelector(engine::Object*, const std::string&) override { return nullptr; }
    bool onAssignMember(engine::Object*, const std::string&, engine::Node*) override { return false; }

    // With a name a user line ("[name] text" in the grade's colour, the
    // avatar shown); without one a line of the system's colour, no avatar.
    void SetItem(const std::string& text, int grade, const std::string* name, unsigned avatar,
                 const engine::Size& size);
    static void CacheTextureAtlas();

private:
    void FindChildren();

    engine::Sprite* mAvatar = nullptr;
    engine::LabelTTF* mText = nullptr;
};
