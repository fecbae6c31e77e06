#pragma once

#include <string>

#include "BuilderLoader.h"
#include "TutorialDelegate.h"
#include "engine/layout/AnimationManager.h"
#include "engine/layout/LayoutReader.h"
#include "engine/ui/MenuItem.h"

// A stage tutorial overlay, read from "tutorial/<id>.ccbi". Its timeline
// plays over and over; the done button shows once the first pass has ended
// and then pulses. Done tells the listener and removes the overlay.
class Tutorial : public engine::ColoredNode,
                 public engine::AnimationDelegate,
                 public engine::MemberAssigner,
                 public engine::SelectorResolver {
public:
    static constexpr int kBackgroundTag = 999;
    // The pulse on the done button, as an action tag.
    static constexpr int kPulseTag = 1;

    static Tutorial* create() { return engine::createAutoreleased<Tutorial>(); }
    ~Tutorial() override;

    void onEnter() override;
    void animationCompleted(const std::string& sequenceName) override;

    // The background keeps its size however the parent is scaled.
    void updateBackgroundScale();
    // Tells the listener, then leaves.
    void onBtnDone(engine::Object* sender);

    bool onAssignMember(engine::Object* target, const std::string& memberName, engine::Node* node) override;
    engine::SelMenuHandler onResolveMenuSelector(engine::Object* target, const std::string& selectorName) override;

    TutorialDelegate* mDelegate = nullptr;  // not owned
    engine::Ref<engine::MenuItemImage> mBtnDone;

private:
    void showDoneButton();

    bool mPulsing = false;
};

using TutorialBuilderLoader = BuilderLoader<Tutorial, engine::NodeLoader>;
