#pragma once

#include <string>

enum {
    kShareTargetFacebook = 1,
    kShareTargetTwitter = 2,
};

// Listener of one image share. A handler that goes away while it is still the
// stored listener clears itself, so a late result finds nobody.
class ShareHelperHandler {
public:
    virtual void onShareImageResult(int result) = 0;

protected:
    ~ShareHelperHandler();
};

// Hands a picture and a text to another app ("kr/co/quenvale/tumbleroo/base/ShareHelper").
class ShareHelper {
public:
    static ShareHelper* sharedInstance();
    virtual ~ShareHelper();

    // Stores the listener (replacing the previous one) before the call.
    virtual void shareImage(int target, std::string path, std::string text, ShareHelperHandler* listener);
    // Whether the target's app is installed; false when Java cannot be reached.
    virtual bool checkShareTarget(int target);

    // The result callback: to the stored listener, when one is stored.
    void onShareImageResult(int result);

private:
    friend class ShareHelperHandler;
    ShareHelper() = default;
    static ShareHelper* existing();

    ShareHelperHandler* mListener = nullptr;
};
