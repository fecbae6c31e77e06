#include "JavaClass.h"

namespace {

// A failed lookup leaves the info empty (logged, class reference released),
// so the call that owns it answers its failure value and releases nothing.
engine::JniMethodInfo lookUp(const char* classPath, const char* name, const char* signature, const char* tag) {
    engine::JniMethodInfo info;
    engine::JniHelper::getStaticMethodInfo(info, classPath, name, signature, tag);
    return info;
}

}  // namespace

JavaClass::Method JavaClass::method(const char* name, const char* signature) const {
    return Method(*this, name, signature);
}

std::string JavaClass::toStdString(JNIEnv* env, jstring text, const char* what) const {
    return engine::JniHelper::toStdString(env, text, mTag, what);
}

JavaClass::Method::Method(const JavaClass& owner, const char* name, const char* signature)
    : mTag(owner.mTag), mName(name), mCall(lookUp(owner.mClassPath, name, signature, owner.mTag), owner.mTag, name) {}
