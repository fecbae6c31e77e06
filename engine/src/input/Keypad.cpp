/*
 * Keeps a list of keypad delegates and hands each key event to them in registration order. A
 * dispatch walks a snapshot of shared entries, so delegates may come and go meanwhile: removed
 * ones are skipped through their alive flag, and new ones wait for the next key.
 */
#include "engine/input/Keypad.h"

#include <algorithm>

#include "engine/base/Object.h"

namespace engine {

struct KeypadDispatcher::Entry {
    KeypadDelegate* delegate = nullptr;
    Object* object = nullptr;  // retained when the delegate is an engine object
    bool alive = true;
    // Runs when the last holder lets go, so a snapshot keeps a removed delegate's object until the
    // dispatch ends.
    ~Entry() { safeRelease(object); }
};

KeypadDispatcher::KeypadDispatcher() = default;

KeypadDispatcher::~KeypadDispatcher() { reset(); }

void KeypadDispatcher::addDelegate(KeypadDelegate* delegate) {
    if (!delegate || isRegistered(delegate)) return;
    auto e = std::make_shared<Entry>();
    e->delegate = delegate;
    // Delegates that are not engine objects give null here and are not retained, so they must stay
    // alive while registered.
    e->object = dynamic_cast<Object*>(delegate);
    if (e->object) e->object->retain();
    delegates_.push_back(std::move(e));
}

void KeypadDispatcher::removeDelegate(KeypadDelegate* delegate) {
    auto it = std::find_if(delegates_.begin(), delegates_.end(),
                           [&](const std::shared_ptr<Entry>& e) { return e->delegate == delegate; });
    if (it == delegates_.end()) return;
    (*it)->alive = false;
    delegates_.erase(it);
}

bool KeypadDispatcher::isRegistered(const KeypadDelegate* delegate) const {
    return std::any_of(delegates_.begin(), delegates_.end(),
                       [&](const std::shared_ptr<Entry>& e) { return e->delegate == delegate; });
}

unsigned long KeypadDispatcher::dispatchKey(Key key) {
    // The serial rises for each key, even with no delegates, and all delegates of one dispatch see
    // the same number.
    KeyEvent event{key, ++serial_};
    const auto snapshot = delegates_;
    for (const auto& e : snapshot) {
        if (!e->alive) continue;
        Ref keep(e->object);
        // Any key other than Back is reported as a menu click.
        if (key == Key::Back)
            e->delegate->keyBackClicked(event);
        else
            e->delegate->keyMenuClicked(event);
    }
    return event.serial;
}

void KeypadDispatcher::reset() {
    for (const auto& e : delegates_) e->alive = false;
    delegates_.clear();
}

}  // namespace engine
