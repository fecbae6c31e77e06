// main() of a test executable that runs against a real JVM: one JVM for the
// whole process, with the suite's class path.
#include <gtest/gtest.h>

#include "support/jvm/Jvm.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (!testsupport::Jvm::start(TUMBLEROO_JVM_CLASSPATH, TUMBLEROO_JVM_LIBRARY_PATH)) return 1;
    return RUN_ALL_TESTS();
}
