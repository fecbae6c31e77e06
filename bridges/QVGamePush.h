#pragma once

// Remote push and the app icon's badge ("kr/co/quenvale/QVGamePush").
class QVGamePush {
public:
    static QVGamePush* sharedInstance();
    virtual ~QVGamePush();

    void setBadgeNumber(int number);
    void clearBadgeNumber();
    void registerService();
    void unregisterService();
    // Sends nothing on this platform.
    void registerServiceAtFirstTime();

private:
    QVGamePush() = default;
};
