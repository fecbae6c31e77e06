/*
 * Passes touches and keys from the host to the engine's dispatchers. The public functions only
 * pack their arguments into a closure for the Director's postInput; the conversion and the
 * dispatch happen in deliver and deliverKey when that closure runs.
 */
#include "engine/input/HostInput.h"

#include "engine/scene/Director.h"

namespace engine {

void HostInput::deliver(TouchPhase phase, const std::vector<Contact>& contacts, Units units) {
    Director* director = Director::getInstance();
    std::vector<TouchPoint> points;
    points.reserve(contacts.size());
    for (const Contact& c : contacts) {
        // Any other unit is taken as view coordinates already and passes through unchanged.
        Point view = units == Units::Pixels ? director->pixelToView(Point(c.x, c.y)) : Point(c.x, c.y);
        points.push_back({c.id, view});
    }
    TouchDispatcher* dispatcher = director->getTouchDispatcher();
    // All contacts go out in one call, so fingers reported together reach the dispatcher together.
    switch (phase) {
        case TouchPhase::Began:
            dispatcher->touchesBegan(points);
            break;
        case TouchPhase::Moved:
            dispatcher->touchesMoved(points);
            break;
        case TouchPhase::Ended:
            dispatcher->touchesEnded(points);
            break;
        case TouchPhase::Cancelled:
            dispatcher->touchesCancelled(points);
            break;
    }
}

void HostInput::deliverKey(Key k) { Director::getInstance()->getKeypadDispatcher()->dispatchKey(k); }

void HostInput::touches(TouchPhase phase, const std::vector<Contact>& contacts, Units units) {
    // An empty list posts nothing. Otherwise the closure below captures the contacts by value,
    // since the caller's vector may be gone by the time it runs.
    if (contacts.empty()) return;
    // Pixels are converted in the frame: the surface size belongs to the
    // rendering thread.
    Director::getInstance()->postInput([phase, contacts, units]() { deliver(phase, contacts, units); });
}

void HostInput::touchBegan(int id, float x, float y, Units units) { touches(TouchPhase::Began, {{id, x, y}}, units); }
void HostInput::touchMoved(int id, float x, float y, Units units) { touches(TouchPhase::Moved, {{id, x, y}}, units); }
void HostInput::touchEnded(int id, float x, float y, Units units) { touches(TouchPhase::Ended, {{id, x, y}}, units); }
void HostInput::touchCancelled(int id, float x, float y, Units units) {
    touches(TouchPhase::Cancelled, {{id, x, y}}, units);
}

// Takes the same postInput route as the touches instead of calling the dispatcher directly.
void HostInput::cancelAllTouches() {
    Director::getInstance()->postInput([]() { Director::getInstance()->getTouchDispatcher()->cancelAllTouches(); });
}

void HostInput::key(Key k) {
    Director::getInstance()->postInput([k]() { deliverKey(k); });
}

}  // namespace engine
