#pragma once

#include <string>

// Device, time and network questions of the maker's Java library
// ("kr/co/quenvale/QVGameUtils"). Times are 14 digits of local time
// (YYYYMMDDhhmmss); all time arithmetic is done on the Java side.
class QVGameUtils {
public:
    static QVGameUtils* sharedInstance();
    virtual ~QVGameUtils();

    int getTimeZoneOffsetInSec();
    std::string getLocalTimeWithDelta(int seconds);
    std::string getTimeWithDelta(std::string time, int seconds);
    std::string convertTimeFrom1970Time(double seconds);
    int getElapsedTimeInSec(std::string from, std::string to);
    double timeFrom1970();
    // 2 and 3 count as connected.
    int getNetworkState();
    void terminateApp();
    std::string getAppVersion();
    bool sendCSEmail(const char* a, const char* b, const char* c, bool flag);
    std::string getDevice();
    std::string getOSVersion();
    std::string getUniqueDeviceId();
    void openWebPage(const char* url);
    bool getIsTVMode();
    std::string getCountryCode();

private:
    QVGameUtils() = default;
};
