/*
 * Creates a single process-wide Java VM through the JNI invocation interface and hands it to the
 * engine's JNI helper. A file-level pointer holds the VM and doubles as the "already started"
 * flag, so vm and env give null until start has succeeded.
 */
#include "support/jvm/Jvm.h"

#include <cstdio>
#include <vector>

#include "engine/platform/Jni.h"

namespace testsupport {

namespace {
JavaVM* g_vm = nullptr;
}

bool Jvm::start(const std::string& classPath, const std::string& libraryPath) {
    if (g_vm) return true;
    std::string cp = "-Djava.class.path=" + classPath;
    std::string lp = "-Djava.library.path=" + libraryPath;
    std::vector<std::string> texts = {cp, lp, "-Xcheck:jni", "-Xrs", "-XX:+UseSerialGC", "-XX:TieredStopAtLevel=1",
                                      "-Xmx128m"};
    std::vector<JavaVMOption> options(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // Points into the strings of texts, which must not be resized or destroyed before
        // JNI_CreateJavaVM returns.
        options[i].optionString = &texts[i][0];
        options[i].extraInfo = nullptr;
    }
    JavaVMInitArgs args;
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(options.size());
    args.options = options.data();
    args.ignoreUnrecognized = JNI_FALSE;
    JNIEnv* env = nullptr;
    if (JNI_CreateJavaVM(&g_vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) {
        std::fprintf(stderr, "cannot create the test JVM\n");
        g_vm = nullptr;
        return false;
    }
    engine::JniHelper::setJavaVM(g_vm);
    return true;
}

JavaVM* Jvm::vm() { return g_vm; }

JNIEnv* Jvm::env() {
    JNIEnv* env = nullptr;
    // GetEnv attaches nothing, so a thread unknown to the VM gets null here.
    if (!g_vm || g_vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4) != JNI_OK) return nullptr;
    return env;
}

}  // namespace testsupport
