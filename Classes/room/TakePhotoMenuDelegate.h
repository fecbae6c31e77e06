#pragma once

#include <string>

#include "engine/base/Geometry.h"

// Listener of the take-photo menu: the visitor photographed and the capture
// rectangle in design coordinates (origin bottom left, 1136 x 640).
class TakePhotoMenuDelegate {
public:
    virtual ~TakePhotoMenuDelegate() = default;
    virtual void onTakePhoto(std::string uid, engine::Rect rect) = 0;
};
