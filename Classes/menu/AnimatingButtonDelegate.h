#pragma once

// The owner of the main menu's world buttons: told, with the button's tag,
// when a press ends inside the button.
class AnimatingButtonDelegate {
public:
    virtual ~AnimatingButtonDelegate() = default;
    virtual void onBtnTouchUp(int tag) = 0;
};
