/*
 * Implements menu items that hold an enabled and a selected state and call a target's method when
 * activated. The base class keeps the state and the callback; the sprite item shows one of up to
 * three child images according to that state, the image item loads those images by name and can
 * zoom while pressed, and the label item recolours a text node. State changes enter through
 * selected(), unselected() and setEnabled(), whose overrides call the base first and then refresh
 * the picture from the new flags.
 */
#include "engine/ui/MenuItem.h"

#include "engine/nodes/Sprite.h"
#include "engine/platform/Application.h"
#include "engine/text/LabelTTF.h"
#include "engine/textures/SpriteFrame.h"

namespace engine {

// ---- MenuItem ----

MenuItem* MenuItem::create() { return createAutoreleased<MenuItem>(); }

MenuItem* MenuItem::create(Object* target, SelMenuHandler selector) {
    MenuItem* item = create();
    if (item) item->setTarget(target, selector);
    return item;
}

bool MenuItem::init() { return initWithTarget(nullptr, nullptr); }

bool MenuItem::initWithTarget(Object* target, SelMenuHandler selector) {
    setAnchorPoint(Point(0.5f, 0.5f));
    setTarget(target, selector);
    enabled_ = true;
    selected_ = false;
    return true;
}

// The pointer is stored without a retain here, so the owner must keep the target alive for as long
// as the item can be activated, or set another target.
void MenuItem::setTarget(Object* target, SelMenuHandler selector) {
    target_ = target;
    selector_ = selector;
}

void MenuItem::activate() {
    // A disabled item or one without a complete callback does nothing, so callers need not check
    // first.
    if (!enabled_ || !target_ || !selector_) return;
    // Both may be released by what the handler does.
    Ref keepSelf(this);
    Ref keepTarget(target_);
    (target_->*selector_)(this);
}

void MenuItem::selected() { selected_ = true; }
void MenuItem::unselected() { selected_ = false; }
void MenuItem::setEnabled(bool enabled) { enabled_ = enabled; }

// Gives the box in the parent's coordinates, with scale left out. At position (100, 50), with size
// 40 by 20 and a centred anchor, the anchor offset is (20, 10) and the box starts at (80, 40).
Rect MenuItem::rect() const {
    const Size& size = getContentSize();
    Point anchor = getAnchorPointInPoints();
    return Rect(position_.x - anchor.x, position_.y - anchor.y, size.width, size.height);
}

// ---- MenuItemSprite ----

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, Object* target,
                                       SelMenuHandler selector) {
    auto* item = new MenuItemSprite();
    if (!item->initWithNormalSprite(normal, selected, disabled, target, selector)) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Object* target, SelMenuHandler selector) {
    return create(normal, selected, nullptr, target, selector);
}

