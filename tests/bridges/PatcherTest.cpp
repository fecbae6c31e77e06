/*
 * Fires patcher callbacks from the Java side and checks what the listener hears, what goes back to
 * Java, and how patch files and cached layouts are handled. Callbacks wait in a queue until pump()
 * runs them. The question about files to update is the one that returns a value, and its reply is
 * recorded as a call named "QVGamePatcher.answer.onCheckToBeUpdatedFile". The listener is set on a
 * shared patcher, so a test installs its own recorder before it fires anything.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "BridgeTest.h"
#include "QVGamePatcher.h"
#include "QVGameProperty.h"
#include "Recorders.h"
#include "engine/layout/LayoutReader.h"
#include "support/ResourceScope.h"
#include "support/TempDir.h"

using testsupport::JavaSide;

using PatcherTest = BridgeTest;

TEST_F(PatcherTest, DownloadStatusIsASinglePrecisionPercent) {
    Journal j;
    RecordingPatcherHandler h(j);
    QVGamePatcher::sharedInstance()->setHandlerImpl(&h);
    JavaSide::fire("QVGamePatcher.onNotiDownloadStatus", {"5", "0"});
    JavaSide::fire("QVGamePatcher.onNotiDownloadStatus", {"1", "3"});
    JavaSide::fire("QVGamePatcher.onNotiDownloadStatus", {"0", "10"});
    JavaSide::fire("QVGamePatcher.onNotiDownloadStatus", {"7", "7"});
    JavaSide::pump();
    // The comparison is exact. In single precision 1/3 is 0.33333334, and times 100 it gives
    // 33.333336, whereas 100/3 would round to 33.333332. A second value of zero gives 100 instead
    // of a division by zero.
    EXPECT_EQ(h.percents, (std::vector<float>{100.0f, 33.333336f, 0.0f, 100.0f}));
}

TEST_F(PatcherTest, TheFileQuestionSendsTheListenersAnswerBack) {
    Journal j;
    RecordingPatcherHandler h(j);
    QVGamePatcher::sharedInstance()->setHandlerImpl(&h);
    JavaSide::fire("QVGamePatcher.onCheckToBeUpdatedFile", {"{\"a\":1}"});
    // Pumped before h.answer changes, because the listener is asked when the callback runs and not
    // when it is fired. The first reply is therefore still the recorder's default "[]".
    JavaSide::pump();
    h.answer = nullptr;  // a null answer goes back as ""
    JavaSide::fire("QVGamePatcher.onCheckToBeUpdatedFile", {"second"});
    JavaSide::pump();
    auto answers = JavaSide::calls("QVGamePatcher.answer.onCheckToBeUpdatedFile");
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0].args[0], std::optional<std::string>("[]"));
    EXPECT_EQ(answers[1].args[0], std::optional<std::string>(""));
    EXPECT_EQ(j.lines, (std::vector<std::string>{"question {\"a\":1}", "question second"}));
}

TEST_F(PatcherTest, WithoutAListenerCallbacksAreDroppedAndTheAnswerIsEmpty) {
    Journal j;
    RecordingPatcherHandler h(j);
    QVGamePatcher::sharedInstance()->setHandlerImpl(&h);
    // A listener is set first, so this checks that null really replaces it.
    QVGamePatcher::sharedInstance()->setHandlerImpl(nullptr);
    JavaSide::fire("QVGamePatcher.onCheckToBeUpdatedFile", {"x"});
    JavaSide::fire("QVGamePatcher.onPatchComplete");
    JavaSide::fire("QVGamePatcher.onFirstTimeAppInstall");
    // All three callbacks run although no one hears them. The question still sends a reply, so
    // Java gets "" rather than no answer.
    EXPECT_EQ(JavaSide::pump(), 3);
    auto answers = JavaSide::calls("QVGamePatcher.answer.onCheckToBeUpdatedFile");
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].args[0], std::optional<std::string>(""));
    EXPECT_TRUE(j.lines.empty());
}

TEST_F(PatcherTest, TheDesktopFlowAnswersOneStepAPumpNeverInsideTheCall) {
    useOwnContent();
    Journal j;
    RecordingPatcherHandler h(j);
    QVGamePatcher::sharedInstance()->setHandlerImpl(&h);
    QVGamePatcher::sharedInstance()->initPatcher("cms-id", "app-id");
    EXPECT_TRUE(j.lines.empty());

    std::vector<std::vector<std::string>> perPump;
    for (int i = 0; i < 5; ++i) {
        // Cleared before each pump, so an entry of perPump holds what that pump alone delivered.
        // The fifth entry is empty, which shows that the flow ends after "complete".
        j.lines.clear();
        JavaSide::pump();
        perPump.push_back(j.lines);
    }
    EXPECT_EQ(perPump, (std::vector<std::vector<std::string>>{{std::string("question ") + kGameData},
                                                               {"status"},
                                                               {"firstInstall"},
                                                               {"complete"},
                                                               {}}));
    EXPECT_EQ(h.percents, (std::vector<float>{100.0f}));
    auto answers = JavaSide::calls("QVGamePatcher.answer.onCheckToBeUpdatedFile");
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].args[0], std::optional<std::string>("[]"));
}

TEST_F(PatcherTest, AStartWithAPropertyFileIsNoFirstInstall) {
    // Setting a value creates the property file, and its presence at the restart is what makes
    // this a later start. The flow then has three steps, with no "firstInstall" between "status"
    // and "complete".
    QVGameProperty::sharedInstance()->setBool("seen", true);
    JavaSide::reloadProperties();  // the services start again over the same folder
    Journal j;
    RecordingPatcherHandler h(j);
    QVGamePatcher::sharedInstance()->setHandlerImpl(&h);
    QVGamePatcher::sharedInstance()->initPatcher("c", "a");
    for (int i = 0; i < 4; ++i) JavaSide::pump();
    ASSERT_EQ(j.lines.size(), 3u);
    EXPECT_EQ(j.lines[1], "status");
    EXPECT_EQ(j.lines[2], "complete");
}

TEST_F(PatcherTest, TheListConfigIsTheContentPacksGameData) {
    // Binary mode keeps the bytes as they are in the file, so the comparison covers line endings
    // too.
    std::ifstream in(contentDir() + "/gamedata.json", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    EXPECT_EQ(QVGamePatcher::sharedInstance()->getListConfig(), s.str());
    useOwnContent();
    EXPECT_EQ(QVGamePatcher::sharedInstance()->getListConfig(), kGameData);
}

TEST_F(PatcherTest, PatchFilesAreFoundByTheLastPathSegmentOnly) {
    const std::string root = useOwnContent();
    const std::string inside = content.write("patch/x.png", "png");
    // A file of the same name outside the patch folder. If "../../x.png" were followed as a path,
    // it could lead out of that folder, but the lookup cuts it to "x.png" and finds the inner
    // file.
    content.write("x.png", "outside");
    auto* p = QVGamePatcher::sharedInstance();
    // An empty path stands for not found, and isPatchFileExist must agree with it in every row.
    // "dir/" has an empty last segment, and ".." and "." name folders, so none of the three yields
    // a file.
    struct Case {
        const char* name;
        std::string path;
    } cases[] = {
        {"x.png", inside},
        {"http://cdn.example/apps/x.png", inside},
        {"../../x.png", inside},
        {"..", ""},
        {".", ""},
        {"dir/", ""},
        {"", ""},
        {"missing.png", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(p->getPatchFilePath(c.name), c.path) << c.name;
        EXPECT_EQ(p->isPatchFileExist(c.name), !c.path.empty()) << c.name;
    }
}

TEST_F(PatcherTest, TheOtherCallsReachJavaWithTheirArguments) {
    auto* p = QVGamePatcher::sharedInstance();
    // The well-known MD5 of "abc". This call also reaches Java and is calls[0], which is why the
    // checks below begin at index 1.
    EXPECT_EQ(p->calcMD5("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(p->getTextDataFromUrl("http://example/x.txt"), "");
    p->showEvents();
    p->setStartWithoutVersionInfo(true);
    auto calls = JavaSide::calls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[1].name, "QVGamePatcher.getTextDataFromUrl");
    EXPECT_EQ(calls[1].args[0], std::optional<std::string>("http://example/x.txt"));
    EXPECT_EQ(calls[2].name, "QVGamePatcher.showEvents");
    EXPECT_EQ(calls[3].name, "QVGamePatcher.setStartWithoutVersionInfo");
    EXPECT_EQ(calls[3].args[0], std::optional<std::string>("true"));
    EXPECT_EQ(JavaSide::pendingCallbacks(), 0);
}

TEST_F(PatcherTest, ACompletedPatchDropsTheLayoutsReadBefore) {
    TempDir patch;
    // Declared after the folder it points to, so it ends before the folder does.
    ResourceScope scope(patch.path());
    const std::string file = "ui/patched.ccbi";
    patch.write(file, R"({"root": {"class": "Node", "tag": 1}})");
    engine::ReleasePool pool;
    // Returns -1 when nothing could be read, which differs from both tags in use.
    auto tagRead = [&] {
        engine::Node* root = engine::LayoutReader::create()->read(file);
        return root ? root->getTag() : -1;
    };
    EXPECT_EQ(tagRead(), 1);
    patch.write(file, R"({"root": {"class": "Node", "tag": 2}})");
    // The file now says 2, but the layout read earlier is still returned. This proves that there
    // is a cache for the patch callback to drop.
    EXPECT_EQ(tagRead(), 1);
    // The test sets no listener of its own, so dropping the layouts does not depend on one.
    JavaSide::fire("QVGamePatcher.onPatchComplete");
    JavaSide::pump();
    EXPECT_EQ(tagRead(), 2);
}
