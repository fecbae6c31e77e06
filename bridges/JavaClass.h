#pragma once

#include <jni.h>

#include <string>
#include <type_traits>

#include "engine/platform/Jni.h"

// One bridged Java class: its path and the tag its bridge logs under, named
// once per bridge. Nothing is kept between calls: each call looks the class
// and its static method up anew, makes its arguments, calls, clears a pending
// Java exception and releases every local reference it made (the engine's
// lookup and JniCall do the work and write the log lines).
class JavaClass {
public:
    class Method;

    constexpr JavaClass(const char* classPath, const char* tag) : mClassPath(classPath), mTag(tag) {}

    const char* getClassPath() const { return mClassPath; }
    const char* getTag() const { return mTag; }

    // Looks the static method up for one call:
    //   kUtils.method("getDevice", "()Ljava/lang/String;").callString()
    Method method(const char* name, const char* signature) const;

    // A Java string a callback received, as UTF-8 ("" for Java null).
    std::string toStdString(JNIEnv* env, jstring text, const char* what) const;

private:
    const char* mClassPath;
    const char* mTag;
};

// A static method looked up for one call, found or not. It owns the class
// reference and the argument strings it makes and releases them when it goes;
// it lives on the stack of that call (or for one expression).
//
// The call functions take the Java arguments in signature order: texts
// (const char*, null is Java null), bool, int, long long, float, double, a
// jobject the caller made and releases, or a ready jvalue. A method that was
// not found, an argument that could not be made, and a call that throws all
// give the failure value without (further) reaching Java.
class JavaClass::Method {
public:
    Method(const JavaClass& owner, const char* name, const char* signature);
    Method(const Method&) = delete;
    Method& operator=(const Method&) = delete;

    bool found() const { return mCall.env() != nullptr; }
    // The calling thread's environment; null when not found.
    JNIEnv* env() const { return mCall.env(); }
    const char* getTag() const { return mTag; }
    const char* getName() const { return mName; }

    // A text argument made ahead of the call (released with the method).
    jvalue string(const char* text) { return mCall.string(text); }

    // True when the call was made and returned without a Java exception.
    template <typename... Args>
    bool callVoid(Args... args) {
        return withValues(
            [this](const jvalue* values) {
                mCall.callVoid(values);
                return mCall.succeeded();
            },
            args...);
    }

    template <typename... Args>
    bool callBoolean(Args... args) {
        return withValues([this](const jvalue* values) { return mCall.callBoolean(values); }, args...);
    }

    // failure: what a call that fails answers.
    template <typename... Args>
    int callInt(int failure, Args... args) {
        return withValues([this, failure](const jvalue* values) { return mCall.callInt(values, failure); }, args...);
    }

    template <typename... Args>
    long long callLong(long long failure, Args... args) {
        return withValues([this, failure](const jvalue* values) { return mCall.callLong(values, failure); }, args...);
    }

    template <typename... Args>
    double callDouble(double failure, Args... args) {
        return withValues([this, failure](const jvalue* values) { return mCall.callDouble(values, failure); }, args...);
    }

    // A Java string result as UTF-8; "" on failure or for Java null.
    template <typename... Args>
    std::string callString(Args... args) {
        return withValues([this](const jvalue* values) { return mCall.callString(values); }, args...);
    }

private:
    template <typename T>
    static constexpr bool kNoJavaArgument = false;

    // Exact types only: a char, a long or an unsigned value must be cast to
    // the Java type the signature names.
    template <typename T>
    jvalue value(T arg) {
        if constexpr (std::is_same_v<T, bool>) {
            return engine::JniCall::boolean(arg);
        } else if constexpr (std::is_same_v<T, int>) {
            return engine::JniCall::integer(arg);
        } else if constexpr (std::is_same_v<T, long long>) {
            return engine::JniCall::longValue(arg);
        } else if constexpr (std::is_same_v<T, float>) {
            // Kept a float: the array form does not widen it to double.
            return engine::JniCall::floatValue(arg);
        } else if constexpr (std::is_same_v<T, double>) {
            return engine::JniCall::doubleValue(arg);
        } else if constexpr (std::is_same_v<T, const char*> || std::is_same_v<T, char*>) {
            return mCall.string(arg);
        } else if constexpr (std::is_same_v<T, jvalue>) {
            return arg;
        } else if constexpr (std::is_pointer_v<T> && std::is_convertible_v<T, jobject>) {
            jvalue v;
            v.l = arg;
            return v;
        } else {
            static_assert(kNoJavaArgument<T>, "no Java argument for this type");
            return jvalue();
        }
    }

    template <typename Call, typename... Args>
    auto withValues(Call call, Args... args) {
        if constexpr (sizeof...(Args) == 0) {
            return call(static_cast<const jvalue*>(nullptr));
        } else {
            // A braced list makes the argument strings in signature order.
            const jvalue values[] = {value(args)...};
            return call(values);
        }
    }

    const char* mTag;
    const char* mName;
    engine::JniCall mCall;
};
