#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

// Finds resources through search paths and reads them whole; knows the
// writable directory. One process-wide instance, never freed. Thread-safe.
class FileUtils {
public:
    static FileUtils* getInstance();

    // Relative search paths lie under the resource root; absolute ones stand as
    // given. Each gets a trailing "/". The resource root itself is always
    // searched last, after the listed paths.
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path, bool front = false);
    std::vector<std::string> getSearchPaths() const;

    // Where the resources lie (the host's or the test's content folder). Empty
    // means the current directory.
    void setResourceRoot(const std::string& path);
    std::string getResourceRoot() const;
    // Counts the changes of the search paths and the resource root, so what
    // was found through them can tell it may be found elsewhere now.
    unsigned long getSearchGeneration() const { return searchGeneration_; }

    // An absolute name as is; else the first search-path candidate that exists
    // (a file or a folder); else the name unchanged.
    std::string fullPathForFilename(const std::string& name) const;

    // Reads the whole file ("rb"). False, with out emptied, when there is no
    // such file or it cannot be read; an existing empty file gives true.
    bool getFileData(const std::string& name, std::vector<unsigned char>& out) const;
    // The file's bytes as text; empty when missing.
    std::string getStringFromFile(const std::string& name) const;

    // A file or a folder; relative names go through the search paths.
    bool isFileExist(const std::string& path) const;

    // Always ends in "/". Default: the folder the environment variable names,
    // else $HOME/<folder>/ (/tmp/<folder>/ without a home); it is worked out
    // when first asked for and the folder is created when missing. Setting ""
    // goes back to the default.
    std::string getWritablePath() const;
    void setWritablePath(const std::string& path);
    // The application names the default's variable and folder (no variable,
    // ".engine" until then; "" for either goes back to that). Takes effect
    // the next time the default is worked out.
    void setWritablePathDefault(const std::string& variable, const std::string& folder);

    // On: a missing file read through getFileData logs a notice (Warn,
    // "FileUtils"). Off: silent. On at start.
    void setPopupNotify(bool notify) { popupNotify_ = notify; }
    bool isPopupNotify() const { return popupNotify_; }

    FileUtils(const FileUtils&) = delete;
    FileUtils& operator=(const FileUtils&) = delete;

private:
    FileUtils() = default;
    ~FileUtils() = default;

    bool resolve(const std::string& name, std::string& full) const;

    mutable std::mutex mutex_;
    std::vector<std::string> searchPaths_;
    std::string resourceRoot_;
    mutable std::string writablePath_;
    std::string writableVariable_;
    // The engine's own default folder, named after no application.
    static constexpr const char* kOwnWritableFolder = ".engine";
    std::string writableFolder_ = kOwnWritableFolder;
    std::atomic<bool> popupNotify_{true};
    std::atomic<unsigned long> searchGeneration_{0};
};

}  // namespace engine
