/*
 * Drives the Java half of the tests through the static methods of one Java class. Each operation
 * makes a ControlCall, which opens a local frame and looks the method up, then packs the arguments
 * to match the signature, calls, and copies any result into C++ types before the frame closes. A
 * Java exception becomes a test failure, and the call then yields zero, false, null or nothing.
 * Both sides have a clock, so setClock and advanceClock change the two together. JavaSideTest
 * resets the Java side and points the engine's files at the test's own folder.
 */
#include "support/jvm/JavaSide.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "engine/base/Clock.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Jni.h"
#include "engine/platform/UserDefault.h"
#include "support/jvm/Jvm.h"

namespace testsupport {

namespace {

constexpr const char* kControl = "kr/co/quenvale/tumbleroo/testkit/TestControl";
constexpr const char* kTag = "JavaSide";

// Every helper works inside its own local frame, so the fixture itself never
// leaves a local reference behind for the checked JNI to count.
class ControlCall {
public:
    // A failure at any step leaves id_ null, and the call methods then return their zero value
    // without entering Java.
    ControlCall(const char* method, const char* signature) : env_(Jvm::env()), method_(method) {
        if (!env_) {
            ADD_FAILURE() << "no JVM on this thread";
            return;
        }
        // References made from here on belong to this frame, so no jobject may be used after the
        // ControlCall that gave it has gone. The frame reserves room for 64 of them.
        env_->PushLocalFrame(64);
        cls_ = env_->FindClass(kControl);
        if (!check() || !cls_) return;
        id_ = env_->GetStaticMethodID(cls_, method, signature);
        check();
    }
    ~ControlCall() {
        // The null argument means that no reference is carried over to the outer frame.
        if (env_) env_->PopLocalFrame(nullptr);
    }
    ControlCall(const ControlCall&) = delete;
    ControlCall& operator=(const ControlCall&) = delete;

    bool ok() const { return id_ != nullptr; }
    JNIEnv* env() const { return env_; }

    jstring str(const char* text) {
        bool ok = true;
        return engine::JniHelper::newString(env_, text, kTag, method_, ok);
    }
    jstring str(const std::string& text) { return str(text.c_str()); }
    std::string text(jobject s) {
        return engine::JniHelper::toStdString(env_, static_cast<jstring>(s), kTag, method_);
    }

    void callVoid(const jvalue* args) {
        if (!ok()) return;
        env_->CallStaticVoidMethodA(cls_, id_, args);
        check();
    }
    int callInt(const jvalue* args) {
        if (!ok()) return 0;
        jint r = env_->CallStaticIntMethodA(cls_, id_, args);
        // What a call returns is meaningless when Java threw, so 0 takes its place.
        return check() ? r : 0;
    }
    long long callLong(const jvalue* args) {
        if (!ok()) return 0;
        jlong r = env_->CallStaticLongMethodA(cls_, id_, args);
        return check() ? r : 0;
    }
    bool callBool(const jvalue* args) {
        if (!ok()) return false;
        jboolean r = env_->CallStaticBooleanMethodA(cls_, id_, args);
        return check() && r;
    }
    jobject callObject(const jvalue* args) {
        if (!ok()) return nullptr;
        jobject r = env_->CallStaticObjectMethodA(cls_, id_, args);
        return check() ? r : nullptr;
    }

private:
    // Must follow each call that can throw: most JNI functions may not be used while an exception
    // is pending. Returns true when there was none; otherwise the exception is cleared and the
    // test fails.
    bool check() {
        if (!env_->ExceptionCheck()) return true;
        env_->ExceptionDescribe();  // prints and clears
        ADD_FAILURE() << "Java threw in TestControl." << method_;
        return false;
    }

