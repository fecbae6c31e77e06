/*
 * Finds files by name in the search paths and the resource root, reads them whole and manages the
 * writable folder. resolve() is the common lookup behind path queries, existence checks and
 * reading. One mutex guards the paths and settings; resolve() takes it itself, so a caller must
 * not already hold it. Stored folders end in a slash unless empty, which lets a path be built by
 * plain joining.
 */
#include "engine/platform/FileUtils.h"

#include "engine/base/Log.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {

bool isAbsolute(const std::string& path) {
    return !path.empty() && path[0] == '/';
}

std::string withSlash(const std::string& path) {
    // An empty path stays empty; a slash would turn it into the file system's root.
    if (path.empty() || path.back() == '/')
        return path;
    return path + "/";
}

bool exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// mkdir -p; failures show later when the folder is used.
void makeDirectories(const std::string& path) {
    // Starts at 1 to skip a leading slash. For "/a/b/" it makes "/a", then "/a/b", and the last
    // try with the closing slash finds the folder already there.
    for (size_t pos = 1; pos <= path.size(); ++pos) {
        if (pos == path.size() || path[pos] == '/') {
            const std::string prefix = path.substr(0, pos);
            if (::mkdir(prefix.c_str(), 0755) != 0 && errno != EEXIST)
                return;
        }
    }
}

std::string defaultWritablePath(const std::string& variable, const std::string& folder) {
    const char* configured = variable.empty() ? nullptr : std::getenv(variable.c_str());
    // An empty variable counts as unset. The order is the configured folder, then the home folder,
    // then /tmp.
    if (configured && *configured)
        return withSlash(configured);
    const char* home = std::getenv("HOME");
    if (home && *home)
        return withSlash(home) + withSlash(folder);
    return "/tmp/" + withSlash(folder);
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    // Never freed: other singletons may still read files during exit.
    static FileUtils* instance = new FileUtils();
    return instance;
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    std::lock_guard<std::mutex> lock(mutex_);
    searchPaths_.clear();
    for (const std::string& p : paths)
        searchPaths_.push_back(withSlash(p));
    ++searchGeneration_;
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    std::lock_guard<std::mutex> lock(mutex_);
    const std::string p = withSlash(path);
    if (front) {
        searchPaths_.insert(searchPaths_.begin(), p);
    } else {
        searchPaths_.push_back(p);
    }
    ++searchGeneration_;
}

std::vector<std::string> FileUtils::getSearchPaths() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return searchPaths_;
}

void FileUtils::setResourceRoot(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    resourceRoot_ = withSlash(path);
    ++searchGeneration_;
}

std::string FileUtils::getResourceRoot() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return resourceRoot_;
}

bool FileUtils::resolve(const std::string& name, std::string& full) const {
    if (name.empty())
        return false;
    // An absolute name skips the search paths altogether.
    if (isAbsolute(name)) {
        full = name;
        return exists(name);
    }
    std::vector<std::string> dirs;
    {
        // The folders are copied under the lock so that the file system checks below run without
        // it.
        std::lock_guard<std::mutex> lock(mutex_);
        for (const std::string& p : searchPaths_)
            dirs.push_back(isAbsolute(p) ? p : resourceRoot_ + p);
        // The root comes last, so a file in a search path hides one of the same name there.
        dirs.push_back(resourceRoot_);
    }
    for (const std::string& dir : dirs) {
        std::string candidate = dir + name;
        if (exists(candidate)) {
            full = std::move(candidate);
            return true;
        }
    }
    // On failure the caller still gets the name as given, which is what fullPathForFilename()
    // returns for a missing file.
    full = name;
    return false;
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    std::string full;
    resolve(name, full);
    return full;
}

bool FileUtils::getFileData(const std::string& name, std::vector<unsigned char>& out) const {
    out.clear();
    std::string full;
    bool ok = false;
    if (resolve(name, full)) {
        if (std::FILE* f = std::fopen(full.c_str(), "rb")) {
            unsigned char buffer[16384];
            size_t n;
            while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
                out.insert(out.end(), buffer, buffer + n);
            // A folder opens but fails to read.
            ok = !std::ferror(f);
            std::fclose(f);
        }
    }
    if (!ok) {
        // A read that fails midway leaves no partial data behind.
        out.clear();
        if (popupNotify_)
            logText(LogLevel::Warn, "FileUtils", "cannot read file: " + name);
    }
    return ok;
}

std::string FileUtils::getStringFromFile(const std::string& name) const {
    std::vector<unsigned char> data;
    // A missing file and an empty one both give an empty string; getFileData() tells them apart.
    if (!getFileData(name, data))
        return std::string();
    return std::string(data.begin(), data.end());
}

bool FileUtils::isFileExist(const std::string& path) const {
    std::string full;
    return resolve(path, full);
}

std::string FileUtils::getWritablePath() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // Worked out and created on first use, then kept, so later changes to the environment have no
    // effect.
    if (writablePath_.empty()) {
        writablePath_ = defaultWritablePath(writableVariable_, writableFolder_);
        makeDirectories(writablePath_);
    }
    return writablePath_;
}

void FileUtils::setWritablePathDefault(const std::string& variable, const std::string& folder) {
    std::lock_guard<std::mutex> lock(mutex_);
    // These defaults matter only while no writable path is set; one already chosen or worked out
    // stays.
    writableVariable_ = variable;
    writableFolder_ = folder.empty() ? kOwnWritableFolder : folder;
}

void FileUtils::setWritablePath(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    // An empty path clears the choice, and the next getWritablePath() works out the default again.
    writablePath_ = withSlash(path);
    if (!writablePath_.empty())
        makeDirectories(writablePath_);
}

}  // namespace engine
