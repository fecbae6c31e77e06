#pragma once

#include "DialogBase.h"
#include "DialogDelegate.h"
#include "BuilderLoader.h"

// The game's generic popup ("ui/ui_dialog.ccbi"): a title, a message, one
// action button and a close button over a darkened, touch-blocking
// background. It closes the chat window when shown and opens with a bounce;
// tagged TAG_DIALOG_CONGRATULATION it throws confetti once open. Subclasses
// (the chat's nick-name dialog) may replace any step.
class Dialog : public DialogBase<Dialog, DialogDelegate> {
public:
    static constexpr float kTabletScale = 0.8f;
    static constexpr float kTabletBackgroundScale = 1.25f;
    static constexpr int kConfettiZOrder = 100;

    static Dialog* create();

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    engine::SelMenuHandler onResolveMenuSelector(engine::Object* target, const std::string& selectorName) override;

    // "onDialogClicked" and "onClose".
    virtual void onDialogClicked(engine::Object* sender);
    virtual void onDialogClose(engine::Object* sender);
    // The end of the open bounce.
    virtual void bounceAnimationFinished();
};

using DialogBuilderLoader = BuilderLoader<Dialog, engine::NodeLoader>;
