#pragma once

#include <string>

#include "BuilderLoader.h"
#include "TextBoxDelegate.h"
#include "engine/layout/LayoutReader.h"
#include "engine/nodes/Sprite.h"
#include "engine/text/LabelTTF.h"

// A story text box of the play screen, read from "ui/ui_textbox_<speaker>.ccbi":
// the line is typed one character (code point) every 0.05 s beside the
// speaker's picture, which follows the worn costume. A touch while typing
// shows the whole line; a touch on a whole line asks the listener to close
// the box.
class TextBox : public engine::ColoredNode, public engine::MemberAssigner {
public:
    static constexpr float kTypingInterval = 0.05f;

    static TextBox* create() { return engine::createAutoreleased<TextBox>(); }
    ~TextBox() override;

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    bool onAssignMember(engine::Object* target, const std::string& memberName, engine::Node* node) override;

    void setText(const std::string& text) { mText = text; }
    const std::string& getText() const { return mText; }
    // A sprite-frame name: the name with ".png".
    void setImagePath(const std::string& name) { mImagePath = name + ".png"; }
    const std::string& getImagePath() const { return mImagePath; }
    void setDelegate(TextBoxDelegate* delegate) { mDelegate = delegate; }
    bool isComplete() const { return mComplete; }

    void onTouch();
    // One tick of the typewriter.
    void animateText(float dt);
    // The speaker picture follows the player's costume.
    void costumeCheck();

    engine::Ref<engine::LabelTTF> mTextLabel;
    engine::Ref<engine::Sprite> mImage;
    engine::Ref<engine::Node> mIronEye;
    engine::Ref<engine::Node> mIronBack;

private:
    void showWhole();

    std::string mText;
    std::string mImagePath;
    int mShownCount = 0;
    bool mComplete = false;
    TextBoxDelegate* mDelegate = nullptr;  // not owned
};

using TextBoxBuilderLoader = BuilderLoader<TextBox, engine::NodeLoader>;
