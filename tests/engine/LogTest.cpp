/*
 * Checks the engine's logging: formatting, the replaceable sink, use from several threads and
 * ENGINE_ASSERT. Except for the default sink test, each test puts a LogCapture on the stack, which
 * takes the lines over for its scope, and then reads them back. Lines logged before the capture
 * exists are not seen, so it has to come first.
 */
#include "engine/base/Log.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using engine::LogLevel;

TEST(Log, CaptureKeepsLevelTagAndFormattedText) {
    LogCapture capture;
    engine::log(LogLevel::Warn, "DataManager", "missing map file : %s", "mapdata/sw1_3.dat");
    engine::log(LogLevel::Debug, nullptr, "%d-%s", 7, "x");
    // logText takes the text as it is, so the percent signs must come out unchanged.
    engine::logText(LogLevel::Info, "Chat", "100% literal %s");
    // Long enough to show that formatting does not cut the text at a small fixed buffer.
    const std::string longText(5000, 'a');
    engine::log(LogLevel::Error, "Big", "<%s>", longText.c_str());

    const std::vector<LogLine> lines = capture.lines();
    ASSERT_EQ(lines.size(), 4u) << capture.dump();
    EXPECT_EQ(lines[0].level, LogLevel::Warn);
    EXPECT_EQ(lines[0].tag, "DataManager");
    EXPECT_EQ(lines[0].text, "missing map file : mapdata/sw1_3.dat");
    EXPECT_EQ(lines[1].level, LogLevel::Debug);
    // A null tag arrives as an empty string.
    EXPECT_EQ(lines[1].tag, "");
    EXPECT_EQ(lines[1].text, "7-x");
    EXPECT_EQ(lines[2].text, "100% literal %s");
    EXPECT_EQ(lines[3].text, "<" + longText + ">");
    EXPECT_TRUE(capture.contains(LogLevel::Warn, "DataManager", "mapdata/sw1_3.dat"));
    EXPECT_FALSE(capture.contains(LogLevel::Info, "DataManager", "mapdata/sw1_3.dat"));
}

TEST(Log, NestedCapturesRestoreThePreviousSink) {
    LogCapture outer;
    engine::log(LogLevel::Info, "t", "before");
    {
        // The inner capture takes the lines until its block ends; its destructor then hands the
        // sink back to outer, which must have missed "during".
        LogCapture inner;
        engine::log(LogLevel::Info, "t", "during");
        EXPECT_EQ(inner.count("during"), 1u);
    }
    engine::log(LogLevel::Info, "t", "after");
    EXPECT_TRUE(outer.contains("before"));
    EXPECT_FALSE(outer.contains("during"));
    EXPECT_TRUE(outer.contains("after"));
}

TEST(Log, DefaultSinkWritesLevelLetterTagAndText) {
    // No LogCapture here, so the lines go to the default sink, which writes to stderr.
    testing::internal::CaptureStderr();
    engine::log(LogLevel::Warn, "FileUtils", "cannot read %s", "a.png");
    engine::logText(LogLevel::Verbose, "v", "x");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "W/FileUtils: cannot read a.png\nV/v: x\n");
}

TEST(Log, LinesFromManyThreadsAllArriveWhole) {
    LogCapture capture;
    constexpr int kThreads = 8;
    constexpr int kLines = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value because the loop changes it while the threads run.
        threads.emplace_back([t] {
            for (int i = 0; i < kLines; ++i)
                engine::log(LogLevel::Debug, "chat", "thread %d line %d", t, i);
        });
    }
    // Joining first means that all 8 * 200 = 1600 lines are logged before they are counted.
    for (std::thread& th : threads)
        th.join();
    const std::vector<LogLine> lines = capture.lines();
    ASSERT_EQ(lines.size(), static_cast<size_t>(kThreads * kLines));
    EXPECT_EQ(capture.count("thread 3 line 199"), 1u);
}

TEST(Log, AssertLogsConditionMessageFileAndLineAndCarriesOn) {
    LogCapture capture;
    int evaluations = 0;
    auto fails = [&] {
        ++evaluations;
        return false;
    };
    // Must stay directly above the assert: the + 1 names the next line, which the logged text has
    // to contain.
    const int line = __LINE__ + 1;
    // The condition must be evaluated once, although its source text is logged too. The test
    // reaching the next line shows that a failed assert does not stop the program.
    ENGINE_ASSERT(fails() && 1 + 1 == 2, "member mTitleLabel");
    EXPECT_EQ(evaluations, 1);

    const std::vector<LogLine> lines = capture.lines();
    ASSERT_EQ(lines.size(), 1u) << capture.dump();
    EXPECT_EQ(lines[0].level, LogLevel::Error);
    EXPECT_EQ(lines[0].tag, "assert");
    EXPECT_NE(lines[0].text.find("fails() && 1 + 1 == 2"), std::string::npos) << lines[0].text;
    EXPECT_NE(lines[0].text.find("member mTitleLabel"), std::string::npos) << lines[0].text;
    EXPECT_NE(lines[0].text.find("tests/engine/LogTest.cpp:" + std::to_string(line)), std::string::npos)
        << lines[0].text;
}

TEST(Log, AssertThatHoldsLogsNothingAndFitsAsAStatement) {
    LogCapture capture;
    int evaluations = 0;
    const std::string message = "from a std::string";
    // The missing braces are deliberate: this compiles with the right else branch only if the
    // macro behaves as a single statement.
    if (evaluations == 0)
        ENGINE_ASSERT(++evaluations == 1, message);
    else
        ENGINE_ASSERT(false, "not reached");
    EXPECT_EQ(evaluations, 1);
    EXPECT_TRUE(capture.lines().empty()) << capture.dump();

    // evaluations is still 1, so this one fails and logs its std::string message.
    ENGINE_ASSERT(evaluations == 2, message);
    EXPECT_TRUE(capture.contains(LogLevel::Error, "assert", "from a std::string"));
}
