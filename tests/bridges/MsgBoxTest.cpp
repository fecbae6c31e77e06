/*
 * Shows message boxes and input boxes through QVGameMsgBox and follows their answers back to a
 * handler. A box gets a sequence number that travels to Java and returns with the answer, and the
 * C++ side uses it to find the handler and tag stored for that box. Boxes with buttons are
 * answered by the Java side on later pumps, from a script or with the last button, while boxes
 * without buttons need the test to fire the answer itself.
 */
#include <gtest/gtest.h>

#include <memory>

#include "BridgeTest.h"
#include "QVGameMsgBox.h"
#include "Recorders.h"

using testsupport::JavaCall;
using testsupport::JavaSide;

namespace {

using Args = std::vector<std::optional<std::string>>;

// The sequence number Java got with the last box shown.
int lastSeq() {
    // Searches from the newest call backwards, because reset and addBtn calls are recorded too.
    // The number is the third argument, after title and message. With no box shown, the test is
    // marked failed and -1 is returned.
    auto calls = JavaSide::calls();
    for (auto it = calls.rbegin(); it != calls.rend(); ++it)
        if (it->name == "QVGameMsgBox.showMsgBox" || it->name == "QVGameMsgBox.showMsgInputBox")
            return std::stoi(*it->args[2]);
    ADD_FAILURE() << "no box was shown";
    return -1;
}

}  // namespace

class MsgBoxTest : public BridgeTest {
protected:
    QVGameMsgBox* box = QVGameMsgBox::sharedInstance();
    Journal j;
    // Declared after j, which it refers to, so the journal is built first and destroyed last.
    RecordingMsgBoxHandler handler{j};
};

TEST_F(MsgBoxTest, ABoxSendsItsButtonsThenItselfAndTheScriptedButtonAnswersOnTheNextPump) {
    JavaSide::scriptMsgBoxAnswer(1);
    // The button labels form a list that ends at nullptr. Their positions are the numbers an
    // answer carries, so script answer 1 means "cancel".
    box->show(&handler, 1000, "title", "message", "ok", "cancel", nullptr);
    const int seq = lastSeq();
    std::vector<std::string> names;
    for (const auto& c : JavaSide::calls()) names.push_back(c.name);
    EXPECT_EQ(names, (std::vector<std::string>{"QVGameMsgBox.reset", "QVGameMsgBox.addBtn", "QVGameMsgBox.addBtn",
                                               "QVGameMsgBox.showMsgBox"}));
    EXPECT_EQ(JavaSide::calls("QVGameMsgBox.addBtn")[1].args, (Args{"cancel"}));
    EXPECT_EQ(JavaSide::calls("QVGameMsgBox.showMsgBox")[0].args,
              (Args{"title", "message", std::to_string(seq), "1000"}));

    EXPECT_TRUE(j.lines.empty()) << "answered inside the request";
    EXPECT_EQ(JavaSide::pump(), 1);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"box 1000 1"}));
    // An answered box loses its entry, so a repeated answer finds no handler.
    EXPECT_EQ(box->getSeqId2Info(seq, false).handler, nullptr);
}

TEST_F(MsgBoxTest, BoxesInARowGetTheNextNumbersAndEachAnswerFindsItsOwnTag) {
    // Boxes without buttons: nobody on the Java side can answer them, so the
    // test answers, in reverse order.
    box->show(&handler, 7, "a", nullptr, nullptr, nullptr);
    const int first = lastSeq();
    box->show(&handler, 8, nullptr, "b", nullptr, nullptr);
    EXPECT_EQ(lastSeq(), first + 1);
    EXPECT_EQ(JavaSide::calls("QVGameMsgBox.addBtn").size(), 0u);
    EXPECT_EQ(JavaSide::calls("QVGameMsgBox.showMsgBox")[1].args[0], std::nullopt);
    EXPECT_EQ(JavaSide::pendingCallbacks(), 0);

    const std::string n = std::to_string(first);
    const std::string n1 = std::to_string(first + 1);
    // The later box is answered first. The journal then reads "box 8 0" before "box 7 1", which
    // shows that answers are matched by number and not by order.
    JavaSide::fire("QVGameMsgBox.onQVGameMsgBoxResult", {n1.c_str(), "0"});
    JavaSide::fire("QVGameMsgBox.onQVGameMsgBoxResult", {n.c_str(), "1"});
    // Answered already, and never handed out.
    JavaSide::fire("QVGameMsgBox.onQVGameMsgBoxResult", {n.c_str(), "0"});
    JavaSide::fire("QVGameMsgBox.onQVGameMsgBoxResult", {std::to_string(first + 1000).c_str(), "0"});
    JavaSide::pump();
    EXPECT_EQ(j.lines, (std::vector<std::string>{"box 8 0", "box 7 1"}));
}

