# The JDK: JAVA_HOME is the one javac really belongs to (javac is usually a
# symlink chain through /etc/alternatives).
find_program(TUMBLEROO_JAVAC javac REQUIRED)
get_filename_component(_tumbleroo_javac_real "${TUMBLEROO_JAVAC}" REALPATH)
get_filename_component(_tumbleroo_java_home "${_tumbleroo_javac_real}/../.." ABSOLUTE)
set(JAVA_HOME "${_tumbleroo_java_home}" CACHE PATH "The JDK that builds and runs the Java side" FORCE)
set(ENV{JAVA_HOME} "${JAVA_HOME}")

find_package(Java 17 REQUIRED COMPONENTS Development Runtime)
find_package(JNI REQUIRED COMPONENTS JVM)
include(UseJava)

set(CMAKE_JAVA_COMPILE_FLAGS -encoding UTF-8 -Xlint:all -Werror)
