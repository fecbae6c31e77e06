#include "QVGameProperty.h"

#include "JavaMethodInfo.h"

namespace {

constexpr const char* kClassPath = "kr/co/quenvale/QVGameProperty";
constexpr const char* kTag = "QVGameProperty";

bool findJavaStaticMethod(JavaMethodInfo& info, const char* methodName, const char* signature) {
    return engine::JniHelper::getStaticMethodInfo(info, kClassPath, methodName, signature, kTag);
}

void QVGPSetBool(const char* key, bool value) {
    JavaMethodInfo t;
    if (!findJavaStaticMethod(t, "setBool", "(Ljava/lang/String;Z)V")) return;
    engine::JniCall call(t, kTag, "setBool");
    jvalue args[2] = {call.string(key), engine::JniCall::boolean(value)};
    call.callVoid(args);
}

void QVGPSetString(const char* key, const char* value) {
    JavaMethodInfo t;
    if (!findJavaStaticMethod(t, "setString", "(Ljava/lang/String;Ljava/lang/String;)V")) return;
    engine::JniCall call(t, kTag, "setString");
    jvalue args[2] = {call.string(key), call.string(value)};
    call.callVoid(args);
}

void QVGPSetInt(const char* key, int value) {
    JavaMethodInfo t;
    if (!findJavaStaticMethod(t, "setInt", "(Ljava/lang/String;I)V")) return;
    engine::JniCall call(t, kTag, "setInt");
    jvalue args[2] = {call.string(key), engine::JniCall::integer(value)};
    call.callVoid(args);
}

void QVGPSetDouble(const char* key, double value) {
    JavaMethodInfo t;
    if (!findJavaStaticMethod(t, "setDouble", "(Ljava/lang/String;D)V")) return;
    engine::JniCall call(t, kTag, "setDouble");
    jvalue args[2] = {call.string(key), engine::JniCall::doubleValue(value)};
    call.callVoid(args);
}

bool QVGPGetBool(const char* key, bool defaultValue) {
    JavaMethodInfo t;
    if (!findJavaStaticMethod(t, "getBool", "(Ljava/lang/String;Z)Z")) return false;
    engine::JniCall call(t, kTag, "getBool");
    jvalue args[2] = {call.string(key), engine::JniCall::boolean(defaultValue)};
    return call.callBoolean(args);
}

std::string QVGPGetString(const char* key, const char* defaultValue) {
    JavaMethodInfo t;
    if (!findJavaStaticMethod(t, "getString", "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;"))
        return "";
    engine::JniCall call(t, kTag, "getString");
    jvalue args[2] = {call.string(key), call.string(defaultValue)};
    return call.callString(args);
}

int QVGPGetInt(const char* key, int defaultValue) {
    JavaMethodInfo t;
    if (!findJavaStaticMethod(t, "getInt", "(Ljava/lang/String;I)I")) return -1;
    engine::JniCall call(t, kTag, "getInt");
    jvalue args[2] = {call.string(key), engine::JniCall::integer(defaultValue)};
    return call.callInt(args, -1);
}

double QVGPGetDouble(const char* key, double defaultValue) {
    JavaMethodInfo t;
    if (!findJavaStaticMethod(t, "getDouble", "(Ljava/lang/String;D)D")) return -1.0;
    engine::JniCall call(t, kTag, "getDouble");
    jvalue args[2] = {call.string(key), engine::JniCall::doubleValue(defaultValue)};
    return call.callDouble(args, -1.0);
}

}  // namespace

QVGameProperty* QVGameProperty::sharedInstance() {
    static QVGameProperty* instance = new QVGameProperty();
    return instance;
}

QVGameProperty::~QVGameProperty() = default;

void QVGameProperty::setBool(const char* key, bool value) { QVGPSetBool(key, value); }
void QVGameProperty::setString(const char* key, std::string value) { QVGPSetString(key, value.c_str()); }
void QVGameProperty::setInt(const char* key, int value) { QVGPSetInt(key, value); }
void QVGameProperty::setDouble(const char* key, double value) { QVGPSetDouble(key, value); }

bool QVGameProperty::getBool(const char* key, bool defaultValue) { return QVGPGetBool(key, defaultValue); }

std::string QVGameProperty::getString(const char* key, std::string defaultValue) {
    return QVGPGetString(key, defaultValue.c_str());
}

int QVGameProperty::getInt(const char* key, int defaultValue) { return QVGPGetInt(key, defaultValue); }
double QVGameProperty::getDouble(const char* key, double defaultValue) { return QVGPGetDouble(key, defaultValue); }

void QVGameProperty::setPrivateKey(const char* prefix) { mPrivateKey = prefix ? prefix : ""; }

std::string QVGameProperty::applyPrivateKey(const char* key) { return mPrivateKey + (key ? key : ""); }
