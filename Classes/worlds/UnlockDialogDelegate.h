#pragma once

// The world-unlock dialog's listener: one answer per button.
class UnlockDialogDelegate {
public:
    virtual ~UnlockDialogDelegate() = default;
    virtual void onUnlockDialogAskFriend() = 0;
    virtual void onUnlockDialogPurchase() = 0;
    virtual void onUnlockDialogOpen() = 0;
    virtual void onUnlockDialogClose() = 0;
};
