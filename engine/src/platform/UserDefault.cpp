/*
 * Keeps settings as strings in a map and saves them to a text file. The file is read on first use;
 * getters and setters then touch only the map, so changes reach the disk only through flush, which
 * writes a temporary file and renames it over the old one. Booleans and integers are stored as
 * text and parsed when read. mutex_ guards the map and path, and find, ensureLoaded and load
 * expect it to be held already.
 */
#include "engine/platform/UserDefault.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

namespace engine {

namespace {

const char* const kTag = "UserDefault";

// fsync of the folder holding the file; 0 or the error.
int syncFolderOf(const std::string& path) {
    const std::string::size_type slash = path.rfind('/');
    // "a/b.kv" gives "a", "/b.kv" gives "/", and a bare "b.kv" gives the current folder.
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    // Saved before the close, which may change errno.
    int error = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return error;
}
const char* const kFileName = "UserDefault.kv";

// File format: one entry per line, "key<TAB>value<LF>", with backslash, tab,
// newline and carriage return escaped as \\, \t, \n and \r.
void appendEscaped(std::string& out, const std::string& text) {
    for (char c : text) {
        switch (c) {
            // The backslash needs escaping too, or a value holding a backslash followed by the
            // letter t would be read back as a tab.
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
                break;
        }
    }
}

// Decodes the range from begin up to, but not including, end.
std::string unescape(const std::string& text, size_t begin, size_t end) {
    std::string out;
    out.reserve(end - begin);
    for (size_t i = begin; i < end; ++i) {
        char c = text[i];
        // A backslash that ends the range is kept as it is. Before any letter but t, n or r the
        // backslash is dropped, which also turns a doubled one back into one.
        if (c == '\\' && i + 1 < end) {
            const char e = text[++i];
            switch (e) {
                case 't':
                    c = '\t';
                    break;
                case 'n':
                    c = '\n';
                    break;
                case 'r':
                    c = '\r';
                    break;
                default:
                    c = e;
                    break;
            }
        }
        out += c;
    }
    return out;
}

// Accepts the text only if the number runs to its end: "12" gives 12, while "12x" and "" fail.
// value is left alone on failure.
bool parseInt(const std::string& text, int& value) {
    if (text.empty())
        return false;
    // strtol reports overflow through errno but does not reset it on success.
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    // Where long has 64 bits, 3000000000 parses without error yet does not fit an int, hence the
    // range test.
    if (errno != 0 || *end != '\0' || v < std::numeric_limits<int>::min() ||
        v > std::numeric_limits<int>::max())
        return false;
    value = static_cast<int>(v);
    return true;
}

}  // namespace

// The local static is initialised once even if threads race here. It is held by pointer, so no
// destructor runs at exit and unflushed changes are not written then.
UserDefault* UserDefault::getInstance() {
    static UserDefault* instance = new UserDefault();
    return instance;
}

void UserDefault::ensureLoaded() {
    if (loaded_)
        return;
    if (path_.empty())
        path_ = FileUtils::getInstance()->getWritablePath() + kFileName;
    load();
}

void UserDefault::load() {
    values_.clear();
    // Set before the file is opened, so a missing or unreadable file leaves an empty map and is
    // not tried again on every access.
    loaded_ = true;
    std::FILE* f = std::fopen(path_.c_str(), "rb");
    if (!f) {
        // No file yet is the first run, not a fault.
        if (errno != ENOENT)
            log(LogLevel::Warn, kTag, "cannot open %s: %s", path_.c_str(), std::strerror(errno));
        return;
    }
    std::string data;
    char buffer[16384];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        data.append(buffer, n);
    // fread returns 0 both at the end and on an error; only ferror tells them apart. After an
    // error the partial data is not used.
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) {
        log(LogLevel::Warn, kTag, "cannot read %s", path_.c_str());
        return;
    }
    size_t pos = 0;
    while (pos < data.size()) {
        size_t eol = data.find('\n', pos);
        if (eol == std::string::npos)
            eol = data.size();
        // The search may run on into later lines, so the tab counts only if it comes before eol;
        // npos is larger than any eol. For a, tab, 1, newline, tab is 1 and eol is 3, giving a =
        // 1. A repeated key keeps its last value, and empty lines are passed over silently.
        const size_t tab = data.find('\t', pos);
        if (tab < eol) {
            values_[unescape(data, pos, tab)] = unescape(data, tab + 1, eol);
        } else if (eol > pos) {
            log(LogLevel::Warn, kTag, "skipping a malformed line in %s", path_.c_str());
        }
        pos = eol + 1;
    }
}

