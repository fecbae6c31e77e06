/*
 * Drives the download proxy from both ends: a test calls the native proxy, while the Java side, or
 * a report fired by hand, queues callbacks that reach listeners only when the test pumps. The
 * proxy remembers a tag for each URL from the download call until a final state, and that tag
 * decides which listener and tag pairs hear a report. Recording handlers write each report as one
 * line of a journal, so a single comparison checks who was told, with which numbers and in what
 * order.
 */
#include <gtest/gtest.h>

#include <memory>

#include "BridgeTest.h"
#include "QVGameContentProxy.h"
#include "Recorders.h"

using testsupport::JavaSide;

namespace {
// The texts fired with this name are the URL, the bytes so far, the full size and the state, in
// that order. A journal line shows them the same way after the listener's letter.
constexpr const char* kReport = "QVGameContentProxy.onQVGameContentProxyDownloadState";
const std::string kPicture = std::string(TUMBLEROO_FIXTURES_DIR) + "/tiny.png";
// Size of the picture in bytes. The journal lines below spell out the same 70, so a changed
// fixture needs both updated.
constexpr int kPictureSize = 70;
}  // namespace

// The proxy is one shared object, while gtest builds a new fixture, and so an empty journal, for
// each test.
class ContentProxyTest : public BridgeTest {
protected:
    // A download the Java side never started: the URL is recorded, and only
    // the reports a test fires arrive.
    void recordOnly(const char* url, int tag) {
        // The throw makes download() answer false, yet the proxy keeps its record of the URL. That
        // leaves a tag in place with no Java download behind it to queue reports of its own.
        JavaSide::throwOnce("QVGameContentProxy.download");
        EXPECT_FALSE(proxy->download(url, "", false, tag));
    }

    QVGameContentProxy* proxy = QVGameContentProxy::sharedInstance();
    Journal j;
};

TEST_F(ContentProxyTest, AReportReachesOnlyTheListenersOfItsUrlsTag) {
    RecordingDownloadHandler a(j, "A");
    RecordingDownloadHandler b(j, "B");
    proxy->addHandler(&a, 0);
    proxy->addHandler(&b, 7);

    // Not served: the Java side reports it failed, and the record goes.
    EXPECT_TRUE(proxy->download("http://x/7.png", "", false, 7));
    // The tag is recorded within the call, but the failure waits for the pump. Afterwards the
    // lookup gives 0, which is also the answer for a URL that has no record.
    EXPECT_EQ(proxy->getTagFromUrl("http://x/7.png"), 7);
    EXPECT_TRUE(j.lines.empty());
    JavaSide::pump();
    EXPECT_EQ(j.lines, (std::vector<std::string>{"B http://x/7.png 0 0 4"}));
    EXPECT_EQ(proxy->getTagFromUrl("http://x/7.png"), 0);

    // Never recorded: tag 0. Java's longs arrive as the same 64 bits, and a
    // state the proxy does not know passes on without ending anything.
    j.lines.clear();
    // With no record the tag is 0, so A hears this and B, on tag 7, does not. The -1 keeps its 64
    // bits and is read as unsigned, which gives 2^64 - 1, or 18446744073709551615.
    JavaSide::fire(kReport, {"http://x/other.png", "-1", "9000000000", "9"});
    // A null URL arrives as an empty text, hence the two spaces in the expected line "A  0 0 4".
    JavaSide::fire(kReport, {nullptr, "0", "0", "4"});
    JavaSide::pump();
    EXPECT_EQ(j.lines,
              (std::vector<std::string>{"A http://x/other.png 18446744073709551615 9000000000 9", "A  0 0 4"}));
    EXPECT_EQ(proxy->getTagFromUrl("http://x/other.png"), 0);
}

TEST_F(ContentProxyTest, RecordsFollowTheLastTagAndOnlyFinalStatesEndThem) {
    RecordingDownloadHandler b(j, "B");
    proxy->addHandler(&b, 5);
    recordOnly("http://x/a.png", 3);
    // The second call for the same URL replaces tag 3 with 5, so B, listening on 5, is the one to
    // hear the reports.
    recordOnly("http://x/a.png", 5);
    EXPECT_EQ(proxy->getTagFromUrl("http://x/a.png"), 5);

    // State 3 is progress and must leave the record in place. Were it dropped here, the next
    // report would go out under tag 0 and B would miss it.
    JavaSide::fire(kReport, {"http://x/a.png", "10", "70", "3"});
    JavaSide::pump();
    EXPECT_EQ(proxy->getTagFromUrl("http://x/a.png"), 5);
    // State 2 is completion. B still hears it although the record is gone afterwards, so the tag
    // has to be read before the record is erased.
    JavaSide::fire(kReport, {"http://x/a.png", "70", "70", "2"});
    JavaSide::pump();
    EXPECT_EQ(j.lines, (std::vector<std::string>{"B http://x/a.png 10 70 3", "B http://x/a.png 70 70 2"}));
    EXPECT_EQ(proxy->getTagFromUrl("http://x/a.png"), 0);

    // Aborted and failed end a record too; asking never adds one.
    for (const char* state : {"4", "5"}) {
        recordOnly("http://x/b.png", 5);
        JavaSide::fire(kReport, {"http://x/b.png", "0", "0", state});
        JavaSide::pump();
        EXPECT_EQ(proxy->getTagFromUrl("http://x/b.png"), 0) << state;
    }
}