    JNIEnv* env_;
    const char* method_;
    jclass cls_ = nullptr;
    jmethodID id_ = nullptr;
};

// A jvalue is a union, so the member filled has to be the one the signature calls for: l for a
// string or an array, i for I, j for J. The compiler cannot catch a mismatch.
jvalue obj(jobject o) {
    jvalue v;
    v.l = o;
    return v;
}
jvalue i32(int x) {
    jvalue v;
    v.i = x;
    return v;
}
jvalue i64(long long x) {
    jvalue v;
    v.j = x;
    return v;
}

}  // namespace

void JavaSide::reset(const std::string& writableDir, const std::string& contentDir) {
    ControlCall c("reset", "(Ljava/lang/String;Ljava/lang/String;)V");
    // One jvalue for each parameter of the signature, in the same order; JNI is given no length to
    // check the array against.
    jvalue a[2] = {obj(c.str(writableDir)), obj(c.str(contentDir))};
    c.callVoid(a);
}

// Java parses the time in its zone, and the epoch seconds it arrives at are read back to fix the
// C++ clock, so the conversion is done in one place only. A time that Java refuses fails the test,
// and the C++ clock is still set to what Java reports.
void JavaSide::setClock(const std::string& now, const std::string& zone) {
    {
        ControlCall c("setClock", "(Ljava/lang/String;Ljava/lang/String;)Z");
        jvalue a[2] = {obj(c.str(now)), obj(c.str(zone))};
        EXPECT_TRUE(c.callBool(a)) << "not a 14-digit time: " << now;
    }
    ControlCall e("clockEpochSeconds", "()J");
    engine::Clock::setFixed(e.callLong(nullptr));
}

void JavaSide::advanceClock(long seconds) {
    ControlCall c("advanceClock", "(J)V");
    jvalue a[1] = {i64(seconds)};
    c.callVoid(a);
    engine::Clock::advance(static_cast<double>(seconds));
}

void JavaSide::setNetworkState(int state) {
    ControlCall c("setNetworkState", "(I)V");
    jvalue a[1] = {i32(state)};
    c.callVoid(a);
}

void JavaSide::setShareTargets(const std::vector<int>& targets) {
    ControlCall c("setShareTargets", "([I)V");
    // The array is built directly through env(), which is null on a thread without a JVM, so the
    // check inside callVoid would come too late.
    if (!c.ok()) return;
    jintArray arr = c.env()->NewIntArray(static_cast<jsize>(targets.size()));
    // Copied into jint, the element type SetIntArrayRegion reads, without assuming that it is the
    // same type as int.
    std::vector<jint> values(targets.begin(), targets.end());
    c.env()->SetIntArrayRegion(arr, 0, static_cast<jsize>(values.size()), values.data());
    jvalue a[1] = {obj(arr)};
    c.callVoid(a);
}

void JavaSide::setAnswer(const std::string& method, const std::optional<std::string>& value) {
    ControlCall c("setAnswer", "(Ljava/lang/String;Ljava/lang/String;)V");
    // No value goes over as a Java null, which stays distinct from an empty string.
    jvalue a[2] = {obj(c.str(method)), obj(value ? c.str(*value) : nullptr)};
    c.callVoid(a);
}

void JavaSide::throwOnce(const std::string& method) {
    ControlCall c("throwOnce", "(Ljava/lang/String;)V");
    jvalue a[1] = {obj(c.str(method))};
    c.callVoid(a);
}

namespace {
// One Java method serves every type: the value travels as text beside a word that names its type.
void setProperty(const std::string& key, const char* type, const std::string& value) {
    ControlCall c("setProperty", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V");
    jvalue a[3] = {obj(c.str(key)), obj(c.str(type)), obj(c.str(value))};
    c.callVoid(a);
}
}  // namespace

void JavaSide::setStringProperty(const std::string& key, const std::string& value) {
    setProperty(key, "string", value);
}

void JavaSide::setBoolProperty(const std::string& key, bool value) {
    setProperty(key, "bool", value ? "true" : "false");
}

void JavaSide::setIntProperty(const std::string& key, int value) { setProperty(key, "int", std::to_string(value)); }

void JavaSide::setDoubleProperty(const std::string& key, double value) {
    char text[64];
    // 17 significant digits bring any finite double back unchanged from text; 0.1 goes as
    // 0.10000000000000001.
    std::snprintf(text, sizeof text, "%.17g", value);
    setProperty(key, "double", text);
}

void JavaSide::reloadProperties() {
    ControlCall c("reloadProperties", "()V");
    c.callVoid(nullptr);
}

// Reads the count first and then one entry per ControlCall, so each entry's references go with its
// own frame and a long log does not pile them up.
std::vector<JavaCall> JavaSide::calls() {
    int n;
    {
        ControlCall c("callCount", "()I");
        n = c.callInt(nullptr);
    }
    std::vector<JavaCall> out;
    for (int i = 0; i < n; ++i) {
        ControlCall c("call", "(I)[Ljava/lang/String;");
        jvalue a[1] = {i32(i)};
        auto arr = static_cast<jobjectArray>(c.callObject(a));
        // An entry that cannot be read ends the list, and the caller gets those before it.
        if (!arr) break;
        JavaCall call;
        jsize len = c.env()->GetArrayLength(arr);
        for (jsize k = 0; k < len; ++k) {
            jobject s = c.env()->GetObjectArrayElement(arr, k);
            // Element 0 is the name and the rest are the arguments, so an array of
            // "GameActivity.showAd" and one kind gives that name and one argument. A null argument
            // is kept as nullopt, apart from an empty text, and still holds its position.
            if (k == 0) {
                call.name = c.text(s);
            } else if (s) {
                call.args.emplace_back(c.text(s));
            } else {
                call.args.emplace_back(std::nullopt);
            }
            c.env()->DeleteLocalRef(s);
        }
        out.push_back(std::move(call));
    }
    return out;
}

std::vector<JavaCall> JavaSide::calls(const std::string& name) {
    std::vector<JavaCall> out;
    // The name must match in full, class part included, and the log's order is kept.
    for (auto& c : calls())
        if (c.name == name) out.push_back(c);
    return out;
}

void JavaSide::clearCalls() {
    ControlCall c("clearCalls", "()V");
    c.callVoid(nullptr);
}

std::vector<int> JavaSide::argUnits(int callIndex, int arg) {
    ControlCall c("argUnits", "(II)[I");
    jvalue a[2] = {i32(callIndex), i32(arg)};
    auto arr = static_cast<jintArray>(c.callObject(a));
    std::vector<int> out;
    // A null array, which is also what a failed call gives, becomes an empty list.
    if (!arr) return out;
    jsize len = c.env()->GetArrayLength(arr);
    std::vector<jint> units(static_cast<std::size_t>(len));
    c.env()->GetIntArrayRegion(arr, 0, len, units.data());
    out.assign(units.begin(), units.end());
    return out;
}

int JavaSide::codePointCount(int callIndex, int arg) {
    ControlCall c("codePointCount", "(II)I");
    jvalue a[2] = {i32(callIndex), i32(arg)};
    return c.callInt(a);
}

bool JavaSide::terminateRequested() {
    ControlCall c("terminateRequested", "()Z");
    return c.callBool(nullptr);
}

// Errors from the callbacks come back as a list and not as an exception from the pump call, so
// check() does not see them. They are fetched by a second call, and each becomes a test failure;
// the count returned is the pump's own either way.
int JavaSide::pump() {
    int ran;
    {
        ControlCall c("pump", "()I");
        ran = c.callInt(nullptr);
    }
    ControlCall e("takeErrors", "()[Ljava/lang/String;");
    auto arr = static_cast<jobjectArray>(e.callObject(nullptr));
    if (arr) {
        jsize len = e.env()->GetArrayLength(arr);
        for (jsize k = 0; k < len; ++k) {
            jobject s = e.env()->GetObjectArrayElement(arr, k);
            ADD_FAILURE() << "a Java callback failed: " << e.text(s);
            e.env()->DeleteLocalRef(s);
        }
    }
    return ran;
}

int JavaSide::pendingCallbacks() {
    ControlCall c("pendingCallbacks", "()I");
    return c.callInt(nullptr);
}

void JavaSide::fire(const std::string& name, std::initializer_list<const char*> args) {
    ControlCall c("fire", "(Ljava/lang/String;[Ljava/lang/String;)V");
    // As in setShareTargets, env() is used directly below, so a failed lookup has to return first.
    if (!c.ok()) return;
    jclass stringClass = c.env()->FindClass("java/lang/String");
    jobjectArray arr = c.env()->NewObjectArray(static_cast<jsize>(args.size()), stringClass, nullptr);
    jsize k = 0;
    for (const char* a : args) c.env()->SetObjectArrayElement(arr, k++, c.str(a));
    jvalue v[2] = {obj(c.str(name)), obj(arr)};
    c.callVoid(v);
}

namespace {
// Shared by the readers that take no argument and give an array of strings. An empty result stands
// for a failed call as well as for no entries.
std::vector<std::string> texts(const char* method) {
    ControlCall c(method, "()[Ljava/lang/String;");
    std::vector<std::string> out;
    auto arr = static_cast<jobjectArray>(c.callObject(nullptr));
    if (!arr) return out;
    jsize len = c.env()->GetArrayLength(arr);
    for (jsize k = 0; k < len; ++k) {
        jobject s = c.env()->GetObjectArrayElement(arr, k);
        out.push_back(c.text(s));
        // Released at once, so that a long array does not fill the frame.
        c.env()->DeleteLocalRef(s);
    }
    return out;
}
jvalue z(bool b) {
    jvalue v;
    v.z = b ? JNI_TRUE : JNI_FALSE;
    return v;
}
jvalue f64(double d) {
    jvalue v;
    v.d = d;
    return v;
}
}  // namespace

void JavaSide::scriptMsgBoxAnswer(int button, const std::string& text, std::optional<int> tag) {
    ControlCall c("scriptMsgBoxAnswer", "(ILjava/lang/String;ZI)V");
    // A Java int cannot be null, so the tag travels as a flag and a number: no tag sends false and
    // 0, while tag 0 sends true and 0.
    jvalue a[4] = {i32(button), obj(c.str(text)), z(tag.has_value()), i32(tag.value_or(0))};
    c.callVoid(a);
}

std::vector<std::string> JavaSide::webLog() { return texts("webLogLines"); }

void JavaSide::serveDownload(const std::string& url, const std::string& path) {
    ControlCall c("serveDownload", "(Ljava/lang/String;Ljava/lang/String;)V");
    jvalue a[2] = {obj(c.str(url)), obj(c.str(path))};
    c.callVoid(a);
}

void JavaSide::seedFriendMeta(const std::string& facebookId, const std::string& metaJson) {
    ControlCall c("seedFriendMeta", "(Ljava/lang/String;Ljava/lang/String;)V");
    jvalue a[2] = {obj(c.str(facebookId)), obj(c.str(metaJson))};
    c.callVoid(a);
}

std::vector<std::string> JavaSide::localPushIds() { return texts("localPushIds"); }

void JavaSide::scriptCouponResult(bool ok, const std::optional<std::string>& message) {
    ControlCall c("scriptCouponResult", "(ZLjava/lang/String;)V");
    jvalue a[2] = {z(ok), obj(message ? c.str(*message) : nullptr)};
    c.callVoid(a);
}

void JavaSide::setInstalledPackages(const std::vector<std::string>& packages) {
    std::string joined;
    // Joined with commas into one string: "a.b" and "c.d" go as "a.b,c.d". A package name has no
    // comma in it, so the pieces stay distinct.
    for (const std::string& p : packages) joined += (joined.empty() ? "" : ",") + p;
    ControlCall c("setInstalledPackages", "(Ljava/lang/String;)V");
    jvalue a[1] = {obj(c.str(joined))};
    c.callVoid(a);
}

void JavaSide::setAdsOn(bool on) {
    ControlCall c("setAdsOn", "(Z)V");
    jvalue a[1] = {z(on)};
    c.callVoid(a);
}

void JavaSide::scriptAd(const std::string& kind, AdScript script) {
    ControlCall c("scriptAd", "(Ljava/lang/String;Ljava/lang/String;)V");
    // These words must match what the Java side expects. Any value but StartOnly and NeverStart
    // goes as "start_and_close", so a new AdScript value needs its own branch here.
    const char* name = script == AdScript::StartOnly    ? "start_only"
                       : script == AdScript::NeverStart ? "never_start"
                                                        : "start_and_close";
    jvalue a[2] = {obj(c.str(kind)), obj(c.str(name))};
    c.callVoid(a);
}

void JavaSide::setAdReward(const std::optional<std::string>& type, double amount) {
    ControlCall c("setAdReward", "(Ljava/lang/String;D)V");
    jvalue a[2] = {obj(type ? c.str(*type) : nullptr), f64(amount)};
    c.callVoid(a);
}

void JavaSide::setOfferWallPoints(int points) {
    ControlCall c("setOfferWallPoints", "(I)V");
    jvalue a[1] = {i32(points)};
    c.callVoid(a);
}

int JavaSide::offerWallPoints() {
    ControlCall c("offerWallPoints", "()I");
    return c.callInt(nullptr);
}

int JavaSide::liveThreadCount() {
    ControlCall c("liveThreadCount", "()I");
    return c.callInt(nullptr);
}

// ---- JavaSideTest ----

void JavaSideTest::SetUp() {
    EngineTest::SetUp();
    // Java and the engine are given the same writable folder, so that each can find the files the
    // other writes.
    JavaSide::reset(writable.path(), contentDir());
    engine::FileUtils::getInstance()->setWritablePath(writable.path());
    engine::UserDefault::getInstance()->setFilePath(writable.file("UserDefault.kv"));
}

void JavaSideTest::TearDown() {
    // The file utilities, the user defaults and the clock outlive the test, so its folder and
    // fixed time are dropped here, or the next test could start with them. The base tear-down
    // comes last, mirroring SetUp.
    engine::UserDefault::getInstance()->setFilePath("");
    engine::FileUtils::getInstance()->setWritablePath("");
    engine::Clock::resetSource();
    EngineTest::TearDown();
}

std::string JavaSideTest::contentDir() { return std::string(TUMBLEROO_SOURCE_DIR) + "/content"; }

}  // namespace testsupport
