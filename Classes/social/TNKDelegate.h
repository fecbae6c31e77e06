#pragma once

// Listener of the offer-wall manager: told after offer-wall diamonds were
// added. A listener that goes away takes itself off the manager, so a grant
// that comes after its screen has left reaches nobody.
class TNKDelegate {
public:
    virtual void onTnkPurchaseItem() {}

protected:
    ~TNKDelegate();
};
