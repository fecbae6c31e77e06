/*
 * Checks the ground rules of crossing between native code and Java: failed lookups, exceptions,
 * null texts, text encoding, threads and local references. The tests go through ordinary bridge
 * classes and use a call that fails followed by one that must work, because a Java exception left
 * pending would spoil whatever is called next. The text tests look at the UTF-16 units Java
 * received, not only at the text that comes back.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "BridgeTest.h"
#include "CameraProxy.h"
#include "QVGamePatcher.h"
#include "QVGameProperty.h"
#include "QVGameUtils.h"
#include "engine/platform/Jni.h"

using engine::LogLevel;
using testsupport::JavaSide;

namespace {
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The index in the call log of the last call of that method.
int lastIndexOf(const std::string& name) {
    // Works on one copy of the whole log, so the index counts the calls of all methods, which is
    // the index argUnits and codePointCount take. The answer is -1 if the method was never called.
    auto calls = JavaSide::calls();
    for (int i = static_cast<int>(calls.size()) - 1; i >= 0; --i)
        if (calls[static_cast<std::size_t>(i)].name == name) return i;
    return -1;
}
}  // namespace

using JniMechanicsTest = BridgeTest;

TEST_F(JniMechanicsTest, AWrongSignatureFailsTheLookupAndTheNextCallWorks) {
    LogCapture log;
    engine::JniMethodInfo info;
    // getDevice takes no arguments but returns a text, so asking for an int return matches
    // nothing.
    EXPECT_FALSE(engine::JniHelper::getStaticMethodInfo(info, "kr/co/quenvale/QVGameUtils", "getDevice", "()I",
                                                        "QVGameUtils"));
    EXPECT_TRUE(log.contains(LogLevel::Debug, "QVGameUtils", "Failed to find static method id of getDevice"))
        << log.dump();
    // A failed lookup leaves both fields null, so the caller holds no class reference that it
    // would have to release.
    EXPECT_EQ(info.env, nullptr);
    EXPECT_EQ(info.classID, nullptr);
    EXPECT_EQ(QVGameUtils::sharedInstance()->getDevice(), "Desktop");
}

TEST_F(JniMechanicsTest, AJavaExceptionGivesTheFailureValueAndIsCleared) {
    // Stores 7 so that three outcomes can be told apart below: 7 is the stored value, 5 the
    // caller's default and -1 the failure value.
    QVGameProperty::sharedInstance()->setInt("k", 7);
    JavaSide::throwOnce("QVGamePatcher.getListConfig");
    JavaSide::throwOnce("QVGameProperty.getInt");
    LogCapture log;
    EXPECT_EQ(QVGamePatcher::sharedInstance()->getListConfig(), "");
    EXPECT_EQ(QVGameProperty::sharedInstance()->getInt("k", 5), -1);
    EXPECT_TRUE(log.contains(LogLevel::Debug, "QVGamePatcher", "Java exception in getListConfig")) << log.dump();
    EXPECT_TRUE(log.contains(LogLevel::Debug, "QVGameProperty", "Java exception in getInt")) << log.dump();

    // Each throw was used up by one call, so the same two questions now get their real answers.
    // The patcher's text must equal the content file byte for byte.
    EXPECT_EQ(QVGamePatcher::sharedInstance()->getListConfig(), readFile(contentDir() + "/gamedata.json"));
    EXPECT_EQ(QVGameProperty::sharedInstance()->getInt("k", 5), 7);
}

TEST_F(JniMechanicsTest, NullTextsReachJavaAsNullAndJavaNullsComeBackEmpty) {
    QVGamePatcher::sharedInstance()->initPatcher(nullptr, "tumbleroo");
    auto init = JavaSide::calls("QVGamePatcher.initPatcher");
    ASSERT_EQ(init.size(), 1u);
    ASSERT_EQ(init[0].args.size(), 2u);
    // Null must stay different from an empty text on the Java side, so the check is that there is
    // no value at all.
    EXPECT_FALSE(init[0].args[0].has_value());
    EXPECT_EQ(init[0].args[1], std::optional<std::string>("tumbleroo"));

    // Makes these two methods return null in Java. Native callers receive a std::string, which
    // cannot hold null, so they get an empty one.
    JavaSide::setAnswer("QVGamePatcher.getListConfig", std::nullopt);
    JavaSide::setAnswer("CameraProxy.getWritablePath", std::nullopt);
    EXPECT_EQ(QVGamePatcher::sharedInstance()->getListConfig(), "");
    EXPECT_EQ(CameraProxy::sharedInstance()->getWritablePath(), "");
}

TEST_F(JniMechanicsTest, TextsRoundTripByteForByteThroughUtf16) {
    auto* p = QVGameProperty::sharedInstance();
    // 1-, 2-, 3- and 4-byte characters.
    const std::string text = "a \xC3\xA9 \xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4 \xE2\x98\x83 \xF0\x9F\x98\x80 end";
    // JNI's own UTF-8 functions use a modified form that writes characters beyond the 16-bit range
    // differently from standard UTF-8. The 4-byte character in this text would show such a
    // conversion.
    p->setString("nick", text);
    EXPECT_EQ(p->getString("nick", ""), text);

    p->setString("emoji", "\xF0\x9F\x98\x80");
    int at = lastIndexOf("QVGameProperty.setString");
    // The character is U+1F600. Taking off 0x10000 leaves 0xF600, whose upper ten bits, 0x3D, give
    // 0xD83D and whose lower ten, 0x200, give 0xDE00. Java must see this pair as one code point;
    // argument 1 is the value, as argument 0 is the key.
    EXPECT_EQ(JavaSide::argUnits(at, 1), (std::vector<int>{0xD83D, 0xDE00}));
    EXPECT_EQ(JavaSide::codePointCount(at, 1), 1);

    // The byte 0xFF can never occur in UTF-8. It is replaced by U+FFFD instead of failing the
    // call, and comes back as the three bytes EF BF BD.
    p->setString("bad", "\xFF");
    at = lastIndexOf("QVGameProperty.setString");
    EXPECT_EQ(JavaSide::argUnits(at, 1), (std::vector<int>{0xFFFD}));
    EXPECT_EQ(p->getString("bad", ""), "\xEF\xBF\xBD");
}

TEST_F(JniMechanicsTest, AThreadNeverAttachedCallsJavaAndIsDetachedWhenItEnds) {
    // A fixed clock and time zone make the worker's answer exact. With a delta of 0 it is the set
    // time itself.
    JavaSide::setClock("20141231233000", "Asia/Seoul");
    const int before = JavaSide::liveThreadCount();
    std::string answer;
    int during = 0;
    // The worker writes to the captured variables and the test reads them only after join(), so no
    // lock is needed.
    std::thread worker([&] {
        answer = QVGameUtils::sharedInstance()->getLocalTimeWithDelta(0);
        during = JavaSide::liveThreadCount();  // the bridge call attached this thread
    });
    worker.join();
    EXPECT_EQ(answer, "20141231233000");
    EXPECT_EQ(during, before + 1);
    // The count is read after the join, because the thread is detached only as it ends. A thread
    // left attached would keep this one too high.
    EXPECT_EQ(JavaSide::liveThreadCount(), before);
}

// Checked JNI watches this run: a local reference left behind by any of these
// calls would pass its capacity and print a warning, which fails the suite.
TEST_F(JniMechanicsTest, ThousandsOfCallsOnOneThreadLeaveNothingBehind) {
    auto* p = QVGameProperty::sharedInstance();
    auto* u = QVGameUtils::sharedInstance();
    p->setString("k", "v");
    // Adds 1 for each right answer, two in each of the 1500 rounds, which gives 3000. One check at
    // the end replaces thousands inside the loop.
    int good = 0;
    // Java frees local references when a native method returns to it, and this loop never returns
    // in between. Each call therefore has to release its own.
    for (int i = 0; i < 1500; ++i) {
        good += p->getString("k", "d") == "v";
        good += u->getElapsedTimeInSec("20140101000000", "20140101000001") == 1;
    }
    EXPECT_EQ(good, 3000);
}
