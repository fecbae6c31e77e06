/*
 * Feeds queued picture requests to the content proxy one address at a time and passes its final
 * reports back to the requesters. A request stays in the queue while its address is fetched, so
 * the report finds it by address, along with equal ones added meanwhile. The busy flag and the
 * running address together decide when the next fetch may start.
 */
#include "RZImageDownloader.h"

#include <algorithm>

#include "engine/base/Object.h"

RZImageDownloader* RZImageDownloader::sInstance = nullptr;

RZImageDownloader* RZImageDownloader::Inst() {
    // Made on first use and never freed.
    if (!sInstance) sInstance = new RZImageDownloader();
    return sInstance;
}

RZImageDownloader::RZImageDownloader() { QVGameContentProxy::sharedInstance()->addHandler(this, 0); }

RZImageDownloader::~RZImageDownloader() { QVGameContentProxy::sharedInstance()->removeHandler(this, 0); }

void RZImageDownloader::enqueueDownloadInfo(const RZImageDownloadInfo& info) {
    mQueue.push_back(info);
    downloadNextItem();
}

void RZImageDownloader::downloadNextItem() {
    while (!mBusy && !mQueue.empty()) {
        const std::string url = mQueue.front().url;
        // Set before the proxy is asked and kept through a refusal's callbacks: a callback that
        // enqueues then only adds to the queue, and this loop picks the new request up.
        mBusy = true;
        mRunningUrl = url;
        if (QVGameContentProxy::sharedInstance()->download(url.c_str(), "", false, 0)) return;
        // Refused: nothing will report for it, so its requests fail now.
        answer(url, false);
        mBusy = false;
        mRunningUrl.clear();
    }
}

void RZImageDownloader::dequeueDownloadInfo(const RZImageDownloadInfo& info) {
    mQueue.erase(std::remove_if(mQueue.begin(), mQueue.end(),
                                [&](const RZImageDownloadInfo& queued) {
                                    return queued.url == info.url && queued.owner == info.owner;
                                }),
                 mQueue.end());
}

void RZImageDownloader::cancelAllDownloads() {
    // Emptied first, so a report arriving while the proxy cancels finds no request to call and
    // none to start.
    mQueue.clear();
    QVGameContentProxy::sharedInstance()->cancelAllDownloads(0);
    mBusy = false;
    mRunningUrl.clear();
}

void RZImageDownloader::answer(const std::string& url, bool ok) {
    for (;;) {
        auto it = std::find_if(mQueue.begin(), mQueue.end(),
                               [&](const RZImageDownloadInfo& queued) { return queued.url == url; });
        if (it == mQueue.end()) return;
        // Copied and erased before the call, because the callback may enqueue or withdraw and so
        // invalidate the iterator. For the same reason the search restarts at the front each time.
        const RZImageDownloadInfo info = *it;
        mQueue.erase(it);
        if (info.target && info.callback) (info.target->*info.callback)(url.c_str(), ok);
    }
}

void RZImageDownloader::onQVGameContentProxyDownloadState(const char* url, unsigned long long, unsigned long long,
                                                          DownloadState state) {
    if (state == kDownloadStateProgress || !url) return;
    const bool ok = state == kDownloadStateCompleted || state == kDownloadStateSucceeded;
    const std::string address = url;
    answer(address, ok);
    // A late second final report of a finished download must not start
    // another one beside the running download.
    if (!mBusy || address != mRunningUrl) return;
    mBusy = false;
    mRunningUrl.clear();
    downloadNextItem();
}