TEST_F(MsgBoxTest, UnscriptedBoxesAnswerWithTheirLastButtonOnePerFrame) {
    // Box 8 is shown first but does not use up this script, because the tag does not match. It
    // falls back to its last button, index 2 of three, and box 10 to index 1 of two.
    JavaSide::scriptMsgBoxAnswer(0, "", 9);  // for the box of tag 9 only
    box->show(&handler, 8, "t", "m", "yes", "no", "cancel", nullptr);
    box->showInputBox(&handler, 9, "t", "m", "ok", "cancel", nullptr);
    box->showInputBox(&handler, 10, "t", "m", "ok", "cancel", nullptr);
    EXPECT_EQ(JavaSide::pump(), 1);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"box 8 2"}));
    EXPECT_EQ(JavaSide::pump(), 1);
    EXPECT_EQ(JavaSide::pump(), 1);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"box 8 2", "input 9 0 []", "input 10 1 []"}));
}

TEST_F(MsgBoxTest, AnInputBoxPassesItsTextUnchanged) {
    // Holds a three-byte and a four-byte UTF-8 character. JNI's modified UTF-8 writes the latter
    // as a six-byte surrogate pair, so a plain conversion would change the text.
    const char* korean = "\xEB\xA7\xB5 \xF0\x9F\x98\x80 ../x";
    JavaSide::scriptMsgBoxAnswer(0, korean);
    box->showInputBox(&handler, 3001, "name", nullptr, "ok", "cancel", nullptr);
    EXPECT_EQ(JavaSide::calls("QVGameMsgBox.showMsgInputBox")[0].args[1], std::nullopt);
    JavaSide::pump();

    // A null text from Java arrives as "".
    box->showInputBox(&handler, 3002, "name", "m", nullptr, nullptr);
    JavaSide::fire("QVGameMsgBox.onQVGameMsgInputBoxResult", {std::to_string(lastSeq()).c_str(), "1", nullptr});
    JavaSide::pump();
    EXPECT_EQ(j.lines, (std::vector<std::string>{std::string("input 3001 0 [") + korean + "]", "input 3002 1 []"}));
}

TEST_F(MsgBoxTest, ANullHandlersAnswerIsDroppedAndItsEntryGone) {
    box->show(nullptr, 5, "t", "m", "ok", nullptr);
    const int seq = lastSeq();
    EXPECT_EQ(box->getSeqId2Info(seq, false).tag, 5);
    EXPECT_EQ(JavaSide::pump(), 1);
    // The tag shows that the entry is gone, since the handler was null from the start.
    const auto info = box->getSeqId2Info(seq, false);
    EXPECT_EQ(info.handler, nullptr);
    EXPECT_EQ(info.tag, -1);
}

TEST_F(MsgBoxTest, AHandlerDestroyedWhileItsBoxesAreOpenGetsNoAnswer) {
    auto gone = std::make_unique<RecordingMsgBoxHandler>(j);
    box->show(gone.get(), 1, "t", "m", "ok", nullptr);
    const int a = lastSeq();
    box->show(&handler, 2, "t", "m", "ok", nullptr);
    const int b = lastSeq();
    box->showInputBox(gone.get(), 3, "t", "m", "ok", nullptr);
    gone.reset();
    EXPECT_EQ(box->getSeqId2Info(a, false).handler, nullptr);
    // Looking up with false leaves the entry in place, as box 2 still gets its answer below.
    EXPECT_EQ(box->getSeqId2Info(b, false).handler, &handler);
    for (int i = 0; i < 3; ++i) JavaSide::pump();
    EXPECT_EQ(j.lines, (std::vector<std::string>{"box 2 0"}));
}
