#pragma once

#include "engine/input/Keypad.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/Node.h"

namespace engine {

enum class TouchMode { AllAtOnce, OneByOne };

// A full-window node that ignores its anchor point for positioning and can
// take touches and keys. While it is on stage with touches enabled it is
// registered with the touch dispatcher (registerWithTouchDispatcher, which a
// subclass may replace or empty); while on stage with the keypad enabled it
// gets the back and menu keys. Changing the touch mode, priority or swallow
// flag while registered registers it again.
class Layer : public Node,
              public TouchDelegate,
              public TouchesDelegate,
              public KeypadDelegate,
              public TouchSwitchable,
              public KeypadSwitchable {
public:
    static Layer* create();
    bool init() override;

    void onEnter() override;
    void onExit() override;

    // ---- touches ----
    bool isTouchEnabled() const override { return touchEnabled_; }
    void setTouchEnabled(bool enabled) override;
    void setTouchMode(TouchMode mode);
    TouchMode getTouchMode() const { return touchMode_; }
    void setTouchPriority(int priority);
    int getTouchPriority() const { return touchPriority_; }
    void setSwallowsTouches(bool swallows);
    bool isSwallowsTouches() const { return swallowsTouches_; }

    // Registers by the current mode, priority and swallow flag.
    virtual void registerWithTouchDispatcher();
    // Removes both kinds of registration.
    virtual void unregisterWithTouchDispatcher();

    // The layer's own one-by-one behaviour: claims nothing.
    bool touchBegan(Touch* touch) override;
    void touchMoved(Touch* touch) override;
    void touchEnded(Touch* touch) override;
    void touchCancelled(Touch* touch) override;
    // The layer's own all-at-once behaviour: nothing.
    void touchesBegan(Set* touches) override;
    void touchesMoved(Set* touches) override;
    void touchesEnded(Set* touches) override;
    void touchesCancelled(Set* touches) override;

    // ---- keys ----
    bool isKeypadEnabled() const override { return keypadEnabled_; }
    void setKeypadEnabled(bool enabled) override;
    void keyBackClicked(const KeyEvent& event) override;
    void keyMenuClicked(const KeyEvent& event) override;

protected:
    void reRegisterIfRunning();

    bool touchEnabled_ = false;
    bool keypadEnabled_ = false;
    TouchMode touchMode_ = TouchMode::AllAtOnce;
    int touchPriority_ = 0;
    bool swallowsTouches_ = true;
};

}  // namespace engine
