/*
 * Holds a text field's contents and settings, and routes keyboard input to the one box that has
 * focus. EditBoxHost posts each request to the Director, and when it runs, the focused box's
 * deliver methods update the text and call the delegate. Focus is one shared pointer that does not
 * retain its box, so a box must be forgotten when it leaves the scene or is destroyed.
 */
#include "engine/ui/EditBox.h"

#include "engine/scene/Director.h"
#include "engine/text/TextMetrics.h"
#include "engine/ui/Scale9Sprite.h"

namespace engine {

namespace {
// Rendering thread only.
EditBox* g_focused = nullptr;
}  // namespace

// ---- EditBox ----

EditBox* EditBox::create(const Size& size, Scale9Sprite* background) {
    if (!background) return nullptr;
    auto* box = new EditBox();
    if (!box->initWithSizeAndBackgroundSprite(size, background)) {
        delete box;
        return nullptr;
    }
    box->autorelease();
    return box;
}

EditBox::~EditBox() { EditBoxHost::forget(this); }

bool EditBox::initWithSizeAndBackgroundSprite(const Size& size, Scale9Sprite* background) {
    if (!background) return false;
    setAnchorPoint(Point(0.5f, 0.5f));
    background_ = background;
    background_->setAnchorPoint(Point(0, 0));
    background_->setPosition(Point(0, 0));
    addChild(background_, -1);
    setContentSize(size);
    return true;
}

void EditBox::setContentSize(const Size& size) {
    ColoredNode::setContentSize(size);
    // The size may be set before the background has been attached.
    if (background_) background_->setPreferredSize(size);
}

std::string EditBox::cut(const std::string& text) const {
    if (maxLength_ <= 0) return text;
    std::u32string cps = utf8::decode(text);
    if (cps.size() <= static_cast<std::size_t>(maxLength_)) return text;
    cps.resize(static_cast<std::size_t>(maxLength_));
    return utf8::encode(cps);
}

void EditBox::setText(const std::string& text) { text_ = text; }

void EditBox::setMaxLength(int characters) {
    maxLength_ = characters;
    text_ = cut(text_);
}

void EditBox::setPlaceholderFont(const std::string& name, float size) {
    placeholderFont_ = name;
    // A size of zero or less changes the name and keeps the old size.
    if (size > 0) placeholderFontSize_ = size;
}

void EditBox::setFont(const std::string& name, float size) {
    font_ = name;
    if (size > 0) fontSize_ = size;
}

void EditBox::openKeyboard() { EditBoxHost::focus(this); }

bool EditBox::isSelected() const { return g_focused == this; }

void EditBox::onExit() {
    // The keyboard closes with the box; nobody is told.
    EditBoxHost::forget(this);
    ColoredNode::onExit();
}

void EditBox::deliverBegin() {
    // The delegate may let go of the box, so it is held until the callback returns.
    Ref keep(this);
    if (delegate_) delegate_->editBoxEditingDidBegin(this);
}

void EditBox::deliverText(const std::string& text) {
    Ref keep(this);
    text_ = cut(text);
    if (delegate_) delegate_->editBoxTextChanged(this, text_);
}

void EditBox::deliverReturn() {
    Ref keep(this);
    if (delegate_) delegate_->editBoxReturn(this);
}

void EditBox::deliverEnd(bool confirmed) {
    Ref keep(this);
    // Focus is cleared before the delegate is told, so isSelected is already false in the
    // callback.
    if (g_focused == this) g_focused = nullptr;
    if (delegate_) delegate_->editBoxEditingDidEnd(this, confirmed);
}

// ---- EditBoxHost ----

EditBox* EditBoxHost::focused() { return g_focused; }

void EditBoxHost::focus(EditBox* box) {
    if (!box) return;
    // The box must outlive the wait until the posted function runs, which releases it on both
    // paths.
    box->retain();
    Director::getInstance()->postInput([box]() {
        // The box may have left the scene in the meantime, and refocusing the same box sends no
        // second begin. The old box gets its end, unconfirmed, before the new one begins.
        if (box->isRunning() && g_focused != box) {
            if (g_focused) g_focused->deliverEnd(false);
            g_focused = box;
            box->deliverBegin();
        }
        box->release();
    });
}

void EditBoxHost::typeText(const std::string& text) {
    Director::getInstance()->postInput([text]() {
        // Focus is looked up when the input runs, so text goes to whichever box has it then, or is
        // dropped if none does.
        if (g_focused) g_focused->deliverText(text);
    });
}

void EditBoxHost::pressReturn() {
    Director::getInstance()->postInput([]() {
        if (g_focused) g_focused->deliverReturn();
    });
}

void EditBoxHost::endEditing(bool confirmed) {
    Director::getInstance()->postInput([confirmed]() {
        if (g_focused) g_focused->deliverEnd(confirmed);
    });
}

void EditBoxHost::forget(EditBox* box) {
    // Another box's focus is left alone.
    if (g_focused == box) g_focused = nullptr;
}

void EditBoxHost::reset() { g_focused = nullptr; }

}  // namespace engine
