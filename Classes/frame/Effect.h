#pragma once

#include <string>

#include "BuilderLoader.h"
#include "engine/layout/LayoutReader.h"

// The root of the game's effect layout files ("effect/..."): it plays its
// timeline once and removes itself, or replays it for ever with mLoop.
class Effect : public engine::ColoredNode, public engine::AnimationDelegate, public engine::MemberAssigner {
public:
    static constexpr const char* kDefaultTimeline = "Default Timeline";

    // Nothing in the game sets or calls it.
    engine::Object* mFinishListener = nullptr;
    bool mLoop = false;

    static Effect* create();
    ~Effect() override;

    void onEnter() override;
    void onExit() override;
    void animationCompleted(const std::string& sequenceName) override;
    // Binds no members.
    bool onAssignMember(engine::Object* target, const std::string& memberName, engine::Node* node) override;

    // Every direct child that is a particle system takes the count.
    void setTotalParticle(int count);
    // "Default Timeline" again from its start.
    void restartAnimation();
};

using EffectBuilderLoader = BuilderLoader<Effect, engine::NodeLoader>;
