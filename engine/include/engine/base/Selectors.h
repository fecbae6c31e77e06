#pragma once

#include "engine/base/Object.h"

namespace engine {

class Node;

// Member-function callbacks, stored as pointers to members of Object. A game
// class converts its own member with the helpers below.
using SelSchedule = void (Object::*)(float);
using SelCallFunc = void (Object::*)();
using SelCallFuncN = void (Object::*)(Node*);
using SelCallFuncO = void (Object::*)(Object*);
using SelMenuHandler = void (Object::*)(Object*);
// Control events are bit masks (see ui/ControlButton.h).
using ControlEvent = unsigned int;
using SelControlHandler = void (Object::*)(Object*, ControlEvent);

template <typename T>
SelSchedule selSchedule(void (T::*m)(float)) {
    return static_cast<SelSchedule>(m);
}
template <typename T>
SelCallFunc selCallFunc(void (T::*m)()) {
    return static_cast<SelCallFunc>(m);
}
template <typename T>
SelCallFuncN selCallFuncN(void (T::*m)(Node*)) {
    return static_cast<SelCallFuncN>(m);
}
template <typename T>
SelCallFuncO selCallFuncO(void (T::*m)(Object*)) {
    return static_cast<SelCallFuncO>(m);
}
template <typename T>
SelMenuHandler selMenu(void (T::*m)(Object*)) {
    return static_cast<SelMenuHandler>(m);
}
template <typename T>
SelControlHandler selControl(void (T::*m)(Object*, ControlEvent)) {
    return static_cast<SelControlHandler>(m);
}

}  // namespace engine
