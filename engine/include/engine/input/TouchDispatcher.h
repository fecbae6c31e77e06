#pragma once

#include <memory>
#include <vector>

#include "engine/base/Containers.h"
#include "engine/base/Geometry.h"
#include "engine/input/Touch.h"

namespace engine {

// A handler that gets one touch at a time. touchBegan answers whether it
// claims the touch; moved, ended and cancelled come only for claimed touches.
class TouchDelegate {
public:
    virtual ~TouchDelegate() = default;
    virtual bool touchBegan(Touch* touch) = 0;
    virtual void touchMoved(Touch* touch) { (void)touch; }
    virtual void touchEnded(Touch* touch) { (void)touch; }
    virtual void touchCancelled(Touch* touch) { (void)touch; }
};

// A handler that gets every touch of an event together, as a set of Touch.
class TouchesDelegate {
public:
    virtual ~TouchesDelegate() = default;
    virtual void touchesBegan(Set* touches) { (void)touches; }
    virtual void touchesMoved(Set* touches) { (void)touches; }
    virtual void touchesEnded(Set* touches) { (void)touches; }
    virtual void touchesCancelled(Set* touches) { (void)touches; }
};

// Something whose touch handling can be switched on and off (layers, menus,
// the toolkit's scenes); popups use it to silence what lies beneath them.
class TouchSwitchable {
public:
    virtual ~TouchSwitchable() = default;
    virtual bool isTouchEnabled() const = 0;
    virtual void setTouchEnabled(bool enabled) = 0;
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// One finger as the platform reports it: its id and its view location in
// design points (y down from the top-left of the design area).
struct TouchPoint {
    int id = 0;
    Point view;
};

// Routes touches to handlers. Rules:
//  - one-by-one handlers go first, lower priority numbers first; among equal
//    numbers the most recently registered comes first;
//  - registering a delegate that is already registered replaces its
//    registration (it becomes the most recent at its new priority) and keeps
//    the touches it has claimed;
//  - a handler that claims a touch and swallows keeps it from every handler
//    after it; moved, ended and cancelled go only to the claimants;
//  - all-at-once handlers come after every one-by-one handler, in the same
//    order among themselves, with the touches nobody swallowed; an empty set
//    calls nobody;
//  - a handler removed during a dispatch gets no further call of it; one
//    added during a dispatch does not get the event being dispatched;
//  - while dispatching is switched off, or a scene transition runs, events
//    are dropped (not queued); a touch that ends meanwhile is forgotten.
// Delegates that are engine objects are retained while registered and kept
// alive across each call made to them. Rendering thread only.
class TouchDispatcher {
public:
    TouchDispatcher();
    ~TouchDispatcher();
    TouchDispatcher(const TouchDispatcher&) = delete;
    TouchDispatcher& operator=(const TouchDispatcher&) = delete;

    void addOneByOneDelegate(TouchDelegate* delegate, int priority, bool swallows);
    void addAllAtOnceDelegate(TouchesDelegate* delegate, int priority);
    // Removes every registration of the object (either kind).
    void removeDelegate(TouchDelegate* delegate);
    void removeDelegate(TouchesDelegate* delegate);
    void removeAllDelegates();
    // Re-registers at a new priority (it becomes the most recent there).
    void setPriority(int priority, TouchDelegate* delegate);
    void setPriority(int priority, TouchesDelegate* delegate);

    bool isRegistered(const TouchDelegate* delegate) const;
    bool isRegistered(const TouchesDelegate* delegate) const;
    // The registered priority, or 0 when not registered.
    int getPriority(const TouchDelegate* delegate) const;
    int getPriority(const TouchesDelegate* delegate) const;
    std::size_t handlerCount() const;

    // The global switch.
    void setDispatchEvents(bool on) { dispatchEvents_ = on; }
    bool isDispatchEvents() const { return dispatchEvents_; }

    // Platform events, by touch id. A began for an id already down and
    // moves or ends for an unknown id are ignored.
    void touchesBegan(const std::vector<TouchPoint>& points);
    void touchesMoved(const std::vector<TouchPoint>& points);
    void touchesEnded(const std::vector<TouchPoint>& points);
    void touchesCancelled(const std::vector<TouchPoint>& points);
    // Cancels every touch that is down (the platform took the touches away).
    void cancelAllTouches();

    // The touch object now standing for an id, or null.
    Touch* activeTouch(int id) const;
    bool isTouchActive(const Touch* touch) const;
    std::size_t activeTouchCount() const { return active_.size(); }

    // Back to no handlers, no touches, dispatch on.
    void reset();

private:
    struct Handler;
    using HandlerPtr = std::shared_ptr<Handler>;

    void add(const HandlerPtr& handler);
    void retire(const HandlerPtr& handler);
    HandlerPtr findOneByOne(const TouchDelegate* d) const;
    HandlerPtr findAllAtOnce(const TouchesDelegate* d) const;
    bool accepting() const;
    void dispatch(TouchPhase phase, const std::vector<Touch*>& touches);
    void forget(Touch* touch);

    std::vector<HandlerPtr> oneByOne_;
    std::vector<HandlerPtr> allAtOnce_;
    std::vector<Touch*> active_;  // retained
    bool dispatchEvents_ = true;
};

}  // namespace engine
