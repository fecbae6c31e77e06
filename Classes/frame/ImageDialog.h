#pragma once

#include "DialogBase.h"
#include "ImageDialogDelegate.h"
#include "BuilderLoader.h"
#include "engine/nodes/Sprite.h"

// The message dialog with a background and a foreground picture
// ("ui/ui_imagedialog.ccbi"), for the main menu's timed image event. It
// leaves the chat window open, always opens to full size and throws no
// confetti.
class ImageDialog : public DialogBase<ImageDialog, ImageDialogDelegate> {
public:
    engine::Ref<engine::Sprite> mBgImage;
    engine::Ref<engine::Sprite> mImage;

    static ImageDialog* create();

    void onEnterTransitionDidFinish() override;
    bool onAssignMember(engine::Object* target, const std::string& memberName, engine::Node* node) override;
    engine::SelMenuHandler onResolveMenuSelector(engine::Object* target, const std::string& selectorName) override;

    // The pictures show a frame of the sprite-frame cache; a name it does not
    // know changes nothing.
    void setImageFile(const std::string& frameName);
    void setBgImageFile(const std::string& frameName);

    // "onClick" and "onClose".
    virtual void onClick(engine::Object* sender);
    virtual void onClose(engine::Object* sender);
};

using ImageDialogBuilderLoader = BuilderLoader<ImageDialog, engine::NodeLoader>;
