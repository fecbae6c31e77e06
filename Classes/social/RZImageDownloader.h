#pragma once

#include <string>
#include <vector>

#include "QVGameContentProxy.h"
#include "RZImageDownloadInfo.h"

class RZImageDownloaderTestAccess;

// Downloads pictures one at a time through the content proxy (its tag 0).
// Every request for the address being fetched is answered by that one
// download, in the order asked; a request can be withdrawn at any time.
class RZImageDownloader : public QVGameContentProxyHandler {
public:
    static RZImageDownloader* Inst();

    void enqueueDownloadInfo(const RZImageDownloadInfo& info);
    // Starts the front request when none is running. A start the proxy
    // refuses fails that address's requests at once and goes on with the next.
    void downloadNextItem();
    // Removes every request with the info's address and owner; a download
    // already running goes on and finds nobody to call.
    void dequeueDownloadInfo(const RZImageDownloadInfo& info);
    // Empties the queue without calling anyone.
    void cancelAllDownloads();

    void onQVGameContentProxyDownloadState(const char* url, unsigned long long received, unsigned long long total,
                                           DownloadState state) override;

    bool isBusy() const { return mBusy; }
    std::size_t queuedCount() const { return mQueue.size(); }

private:
    friend class RZImageDownloaderTestAccess;
    RZImageDownloader();
    virtual ~RZImageDownloader();

    // Takes each waiting request of the address out of the queue, then calls it.
    void answer(const std::string& url, bool ok);

    std::vector<RZImageDownloadInfo> mQueue;
    bool mBusy = false;
    // The address being fetched while busy: only its final report starts the
    // next download.
    std::string mRunningUrl;

    static RZImageDownloader* sInstance;
};
