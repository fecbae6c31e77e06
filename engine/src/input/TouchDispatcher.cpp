/*
 * Turns lists of raw touch points into callbacks on two kinds of delegate: those asked about one
 * touch at a time and those handed a set together. A Touch is created when its id goes down, held
 * with one reference in active_, and released when it ends or is cancelled. dispatch() asks the
 * one-by-one handlers first, in priority order; a delegate that claims a touch in touchBegan gets
 * its later phases. Touches not swallowed there go on to the all-at-once delegates. Callbacks may
 * add or remove handlers, because dispatch() walks copies of the lists and checks a flag cleared
 * on removal.
 */
#include "engine/input/TouchDispatcher.h"

#include <algorithm>

#include "engine/scene/Director.h"

namespace engine {

// One registration. The add functions set either `one` or `all`, and that choice decides which
// list holds the handler. The claimed pointers carry no reference, so forget() takes a touch out
// of the registered handlers before it releases it.
struct TouchDispatcher::Handler {
    TouchDelegate* one = nullptr;
    TouchesDelegate* all = nullptr;
    Object* object = nullptr;  // retained when the delegate is an engine object
    int priority = 0;
    bool swallows = false;
    // Cleared on removal and never set again. dispatch() needs it because its copied list can
    // still hold a handler that a callback has just removed.
    bool alive = true;
    std::vector<Touch*> claimed;

