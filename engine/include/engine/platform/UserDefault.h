#pragma once

#include <map>
#include <mutex>
#include <string>

namespace engine {

// The persistent key-value store: "UserDefault.kv" in the writable directory.
// Setters change memory only; flush() writes the whole store to disk at once,
// through a temporary file renamed over the old one, so a crash leaves either
// the old or the new file. Keys and values may hold any bytes but NUL.
// One process-wide instance, never freed. Thread-safe.
class UserDefault {
public:
    static UserDefault* getInstance();

    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    void setBoolForKey(const std::string& key, bool value);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    void setIntegerForKey(const std::string& key, int value);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = std::string());
    void setStringForKey(const std::string& key, const std::string& value);

    // Writes the store now; false (and a log line) when the file cannot be written.
    bool flush();

    // Points the store at a file and reads it, dropping unflushed changes. ""
    // means the default file in the writable directory, chosen on next use.
    void setFilePath(const std::string& path);
    std::string getFilePath();
    // Rereads the file, dropping unflushed changes.
    void reload();

    UserDefault(const UserDefault&) = delete;
    UserDefault& operator=(const UserDefault&) = delete;

private:
    UserDefault() = default;
    ~UserDefault() = default;

    void ensureLoaded();                              // caller holds mutex_
    void load();                                      // caller holds mutex_
    const std::string* find(const std::string& key);  // caller holds mutex_

    std::mutex mutex_;
    std::string path_;
    bool loaded_ = false;
    std::map<std::string, std::string> values_;
};

}  // namespace engine
