/*
 * Exercises the wrapper that finds a static Java method by name and signature and calls it with
 * converted arguments. Each call form has a value it answers when the class or method is missing
 * or the Java code throws, and the tests check that value, the log line and that no exception
 * stays behind. The property class serves as the target because what it stores shows whether a
 * call really ran.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "BridgeTest.h"
#include "JavaClass.h"

using engine::LogLevel;
using testsupport::JavaSide;

namespace {

// A Java class path written with slashes, and the tag its failures are logged under. Building it
// does not look the class up, which is why the missing class below can be a constant as well.
constexpr JavaClass kProperty("kr/co/quenvale/QVGameProperty", "JavaClassTest");
constexpr JavaClass kMissing("kr/co/quenvale/NoSuchClass", "JavaClassTest");

// Failure values no real answer would give, so a call that answered anything
// else (a hard-coded 0, the caller's default) shows.
constexpr int kIntFailure = -7;
constexpr long long kLongFailure = 1234567890123LL;
constexpr double kDoubleFailure = 2.5;

}  // namespace

using JavaClassTest = BridgeTest;

TEST_F(JavaClassTest, ALookupThatFailsAnswersTheFailureValueAndNeverReachesJava) {
    struct Case {
        const char* what;
        // Every call gives its result as text, so one table can hold all the return types. The
        // expected values go through std::to_string too, so 2.5 is "2.500000" on both sides.
        std::function<std::string()> call;
        std::string failure;
        std::string line;  // logged under the class's tag
    };
    // The methods named in the table do exist, but with other signatures. JNI matches the name and
    // the full signature together, so each of these lookups fails.
    const std::string noMethod = "Failed to find static method id of ";
    const Case cases[] = {
        {"void", [] { return std::to_string(kProperty.method("setInt", "(I)V").callVoid(1)); }, "0",
         noMethod + "setInt"},
        {"boolean",
         [] { return std::to_string(kProperty.method("getBool", "(Ljava/lang/String;)Z").callBoolean("k")); }, "0",
         noMethod + "getBool"},
        {"int",
         [] { return std::to_string(kProperty.method("getInt", "(Ljava/lang/String;)I").callInt(kIntFailure, "k")); },
         std::to_string(kIntFailure), noMethod + "getInt"},
        {"long",
         [] {
             // The arguments are right here and only the return type is wrong, long in place of
             // int. That alone makes the lookup fail, and the caller's default of 1 must not come
             // back either.
             return std::to_string(kProperty.method("getInt", "(Ljava/lang/String;I)J").callLong(kLongFailure, "k", 1));
         },
         std::to_string(kLongFailure), noMethod + "getInt"},
        {"double",
         [] {
             return std::to_string(
                 kProperty.method("getDouble", "(Ljava/lang/String;)D").callDouble(kDoubleFailure, "k"));
         },
         std::to_string(kDoubleFailure), noMethod + "getDouble"},
        {"string", [] { return kProperty.method("getString", "()Ljava/lang/String;").callString(); }, "",
         noMethod + "getString"},
        {"no class",
         [] {
             // Here the class itself is missing, so the log line names the class path and not the
             // method.
             return std::to_string(kMissing.method("getInt", "(Ljava/lang/String;I)I").callInt(kIntFailure, "k", 1));
         },
         std::to_string(kIntFailure), "Failed to find class of kr/co/quenvale/NoSuchClass"},
    };
    for (const Case& c : cases) {
        // The record is emptied and a new capture made for each row, so a row cannot pass on the
        // calls or log lines of the one before.
        JavaSide::clearCalls();
        LogCapture log;
        EXPECT_EQ(c.call(), c.failure) << c.what;
        EXPECT_TRUE(log.contains(LogLevel::Debug, "JavaClassTest", c.line)) << c.what << "\n" << log.dump();
        EXPECT_TRUE(JavaSide::calls().empty()) << c.what;
    }
    // Nothing is left pending: the next lookup finds its method.
    EXPECT_TRUE(kProperty.method("setInt", "(Ljava/lang/String;I)V").callVoid("k", 3));
    // The answer 3 is the stored value, distinct from both the default 5 and the failure value -7.
    EXPECT_EQ(kProperty.method("getInt", "(Ljava/lang/String;I)I").callInt(kIntFailure, "k", 5), 3);
}

TEST_F(JavaClassTest, ACallThatThrowsAnswersItsFailureAndClearsTheException) {
    // The result of a lookup can be kept and asked whether it was found before it is used.
    JavaClass::Method found = kProperty.method("setInt", "(Ljava/lang/String;I)V");
    EXPECT_TRUE(found.found());
    EXPECT_TRUE(found.callVoid("k", 7)) << "a void call that returned";

    // Each throw is armed for one method and one call, so the two below fail independently of each
    // other.
    JavaSide::throwOnce("QVGameProperty.setInt");
    JavaSide::throwOnce("QVGameProperty.getDouble");
    LogCapture log;
    EXPECT_FALSE(kProperty.method("setInt", "(Ljava/lang/String;I)V").callVoid("k", 8));
    // The default is 1.0 and the failure value 2.5, so the result shows that the throw decided the
    // answer and not a missing key.
    EXPECT_EQ(kProperty.method("getDouble", "(Ljava/lang/String;D)D").callDouble(kDoubleFailure, "d", 1.0),
              kDoubleFailure);
    EXPECT_TRUE(log.contains(LogLevel::Debug, "JavaClassTest", "Java exception in setInt")) << log.dump();
    EXPECT_TRUE(log.contains(LogLevel::Debug, "JavaClassTest", "Java exception in getDouble")) << log.dump();
    // This also shows that the exceptions were cleared, since an ordinary call works directly
    // after them.
    EXPECT_EQ(kProperty.method("getInt", "(Ljava/lang/String;I)I").callInt(kIntFailure, "k", 5), 7)
        << "the thrown set stored nothing";
}

// A text made ahead of the call (as the coupon page makes its first text
// before its array) takes its place among the others.
TEST_F(JavaClassTest, ATextMadeAheadIsPassedInItsPlace) {
    JavaClass::Method method = kProperty.method("setString", "(Ljava/lang/String;Ljava/lang/String;)V");
    ASSERT_TRUE(method.found());
    // Makes the Java string now and holds it as a raw argument value. The call below mixes it with
    // a plain C text, which is converted only at that point.
    const jvalue key = method.string("ahead");
    EXPECT_TRUE(method.callVoid(key, "value"));
    auto calls = JavaSide::calls("QVGameProperty.setString");
    // The entry is indexed next, so a wrong count has to stop the test here.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args, (std::vector<std::optional<std::string>>{"ahead", "value"}));
}
