#pragma once

#include <string>

struct CameraProxyInitParam {
    float a = 0.f;
    float b = 0.f;
    float c = 0.f;
    float d = 0.f;
    bool flag = false;
};

// Listener of the camera's callbacks. Nothing in the game sets one, so the
// callbacks reach nobody; they stay wired for a Java side that sends them.
class CameraProxyHandler {
public:
    virtual void onCameraProxyState(int /*state*/) {}
    virtual void onCameraProxyCaptureComplete(const char* /*path*/, bool /*success*/, const char* /*text*/) {}
    virtual void onCameraProxyRegisterPhotoAlbumComplete(const char* /*path*/, int /*value*/) {}

protected:
    ~CameraProxyHandler() = default;
};

// The camera and storage bridge of the maker's shared Java library. Calls go to
// "kr/co/quenvale/tumbleroo/base/CameraProxy"; its callbacks come from
// "kr/co/quenvale/gimbalkit/CameraProxy".
class CameraProxy {
public:
    static CameraProxy* sharedInstance();
    virtual ~CameraProxy();

    // The app's writable directory; "" when Java cannot be reached.
    std::string getWritablePath();
    void startCamera();
    void endCamera();
    void switchFace();
    // A null path is sent as "".
    void capture(const char* path);
    void initCamera(const CameraProxyInitParam& param);
    void registerToPhotoAlbum(const char* path);

    CameraProxyHandler* getHandler() const { return mHandler; }

private:
    CameraProxy() = default;
    CameraProxyHandler* mHandler = nullptr;
};
