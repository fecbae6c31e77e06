#pragma once

#include <string>

// One local notification.
struct QVGameLocalPushItem {
    std::string id;
    // 14-digit local time.
    std::string fireDate;
    std::string message;
    int option = 0;
    std::string param1;
    std::string param2;
    std::string param3;
    // Sent as the fifth text; param1 to param3 are not sent.
    std::string param4;
};

// Local notifications of the maker's Java library ("kr/co/quenvale/QVGameLocalPush").
class QVGameLocalPush {
public:
    static QVGameLocalPush* sharedInstance();
    virtual ~QVGameLocalPush();

    void addLocalPush(QVGameLocalPushItem& item);
    void removeLocalPush(const char* id);
    void removeAllLocalPushes();

private:
    QVGameLocalPush() = default;
};
