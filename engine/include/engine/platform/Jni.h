#pragma once

#include <jni.h>

#include <string>
#include <vector>

// The engine's side of JNI: the process's Java VM, the static-method lookup
// every bridge uses, one call helper that owns what a call creates, and the
// UTF-8 <-> UTF-16 conversion. Nothing is cached between calls: each lookup
// finds the class and the method anew, and no global reference is ever made.
namespace engine {

// The result of a lookup: the calling thread's environment, a local reference
// to the class and the static method id. Lives on the stack of one call; the
// caller releases the class reference (JniCall does).
struct JniMethodInfo {
    JNIEnv* env = nullptr;
    jclass classID = nullptr;
    jmethodID methodID = nullptr;
};

class JniHelper {
public:
    // The process's VM: set by JNI_OnLoad when Java loads the library, or by a
    // host or a test that made the VM itself. Null means no Java side.
    static JavaVM* getJavaVM();
    static void setJavaVM(JavaVM* vm);

    // The calling thread's environment at JNI 1.4, attaching the thread (no
    // name, no group) when it is not attached yet; such a thread stays attached
    // until it ends and is detached then. Null on failure, logged under tag.
    static JNIEnv* getEnv(const char* tag);

    // Finds the class by its path and the static method by name and signature.
    // False, with the class reference already released, when anything is
    // missing; each failure logs its line under tag at debug level.
    static bool getStaticMethodInfo(JniMethodInfo& info, const char* classPath, const char* methodName,
                                    const char* signature, const char* tag);

    // Clears a pending Java exception, logging "Java exception in <what>" under
    // tag. True when there was one.
    static bool clearException(JNIEnv* env, const char* tag, const char* what);

    // C text (UTF-8) -> new local Java string; null -> Java null. An exception
    // thrown while making it is cleared and logged; ok then reads false.
    static jstring newString(JNIEnv* env, const char* text, const char* tag, const char* what, bool& ok);
    // Java string -> UTF-8; a null string gives "".
    static std::string toStdString(JNIEnv* env, jstring text, const char* tag, const char* what);

    // Conversions through UTF-16 so 4-byte UTF-8 characters round-trip as one
    // surrogate pair. Malformed input and unpaired surrogates become U+FFFD.
    // The engine's codec (Utf8) does the work.
    static std::u16string utf8ToUtf16(const std::string& text);
    static std::string utf16ToUtf8(const char16_t* text, std::size_t length);
};

// One outgoing static call made from a filled lookup. It owns the class
// reference and the argument strings it makes, and releases them when it goes
// (argument strings in order, then the class), on every path. A string
// argument that could not be made fails the call: the call* functions then
// answer their failure value without calling Java. A call that throws answers
// its failure value too.
class JniCall {
public:
    JniCall(const JniMethodInfo& info, const char* tag, const char* methodName);
    ~JniCall();
    JniCall(const JniCall&) = delete;
    JniCall& operator=(const JniCall&) = delete;

    JNIEnv* env() const { return info_.env; }

    // Argument builders.
    jvalue string(const char* text);
    static jvalue boolean(bool value);
    static jvalue integer(int value);
    static jvalue longValue(long long value);
    static jvalue floatValue(float value);
    static jvalue doubleValue(double value);

    void callVoid(const jvalue* args);
    bool callBoolean(const jvalue* args);
    int callInt(const jvalue* args, int failure);
    long long callLong(const jvalue* args, long long failure);
    double callDouble(const jvalue* args, double failure);
    // A Java string result copied as UTF-8; "" on failure or for Java null.
    std::string callString(const jvalue* args);

    // Whether a call was made and returned without a Java exception.
    bool succeeded() const { return succeeded_; }

private:
    bool ready();
    bool threw();

    JniMethodInfo info_;
    const char* tag_;
    const char* method_;
    bool argsOk_ = true;
    bool succeeded_ = false;
    std::vector<jstring> strings_;
};

}  // namespace engine