    ~Handler() { safeRelease(object); }
    bool hasClaimed(const Touch* t) const { return std::find(claimed.begin(), claimed.end(), t) != claimed.end(); }
    void unclaim(const Touch* t) {
        auto it = std::find(claimed.begin(), claimed.end(), t);
        if (it != claimed.end()) claimed.erase(it);
    }
};

namespace {

template <typename D>
Object* objectOf(D* delegate) {
    // Gives null for a delegate that is not also an Object. Such a delegate is not retained, so it
    // must be unregistered before it is destroyed.
    return dynamic_cast<Object*>(delegate);
}

}  // namespace

TouchDispatcher::TouchDispatcher() = default;

TouchDispatcher::~TouchDispatcher() { reset(); }

// Keeps the list sorted with lower numbers first, which is the calling order. With priorities -1,
// 0, 0, 5 in the list, a new handler of priority 0 goes in at index 1, ahead of both its equals.
void TouchDispatcher::add(const HandlerPtr& handler) {
    auto& list = handler->one ? oneByOne_ : allAtOnce_;
    // Before the first of equal or higher number: the newest leads its equals.
    auto pos = std::find_if(list.begin(), list.end(),
                            [&](const HandlerPtr& h) { return h->priority >= handler->priority; });
    list.insert(pos, handler);
}

// Takes the handler as a shared pointer that callers hold in a local, so it outlives the erase.
// The Handler itself goes, and releases its object, when the last such pointer does.
void TouchDispatcher::retire(const HandlerPtr& handler) {
    handler->alive = false;
    auto& list = handler->one ? oneByOne_ : allAtOnce_;
    list.erase(std::remove(list.begin(), list.end(), handler), list.end());
}

TouchDispatcher::HandlerPtr TouchDispatcher::findOneByOne(const TouchDelegate* d) const {
    for (const HandlerPtr& h : oneByOne_)
        if (h->one == d) return h;
    return nullptr;
}

TouchDispatcher::HandlerPtr TouchDispatcher::findAllAtOnce(const TouchesDelegate* d) const {
    for (const HandlerPtr& h : allAtOnce_)
        if (h->all == d) return h;
    return nullptr;
}

// Registering a delegate a second time replaces its first registration instead of adding another,
// so a delegate is in this list at most once.
void TouchDispatcher::addOneByOneDelegate(TouchDelegate* delegate, int priority, bool swallows) {
    if (!delegate) return;
    auto handler = std::make_shared<Handler>();
    handler->one = delegate;
    handler->object = objectOf(delegate);
    // Retained before the old handler is retired: otherwise dropping that handler could release
    // the last reference to the delegate.
    if (handler->object) handler->object->retain();
    handler->priority = priority;
    handler->swallows = swallows;
    if (HandlerPtr old = findOneByOne(delegate)) {
        // A replaced registration keeps following the touches it claimed.
        handler->claimed = old->claimed;
        retire(old);
    }
    add(handler);
}

void TouchDispatcher::addAllAtOnceDelegate(TouchesDelegate* delegate, int priority) {
    if (!delegate) return;
    auto handler = std::make_shared<Handler>();
    handler->all = delegate;
    handler->object = objectOf(delegate);
    if (handler->object) handler->object->retain();
    handler->priority = priority;
    if (HandlerPtr old = findAllAtOnce(delegate)) retire(old);
    add(handler);
}

void TouchDispatcher::removeDelegate(TouchDelegate* delegate) {
    if (HandlerPtr h = findOneByOne(delegate)) retire(h);
}

void TouchDispatcher::removeDelegate(TouchesDelegate* delegate) {
    if (HandlerPtr h = findAllAtOnce(delegate)) retire(h);
}

// The copy keeps the handlers in existence until both lists are empty, so the releases in their
// destructors run when the dispatcher no longer refers to them.
void TouchDispatcher::removeAllDelegates() {
    std::vector<HandlerPtr> all = oneByOne_;
    all.insert(all.end(), allAtOnce_.begin(), allAtOnce_.end());
    for (const HandlerPtr& h : all) h->alive = false;
    oneByOne_.clear();
    allAtOnce_.clear();
}

// Re-registers the delegate, since the position in the list depends on the priority. Even with an
// unchanged number it moves to the front of its equals, and during a dispatch it is not called
// again until the next event.
void TouchDispatcher::setPriority(int priority, TouchDelegate* delegate) {
    if (HandlerPtr h = findOneByOne(delegate)) addOneByOneDelegate(delegate, priority, h->swallows);
}

void TouchDispatcher::setPriority(int priority, TouchesDelegate* delegate) {
    if (findAllAtOnce(delegate)) addAllAtOnceDelegate(delegate, priority);
}

bool TouchDispatcher::isRegistered(const TouchDelegate* delegate) const { return findOneByOne(delegate) != nullptr; }

bool TouchDispatcher::isRegistered(const TouchesDelegate* delegate) const {
    return findAllAtOnce(delegate) != nullptr;
}

// An unregistered delegate also gives 0, so ask isRegistered() where that differs from a real
// priority of 0.
int TouchDispatcher::getPriority(const TouchDelegate* delegate) const {
    HandlerPtr h = findOneByOne(delegate);
    return h ? h->priority : 0;
}

int TouchDispatcher::getPriority(const TouchesDelegate* delegate) const {
    HandlerPtr h = findAllAtOnce(delegate);
    return h ? h->priority : 0;
}

std::size_t TouchDispatcher::handlerCount() const { return oneByOne_.size() + allAtOnce_.size(); }

bool TouchDispatcher::accepting() const { return dispatchEvents_ && !Director::getInstance()->isInTransition(); }

Touch* TouchDispatcher::activeTouch(int id) const {
    for (Touch* t : active_)
        if (t->getID() == id) return t;
    return nullptr;
}

bool TouchDispatcher::isTouchActive(const Touch* touch) const {
    return std::find(active_.begin(), active_.end(), touch) != active_.end();
}

// Drops the reference that touchesBegan() took. A touch no longer in active_ is left alone, so a
// second call for it does not release twice.
void TouchDispatcher::forget(Touch* touch) {
    auto it = std::find(active_.begin(), active_.end(), touch);
    if (it == active_.end()) return;
    active_.erase(it);
    for (const HandlerPtr& h : oneByOne_) h->unclaim(touch);
    touch->release();
}

void TouchDispatcher::touchesBegan(const std::vector<TouchPoint>& points) {
    if (!accepting()) return;
    // An id that is still down lost its end somewhere: close it first.
    std::vector<TouchPoint> stale;
    for (const TouchPoint& p : points)
        if (activeTouch(p.id)) stale.push_back(p);
    // Runs the delegates' cancel callbacks and frees the ids, so the loop below can create new
    // touches for them.
    if (!stale.empty()) touchesCancelled(stale);

    std::vector<Touch*> began;
    for (const TouchPoint& p : points) {
        if (activeTouch(p.id)) continue;  // the same id twice in one event
        Touch* t = Touch::create(p.id, p.view);
        // This is the reference active_ owns; forget() or reset() gives it back.
        t->retain();
        active_.push_back(t);
        began.push_back(t);
    }
    dispatch(TouchPhase::Began, began);
}

void TouchDispatcher::touchesMoved(const std::vector<TouchPoint>& points) {
    if (!accepting()) return;
    std::vector<Touch*> moved;
    for (const TouchPoint& p : points) {
        Touch* t = activeTouch(p.id);
        // Ids that never began are skipped, and an id listed twice moves once, with its first
        // point.
        if (!t || std::find(moved.begin(), moved.end(), t) != moved.end()) continue;
        t->setTouchInfo(p.id, p.view);
        moved.push_back(t);
    }
    dispatch(TouchPhase::Moved, moved);
}

void TouchDispatcher::touchesEnded(const std::vector<TouchPoint>& points) {
    std::vector<Touch*> ended;
    for (const TouchPoint& p : points) {
        Touch* t = activeTouch(p.id);
        if (!t || std::find(ended.begin(), ended.end(), t) != ended.end()) continue;
        t->setTouchInfo(p.id, p.view);
        ended.push_back(t);
    }
    // A callback may call reset() or cancelAllTouches(), which release what active_ holds. This
    // extra reference keeps the touches usable until the last loop.
    for (Touch* t : ended) t->retain();
    // A blocked dispatcher calls no delegates, but the touches are still forgotten below.
    // Otherwise an id lifted during a scene transition would stay down.
    if (accepting()) dispatch(TouchPhase::Ended, ended);
    for (Touch* t : ended) {
        forget(t);
        t->release();
    }
}

// Takes the same steps as touchesEnded(): update the position, tell the delegates if accepting,
// then forget the touch in any case.
void TouchDispatcher::touchesCancelled(const std::vector<TouchPoint>& points) {
    std::vector<Touch*> cancelled;
    for (const TouchPoint& p : points) {
        Touch* t = activeTouch(p.id);
        if (!t || std::find(cancelled.begin(), cancelled.end(), t) != cancelled.end()) continue;
        t->setTouchInfo(p.id, p.view);
        cancelled.push_back(t);
    }
    for (Touch* t : cancelled) t->retain();
    if (accepting()) dispatch(TouchPhase::Cancelled, cancelled);
    for (Touch* t : cancelled) {
        forget(t);
        t->release();
    }
}

void TouchDispatcher::cancelAllTouches() {
    std::vector<TouchPoint> points;
    // Points are copied out first because touchesCancelled() erases from active_ while it works.
    for (Touch* t : active_) points.push_back({t->getID(), t->getLocationInView()});
    touchesCancelled(points);
}

// Delivers one phase touch by touch to the one-by-one handlers, then in one set to the others. The
// copied lists also keep removed handlers, and the objects they retain, until the walk is over.
void TouchDispatcher::dispatch(TouchPhase phase, const std::vector<Touch*>& touches) {
    if (touches.empty()) return;
    // Handlers registered from here on wait for the next event.
    const std::vector<HandlerPtr> oneByOne = oneByOne_;
    std::vector<Touch*> unswallowed;

    for (Touch* touch : touches) {
        Ref keepTouch(touch);
        bool swallowed = false;
        for (const HandlerPtr& h : oneByOne) {
            if (!h->alive) continue;
            Ref keep(h->object);
            bool claimed = false;
            switch (phase) {
                case TouchPhase::Began:
                    claimed = h->one->touchBegan(touch);
                    // A handler removed inside its own touchBegan records no claim, though its
                    // answer still counts for swallowing below.
                    if (claimed && h->alive) h->claimed.push_back(touch);
                    break;
                case TouchPhase::Moved:
                    if ((claimed = h->hasClaimed(touch))) h->one->touchMoved(touch);
                    break;
                case TouchPhase::Ended:
                    if ((claimed = h->hasClaimed(touch))) {
                        // Unclaimed before the callback, so the delegate no longer counts as
                        // following the touch while it handles the end.
                        h->unclaim(touch);
                        h->one->touchEnded(touch);
                    }
                    break;
                case TouchPhase::Cancelled:
                    if ((claimed = h->hasClaimed(touch))) {
                        h->unclaim(touch);
                        h->one->touchCancelled(touch);
                    }
                    break;
            }
            // Swallowing takes both a claim and the flag. It stops handlers further down the list
            // for this touch alone; the other touches of the event go on.
            if (claimed && h->swallows) {
                swallowed = true;
                break;
            }
        }
        if (!swallowed) unswallowed.push_back(touch);
    }

    if (unswallowed.empty()) return;
    // Copied after the first pass, so all-at-once delegates added or removed by the one-by-one
    // callbacks are already taken into account.
    const std::vector<HandlerPtr> allAtOnce = allAtOnce_;
    if (allAtOnce.empty()) return;
    Set* set = Set::create();
    Ref keepSet(set);
    for (Touch* t : unswallowed) set->addObject(t);
    for (const HandlerPtr& h : allAtOnce) {
        if (!h->alive) continue;
        Ref keep(h->object);
        switch (phase) {
            case TouchPhase::Began:
                h->all->touchesBegan(set);
                break;
            case TouchPhase::Moved:
                h->all->touchesMoved(set);
                break;
            case TouchPhase::Ended:
                h->all->touchesEnded(set);
                break;
            case TouchPhase::Cancelled:
                h->all->touchesCancelled(set);
                break;
        }
    }
}

// Drops handlers and touches without telling any delegate. To have them told, call
// cancelAllTouches() first.
void TouchDispatcher::reset() {
    removeAllDelegates();
    std::vector<Touch*> old;
    // Swapped out before releasing, so active_ is already empty while the touches go.
    old.swap(active_);
    for (Touch* t : old) t->release();
    dispatchEvents_ = true;
}

}  // namespace engine
