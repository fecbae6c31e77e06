#pragma once

#include <memory>
#include <vector>

namespace engine {

enum class Key { Back, Menu };

// One key press. Every delegate that a press reaches sees the same serial,
// so a delegate can tell a press another one has already acted on.
struct KeyEvent {
    Key key = Key::Back;
    unsigned long serial = 0;
};

class KeypadDelegate {
public:
    virtual ~KeypadDelegate() = default;
    virtual void keyBackClicked(const KeyEvent& event) { (void)event; }
    virtual void keyMenuClicked(const KeyEvent& event) { (void)event; }
};

// Something whose keypad handling can be switched on and off.
class KeypadSwitchable {
public:
    virtual ~KeypadSwitchable() = default;
    virtual bool isKeypadEnabled() const = 0;
    virtual void setKeypadEnabled(bool enabled) = 0;
};

// Delivers each key press to every registered delegate, in the order they
// registered. A delegate removed during a press gets no call after that; one
// added during a press waits for the next. Delegates that are engine objects
// are retained while registered. Rendering thread only.
class KeypadDispatcher {
public:
    KeypadDispatcher();
    ~KeypadDispatcher();
    KeypadDispatcher(const KeypadDispatcher&) = delete;
    KeypadDispatcher& operator=(const KeypadDispatcher&) = delete;

    // Adding a delegate already registered changes nothing.
    void addDelegate(KeypadDelegate* delegate);
    void removeDelegate(KeypadDelegate* delegate);
    bool isRegistered(const KeypadDelegate* delegate) const;
    std::size_t delegateCount() const { return delegates_.size(); }

    // Sends a press with the next serial; returns that serial.
    unsigned long dispatchKey(Key key);
    // The serial of the latest press (0 before the first).
    unsigned long lastSerial() const { return serial_; }

    void reset();

private:
    struct Entry;
    std::vector<std::shared_ptr<Entry>> delegates_;
    unsigned long serial_ = 0;
};

}  // namespace engine
