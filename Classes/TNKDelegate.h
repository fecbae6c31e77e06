#pragma once

// Listener of the offer-wall manager. Interim: the ads issue's full interface
// replaces this file.
class TNKDelegate {
public:
    // Offer-wall diamonds were added.
    virtual void onTnkPurchaseItem() {}

protected:
    ~TNKDelegate() = default;
};
