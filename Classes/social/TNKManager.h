#pragma once

#include "DialogDelegate.h"
#include "TNKDelegate.h"
#include "engine/base/Object.h"

namespace engine {
class Node;
}

class TNKManagerTestAccess;

// The offer wall: the player earns points outside the game; every point is
// exchanged for diamonds ("point2dia"), which are added to the balance and
// saved with upload. The offer wall knows the player by the device's id.
class TNKManager : public engine::Object, public DialogDelegate {
public:
    static TNKManager* sharedManager();

    void applicationStarted();
    // The points come back as onReturnQueryPoint.
    void queryPoint();
    // Asks for the points earned so far, then opens the offer wall.
    void showAdList();

    void onDialogClicked(engine::Node* dialog, int buttonTag) override;
    void onDialogClose(engine::Node* dialog) override;
    // Spends every point held (above 0) on "point2dia", unless the balance
    // has reached the free-diamond limit: then the points wait.
    virtual void onReturnQueryPoint(int points);
    // Adds the diamonds (up to the limit) with upload, then tells the delegate.
    virtual void onTnkPurchaseItem(int diamonds);

    // Not owned; a screen assigns itself before it opens the offer wall.
    TNKDelegate* delegate = nullptr;

private:
    friend class TNKManagerTestAccess;
    TNKManager() = default;
    ~TNKManager() override;

    // The dialog whose button the manager answers; nothing sets it.
    engine::Node* mDialog = nullptr;

    static TNKManager* sSharedManager;
};
