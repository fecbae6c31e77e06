#pragma once

#include <string>

// Listener of the content patcher; one at a time (QVGamePatcher::setHandlerImpl).
class QVGamePatcherHandler {
public:
    // The patcher asks which extra files to fetch, giving the list configuration;
    // the answer goes back to Java (copied at once; it need stay valid only
    // until this returns).
    virtual const char* onQVPatcherCheckToBeUpdatedFile(const char* text) = 0;
    virtual void onQVPatcherEventPopupClosed(bool closed) = 0;
    virtual void onQVPatcherPatchComplete() = 0;
    virtual void onQVPatcherDownloadStatus(float percent) = 0;
    virtual void onQVPatcherFirstTimeAppInstall() = 0;
    // No Java callback reaches it.
    virtual void onQVPatcherCheckToBeUpdatedFileUnity(const char* /*text*/) {}

protected:
    ~QVGamePatcherHandler() = default;
};

// The content patcher of the maker's Java library ("kr/co/quenvale/QVGamePatcher").
class QVGamePatcher {
public:
    static QVGamePatcher* sharedInstance();
    virtual ~QVGamePatcher();

    // Replaces the listener; null means nobody listens.
    void setHandlerImpl(QVGamePatcherHandler* handler);

    void initPatcher(const char* cmsId, const char* appId);
    bool isPatchFileExist(const char* name);
    std::string getPatchFilePath(const char* name);
    std::string getListConfig();
    void showEvents();
    std::string getTextDataFromUrl(const char* url);
    std::string calcMD5(const char* text);
    void setStartWithoutVersionInfo(bool flag);

    // Callbacks from Java, handed to the listener when one is set.
    std::string onQVPatcherCheckToBeUpdatedFile(const char* text);
    void onQVPatcherEventPopupClosed(bool closed);
    void onQVPatcherPatchComplete();
    void onQVPatcherDownloadStatus(float percent);
    void onQVPatcherFirstTimeAppInstall();

private:
    QVGamePatcher() = default;
    QVGamePatcherHandler* mHandler = nullptr;
};
