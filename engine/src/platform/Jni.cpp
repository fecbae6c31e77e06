/*
 * Reaches static Java methods from C++ through JNI. The load hook stores the VM, getEnv turns it
 * into an environment for the calling thread, and getStaticMethodInfo uses that to resolve a class
 * and method. A JniCall built from the result makes the arguments, performs the call and releases
 * the local references it was given. Steps that can raise a Java exception clear it and report
 * failure to the caller, because a pending exception would make most later JNI calls invalid.
 */
#include "engine/platform/Jni.h"

#include <atomic>

#include "engine/base/Log.h"
#include "engine/text/Utf8.h"

namespace engine {

namespace {

// Null until setJavaVM runs. Atomic because the thread that loads the library writes it while
// other threads may read it.
std::atomic<JavaVM*> g_vm{nullptr};

// The JDK declares AttachCurrentThread with void**, the Android NDK with
// JNIEnv**; this argument converts to whichever the header asks for.
struct AttachEnvArg {
    JNIEnv** env;
    operator void**() const { return reinterpret_cast<void**>(env); }
    operator JNIEnv**() const { return env; }
};

// Detaches, when the thread ends, a thread that the lookup attached itself.
// A dead thread left attached stays counted by HotSpot and aborts ART.
struct ThreadDetacher {
    // Stays null on a thread that was already attached when it asked, so the destructor leaves
    // that thread's attachment to whoever made it.
    JavaVM* vm = nullptr;
    ~ThreadDetacher() {
        if (vm) vm->DetachCurrentThread();
    }
};

// One per thread, destroyed as that thread ends. That matters because DetachCurrentThread acts on
// the thread that calls it.
thread_local ThreadDetacher t_detacher;

// The format may hold at most one placeholder, for a string, since a single argument is passed on.
void debug(const char* tag, const char* fmt, const char* arg = nullptr) {
    log(LogLevel::Debug, tag, fmt, arg);
}

}  // namespace

JavaVM* JniHelper::getJavaVM() { return g_vm.load(); }

void JniHelper::setJavaVM(JavaVM* vm) { g_vm.store(vm); }

// The environment returned belongs to the calling thread alone: fetch it again on another thread
// instead of sharing it. Null means there is no VM, or the thread could not be attached, or the
// version is not supported.
JNIEnv* JniHelper::getEnv(const char* tag) {
    JavaVM* vm = getJavaVM();
    if (!vm) {
        debug(tag, "No Java VM");
        return nullptr;
    }
    JNIEnv* env = nullptr;
    // GetEnv only looks and never attaches. An unattached thread gets JNI_EDETACHED and is
    // attached below; its later calls then take the JNI_OK branch.
    jint rc = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4);
    switch (rc) {
        case JNI_OK:
            break;
        case JNI_EDETACHED:
            if (vm->AttachCurrentThread(AttachEnvArg{&env}, nullptr) < 0) {
                debug(tag, "Failed to get the environment using AttachCurrentThread()");
                return nullptr;
            }
            // Set only after a successful attach, so the detach at thread end pairs with exactly
            // this one.
            t_detacher.vm = vm;
            break;
        case JNI_EVERSION:
            debug(tag, "JNI interface version 1.4 not supported");
            debug(tag, "Failed to get the environment using GetEnv()");
            return nullptr;
        default:
            debug(tag, "Failed to get the environment using GetEnv()");
            return nullptr;
    }
    return env;
}

// On success info.classID is a local reference that must be released; the JniCall destructor does
// so. On failure info is left at its default value, because it is reset first and filled only at
// the very end.
bool JniHelper::getStaticMethodInfo(JniMethodInfo& info, const char* classPath, const char* methodName,
                                    const char* signature, const char* tag) {
    info = JniMethodInfo();
    JNIEnv* env = getEnv(tag);
    if (!env) return false;
    // The class path uses slashes, as in java/lang/String. A failed lookup returns null and leaves
    // an exception pending, which has to be cleared before JNI is used again.
    jclass cls = env->FindClass(classPath);
    if (!cls) {
        debug(tag, "Failed to find class of %s", classPath);
        clearException(env, tag, methodName);
        return false;
    }
    jmethodID method = env->GetStaticMethodID(cls, methodName, signature);
    if (!method) {
        debug(tag, "Failed to find static method id of %s", methodName);
        clearException(env, tag, methodName);
        env->DeleteLocalRef(cls);
        return false;
    }
    // Class initialisation runs inside GetStaticMethodID and may throw.
    if (clearException(env, tag, methodName)) {
        env->DeleteLocalRef(cls);
        return false;
    }
    info.env = env;
    info.classID = cls;
    info.methodID = method;
    return true;
}

// Returns true if an exception was pending, which is now cleared. Nothing is rethrown, so the
// return value is the caller's only sign of it.
bool JniHelper::clearException(JNIEnv* env, const char* tag, const char* what) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    debug(tag, "Java exception in %s", what ? what : "");
    return true;
}

// A null result has two meanings that ok tells apart: null text gives null with ok true, a
// legitimate Java null, while a failed conversion gives null with ok false.
jstring JniHelper::newString(JNIEnv* env, const char* text, const char* tag, const char* what, bool& ok) {
    ok = true;
    if (!text) return nullptr;
    // NewStringUTF is avoided because it expects JNI's modified UTF-8, which differs for
    // characters above U+FFFF. Such a character takes four bytes in UTF-8 and two units in UTF-16.
    std::u16string units = utf8ToUtf16(text);
    jstring s = env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
    if (clearException(env, tag, what)) {
        ok = false;
        if (s) env->DeleteLocalRef(s);
        return nullptr;
    }
    if (!s) ok = false;
    return s;
}

