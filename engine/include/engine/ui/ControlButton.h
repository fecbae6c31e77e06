#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/base/Selectors.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/Node.h"

namespace engine {

class LabelTTF;
class Scale9Sprite;
class SpriteFrame;

// Control events, as bits of a ControlEvent mask.
namespace control {
constexpr ControlEvent kTouchDown = 1u << 0;
constexpr ControlEvent kTouchDragInside = 1u << 1;
constexpr ControlEvent kTouchDragOutside = 1u << 2;
constexpr ControlEvent kTouchDragEnter = 1u << 3;
constexpr ControlEvent kTouchDragExit = 1u << 4;
constexpr ControlEvent kTouchUpInside = 1u << 5;
constexpr ControlEvent kTouchUpOutside = 1u << 6;
constexpr ControlEvent kTouchCancel = 1u << 7;
constexpr ControlEvent kValueChanged = 1u << 8;
constexpr ControlEvent kAllEvents = (1u << 9) - 1;
}  // namespace control

enum class ControlState { Normal, Highlighted, Disabled, Selected };

// A button with a stretchable background and an optional title, each of
// which may differ by state (falling back to the normal one). While on
// stage, visible and enabled it takes touches one by one at its priority
// (−128 unless set), swallowing them; it is highlighted while the finger is
// on it (and zooms to 1.1 when zoomOnTouchDown is on) and reports the
// control events to the handlers registered for them, kTouchUpInside when
// the finger is lifted on it.
class ControlButton : public ColoredNode, public TouchDelegate, public TouchSwitchable {
public:
    static constexpr int kDefaultPriority = -128;
    static constexpr float kZoomFactor = 1.1f;

    static ControlButton* create();
    static ControlButton* create(Scale9Sprite* background);
    static ControlButton* create(LabelTTF* title, Scale9Sprite* background);
    // A text-only button.
    static ControlButton* create(const std::string& title, const std::string& fontName, float fontSize);
    ~ControlButton() override;

    bool init() override;
    bool initWithLabelAndBackground(LabelTTF* title, Scale9Sprite* background);

    // ---- handlers ----
    void addTargetWithActionForControlEvents(Object* target, SelControlHandler action, ControlEvent events);
    void removeTargetWithActionForControlEvents(Object* target, SelControlHandler action, ControlEvent events);
    // Calls every handler registered for each event bit set, in bit order.
    void sendActionsForControlEvents(ControlEvent events);

    // ---- state ----
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return highlighted_; }
    void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    bool isPushed() const { return pushed_; }
    ControlState getState() const;

    // ---- look ----
    void setTitleForState(const std::string& title, ControlState state);
    std::string getTitleForState(ControlState state) const;
    void setTitleColorForState(const Color3B& color, ControlState state);
    Color3B getTitleColorForState(ControlState state) const;
    void setTitleTTFForState(const std::string& fontName, ControlState state);
    std::string getTitleTTFForState(ControlState state) const;
    void setTitleTTFSizeForState(float size, ControlState state);
    float getTitleTTFSizeForState(ControlState state) const;
    void setBackgroundSpriteForState(Scale9Sprite* sprite, ControlState state);
    void setBackgroundSpriteFrameForState(SpriteFrame* frame, ControlState state);
    Scale9Sprite* getBackgroundSpriteForState(ControlState state) const;
    // What shows now.
    LabelTTF* getTitleLabel() const { return titleLabel_; }
    Scale9Sprite* getBackgroundSprite() const { return background_; }

    void setPreferredSize(const Size& size);
    const Size& getPreferredSize() const { return preferredSize_; }
    void setZoomOnTouchDown(bool on) { zoomOnTouchDown_ = on; }
    bool getZoomOnTouchDown() const { return zoomOnTouchDown_; }
    void setMargins(float horizontal, float vertical);
    void setAdjustBackgroundImage(bool on);

    // ---- touches ----
    bool isTouchEnabled() const override { return touchEnabled_; }
    void setTouchEnabled(bool enabled) override;
    void setTouchPriority(int priority);
    int getTouchPriority() const { return touchPriority_; }
    bool isTouchInside(Touch* touch) const;

    bool touchBegan(Touch* touch) override;
    void touchMoved(Touch* touch) override;
    void touchEnded(Touch* touch) override;
    void touchCancelled(Touch* touch) override;

    void onEnter() override;
    void onExit() override;
    void setOpacity(std::uint8_t opacity) override;
    void setColor(const Color3B& color) override;

    // Lays out title and background for the current state.
    void needsLayout();

private:
    struct Target {
        Object* target;
        SelControlHandler action;
        ControlEvent events;
    };
    struct StateLook {
        std::string title;
        bool hasTitle = false;
        Color3B color{255, 255, 255};
        bool hasColor = false;
        std::string font;
        float size = 0.f;
        Scale9Sprite* background = nullptr;  // retained
    };

    const StateLook& look(ControlState state) const;
    StateLook& lookFor(ControlState state) { return looks_[state]; }
    void ensureTitleLabel();
    bool hasVisibleParents() const;
    void registerTouches();
    void unregisterTouches();
    void unpush();

    std::vector<Target> targets_;
    std::map<ControlState, StateLook> looks_;
    LabelTTF* titleLabel_ = nullptr;      // a child
    Scale9Sprite* background_ = nullptr;  // a child while shown
    Size preferredSize_;
    float marginH_ = 24.f;
    float marginV_ = 12.f;
    bool adjustBackground_ = true;
    bool zoomOnTouchDown_ = true;
    float scaleBeforeZoom_ = 1.f;
    bool zoomed_ = false;
    bool enabled_ = true;
    bool highlighted_ = false;
    bool selected_ = false;
    bool pushed_ = false;
    Touch* pushedBy_ = nullptr;  // retained while pushed
    bool touchEnabled_ = true;
    bool registered_ = false;
    int touchPriority_ = kDefaultPriority;
};

}  // namespace engine
