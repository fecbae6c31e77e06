#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Object.h"

namespace engine {

// One finger from touch-began to ended or cancelled; the same object stands
// for it all along, so it can key a dictionary. Locations are kept in view
// coordinates (design points, y down from the top-left of the design area);
// the GL ones (y up) are converted with the window height.
class Touch : public Object {
public:
    static Touch* create(int id, const Point& viewLocation);

    int getID() const { return id_; }
    void setTouchInfo(int id, const Point& viewLocation);

    Point getLocationInView() const { return point_; }
    Point getPreviousLocationInView() const { return prevPoint_; }
    Point getStartLocationInView() const { return startPoint_; }
    // GL coordinates (y up).
    Point getLocation() const;
    Point getPreviousLocation() const;
    Point getStartLocation() const;
    Point getDelta() const { return getLocation() - getPreviousLocation(); }

private:
    Touch() = default;
    int id_ = 0;
    bool started_ = false;
    Point point_, prevPoint_, startPoint_;
};

}  // namespace engine
