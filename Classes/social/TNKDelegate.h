#pragma once

// Listener of the offer-wall manager. Interim: the full offer-wall manager's interface
// replaces this file.
class TNKDelegate {
public:
    // Offer-wall diamonds were added.
    virtual void onTnkPurchaseItem() {}

protected:
    ~TNKDelegate() = default;
};