// The pointer leads into values_, so it is good only while the lock is held and the map is
// unchanged. The getters copy or parse it before they return.
const std::string* UserDefault::find(const std::string& key) {
    ensureLoaded();
    const auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

// Only the exact words count; a stored "1" gives the default.
bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) {
    std::lock_guard<std::mutex> lock(mutex_);
    const std::string* v = find(key);
    if (!v)
        return defaultValue;
    if (*v == "true")
        return true;
    if (*v == "false")
        return false;
    return defaultValue;
}

// Takes no lock itself: setStringForKey locks mutex_, and a std::mutex must not be locked twice by
// one thread.
void UserDefault::setBoolForKey(const std::string& key, bool value) {
    setStringForKey(key, value ? "true" : "false");
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) {
    std::lock_guard<std::mutex> lock(mutex_);
    const std::string* v = find(key);
    int parsed = 0;
    return v && parseInt(*v, parsed) ? parsed : defaultValue;
}

void UserDefault::setIntegerForKey(const std::string& key, int value) {
    setStringForKey(key, std::to_string(value));
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) {
    std::lock_guard<std::mutex> lock(mutex_);
    const std::string* v = find(key);
    return v ? *v : defaultValue;
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Loading must come before the write, because a later load would clear the map and lose the
    // new value.
    ensureLoaded();
    values_[key] = value;
}

bool UserDefault::flush() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Without this, a flush before any other access would replace the saved file with an empty
    // one.
    ensureLoaded();

    std::string text;
    for (const auto& entry : values_) {
        appendEscaped(text, entry.first);
        text += '\t';
        appendEscaped(text, entry.second);
        text += '\n';
    }

    // mkstemp fills in the name in place, so it needs a writable buffer. The name extends the
    // target's path, which keeps both files in one folder, as rename needs a single file system.
    std::vector<char> tmpName(path_.begin(), path_.end());
    const char suffix[] = ".XXXXXX";
    tmpName.insert(tmpName.end(), suffix, suffix + sizeof suffix);  // with the NUL
    const int fd = ::mkstemp(tmpName.data());
    if (fd < 0) {
        log(LogLevel::Error, kTag, "cannot write %s: %s", path_.c_str(), std::strerror(errno));
        return false;
    }
    int error = 0;
    size_t written = 0;
    while (error == 0 && written < text.size()) {
        // write may take fewer bytes than asked, so the loop goes on from written. After EINTR
        // neither error nor written changes and the same piece is tried again.
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n > 0) {
            written += static_cast<size_t>(n);
        } else if (n < 0 && errno != EINTR) {
            error = errno;
        } else if (n == 0) {
            // Treated as an error, since otherwise the loop could spin without progress.
            error = EIO;
        }
    }
    // Durable before the rename, so the new name never points at missing data.
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    // The rename replaces the old file in one step, so a reader opens either the old contents or
    // the complete new ones.
    if (error == 0 && std::rename(tmpName.data(), path_.c_str()) != 0)
        error = errno;
    // The rename itself lives in the folder: flushed too, it survives a
    // power cut, as databases do it.
    if (error == 0)
        error = syncFolderOf(path_);
    // If only the folder sync failed, the rename has already happened: false then means the new
    // file is in place but may not survive a power cut.
    if (error != 0) {
        log(LogLevel::Error, kTag, "cannot write %s: %s", path_.c_str(), std::strerror(error));
        ::unlink(tmpName.data());
        return false;
    }
    return true;
}

// Unflushed changes for the old file are dropped. An empty path brings back the default location
// on the next access.
void UserDefault::setFilePath(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    path_ = path;
    values_.clear();
    loaded_ = false;
    if (!path_.empty())
        load();
}

std::string UserDefault::getFilePath() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Loading also settles the default path if none was set.
    ensureLoaded();
    return path_;
}

// Unflushed changes are lost, as load() clears the map before reading.
void UserDefault::reload() {
    std::lock_guard<std::mutex> lock(mutex_);
    loaded_ = false;
    ensureLoaded();
}

}  // namespace engine
