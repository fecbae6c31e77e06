/*
 * Links the game's screens to the activity's permission, social-warning and eligibility requests.
 * Request methods call a GameActivity function, and the matching on... methods pass the answer to
 * the delegate set at that moment. The tracking prompt skips the activity and answers within the
 * same call.
 */
#include "NativeBridge.h"

#include "GameActivity.h"

namespace {
NativeBridge* g_bridge = nullptr;
}  // namespace

// Asks existing(), so destroying a delegate never creates the bridge. The comparison keeps a newer
// delegate registered.
NativeBridgeDelegate::~NativeBridgeDelegate() {
    NativeBridge* bridge = NativeBridge::existing();
    if (bridge && bridge->mDelegate == this) bridge->mDelegate = nullptr;
}

NativeBridge* NativeBridge::sharedManager() {
    // Made once and never released.
    if (!g_bridge) g_bridge = new NativeBridge();
    return g_bridge;
}

NativeBridge* NativeBridge::existing() { return g_bridge; }

void NativeBridge::setDelegate(NativeBridgeDelegate* delegate) { mDelegate = delegate; }

void NativeBridge::requestPermissions() { showPermissions(); }

void NativeBridge::onConfirmPermissions(bool granted) {
    if (mDelegate) mDelegate->confirmPermissions(granted);
}

void NativeBridge::showATTPopup() { onShowATTPopup(); }

void NativeBridge::onShowATTPopup() {
    if (mDelegate) mDelegate->onCloseATTPopup();
}

void NativeBridge::requestSocialWarn() { GARequestSocialWarn(); }

void NativeBridge::onRequestSocialWarn() {
    if (mDelegate) mDelegate->onRequestSocialWarn();
}

void NativeBridge::checkEligibleAllContents() { GACheckEligibleAllContents(); }

void NativeBridge::onEligibleAllContents(bool eligible) {
    if (mDelegate) mDelegate->onEligibleAllContents(eligible);
}
