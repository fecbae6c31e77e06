#pragma once

#include "engine/base/Object.h"

// Listener of NativeBridge; every operation is optional. A delegate that goes
// away while it is still the listener clears itself, so a late answer finds
// nobody instead of a destroyed screen.
class NativeBridgeDelegate {
public:
    virtual void confirmPermissions(bool /*granted*/) {}
    virtual void onCloseATTPopup() {}
    virtual void onEligibleAllContents(bool /*eligible*/) {}
    virtual void onRequestSocialWarn() {}

protected:
    ~NativeBridgeDelegate();
};

// The screens' way to the activity's permission, social-warning and
// eligibility requests, and to their answers (delivered to the listener of the
// moment; dropped without one).
class NativeBridge : public engine::Object {
public:
    static NativeBridge* sharedManager();

    void setDelegate(NativeBridgeDelegate* delegate);
    NativeBridgeDelegate* getDelegate() const { return mDelegate; }

    void requestPermissions();
    void onConfirmPermissions(bool granted);
    // This platform has no tracking prompt: it reports it closed before returning.
    void showATTPopup();
    void onShowATTPopup();
    void requestSocialWarn();
    void onRequestSocialWarn();
    void checkEligibleAllContents();
    void onEligibleAllContents(bool eligible);

private:
    friend class NativeBridgeDelegate;
    NativeBridge() = default;
    // The instance if it exists; never creates it.
    static NativeBridge* existing();

    NativeBridgeDelegate* mDelegate = nullptr;
};
