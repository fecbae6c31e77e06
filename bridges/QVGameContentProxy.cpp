/*
 * Starts, cancels and queries downloads through a Java class and distributes their state reports
 * to listeners. A download's URL is recorded with a tag, and listeners register under tags. When
 * Java reports a state, the exported JNI function at the end converts the arguments and calls
 * onDownloadState, which turns the URL into its tag and calls the listeners under it. The URL
 * records and the listener list are the only state kept here; file and size questions go straight
 * to Java.
 */
#include "QVGameContentProxy.h"

#include <algorithm>

#include "JavaClass.h"

namespace {

constexpr JavaClass kContentProxy("kr/co/quenvale/QVGameContentProxy", "QVGameContentProxy");

bool urlQuestion(const char* methodName, const char* url) {
    return kContentProxy.method(methodName, "(Ljava/lang/String;)Z").callBoolean(url);
}

// The leading 0 is the failure answer, not a Java argument, so a result of 0 may also mean that
// the call failed.
int urlSize(const char* methodName, const char* url) {
    return kContentProxy.method(methodName, "(Ljava/lang/String;)I").callInt(0, url);
}

bool QVGCPDownloadJNI(const char* url, const char* path, bool flag) {
    return kContentProxy.method("download", "(Ljava/lang/String;Ljava/lang/String;Z)Z").callBoolean(url, path, flag);
}

bool QVGCPCancelDownloadJNI(const char* url) { return urlQuestion("cancelDownload", url); }
bool QVGCPDeleteFileJNI(const char* name) { return urlQuestion("deleteFile", name); }

std::string QVGCPGetFilePathFromUrlJNI(const char* url) {
    return kContentProxy.method("getFilePathFromUrl", "(Ljava/lang/String;)Ljava/lang/String;").callString(url);
}

int QVGCPGetContentSizeJNI(const char* url) { return urlSize("getContentSize", url); }
// The Java method's name is spelled so.
int QVGCPgetDownloadedSize(const char* url) { return urlSize("getDonwloadedSize", url); }

void QVGCPsetHandlerCallbackFrequency(int value) {
    kContentProxy.method("setHandlerCallbackFrequency", "(I)V").callVoid(value);
}

long long QVGCPGetFreeSpace() { return kContentProxy.method("getFreeSpace", "()J").callLong(0); }

// The cast is needed because Method accepts only exact Java types, and J is a signed 64-bit value.
// Sizes up to 9223372036854775807 arrive unchanged.
bool QVGCPCheckFreeSpace(unsigned long long size) {
    return kContentProxy.method("checkFreeSpace", "(J)Z").callBoolean(static_cast<long long>(size));
}

}  // namespace

// Stands outside the unnamed namespace because the header declares it for other files. It leaves
// the URL records alone.
bool QVGCPCancelAllDownloadsJNI() { return kContentProxy.method("cancelAllDownloads", "()Z").callBoolean(); }

QVGameContentProxy* QVGameContentProxy::sharedInstance() {
    // Made once and never freed.
    static QVGameContentProxy* instance = new QVGameContentProxy();
    return instance;
}

QVGameContentProxy::~QVGameContentProxy() = default;

bool QVGameContentProxy::download(const char* url, const char* path, bool flag, int tag) {
    // Recorded before the start, so a report that arrives while Java is still starting the
    // download already finds its tag. The null check is needed because a std::string key cannot be
    // built from null.
    if (url) mUrlTags[url] = tag;
    return _download(url, path, flag);
}

bool QVGameContentProxy::cancelAllDownloads(int tag) {
    std::vector<std::string> urls;
    // The URLs are copied out first, because a final state reported during a cancel erases from
    // mUrlTags and would break a loop running over it. With a=1, b=2 and c=1, tag 1 collects a and
    // c.
    for (const auto& record : mUrlTags)
        if (record.second == tag) urls.push_back(record.first);
    for (const auto& url : urls) cancelDownload(url.c_str());
    return true;
}

