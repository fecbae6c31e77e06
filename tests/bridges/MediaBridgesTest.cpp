/*
 * Drives the audio, movie and image-picker bridges from C++ and checks what Java receives and what
 * comes back. JavaSide takes scripted answers before a call, records the calls, and holds
 * callbacks until pump() runs them, so a test makes its request first, checks that nothing has
 * arrived yet, and then pumps. Delivered answers land in the fixture's Journal through recording
 * handlers. The picker keeps one current handler and the movie players share gEventHandler, so the
 * tests also follow a handler that is replaced or destroyed while an answer is still waiting.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "BridgeTest.h"
#include "QVGameAudioPlayer.h"
#include "QVGameImagePicker.h"
#include "QVGameMediaPlayer.h"
#include "Recorders.h"
#include "support/jvm/Jvm.h"

using testsupport::JavaSide;

namespace {

using Args = std::vector<std::optional<std::string>>;

// Uses the stream's default six significant digits, so 12.5 becomes "12.5" and 0.0 becomes "0",
// the forms the table below compares with.
std::string text(double d) {
    std::ostringstream s;
    s << d;
    return s.str();
}

// Whether the stand-in declares this static method with this signature.
bool javaDeclares(const std::string& classPath, const std::string& method, const char* signature) {
    JNIEnv* env = testsupport::Jvm::env();
    // The frame frees the class reference made here when it is popped. The method ID is not a
    // reference, so it can still be compared with null afterwards.
    env->PushLocalFrame(8);
    jclass cls = env->FindClass(classPath.c_str());
    jmethodID id = cls ? env->GetStaticMethodID(cls, method.c_str(), signature) : nullptr;
    // A failed class or method lookup leaves a Java exception pending, which would disturb the JNI
    // calls that follow. Clearing it turns the failure into a plain false.
    if (env->ExceptionCheck()) env->ExceptionClear();
    env->PopLocalFrame(nullptr);
    return id != nullptr;
}

}  // namespace

class MediaBridgesTest : public BridgeTest {
protected:
    QVGameAudioPlayer* audio = QVGameAudioPlayer::sharedInstance();
    QVGameImagePicker* picker = QVGameImagePicker::sharedInstance();
    QVGameMediaPlayer movie;
    // Handlers keep a reference to this journal. As a fixture member it outlives the handlers that
    // are locals of a test body.
    Journal j;
};

// One table row describes one bridge call: how to make it, the result as text, the Java method and
// signature expected, and the arguments as Java saw them. A row with a null method states that the
// call must stay on the C++ side.
TEST_F(MediaBridgesTest, EveryOperationReachesItsJavaMethodWithItsArguments) {
    // Answers are given as text and come back as doubles. 12.5 and 3.25 are exact in binary, so
    // printing them gives the same text again.
    JavaSide::setAnswer("QVGameAudioPlayer.getTotalPlayTime", std::string("12.5"));
    JavaSide::setAnswer("QVGameAudioPlayer.getCurrentPlayTime", std::string("3.25"));
    RecordingImagePickerHandler h(j, "picked");
    struct Op {
        const char* what;
        std::function<std::string()> call;  // the result as text, "-" for none
        std::string result;
        const char* method;  // "Class.method" Java saw; null: Java is not asked
        const char* signature;
        Args args;
    };
    // Wraps a call without a result so that it fits the same column as the getters. The inner
    // lambda copies f, because the parameter refers to a temporary that is gone by the time the
    // row runs.
    auto none = [](const std::function<void()>& f) {
        return [f] {
            f();
            return std::string("-");
        };
    };
    const Op ops[] = {
        {"playAudio",
         none([&] { audio->playAudio("sound/x.mp3", true); }),
         "-",
         "QVGameAudioPlayer.playAudio",
         "(Ljava/lang/String;Z)V",
         {"sound/x.mp3", "true"}},
        {"playAudio null",
         none([&] { audio->playAudio(nullptr, false); }),
         "-",
         "QVGameAudioPlayer.playAudio",
         "(Ljava/lang/String;Z)V",
         {std::nullopt, "false"}},
        {"release", none([&] { audio->release(); }), "-", "QVGameAudioPlayer.release", "()V", {}},
        {"pause", none([&] { audio->pause(); }), "-", "QVGameAudioPlayer.pause", "()V", {}},
        {"resume", none([&] { audio->resume(); }), "-", "QVGameAudioPlayer.resume", "()V", {}},
        {"getTotalPlayTime",
         [&] { return text(audio->getTotalPlayTime()); },
         "12.5",
         "QVGameAudioPlayer.getTotalPlayTime",
         "()D",
         {}},
        {"getCurrentPlayTime",
         [&] { return text(audio->getCurrentPlayTime()); },
         "3.25",
         "QVGameAudioPlayer.getCurrentPlayTime",
         "()D",
         {}},
        // Widened to double: a float in the argument array would arrive as garbage.
        {"setVolume", none([&] { audio->setVolume(0.5f); }), "-", "QVGameAudioPlayer.setVolume", "(D)V", {"0.5"}},
        {"initPlayer", none([&] { movie.initPlayer(true); }), "-", "QVGameMediaPlayer.initPlayer", "(Z)V", {"true"}},
        {"releasePlayer", none([&] { movie.releasePlayer(); }), "-", "QVGameMediaPlayer.releasePlayer", "()V", {}},
        {"playMovie",
         none([&] { movie.playMovie("movie/intro.mp4", false); }),
         "-",
         "QVGameMediaPlayer.playMovie",
         "(Ljava/lang/String;Z)V",
         {"movie/intro.mp4", "false"}},
        {"movie setHandler", none([&] { movie.setHandler(nullptr); }), "-", nullptr, nullptr, {}},
        {"movie pause", none([&] { movie.pause(); }), "-", nullptr, nullptr, {}},
        {"movie resume", none([&] { movie.resume(); }), "-", nullptr, nullptr, {}},
        {"movie playNPKMovie", none([&] { movie.playNPKMovie("pack.npk", "intro.mp4"); }), "-", nullptr, nullptr, {}},
        {"movie setVolume", none([&] { movie.setVolume(0.5f); }), "-", nullptr, nullptr, {}},
        {"movie getTotalPlayTime", [&] { return text(movie.getTotalPlayTime()); }, "0", nullptr, nullptr, {}},
        {"movie getCurrentPlayTime", [&] { return text(movie.getCurrentPlayTime()); }, "0", nullptr, nullptr, {}},
        {"pickImageToFile",
         none([&] { picker->pickImageToFile(&h, "/w/pick.png", 3); }),
         "-",
         "QVGameImagePicker.pickImageToFile",
         "(Ljava/lang/String;I)V",
         {"/w/pick.png", "3"}},
        {"pickImageToFile without option",
         none([&] { picker->pickImageToFile(&h, "/w/two.png"); }),
         "-",
         "QVGameImagePicker.pickImageToFile",
         "(Ljava/lang/String;I)V",
         {"/w/two.png", "0"}},
    };
    for (const auto& op : ops) {
        // Cleared for each row, so the count of one below belongs to this row's call alone.
        JavaSide::clearCalls();
        LogCapture log;
        EXPECT_EQ(op.call(), op.result) << op.what;
        const auto calls = JavaSide::calls();
        // Leaves the row here, since the checks further down build a string from op.method, which
        // must not be null.
        if (!op.method) {
            EXPECT_TRUE(calls.empty()) << op.what;
            continue;
        }
        // Must stop the test on failure, because calls[0] is read next.
        ASSERT_EQ(calls.size(), 1u) << op.what;
        EXPECT_EQ(calls[0].name, op.method) << op.what;
        EXPECT_EQ(calls[0].args, op.args) << op.what;
        // "QVGameAudioPlayer.playAudio" splits at the dot into the class path
        // "kr/co/quenvale/QVGameAudioPlayer" and the method "playAudio". Looking these up with the
        // row's signature checks the declared parameter types, which the recorded argument text
        // alone cannot show.
        const std::string name = op.method;
        const std::string cls = "kr/co/quenvale/" + name.substr(0, name.find('.'));
        EXPECT_TRUE(javaDeclares(cls, name.substr(name.find('.') + 1), op.signature)) << op.what;
        EXPECT_FALSE(log.contains("Failed to find")) << op.what << "\n" << log.dump();
    }
    // Both pick rows passed &h, and no later row replaces it.
    EXPECT_EQ(picker->getHandler(), &h);
    EXPECT_EQ(JavaSide::pendingCallbacks(), 0) << "an unscripted pick answers nothing";
}

// The picker has one handler slot, not one per request. An answer goes to whichever handler is
// current when it is delivered, even if another handler asked for it.
TEST_F(MediaBridgesTest, ASecondPickTakesTheFirstPicksAnswer) {
    RecordingImagePickerHandler first(j, "first");
    RecordingImagePickerHandler second(j, "second");
    JavaSide::setAnswer("QVGameImagePicker.pickImageToFile", std::string("/w/chosen.png"));
    picker->pickImageToFile(&first, "/w/a.png");
    picker->pickImageToFile(&second, "/w/b.png", 1);
    EXPECT_EQ(picker->getHandler(), &second);
    EXPECT_TRUE(j.lines.empty()) << "answered inside the request";
    // Two picks are waiting, but one pump delivers one of them. The other stays queued for the
    // next part of the test.
    EXPECT_EQ(JavaSide::pump(), 1);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"second [/w/chosen.png]"}));

    // A Java null path arrives as "".
    JavaSide::setAnswer("QVGameImagePicker.pickImageToFile", std::nullopt);
    // This makes first the current handler while the answer to the earlier pick is still queued.
    // The first pump therefore gives "/w/chosen.png" to first, although second asked for it, and
    // the second pump brings the null path. The older answer kept its text although the script
    // changed before it was delivered.
    picker->pickImageToFile(&first, "/w/c.png");
    JavaSide::pump();
    JavaSide::pump();
    EXPECT_EQ(j.lines, (std::vector<std::string>{"second [/w/chosen.png]", "first [/w/chosen.png]", "first []"}));
}

TEST_F(MediaBridgesTest, APlayStateReachesTheOneSharedListener) {
    // The listener is a global, so one left over from elsewhere would make the check for an
    // unheard state meaningless.
    ASSERT_EQ(gEventHandler, nullptr);
    JavaSide::fire("QVGameMediaPlayer.onQVGameMediaPlayerPlayState", {"1"});
    // The callback counts as run even though there is no listener to receive it.
    EXPECT_EQ(JavaSide::pump(), 1);
    EXPECT_TRUE(j.lines.empty()) << "before any setHandler";

    RecordingMediaPlayerHandler h(j);
    movie.setHandler(&h);
    EXPECT_EQ(gEventHandler, &h);
    JavaSide::fire("QVGameMediaPlayer.onQVGameMediaPlayerPlayState", {"3"});
    JavaSide::pump();
    EXPECT_EQ(j.lines, (std::vector<std::string>{"playState 3"}));

    // Any player clears it for all.
    QVGameMediaPlayer().setHandler(nullptr);
    JavaSide::fire("QVGameMediaPlayer.onQVGameMediaPlayerPlayState", {"4"});
    JavaSide::pump();
    // Still the single line from state 3, so state 4 was dropped.
    EXPECT_EQ(j.lines.size(), 1u);
}

// Destroying a handler must clear it from its bridge, since the bridge holds a plain pointer and
// an answer may already be queued.
TEST_F(MediaBridgesTest, ADestroyedListenersLateAnswerIsDropped) {
    JavaSide::setAnswer("QVGameImagePicker.pickImageToFile", std::string("/w/late.png"));
    auto gonePick = std::make_unique<RecordingImagePickerHandler>(j, "gone");
    picker->pickImageToFile(gonePick.get(), "/w/a.png");
    gonePick.reset();
    EXPECT_EQ(picker->getHandler(), nullptr);

    auto goneMovie = std::make_unique<RecordingMediaPlayerHandler>(j);
    movie.setHandler(goneMovie.get());
    JavaSide::fire("QVGameMediaPlayer.onQVGameMediaPlayerPlayState", {"2"});
    goneMovie.reset();
    EXPECT_EQ(gEventHandler, nullptr);
    // One pick answer and one play state were queued. Both run and are counted, but neither finds
    // a handler, so the journal stays empty.
    EXPECT_EQ(JavaSide::pump(), 2);
    EXPECT_TRUE(j.lines.empty());

    // A listener that is no longer the current one leaves the current one set.
    RecordingImagePickerHandler stays(j, "stays");
    RecordingMediaPlayerHandler staysMovie(j);
    {
        // These two are replaced before the closing brace destroys them. Their destruction must
        // compare against the current handler first, or it would clear stays and staysMovie.
        RecordingImagePickerHandler earlier(j, "earlier");
        RecordingMediaPlayerHandler earlierMovie(j);
        picker->pickImageToFile(&earlier, "/w/b.png");
        picker->pickImageToFile(&stays, "/w/c.png");
        movie.setHandler(&earlierMovie);
        movie.setHandler(&staysMovie);
    }
    EXPECT_EQ(picker->getHandler(), &stays);
    EXPECT_EQ(gEventHandler, &staysMovie);
    JavaSide::pump();
    EXPECT_EQ(j.lines, (std::vector<std::string>{"stays [/w/late.png]"}));
}
