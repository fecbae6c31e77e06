#pragma once

#include "TNKDelegate.h"
#include "engine/base/Object.h"

// The offer-wall manager. Interim: the two answers of the activity, the
// start-up and opening the wall; the diamond grant comes with the full
// manager, which replaces this class.
class TNKManager : public engine::Object {
public:
    static TNKManager* sharedManager();
    // Starts the offer wall; it knows the player by the device's unique id.
    void applicationStarted();
    // The points come back as onReturnQueryPoint.
    void queryPoint();
    // Asks for the points earned so far, then opens the offer wall.
    void showAdList();

    // Not owned; a screen assigns itself before it opens the offer wall.
    TNKDelegate* delegate = nullptr;

    // Spends every point held (above 0) on "point2dia".
    virtual void onReturnQueryPoint(int points);
    // Tells the delegate only, for now.
    virtual void onTnkPurchaseItem(int amount);

private:
    TNKManager() = default;
};