bool QVGameContentProxy::_download(const char* url, const char* path, bool flag) {
    return QVGCPDownloadJNI(url, path, flag);
}

bool QVGameContentProxy::cancelDownload(const char* url) { return QVGCPCancelDownloadJNI(url); }
bool QVGameContentProxy::deleteFile(const char* name) { return QVGCPDeleteFileJNI(name); }
std::string QVGameContentProxy::getFilePathFromUrl(const char* url) { return QVGCPGetFilePathFromUrlJNI(url); }
int QVGameContentProxy::getContentSize(const char* url) { return QVGCPGetContentSizeJNI(url); }
int QVGameContentProxy::getDownloadedSize(const char* url) { return QVGCPgetDownloadedSize(url); }
void QVGameContentProxy::setHandlerCallbackFrequency(int value) { QVGCPsetHandlerCallbackFrequency(value); }
long long QVGameContentProxy::getFreeSpace() { return QVGCPGetFreeSpace(); }
bool QVGameContentProxy::checkFreeSpace(unsigned long long size) { return QVGCPCheckFreeSpace(size); }

// Identity is the tag and handler together, so one handler may listen under several tags and must
// be removed from each separately.
void QVGameContentProxy::addHandler(QVGameContentProxyHandler* handler, int tag) {
    const auto pair = std::make_pair(tag, handler);
    if (std::find(mHandlers.begin(), mHandlers.end(), pair) == mHandlers.end()) mHandlers.push_back(pair);
}

void QVGameContentProxy::removeHandler(QVGameContentProxyHandler* handler, int tag) {
    mHandlers.erase(std::remove(mHandlers.begin(), mHandlers.end(), std::make_pair(tag, handler)), mHandlers.end());
}

// Since 0 also stands for an unrecorded URL, reports for such a URL reach the handlers registered
// under tag 0.
int QVGameContentProxy::getTagFromUrl(const std::string& url) const {
    auto it = mUrlTags.find(url);
    return it == mUrlTags.end() ? 0 : it->second;
}

void QVGameContentProxy::removeTagFromUrl(std::string url) { mUrlTags.erase(url); }

void QVGameContentProxy::onDownloadState(const std::string& url, unsigned long long first, unsigned long long second,
                                         int state) {
    // The tag must be read before a final state erases the record; afterwards a URL recorded under
    // 7 would give 0 and miss its listeners. Erasing before the walk lets a listener download the
    // same URL again from inside its call without losing the new record.
    const int tag = getTagFromUrl(url);
    if (state == QVGameContentProxyHandler::kDownloadStateCompleted ||
        state == QVGameContentProxyHandler::kDownloadStateFailed ||
        state == QVGameContentProxyHandler::kDownloadStateAborted) {
        removeTagFromUrl(url);
    }
    // Walk a copy: a listener may add or remove pairs from inside its call. A
    // pair removed meanwhile is skipped; one added waits for the next report.
    const HandlerList snapshot = mHandlers;
    for (const auto& pair : snapshot) {
        if (pair.first != tag || !pair.second) continue;
        // If A removes B during its call, B is still in the snapshot but no longer in mHandlers,
        // so its pointer, perhaps already dangling, is not used.
        if (std::find(mHandlers.begin(), mHandlers.end(), pair) == mHandlers.end()) continue;
        pair.second->onQVGameContentProxyDownloadState(url.c_str(), first, second,
                                                       static_cast<QVGameContentProxyHandler::DownloadState>(state));
    }
}

// A null url becomes "". The casts keep the 64 bits, so a Java long of -1 arrives as
// 18446744073709551615.
extern "C" JNIEXPORT void JNICALL Java_kr_co_quenvale_QVGameContentProxy_onQVGameContentProxyDownloadState(
    JNIEnv* env, jclass, jstring url, jlong first, jlong second, jint state) {
    const std::string u = kContentProxy.toStdString(env, url, "onQVGameContentProxyDownloadState");
    QVGameContentProxy::sharedInstance()->onDownloadState(u, static_cast<unsigned long long>(first),
                                                          static_cast<unsigned long long>(second), state);
}
