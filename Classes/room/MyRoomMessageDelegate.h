#pragma once

// Listener of the gift box: every gift in it was taken.
class MyRoomMessageDelegate {
public:
    virtual ~MyRoomMessageDelegate() = default;
    virtual void onReceiveAllGift() = 0;
};
