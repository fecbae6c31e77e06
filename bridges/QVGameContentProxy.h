#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

// Listener of downloads, registered under a tag.
class QVGameContentProxyHandler {
public:
    // As Java reports them; a value outside these still passes on.
    enum DownloadState : int {
        kDownloadStateProgress = 1,
        kDownloadStateCompleted = 2,
        kDownloadStateSucceeded = 3,
        kDownloadStateFailed = 4,
        kDownloadStateAborted = 5,
    };

    // The two counts are Java's longs, the same 64 bits.
    virtual void onQVGameContentProxyDownloadState(const char* url, unsigned long long first, unsigned long long second,
                                                   DownloadState state) = 0;

protected:
    ~QVGameContentProxyHandler() = default;
};

// Downloads by URL through the maker's Java library
// ("kr/co/quenvale/QVGameContentProxy"). Each download is started with a tag;
// every state report of a URL goes to all listeners of that URL's tag.
class QVGameContentProxy {
public:
    using HandlerList = std::vector<std::pair<int, QVGameContentProxyHandler*>>;

    static QVGameContentProxy* sharedInstance();
    virtual ~QVGameContentProxy();

    // Records url -> tag (replacing an earlier tag), then starts the download.
    bool download(const char* url, const char* path, bool flag, int tag);
    // Cancels every download recorded under tag; the records stay until each
    // reports a final state.
    bool cancelAllDownloads(int tag);

    bool _download(const char* url, const char* path, bool flag);
    bool cancelDownload(const char* url);
    bool deleteFile(const char* name);
    std::string getFilePathFromUrl(const char* url);
    int getContentSize(const char* url);
    int getDownloadedSize(const char* url);
    void setHandlerCallbackFrequency(int value);
    long long getFreeSpace();
    bool checkFreeSpace(unsigned long long size);

    // The same pair is never present twice.
    void addHandler(QVGameContentProxyHandler* handler, int tag);
    void removeHandler(QVGameContentProxyHandler* handler, int tag);
    const HandlerList& getHandlerList() const { return mHandlers; }

    // The recorded tag, 0 for a URL never recorded (nothing is added).
    int getTagFromUrl(const std::string& url) const;
    void removeTagFromUrl(std::string url);

    // A state report from Java.
    void onDownloadState(const std::string& url, unsigned long long first, unsigned long long second, int state);

private:
    QVGameContentProxy() = default;

    HandlerList mHandlers;
    std::map<std::string, int> mUrlTags;
};

// Java's cancelAllDownloads; no facade method reaches it (the facade cancels per tag).
bool QVGCPCancelAllDownloadsJNI();
