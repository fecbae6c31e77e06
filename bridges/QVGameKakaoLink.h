#pragma once

#include <string>

// The texts of the box shown before a KakaoTalk app link; owned by the caller.
struct QVGameKakaoLinkMsgBox {
    std::string boxText1;
    std::string boxText2;
    std::string boxText3;
    std::string boxText4;
};

// KakaoStory posts and KakaoTalk app links ("kr/co/quenvale/QVGameKakaoLink").
// No answers come back: a post counts as done once sent.
class QVGameKakaoLink {
public:
    static QVGameKakaoLink* sharedInstance();
    virtual ~QVGameKakaoLink();

    bool isStoryInstalled();
    // A story post: the URL info first, then the link.
    void setStoryUrlInfo(const char* a, const char* b, const char* c, const char* d);
    void openStoryLink(const char* a, const char* b);

    bool isInstalled();
    void clearMetaDatas();
    void addMetaData(const char* a, const char* b, const char* c, const char* d);
    void openAppLink(const char* a, const char* b, const char* c, const char* d);
    // A null box sends nothing.
    void openAppLinkWithMsgBox(const char* a, const char* b, const char* c, const char* d, QVGameKakaoLinkMsgBox* box);
    std::string getAppLaunchData();
    void clearAppLaunchData();
    // Does nothing on this platform.
    void checkAppLaunchData(const char* data);

private:
    QVGameKakaoLink() = default;
};
