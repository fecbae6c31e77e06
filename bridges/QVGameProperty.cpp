/*
 * Reads and writes typed key-value settings held by a Java class. The public methods pass the key
 * and value through to a JNI helper for the matching type, with no cache on this side, so a read
 * is a call to Java. A separate key prefix can be stored and joined to a key, but callers do that
 * themselves before they set or get.
 */
#include "QVGameProperty.h"

#include "JavaClass.h"

namespace {

constexpr JavaClass kProperty("kr/co/quenvale/QVGameProperty", "QVGameProperty");

void QVGPSetBool(const char* key, bool value) {
    kProperty.method("setBool", "(Ljava/lang/String;Z)V").callVoid(key, value);
}

void QVGPSetString(const char* key, const char* value) {
    kProperty.method("setString", "(Ljava/lang/String;Ljava/lang/String;)V").callVoid(key, value);
}

void QVGPSetInt(const char* key, int value) {
    kProperty.method("setInt", "(Ljava/lang/String;I)V").callVoid(key, value);
}

void QVGPSetDouble(const char* key, double value) {
    kProperty.method("setDouble", "(Ljava/lang/String;D)V").callVoid(key, value);
}

bool QVGPGetBool(const char* key, bool defaultValue) {
    return kProperty.method("getBool", "(Ljava/lang/String;Z)Z").callBoolean(key, defaultValue);
}

std::string QVGPGetString(const char* key, const char* defaultValue) {
    return kProperty.method("getString", "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;")
        .callString(key, defaultValue);
}

int QVGPGetInt(const char* key, int defaultValue) {
    // The leading -1 is the failure value for callInt and not a Java argument; the descriptor
    // covers key and defaultValue, which Java receives.
    return kProperty.method("getInt", "(Ljava/lang/String;I)I").callInt(-1, key, defaultValue);
}

double QVGPGetDouble(const char* key, double defaultValue) {
    // As in QVGPGetInt, the first number stays on this side and the caller's default goes to Java.
    return kProperty.method("getDouble", "(Ljava/lang/String;D)D").callDouble(-1.0, key, defaultValue);
}

}  // namespace

QVGameProperty* QVGameProperty::sharedInstance() {
    static QVGameProperty* instance = new QVGameProperty();
    return instance;
}

QVGameProperty::~QVGameProperty() = default;

void QVGameProperty::setBool(const char* key, bool value) { QVGPSetBool(key, value); }
// Passed on as a C string, so a value with an embedded zero character ends there.
void QVGameProperty::setString(const char* key, std::string value) { QVGPSetString(key, value.c_str()); }
void QVGameProperty::setInt(const char* key, int value) { QVGPSetInt(key, value); }
void QVGameProperty::setDouble(const char* key, double value) { QVGPSetDouble(key, value); }

bool QVGameProperty::getBool(const char* key, bool defaultValue) { return QVGPGetBool(key, defaultValue); }

std::string QVGameProperty::getString(const char* key, std::string defaultValue) {
    return QVGPGetString(key, defaultValue.c_str());
}

int QVGameProperty::getInt(const char* key, int defaultValue) { return QVGPGetInt(key, defaultValue); }
double QVGameProperty::getDouble(const char* key, double defaultValue) { return QVGPGetDouble(key, defaultValue); }

// Replaces the former prefix; null clears it.
void QVGameProperty::setPrivateKey(const char* prefix) { mPrivateKey = prefix ? prefix : ""; }

// With the prefix "user1_" the key "volume" becomes "user1_volume"; a null key gives the prefix
// alone.
std::string QVGameProperty::applyPrivateKey(const char* key) { return mPrivateKey + (key ? key : ""); }
