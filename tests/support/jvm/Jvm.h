#pragma once

#include <jni.h>

#include <string>

namespace testsupport {

// The test process's one Java VM: made once with -Xcheck:jni, the given class
// path (jars joined by ':') and java.library.path at the built library; never
// destroyed. It sets the engine's VM accessor too, since the Java side's own
// System.loadLibrary (and so JNI_OnLoad) runs only once one of its classes is
// initialised.
class Jvm {
public:
    static bool start(const std::string& classPath, const std::string& libraryPath);
    static JavaVM* vm();
    // The calling thread's environment (the main thread's, which made the VM).
    static JNIEnv* env();
};

}  // namespace testsupport
