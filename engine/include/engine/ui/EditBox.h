#pragma once

#include <string>

#include "engine/nodes/Node.h"

namespace engine {

class EditBox;
class Scale9Sprite;

// Told of an edit box's editing, on the rendering thread.
class EditBoxDelegate {
public:
    virtual ~EditBoxDelegate() = default;
    virtual void editBoxEditingDidBegin(EditBox* box) { (void)box; }
    // Ended: confirmed is true when editing ended by the return key, false
    // when the keyboard was dismissed otherwise.
    virtual void editBoxEditingDidEnd(EditBox* box, bool confirmed) {
        (void)box;
        (void)confirmed;
    }
    virtual void editBoxTextChanged(EditBox* box, const std::string& text) {
        (void)box;
        (void)text;
    }
    virtual void editBoxReturn(EditBox* box) { (void)box; }
};

// The engine's text-input listener and text-field detach notification, for
// classes that derive from them.
class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    virtual bool onTextFieldAttachWithIME(Node* sender) {
        (void)sender;
        return false;
    }
    virtual bool onTextFieldDetachWithIME(Node* sender) {
        (void)sender;
        return false;
    }
    virtual bool onTextFieldInsertText(Node* sender, const char* text, int length) {
        (void)sender;
        (void)text;
        (void)length;
        return false;
    }
    virtual bool onTextFieldDeleteBackward(Node* sender, const char* text, int length) {
        (void)sender;
        (void)text;
        (void)length;
        return false;
    }
};

class IMEDelegate {
public:
    virtual ~IMEDelegate() = default;
    virtual void keyboardWillShow() {}
    virtual void keyboardDidShow() {}
    virtual void keyboardWillHide() {}
    virtual void keyboardDidHide() {}
};

// A one-line text field over a stretchable background. The platform's
// keyboard lives outside the engine: here a host stub (EditBoxHost) stands
// for it, into which tests and the launcher inject focus, typed text, the
// return key and the end of editing. The box takes no touches itself: the
// screen opens its keyboard from code (a button over it).
class EditBox : public ColoredNode {
public:
    enum class InputMode { Any, EmailAddress, Numeric, PhoneNumber, Url, Decimal, SingleLine };
    enum class InputFlag { Password, Sensitive, InitialCapsWord, InitialCapsSentence, InitialCapsAllCharacters };
    enum class ReturnType { Default, Done, Send, Search, Go };

    // Null without a background.
    static EditBox* create(const Size& size, Scale9Sprite* background);
    ~EditBox() override;
    bool initWithSizeAndBackgroundSprite(const Size& size, Scale9Sprite* background);

    void setDelegate(EditBoxDelegate* delegate) { delegate_ = delegate; }
    EditBoxDelegate* getDelegate() const { return delegate_; }

    // As given: the maximum length limits what the keyboard types, as on the
    // phone, not what the screen shows (a channel field shows "Channel 42").
    void setText(const std::string& text);
    const std::string& getText() const { return text_; }
    void setPlaceHolder(const std::string& text) { placeholder_ = text; }
    const std::string& getPlaceHolder() const { return placeholder_; }
    void setPlaceholderFont(const std::string& name, float size);
    const std::string& getPlaceholderFontName() const { return placeholderFont_; }
    float getPlaceholderFontSize() const { return placeholderFontSize_; }
    void setPlaceholderFontColor(const Color3B& color) { placeholderColor_ = color; }
    const Color3B& getPlaceholderFontColor() const { return placeholderColor_; }
    void setFont(const std::string& name, float size);
    const std::string& getFontName() const { return font_; }
    float getFontSize() const { return fontSize_; }
    void setFontColor(const Color3B& color) { fontColor_ = color; }
    const Color3B& getFontColor() const { return fontColor_; }
    void setInputMode(InputMode mode) { inputMode_ = mode; }
    InputMode getInputMode() const { return inputMode_; }
    void setInputFlag(InputFlag flag) { inputFlag_ = flag; }
    InputFlag getInputFlag() const { return inputFlag_; }
    // 0 or less: no limit. Cuts the current text.
    void setMaxLength(int characters);
    int getMaxLength() const { return maxLength_; }
    void setReturnType(ReturnType type) { returnType_ = type; }
    ReturnType getReturnType() const { return returnType_; }
    // Platform switches with no effect on the host.
    void setKeyboardToolbarAdded(bool on) { toolbarAdded_ = on; }
    bool isKeyboardToolbarAdded() const { return toolbarAdded_; }
    void setNoShowAnimation(bool on) { noShowAnimation_ = on; }
    bool isNoShowAnimation() const { return noShowAnimation_; }

    Scale9Sprite* getBackground() const { return background_; }
    void setContentSize(const Size& size) override;

    // Asks the keyboard for this box; editing begins on the next frame.
    void openKeyboard();
    // Whether the box holds the keyboard focus.
    bool isSelected() const;

    void onExit() override;

private:
    friend class EditBoxHost;
    void deliverBegin();
    void deliverText(const std::string& text);
    void deliverReturn();
    void deliverEnd(bool confirmed);
    std::string cut(const std::string& text) const;

    EditBoxDelegate* delegate_ = nullptr;
    Scale9Sprite* background_ = nullptr;  // a child
    std::string text_;
    std::string placeholder_;
    std::string placeholderFont_ = "Helvetica";
    float placeholderFontSize_ = 20.f;
    Color3B placeholderColor_{128, 128, 128};
    std::string font_ = "Helvetica";
    float fontSize_ = 20.f;
    Color3B fontColor_ = Color3B::WHITE;
    InputMode inputMode_ = InputMode::SingleLine;
    InputFlag inputFlag_ = InputFlag::InitialCapsAllCharacters;
    int maxLength_ = 0;
    ReturnType returnType_ = ReturnType::Default;
    bool toolbarAdded_ = false;
    bool noShowAnimation_ = false;
};

// The host side of edit boxes: the one box that has the keyboard, and the
// keyboard's events. Each injection is queued with Director::postInput and
// reaches the box's delegate on the rendering thread in the next frame; the
// injections other than focus act on the box that has the keyboard then
// (none: dropped). On a phone, the return key is normally followed by the
// end of editing with confirmed = true.
class EditBoxHost {
public:
    // The box that has the keyboard, or null (rendering thread).
    static EditBox* focused();
    // Gives the keyboard to the box (rendering thread): editing begins.
    static void focus(EditBox* box);
    // The text now in the field (any thread).
    static void typeText(const std::string& text);
    static void pressReturn();
    // Editing ends; the box loses the keyboard.
    static void endEditing(bool confirmed);

    // Forgets the focus (a fresh process, for tests).
    static void reset();

private:
    friend class EditBox;
    static void forget(EditBox* box);
};

}  // namespace engine
