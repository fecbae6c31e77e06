#pragma once

#include <string>

#include "engine/base/Selectors.h"
#include "engine/nodes/Node.h"

namespace engine {

class SpriteFrame;

// A button of a menu. Activation calls the handler on its target with the
// item as sender, unless the item is disabled. The target is not retained
// (it is normally the screen that owns the menu).
class MenuItem : public ColoredNode {
public:
    static MenuItem* create();
    static MenuItem* create(Object* target, SelMenuHandler selector);
    bool init() override;
    bool initWithTarget(Object* target, SelMenuHandler selector);

    void setTarget(Object* target, SelMenuHandler selector);
    Object* getTarget() const { return target_; }
    SelMenuHandler getSelector() const { return selector_; }

    virtual void activate();
    virtual void selected();
    virtual void unselected();
    bool isSelected() const { return selected_; }
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }

    // The item's rectangle in its parent's space (unscaled, unrotated).
    Rect rect() const;

protected:
    Object* target_ = nullptr;
    SelMenuHandler selector_ = nullptr;
    bool selected_ = false;
    bool enabled_ = true;
};

// An item drawn by nodes (normally sprites): the normal one, and optionally
// one shown while selected and one while disabled. Colour and opacity go to
// all of them.
class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled = nullptr, Object* target = nullptr,
                                  SelMenuHandler selector = nullptr);
    static MenuItemSprite* create(Node* normal, Node* selected, Object* target, SelMenuHandler selector);
    bool initWithNormalSprite(Node* normal, Node* selected, Node* disabled, Object* target, SelMenuHandler selector);

    virtual void setNormalImage(Node* image);
    virtual void setSelectedImage(Node* image);
    virtual void setDisabledImage(Node* image);
    Node* getNormalImage() const { return normal_; }
    Node* getSelectedImage() const { return selectedImage_; }
    Node* getDisabledImage() const { return disabled_; }
    // The node drawn now.
    Node* getVisibleImage() const;

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;
    void setColor(const Color3B& color) override;
    void setOpacity(std::uint8_t opacity) override;

protected:
    void replaceImage(Node*& slot, Node* image);
    void updateImagesVisibility();

    Node* normal_ = nullptr;
    Node* selectedImage_ = nullptr;
    Node* disabled_ = nullptr;
};

// A sprite item made from picture files or frames. In game mode
// (Application::isGameMode) it zooms to 1.1 times its scale while pressed.
class MenuItemImage : public MenuItemSprite {
public:
    static constexpr float kPressedZoom = 1.1f;

    // Null when the normal picture cannot be loaded.
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 Object* target = nullptr, SelMenuHandler selector = nullptr);
    static MenuItemImage* create(const std::string& normal, const std::string& selected, const std::string& disabled,
                                 Object* target, SelMenuHandler selector);
    // An item without pictures yet (the layout reader sets them).
    static MenuItemImage* create();
    bool init() override;

    void setNormalSpriteFrame(SpriteFrame* frame);
    void setSelectedSpriteFrame(SpriteFrame* frame);
    void setDisabledSpriteFrame(SpriteFrame* frame);

    void selected() override;
    void unselected() override;

private:
    bool zoomed_ = false;
    float scaleBeforeZoom_ = 1.f;
};

// An item whose picture is a text (a label or any node showing one).
// Disabled, it shows the disabled colour.
class MenuItemLabel : public MenuItem {
public:
    static MenuItemLabel* create(Node* label, Object* target = nullptr, SelMenuHandler selector = nullptr);
    bool initWithLabel(Node* label, Object* target, SelMenuHandler selector);

    void setLabel(Node* label);
    Node* getLabel() const { return label_; }
    // Sets the text when the label shows one.
    void setString(const std::string& text);
    void setDisabledColor(const Color3B& color) { disabledColor_ = color; }
    const Color3B& getDisabledColor() const { return disabledColor_; }

    void setEnabled(bool enabled) override;
    void setColor(const Color3B& color) override;
    void setOpacity(std::uint8_t opacity) override;

private:
    void applyColor();

    Node* label_ = nullptr;
    Color3B disabledColor_{126, 126, 126};
};

}  // namespace engine
