/*
 * Formats log messages and passes them through deliver to the installed sink, or to stderr when
 * there is none. The sink is a shared static guarded by one mutex, which stays locked while a line
 * is written. Lines from different threads therefore go out one at a time, and a slow sink holds
 * up other threads that log or replace it.
 */
#include "engine/base/Log.h"

#include <cstdio>
#include <mutex>
#include <vector>

namespace engine {

namespace {

// Recursive so that a sink which itself logs (directly or through an assertion)
// does not deadlock; its line simply reaches the same sink.
std::recursive_mutex& sinkMutex() {
    // Built on first use, so logging also works from constructors of other static objects.
    static std::recursive_mutex m;
    return m;
}

LogSink& currentSink() {
    static LogSink sink;
    return sink;
}

void writeDefault(LogLevel level, const std::string& tag, const std::string& text) {
    std::fprintf(stderr, "%c/%s: %s\n", logLevelLetter(level), tag.c_str(), text.c_str());
}

void deliver(LogLevel level, const char* tag, const std::string& text) {
    const std::string tagText = tag ? tag : "";
    std::lock_guard<std::recursive_mutex> lock(sinkMutex());
    const LogSink& sink = currentSink();
    // An empty sink means none is installed.
    if (sink) {
        sink(level, tagText, text);
    } else {
        writeDefault(level, tagText, text);
    }
}

}  // namespace

char logLevelLetter(LogLevel level) {
    switch (level) {
        case LogLevel::Verbose:
            return 'V';
        case LogLevel::Debug:
            return 'D';
        case LogLevel::Info:
            return 'I';
        case LogLevel::Warn:
            return 'W';
        case LogLevel::Error:
            return 'E';
    }
    // Reached only for a value outside the enumerators, such as a cast integer.
    return '?';
}

void logv(LogLevel level, const char* tag, const char* fmt, va_list args) {
    if (!fmt) {
        deliver(level, tag, std::string());
        return;
    }
    char small[512];
    va_list copy;
    // Formatting consumes a va_list, so the first attempt uses a copy and args stays fresh for the
    // second pass.
    va_copy(copy, args);
    const int needed = std::vsnprintf(small, sizeof small, fmt, copy);
    va_end(copy);
    // A formatting error still delivers an empty line, so level and tag are not lost.
    if (needed < 0) {
        deliver(level, tag, std::string());
        return;
    }
    // The count excludes the terminating zero: 511 characters still fit the stack buffer, while
    // 512 need the heap buffer of 513 bytes.
    if (static_cast<size_t>(needed) < sizeof small) {
        deliver(level, tag, std::string(small, static_cast<size_t>(needed)));
        return;
    }
    std::vector<char> big(static_cast<size_t>(needed) + 1);
    std::vsnprintf(big.data(), big.size(), fmt, args);
    deliver(level, tag, std::string(big.data(), static_cast<size_t>(needed)));
}

void log(LogLevel level, const char* tag, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    logv(level, tag, fmt, args);
    va_end(args);
}

// The text is never treated as a format string, so percent signs in it come out unchanged.
void logText(LogLevel level, const char* tag, const std::string& text) {
    deliver(level, tag, text);
}

// Returns the former sink so a caller can put it back later; passing an empty one goes back to
// stderr.
LogSink setLogSink(LogSink sink) {
    std::lock_guard<std::recursive_mutex> lock(sinkMutex());
    LogSink previous = std::move(currentSink());
    currentSink() = std::move(sink);
    return previous;
}

// Only logs the failure and returns, so execution continues after a failed assertion.
void assertFailed(const char* condition, const char* message, const char* file, int line) {
    log(LogLevel::Error, "assert", "assertion failed: %s: %s (%s:%d)", condition ? condition : "",
        message ? message : "", file ? file : "", line);
}

void assertFailed(const char* condition, const std::string& message, const char* file, int line) {
    assertFailed(condition, message.c_str(), file, line);
}

}  // namespace engine
