/*
 * Tracks the current, previous and first point of one contact in view coordinates, and converts
 * them through the Director only when a location is read.
 */
#include "engine/input/Touch.h"

#include "engine/scene/Director.h"

namespace engine {

Touch* Touch::create(int id, const Point& viewLocation) {
    auto* t = new Touch();
    t->setTouchInfo(id, viewLocation);
    t->autorelease();
    return t;
}

void Touch::setTouchInfo(int id, const Point& viewLocation) {
    id_ = id;
    // Must run before point_ is overwritten. The first call has no earlier point and uses the new
    // one, so the movement starts at zero.
    prevPoint_ = started_ ? point_ : viewLocation;
    point_ = viewLocation;
    if (!started_) {
        startPoint_ = viewLocation;
        started_ = true;
    }
}

Point Touch::getLocation() const { return Director::getInstance()->convertToGL(point_); }
Point Touch::getPreviousLocation() const { return Director::getInstance()->convertToGL(prevPoint_); }
Point Touch::getStartLocation() const { return Director::getInstance()->convertToGL(startPoint_); }

}  // namespace engine
