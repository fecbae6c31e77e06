#pragma once

#include "engine/base/Log.h"

#include <mutex>
#include <ostream>
#include <string>
#include <vector>

struct LogLine {
    engine::LogLevel level;
    std::string tag;
    std::string text;
};

std::ostream& operator<<(std::ostream& os, const LogLine& line);

// Collects every log line while alive (from any thread) instead of printing
// it; restores the sink it replaced when destroyed. Captures nest.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> lines() const;
    // Lines whose text contains the substring (and, in the second form, with
    // that level and tag).
    bool contains(const std::string& substring) const;
    bool contains(engine::LogLevel level, const std::string& tag, const std::string& substring) const;
    size_t count(const std::string& substring) const;
    void clear();
    // Every line as "<L>/<tag>: <text>", one a line, for failure messages.
    std::string dump() const;

private:
    mutable std::mutex mutex_;
    std::vector<LogLine> lines_;
    engine::LogSink previous_;
};
