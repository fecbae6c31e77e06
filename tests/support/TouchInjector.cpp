/*
 * Turns test gestures into direct calls on the director's touch and keypad dispatchers. Each touch
 * is sent alone, its point first converted to view coordinates, and tap and drag are built from
 * the single steps under one id. Nothing is queued here, so the steps reach the dispatcher in the
 * order they are called.
 */
#include "support/TouchInjector.h"

#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"

using engine::Director;
using engine::Point;

namespace testsupport {

namespace {
// Looked up on each call, so an injector holds no dispatcher pointer that could go stale.
engine::TouchDispatcher* touches() { return Director::getInstance()->getTouchDispatcher(); }
}  // namespace

Point TouchInjector::toView(const Point& p) const {
    return coords_ == Coords::GL ? Director::getInstance()->convertToUI(p) : p;
}

void TouchInjector::began(int id, const Point& p) const { touches()->touchesBegan({{id, toView(p)}}); }
void TouchInjector::moved(int id, const Point& p) const { touches()->touchesMoved({{id, toView(p)}}); }
void TouchInjector::ended(int id, const Point& p) const { touches()->touchesEnded({{id, toView(p)}}); }
void TouchInjector::cancelled(int id, const Point& p) const { touches()->touchesCancelled({{id, toView(p)}}); }

void TouchInjector::tap(const Point& p, int id) const {
    began(id, p);
    ended(id, p);
}

// One move covers the whole distance; no points between the two are sent.
void TouchInjector::drag(const Point& from, const Point& to, int id) const {
    began(id, from);
    moved(id, to);
    ended(id, to);
}

unsigned long TouchInjector::back() {
    return Director::getInstance()->getKeypadDispatcher()->dispatchKey(engine::Key::Back);
}

unsigned long TouchInjector::menu() {
    return Director::getInstance()->getKeypadDispatcher()->dispatchKey(engine::Key::Menu);
}

}  // namespace testsupport