// Null, an empty Java string and a Java exception all give an empty result, so callers cannot tell
// them apart.
std::string JniHelper::toStdString(JNIEnv* env, jstring text, const char* tag, const char* what) {
    if (!text) return std::string();
    jsize length = env->GetStringLength(text);
    if (clearException(env, tag, what) || length <= 0) return std::string();
    // GetStringRegion copies into this buffer, so there is no pinned string to release. The length
    // is above zero here, so units[0] exists.
    std::u16string units(static_cast<std::size_t>(length), u'\0');
    env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(&units[0]));
    if (clearException(env, tag, what)) return std::string();
    return utf16ToUtf8(units.data(), units.size());
}

std::u16string JniHelper::utf8ToUtf16(const std::string& text) { return Utf8::toUtf16(text); }

std::string JniHelper::utf16ToUtf8(const char16_t* text, std::size_t length) {
    return Utf8::fromUtf16(text, length);
}

// ---- JniCall ----

JniCall::JniCall(const JniMethodInfo& info, const char* tag, const char* methodName)
    : info_(info), tag_(tag), method_(methodName) {}

// Releasing by hand matters on attached native threads: they do not return to Java, which would
// free local references for them, so the references would pile up until detach. Local references
// belong to one thread, so destroy the object on the thread that made it.
JniCall::~JniCall() {
    if (!info_.env) return;
    for (jstring s : strings_) {
        if (s) info_.env->DeleteLocalRef(s);
    }
    if (info_.classID) info_.env->DeleteLocalRef(info_.classID);
}

// One failed conversion clears argsOk_, which makes later strings come back null and ready()
// refuse the call. Null text is no failure: it is passed as a Java null, and its entry in strings_
// is skipped by the destructor.
jvalue JniCall::string(const char* text) {
    jvalue v;
    v.l = nullptr;
    if (!argsOk_ || !info_.env) return v;
    bool ok = true;
    jstring s = JniHelper::newString(info_.env, text, tag_, method_, ok);
    if (!ok) {
        argsOk_ = false;
        return v;
    }
    strings_.push_back(s);
    v.l = s;
    return v;
}

// A jvalue is a union that JNI reads according to the method signature, so the maker must match
// it: boolean for Z, integer for I, longValue for J, floatValue for F, doubleValue for D.
jvalue JniCall::boolean(bool value) {
    jvalue v;
    v.z = value ? JNI_TRUE : JNI_FALSE;
    return v;
}

jvalue JniCall::integer(int value) {
    jvalue v;
    v.i = value;
    return v;
}

jvalue JniCall::longValue(long long value) {
    jvalue v;
    v.j = static_cast<jlong>(value);
    return v;
}

jvalue JniCall::floatValue(float value) {
    jvalue v;
    v.f = value;
    return v;
}

jvalue JniCall::doubleValue(double value) {
    jvalue v;
    v.d = value;
    return v;
}

bool JniCall::ready() { return info_.env && info_.classID && info_.methodID && argsOk_; }

// Call it straight after the Java call and before using the result, which means nothing if the
// method threw. When ready() stops a call, this does not run and succeeded_ keeps its earlier
// value.
bool JniCall::threw() {
    bool thrown = JniHelper::clearException(info_.env, tag_, method_);
    succeeded_ = !thrown;
    return thrown;
}

// args needs one entry per Java parameter, in signature order.
void JniCall::callVoid(const jvalue* args) {
    if (!ready()) return;
    info_.env->CallStaticVoidMethodA(info_.classID, info_.methodID, args);
    threw();
}

bool JniCall::callBoolean(const jvalue* args) {
    if (!ready()) return false;
    jboolean r = info_.env->CallStaticBooleanMethodA(info_.classID, info_.methodID, args);
    if (threw()) return false;
    return r != 0;
}

// The failure value covers both a call that was not made and one that threw. To tell it from a
// real result, pass a value the Java method cannot return.
int JniCall::callInt(const jvalue* args, int failure) {
    if (!ready()) return failure;
    jint r = info_.env->CallStaticIntMethodA(info_.classID, info_.methodID, args);
    if (threw()) return failure;
    return r;
}

long long JniCall::callLong(const jvalue* args, long long failure) {
    if (!ready()) return failure;
    jlong r = info_.env->CallStaticLongMethodA(info_.classID, info_.methodID, args);
    if (threw()) return failure;
    return r;
}

double JniCall::callDouble(const jvalue* args, double failure) {
    if (!ready()) return failure;
    jdouble r = info_.env->CallStaticDoubleMethodA(info_.classID, info_.methodID, args);
    if (threw()) return failure;
    return r;
}

// The cast to jstring is unchecked, so the Java method must be declared to return a String. A null
// result becomes an empty string.
std::string JniCall::callString(const jvalue* args) {
    if (!ready()) return std::string();
    jobject r = info_.env->CallStaticObjectMethodA(info_.classID, info_.methodID, args);
    if (threw()) {
        if (r) info_.env->DeleteLocalRef(r);
        return std::string();
    }
    std::string out = JniHelper::toStdString(info_.env, static_cast<jstring>(r), tag_, method_);
    if (r) info_.env->DeleteLocalRef(r);
    return out;
}

}  // namespace engine

// The library's load hook: Java calls it from System.loadLibrary.
extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    // Stored before System.loadLibrary returns, so native methods called after that find the VM in
    // place.
    engine::JniHelper::setJavaVM(vm);
    return JNI_VERSION_1_4;
}
