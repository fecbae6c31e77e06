#pragma once

// Listener of the coupon page.
class QVGameCouponHandler {
public:
    // ok true: the page registered a coupon; the message is what it grants.
    // The text is valid only during the call.
    virtual void onCouponRegister(bool ok, const char* message) = 0;
    virtual void onCouponViewClose() {}

protected:
    ~QVGameCouponHandler() = default;
};

// The maker's coupon page over the game ("kr/co/quenvale/QVGameCoupon").
class QVGameCoupon {
public:
    // The extra texts after the named arguments; more are cut.
    static constexpr int kMaxExtraTexts = 99;

    static QVGameCoupon* sharedInstance();
    virtual ~QVGameCoupon();

    // Replaces the listener; null drops the page's answers.
    void setHandlerImpl(QVGameCouponHandler* handler) { mHandler = handler; }
    QVGameCouponHandler* getHandler() const { return mHandler; }

    // Extra texts follow and end with nullptr; they reach Java as one array.
    void showRegisterPage(const char* first, ...) __attribute__((sentinel));
    void showRegisterPageWithTimeZone(const char* first, const char* timeZone, ...) __attribute__((sentinel));
    void close();

    // The page's answers, handed to the listener when one is set.
    void onCouponRegister(bool ok, const char* message);
    void onCouponViewClose();

private:
    QVGameCoupon() = default;
    QVGameCouponHandler* mHandler = nullptr;
};