TEST_F(ContentProxyTest, APairIsKeptOnceAndListenersMayChangeTheListDuringAReport) {
    RecordingDownloadHandler a(j, "A");
    proxy->addHandler(&a, 0);
    proxy->addHandler(&a, 0);
    // Adding the same listener and tag again changes nothing, so the one removal below is enough
    // to empty the list.
    EXPECT_EQ(proxy->getHandlerList().size(), 1u);
    proxy->removeHandler(&a, 0);
    EXPECT_TRUE(proxy->getHandlerList().empty());

    // The first removes itself and adds a third, which waits for the next report.
    RecordingDownloadHandler self(j, "S");
    RecordingDownloadHandler late(j, "L");
    // This runs while the proxy is in the middle of delivering u1. A must still get u1 although S
    // has just left the list ahead of it, and L must not get it; u2 then goes to A and L in the
    // order they were added.
    self.onReport = [&] {
        proxy->removeHandler(&self, 0);
        proxy->addHandler(&late, 0);
    };
    proxy->addHandler(&self, 0);
    proxy->addHandler(&a, 0);
    JavaSide::fire(kReport, {"u1", "0", "0", "1"});
    JavaSide::pump();
    JavaSide::fire(kReport, {"u2", "0", "0", "1"});
    JavaSide::pump();
    EXPECT_EQ(j.lines, (std::vector<std::string>{"S u1 0 0 1", "A u1 0 0 1", "A u2 0 0 1", "L u2 0 0 1"}));
}

TEST_F(ContentProxyTest, AServedUrlCompletesOverTwoFramesAndGivesItsFile) {
    RecordingDownloadHandler a(j, "A");
    proxy->addHandler(&a, 0);
    JavaSide::serveDownload("http://x/p.png", kPicture);
    EXPECT_TRUE(proxy->download("http://x/p.png", "", false, 0));
    EXPECT_EQ(proxy->getFilePathFromUrl("http://x/p.png"), "");

    // pump() returns how many callbacks it delivered. The first frame brings the start, 0 of 70
    // bytes in state 1, and the second the completion, 70 of 70 in state 2; the file path stays
    // empty until then.
    EXPECT_EQ(JavaSide::pump(), 1);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"A http://x/p.png 0 70 1"}));
    EXPECT_EQ(proxy->getContentSize("http://x/p.png"), kPictureSize);
    EXPECT_EQ(proxy->getDownloadedSize("http://x/p.png"), 0);
    EXPECT_EQ(proxy->getFilePathFromUrl("http://x/p.png"), "");

    EXPECT_EQ(JavaSide::pump(), 1);
    EXPECT_EQ(j.lines.back(), "A http://x/p.png 70 70 2");
    EXPECT_EQ(proxy->getDownloadedSize("http://x/p.png"), kPictureSize);
    EXPECT_EQ(proxy->getFilePathFromUrl("http://x/p.png"), kPicture);
    EXPECT_EQ(proxy->getTagFromUrl("http://x/p.png"), 0);
    EXPECT_FALSE(proxy->cancelDownload("http://x/p.png")) << "nothing pending";
    EXPECT_EQ(JavaSide::pendingCallbacks(), 0);
}

TEST_F(ContentProxyTest, CancellingATagsDownloadsReportsThemAborted) {
    RecordingDownloadHandler a(j, "A");
    RecordingDownloadHandler b(j, "B");
    proxy->addHandler(&a, 0);
    proxy->addHandler(&b, 2);
    JavaSide::serveDownload("http://x/p.png", kPicture);
    proxy->download("http://x/p.png", "", false, 0);
    // Only p.png is served, so q.png is bound to fail. Its tag 2 keeps it out of the cancel below,
    // which is why Java sees a single cancelDownload call.
    proxy->download("http://x/q.png", "", false, 2);
    EXPECT_TRUE(proxy->cancelAllDownloads(0));
    EXPECT_EQ(proxy->getTagFromUrl("http://x/p.png"), 0) << "kept until the report";
    EXPECT_EQ(JavaSide::calls("QVGameContentProxy.cancelDownload").size(), 1u);

    // The failure of q.png was queued before the cancel, so it comes first. For p.png the abort,
    // state 5, stands in place of the start and completion reports, and no file path is given.
    JavaSide::pump();
    JavaSide::pump();
    EXPECT_EQ(j.lines, (std::vector<std::string>{"B http://x/q.png 0 0 4", "A http://x/p.png 0 0 5"}));
    EXPECT_EQ(JavaSide::pendingCallbacks(), 0);
    EXPECT_EQ(proxy->getFilePathFromUrl("http://x/p.png"), "");
}

TEST_F(ContentProxyTest, TheOtherQuestionsReachJava) {
    EXPECT_FALSE(proxy->deleteFile("a.png"));
    EXPECT_GT(proxy->getFreeSpace(), 0);
    EXPECT_TRUE(proxy->checkFreeSpace(1));
    // The value is 2^64 - 1, whose bits read as a signed long are -1. Java therefore records "-1"
    // and answers that there is not enough space.
    EXPECT_FALSE(proxy->checkFreeSpace(~0ull)) << "beyond Java's long: negative there";
    proxy->setHandlerCallbackFrequency(4);
    EXPECT_TRUE(QVGCPCancelAllDownloadsJNI());
    EXPECT_EQ(JavaSide::calls("QVGameContentProxy.deleteFile")[0].args[0], std::optional<std::string>("a.png"));
    EXPECT_EQ(JavaSide::calls("QVGameContentProxy.checkFreeSpace")[1].args[0], std::optional<std::string>("-1"));
    EXPECT_EQ(JavaSide::calls("QVGameContentProxy.setHandlerCallbackFrequency").size(), 1u);
}
