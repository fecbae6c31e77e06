/*
 * Gathers log lines by putting its own sink in place of the current one for the object's lifetime.
 * The sink appends to a list under a mutex that the readers take too, so a test can inspect the
 * lines while other threads still log. Destruction hands back the previous sink, so nested
 * captures must end in the reverse order of their creation.
 */
#include "support/LogCapture.h"

std::ostream& operator<<(std::ostream& os, const LogLine& line) {
    return os << engine::logLevelLetter(line.level) << '/' << line.tag << ": " << line.text;
}

LogCapture::LogCapture() {
    previous_ =
        engine::setLogSink([this](engine::LogLevel level, const std::string& tag, const std::string& text) {
            std::lock_guard<std::mutex> lock(mutex_);
            lines_.push_back(LogLine{level, tag, text});
        });
}

LogCapture::~LogCapture() {
    engine::setLogSink(std::move(previous_));
}

// The copy is made under the lock, so later log lines do not change what the caller holds.
std::vector<LogLine> LogCapture::lines() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
}

// count takes the lock itself; locking here as well would deadlock, as std::mutex is not
// recursive.
bool LogCapture::contains(const std::string& substring) const {
    return count(substring) > 0;
}

bool LogCapture::contains(engine::LogLevel level, const std::string& tag,
                          const std::string& substring) const {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const LogLine& line : lines_) {
        if (line.level == level && line.tag == tag && line.text.find(substring) != std::string::npos)
            return true;
    }
    return false;
}

size_t LogCapture::count(const std::string& substring) const {
    std::lock_guard<std::mutex> lock(mutex_);
    size_t n = 0;
    for (const LogLine& line : lines_) {
        if (line.text.find(substring) != std::string::npos)
            ++n;
    }
    return n;
}

void LogCapture::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.clear();
}

std::string LogCapture::dump() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::string out;
    for (const LogLine& line : lines_) {
        out += engine::logLevelLetter(line.level);
        out += '/';
        out += line.tag;
        out += ": ";
        out += line.text;
        out += '\n';
    }
    return out;
}
