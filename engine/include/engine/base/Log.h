#pragma once

#include <cstdarg>
#include <functional>
#include <string>

namespace engine {

enum class LogLevel { Verbose, Debug, Info, Warn, Error };

// Receives every line: level, tag and the formatted text (no trailing newline).
using LogSink = std::function<void(LogLevel level, const std::string& tag, const std::string& text)>;

// printf-style logging. A null tag logs as "".
void log(LogLevel level, const char* tag, const char* fmt, ...) __attribute__((format(printf, 3, 4)));
void logv(LogLevel level, const char* tag, const char* fmt, va_list args)
    __attribute__((format(printf, 3, 0)));
// Logs text as it stands, with no format expansion (safe for texts that hold '%').
void logText(LogLevel level, const char* tag, const std::string& text);

// Replaces the sink and returns the one it replaces. An empty sink restores the
// default, which writes "<L>/<tag>: <text>" to stderr. Lines from any thread are
// delivered one at a time; a sink must not replace the sink from inside a call.
LogSink setLogSink(LogSink sink);

// 'V', 'D', 'I', 'W' or 'E'.
char logLevelLetter(LogLevel level);

// Called by ENGINE_ASSERT; logs at Error with the tag "assert".
void assertFailed(const char* condition, const char* message, const char* file, int line);
void assertFailed(const char* condition, const std::string& message, const char* file, int line);

}  // namespace engine

// Logs a failed condition with its text, the message, the source file and the
// line, and carries on: in every build, nothing aborts. cond is evaluated once.
#define ENGINE_ASSERT(cond, msg)                                      \
    do {                                                              \
        if (!(cond))                                                  \
            ::engine::assertFailed(#cond, (msg), __FILE__, __LINE__); \
    } while (0)
