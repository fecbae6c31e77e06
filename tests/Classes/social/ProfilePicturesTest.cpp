/*
 * Checks the queue that downloads profile pictures and the sprite that shows them. Requests wait
 * in order, one address is downloaded at a time, and its end answers the requests waiting for that
 * address before the next one starts. The Java side is simulated: tests register files to serve,
 * make a start throw, pump the pending results, or report a download state by hand. The sprite
 * tests use the same shared downloader, and look at the queue's length to see whether a face has
 * withdrawn its request.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QVGameContentProxy.h"
#include "RZImageDownloader.h"
#include "RZImageSprite.h"
#include "SocialFixture.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

using testsupport::JavaSide;
using Lines = std::vector<std::string>;
using engine::Node;
using engine::Point;
using engine::Ref;
using engine::Size;

namespace {

constexpr const char* kFaceA = "https://graph.facebook.com/100001/picture?type=square";
constexpr const char* kFaceB = "https://graph.facebook.com/100002/picture?type=square";

// A request's target: writes down "name url ok" when called.
class Answers : public engine::Object {
public:
    void answered(const char* url, bool ok) {
        lines->push_back(name + " " + (url ? url : "") + (ok ? " ok" : " failed"));
    }
    std::string name;
    Lines* lines = nullptr;
};

}  // namespace

class ProfilePicturesTest : public SocialTest {
protected:
    // Both face addresses are served in every test; any other address fails when pumped unless a
    // test registers a file for it.
    void SetUp() override {
        SocialTest::SetUp();
        downloader = RZImageDownloader::Inst();
        JavaSide::serveDownload(kFaceA, fixture("images/face50.png"));
        JavaSide::serveDownload(kFaceB, fixture("images/face50.png"));
    }
    // A request answered into lines under the name.
    RZImageDownloadInfo request(const std::string& name, const char* url, Answers& target) {
        target.name = name;
        target.lines = &lines;
        RZImageDownloadInfo info;
        info.owner = owner;
        info.url = url;
        info.target = &target;
        info.callback = static_cast<RZImageDownloadCallback>(&Answers::answered);
        return info;
    }
    // Lists the addresses handed to the Java download call, in order, so a repeated download shows
    // up as a repeated entry.
    static Lines started() {
        Lines out;
        for (const auto& call : JavaSide::calls("QVGameContentProxy.download")) out.push_back(call.args[0].value_or(""));
        return out;
    }
    // Delivers a state straight to the downloader, without the Java side, for reports that come at
    // awkward moments or twice.
    static void report(const char* url, int state) {
        RZImageDownloader::Inst()->onQVGameContentProxyDownloadState(
            url, 0, 0, static_cast<QVGameContentProxyHandler::DownloadState>(state));
    }

    RZImageDownloader* downloader = nullptr;
    // The common owner of the requests. A test that needs requests told apart replaces it in the
    // info.
    Ref<Node> owner{Node::create()};
    Lines lines;
};

TEST_F(ProfilePicturesTest, OneDownloadAnswersEveryWaitingRequestForItsAddressInOrder) {
    Answers first, a1, a2, a3;
    downloader->enqueueDownloadInfo(request("b", kFaceB, first));
    downloader->enqueueDownloadInfo(request("a1", kFaceA, a1));
    downloader->enqueueDownloadInfo(request("a2", kFaceA, a2));
    downloader->enqueueDownloadInfo(request("a3", kFaceA, a3));
    // Four requests are queued, but just the front one has started.
    EXPECT_EQ(started(), (Lines{kFaceB})) << "one at a time";
    report(kFaceB, QVGameContentProxyHandler::kDownloadStateProgress);
    EXPECT_TRUE(lines.empty()) << "a progress report is not an end";
    pumpAll();
    // Three requests for the same address share a single download, and are answered in the order
    // they came.
    EXPECT_EQ(started(), (Lines{kFaceB, kFaceA}));
    EXPECT_EQ(lines, (Lines{std::string("b ") + kFaceB + " ok", std::string("a1 ") + kFaceA + " ok",
                            std::string("a2 ") + kFaceA + " ok", std::string("a3 ") + kFaceA + " ok"}));
    EXPECT_FALSE(downloader->isBusy());
    EXPECT_EQ(downloader->queuedCount(), 0u);
}

TEST_F(ProfilePicturesTest, AWithdrawnRequestIsNeverCalledEvenWhileItsDownloadRuns) {
    Answers running, waiting, kept;
    const RZImageDownloadInfo front = request("running", kFaceA, running);
    downloader->enqueueDownloadInfo(front);
    downloader->enqueueDownloadInfo(request("waiting", kFaceB, waiting));
    Ref<Node> other(Node::create());
    RZImageDownloadInfo otherOwner = request("kept", kFaceB, kept);
    // Same address as the waiting request but a different owner; withdrawing the other must leave
    // this one alone.
    otherOwner.owner = other;
    downloader->enqueueDownloadInfo(otherOwner);
    // This request's download is already running and isn't stopped. Its answer is simply dropped,
    // and its end still has to start the next address.
    downloader->dequeueDownloadInfo(front);
    // Withdraws with a newly built info, which works because requests are matched by their
    // contents and not by identity.
    downloader->dequeueDownloadInfo(request("waiting", kFaceB, waiting));
    pumpAll();
    EXPECT_EQ(started(), (Lines{kFaceA, kFaceB})) << "the running download went on, then the next";
    EXPECT_EQ(lines, (Lines{std::string("kept ") + kFaceB + " ok"})) << "only another owner's request stays";
}

TEST_F(ProfilePicturesTest, ARefusedStartFailsItsRequestsAndTheNextAddressStarts) {
    Answers a1, a2, b;
    // The queue is idle, so enqueueing starts the download at once and the failure comes back
    // before the call returns. Callers must be ready for an answer that early.
    JavaSide::throwOnce("QVGameContentProxy.download");
    downloader->enqueueDownloadInfo(request("b", kFaceB, b));
    EXPECT_EQ(lines, (Lines{std::string("b ") + kFaceB + " failed"})) << "answered inside the call";
    EXPECT_FALSE(downloader->isBusy());

    // Refused while others wait: they go on one after another.
    Answers running;
    downloader->enqueueDownloadInfo(request("running", kFaceB, running));
    downloader->enqueueDownloadInfo(request("a1", kFaceA, a1));
    downloader->enqueueDownloadInfo(request("a2", kFaceA, a2));
    // Set after the first download has started, so the refusal hits the next start, that of
    // kFaceA. One refusal fails both a1 and a2, as they share the address.
    JavaSide::throwOnce("QVGameContentProxy.download");
    lines.clear();
    pumpAll();
    EXPECT_EQ(lines, (Lines{std::string("running ") + kFaceB + " ok", std::string("a1 ") + kFaceA + " failed",
                            std::string("a2 ") + kFaceA + " failed"}));
    EXPECT_FALSE(downloader->isBusy());
}

TEST_F(ProfilePicturesTest, ALateSecondEndNeverStartsASecondDownload) {
    Answers a, b, again;
    // An address nobody serves stays quiet until its failure is pumped.
    downloader->enqueueDownloadInfo(request("a", "https://graph.facebook.com/1/picture?type=square", a));
    downloader->enqueueDownloadInfo(request("b", "https://graph.facebook.com/2/picture?type=square", b));
    // This ends the first download by hand while its real result is still pending, and the second
    // one starts.
    report("https://graph.facebook.com/1/picture?type=square", QVGameContentProxyHandler::kDownloadStateSucceeded);
    EXPECT_EQ(started().size(), 2u) << "B starts once A has ended";
    // A second end for an address that is no longer running must be ignored; taking it for the end
    // of B would start another download beside it.
    report("https://graph.facebook.com/1/picture?type=square", QVGameContentProxyHandler::kDownloadStateCompleted);
    EXPECT_EQ(started().size(), 2u) << "not the running address: nothing starts";
    EXPECT_TRUE(downloader->isBusy());
    downloader->enqueueDownloadInfo(request("again", "https://graph.facebook.com/3/picture?type=square", again));
    EXPECT_EQ(started().size(), 2u) << "B still runs";
    EXPECT_EQ(lines, (Lines{"a https://graph.facebook.com/1/picture?type=square ok"}));
    // Empties the queue and clears the busy state, leaving no request behind that points at this
    // test's local targets.
    downloader->cancelAllDownloads();
    EXPECT_FALSE(downloader->isBusy());
    EXPECT_EQ(downloader->queuedCount(), 0u);
}

// ---- the sprite ----

TEST_F(ProfilePicturesTest, ThePictureCoversItsHolderExactly) {
    Ref<Node> holder(Node::create());
    holder->setContentSize(Size(100, 100));
    // Without a holder there is nowhere to show a picture, so no request is made either.
    RZImageSprite::createWithRZInfo(nullptr, kFaceA);
    EXPECT_TRUE(started().empty()) << "no holder, nothing made or asked";
    RZImageSprite::createWithRZInfo(holder, kFaceA);
    ASSERT_EQ(holder->getChildrenCount(), 1u);
    auto* face = dynamic_cast<RZImageSprite*>(holder->getChildren().front());
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->getPosition(), Point(0, 0));
    // The face is placed in the holder immediately and stays pending until its download ends.
    EXPECT_TRUE(face->isPending());
    pumpAll();
    EXPECT_FALSE(face->isPending());
    ASSERT_EQ(face->getChildrenCount(), 1u);
    auto* picture = dynamic_cast<engine::Sprite*>(face->getChildren().front());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getAnchorPoint(), Point(0, 0));
    EXPECT_EQ(picture->getPosition(), Point(0, 0));
    // The picture file is 50 wide and the holder 100, giving a scale of 100 / 50 = 2 in both
    // directions. With anchor and position at zero, it fills the holder from corner to corner.
    EXPECT_FLOAT_EQ(picture->getScaleX(), 2.f);
    EXPECT_FLOAT_EQ(picture->getScaleY(), 2.f);
}

TEST_F(ProfilePicturesTest, FailuresAndEmptyAddressesShowNothing) {
    Ref<Node> holder(Node::create());
    holder->setContentSize(Size(80, 80));
    // An empty address still makes a face, so the holder gets its child, but nothing is
    // downloaded.
    RZImageSprite::createWithRZInfo(holder, "");
    ASSERT_EQ(holder->getChildrenCount(), 1u) << "an empty sprite";
    EXPECT_TRUE(started().empty());
    // Nobody serves this address, so pumping delivers a failure.
    RZImageSprite::createWithRZInfo(holder, "https://graph.facebook.com/9/picture?type=square");
    pumpAll();
    for (Node* child : holder->getChildren()) EXPECT_EQ(child->getChildrenCount(), 0u);

    // A downloaded file that is no picture shows nothing.
    JavaSide::serveDownload("https://graph.facebook.com/8/picture?type=square", fixture("graph/me_plain.json"));
    Ref<Node> other(Node::create());
    other->setContentSize(Size(80, 80));
    RZImageSprite::createWithRZInfo(other, "https://graph.facebook.com/8/picture?type=square");
    pumpAll();
    ASSERT_EQ(other->getChildrenCount(), 1u);
    EXPECT_EQ(other->getChildren().front()->getChildrenCount(), 0u);

    // A finished download whose face has lost its holder shows nothing.
    Ref<RZImageSprite> orphan(RZImageSprite::create());
    // Calls the completion directly on a face without a parent. The picture's scale comes from the
    // holder's size, so without one nothing is added.
    orphan->onRZImgDownloadCompleted(kFaceA, true);
    EXPECT_EQ(orphan->getChildrenCount(), 0u);
}

TEST_F(ProfilePicturesTest, AFaceThatLeavesOrIsFreedIsNeverCalledBack) {
    Answers running;
    // Keeps the downloader busy, so the requests below stay queued and can be withdrawn before
    // their turn.
    downloader->enqueueDownloadInfo(request("running", kFaceB, running));
    // On the stage, then off it before its turn.
    engine::Scene* scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    testsupport::FrameDriver::frame();
    Node* holder = Node::create();
    scene->addChild(holder);
    RZImageSprite::createWithRZInfo(holder, kFaceA);
    auto* leaving = dynamic_cast<RZImageSprite*>(holder->getChildren().front());
    ASSERT_NE(leaving, nullptr);
    // The running request counts as queued until it is answered, hence two.
    EXPECT_EQ(downloader->queuedCount(), 2u);
    // Taking the holder off the stage makes the face inside it leave too, and that withdraws its
    // request.
    holder->removeFromParent();
    EXPECT_FALSE(leaving->isPending());
    EXPECT_EQ(downloader->queuedCount(), 1u);

    // Never on the stage, freed with its holder.
    {
        // Declared before the holder's reference, so it is destroyed after it. The reference goes
        // first, then the pool releases the holder and its face at the end of the block, and the
        // face withdraws its request while being freed.
        engine::ReleasePool scoped;
        Ref<Node> unseen(Node::create());
        RZImageSprite::createWithRZInfo(unseen, kFaceA);
        EXPECT_EQ(downloader->queuedCount(), 2u);
    }
    EXPECT_EQ(downloader->queuedCount(), 1u);
    pumpAll();
    // Neither face was called back, and the unrelated request was still answered.
    EXPECT_EQ(lines, (Lines{std::string("running ") + kFaceB + " ok"}));
}

TEST(RZImageSpritePhotoUrlTest, OnlyAllDigitIdsMakeAnAddress) {
    EXPECT_EQ(RZImageSprite::photoUrl("100001"), "https://graph.facebook.com/100001/picture?type=square");
    // Other ids give an empty address, which the sprite treats as no picture. Slashes and spaces
    // would change the address, and the last sample uses full-width digits, which are not ASCII
    // digits and so don't count.
    for (const char* id : {"", "../x", "12/34", "abc", "1 2", "１２"}) EXPECT_EQ(RZImageSprite::photoUrl(id), "") << id;
}