bool MenuItemSprite::initWithNormalSprite(Node* normal, Node* selected, Node* disabled, Object* target,
                                          SelMenuHandler selector) {
    // Runs before the images are set, because their setters read enabled_ and selected_ to decide
    // which one shows.
    initWithTarget(target, selector);
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

// Takes the slot by reference so that one routine serves all three images. The slot is a plain
// pointer to a child node; the same image again is a no-op, since going on would remove the very
// node just set. A null image empties the slot.
void MenuItemSprite::replaceImage(Node*& slot, Node* image) {
    if (image == slot) return;
    if (image) {
        // Anchor and position at zero put the image's lower left corner on the item's own origin,
        // so the image covers the item's content area.
        image->setAnchorPoint(Point(0, 0));
        image->setPosition(Point(0, 0));
        addChild(image);
    }
    if (slot) removeChild(slot, true);
    slot = image;
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(normal_, image);
    // The normal image alone decides the content size, which Menu uses as the touch area. Clearing
    // the image leaves the former size in place.
    if (normal_) setContentSize(normal_->getContentSize());
    updateImagesVisibility();
}

void MenuItemSprite::setSelectedImage(Node* image) {
    replaceImage(selectedImage_, image);
    updateImagesVisibility();
}

void MenuItemSprite::setDisabledImage(Node* image) {
    replaceImage(disabled_, image);
    updateImagesVisibility();
}

// Falls back to the normal image when the one for the current state is not set. Being disabled
// outranks being selected: a disabled item never shows the selected image, even with selected_
// still true. The result may be null, and then no image is shown.
Node* MenuItemSprite::getVisibleImage() const {
    if (!enabled_ && disabled_) return disabled_;
    if (enabled_ && selected_ && selectedImage_) return selectedImage_;
    return normal_;
}

void MenuItemSprite::updateImagesVisibility() {
    Node* shown = getVisibleImage();
    for (Node* n : {normal_, selectedImage_, disabled_})
        if (n) n->setVisible(n == shown);
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

void MenuItemSprite::setColor(const Color3B& color) {
    MenuItem::setColor(color);
    // An empty slot needs no check, because dynamic_cast of a null pointer gives null; images
    // without the colour interface are left as they are.
    for (Node* n : {normal_, selectedImage_, disabled_})
        if (auto* rgba = dynamic_cast<RGBAProtocol*>(n)) rgba->setColor(color);
}

void MenuItemSprite::setOpacity(std::uint8_t opacity) {
    MenuItem::setOpacity(opacity);
    for (Node* n : {normal_, selectedImage_, disabled_})
        if (auto* rgba = dynamic_cast<RGBAProtocol*>(n)) rgba->setOpacity(opacity);
}

// ---- MenuItemImage ----

MenuItemImage* MenuItemImage::create() { return createAutoreleased<MenuItemImage>(); }

bool MenuItemImage::init() { return initWithNormalSprite(nullptr, nullptr, nullptr, nullptr, nullptr); }

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected, Object* target,
                                     SelMenuHandler selector) {
    return create(normal, selected, std::string(), target, selector);
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, Object* target, SelMenuHandler selector) {
    Sprite* normalSprite = Sprite::create(normal);
    // Only the normal image is required. If the selected or disabled sprite is null, its slot
    // stays empty and getVisibleImage uses the normal one.
    if (!normalSprite) return nullptr;
    auto* item = new MenuItemImage();
    item->initWithNormalSprite(normalSprite, selected.empty() ? nullptr : Sprite::create(selected),
                               disabled.empty() ? nullptr : Sprite::create(disabled), target, selector);
    item->autorelease();
    return item;
}

void MenuItemImage::setNormalSpriteFrame(SpriteFrame* frame) {
    // When no sprite can be made from the frame, the present image stays.
    if (Sprite* s = Sprite::createWithSpriteFrame(frame)) setNormalImage(s);
}

void MenuItemImage::setSelectedSpriteFrame(SpriteFrame* frame) {
    if (Sprite* s = Sprite::createWithSpriteFrame(frame)) setSelectedImage(s);
}

void MenuItemImage::setDisabledSpriteFrame(SpriteFrame* frame) {
    if (Sprite* s = Sprite::createWithSpriteFrame(frame)) setDisabledImage(s);
}

void MenuItemImage::selected() {
    MenuItemSprite::selected();
    Application* app = Application::getInstance();
    // zoomed_ makes a repeated selected() harmless: without it the second call would save the
    // enlarged scale and enlarge it again.
    if (app && app->isGameMode() && !zoomed_) {
        zoomed_ = true;
        scaleBeforeZoom_ = getScale();
        setScale(scaleBeforeZoom_ * kPressedZoom);
    }
}

void MenuItemImage::unselected() {
    MenuItemSprite::unselected();
    // Tests zoomed_ and not the game mode, so the scale is restored even if the mode changed
    // during the press. The saved value is put back as it was, so an item at 1.5 returns to
    // exactly 1.5, and a scale set during the press is overwritten.
    if (zoomed_) {
        zoomed_ = false;
        setScale(scaleBeforeZoom_);
    }
}

// ---- MenuItemLabel ----

MenuItemLabel* MenuItemLabel::create(Node* label, Object* target, SelMenuHandler selector) {
    auto* item = new MenuItemLabel();
    if (!item->initWithLabel(label, target, selector)) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

bool MenuItemLabel::initWithLabel(Node* label, Object* target, SelMenuHandler selector) {
    initWithTarget(target, selector);
    setLabel(label);
    return true;
}

// Swaps the text node and takes over its size, colour and opacity. The new label joins the
// children before the old one leaves; a null label removes the old one and keeps the former size
// and colour.
void MenuItemLabel::setLabel(Node* label) {
    if (label == label_) return;
    if (label) {
        label->setAnchorPoint(Point(0, 0));
        label->setPosition(Point(0, 0));
        addChild(label);
        setContentSize(label->getContentSize());
        // The item takes the label's own colour as its enabled colour.
        if (auto* rgba = dynamic_cast<RGBAProtocol*>(label)) {
            color_ = rgba->getColor();
            opacity_ = rgba->getOpacity();
        }
    }
    if (label_) removeChild(label_, true);
    label_ = label;
    // Has to follow the assignment to label_, which applyColor works on; for a disabled item it
    // puts the disabled colour on the new label.
    applyColor();
}

void MenuItemLabel::setString(const std::string& text) {
    if (auto* l = dynamic_cast<LabelProtocol*>(label_)) {
        l->setString(text);
        // The size follows the new text, so the touch area does too. A label that takes no string
        // is left unchanged.
        setContentSize(label_->getContentSize());
    }
}

void MenuItemLabel::applyColor() {
    if (auto* rgba = dynamic_cast<RGBAProtocol*>(label_)) {
        rgba->setColor(enabled_ ? color_ : disabledColor_);
        rgba->setOpacity(opacity_);
    }
}

void MenuItemLabel::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    applyColor();
}

void MenuItemLabel::setColor(const Color3B& color) {
    MenuItem::setColor(color);
    // Goes through applyColor so that a disabled item keeps its disabled colour on the label when
    // the colour is changed.
    applyColor();
}

void MenuItemLabel::setOpacity(std::uint8_t opacity) {
    MenuItem::setOpacity(opacity);
    applyColor();
}

}  // namespace engine
