/*
 * Makes a uniquely named folder with mkdtemp, writes files and folders below it, and deletes the
 * whole tree on destruction. A folder that cannot be made or a file that cannot be opened fails
 * the running test through ADD_FAILURE, without an exception. When mkdtemp fails, path_ stays
 * empty and the destructor deletes nothing.
 */
#include "support/TempDir.h"

#include <dirent.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

namespace {

// FTW_DEPTH makes nftw visit a folder after its contents, so the folder is empty when remove
// reaches it; FTW_PHYS keeps it from following symbolic links out of the tree. A nonzero result
// stops the walk.
int removeEntry(const char* path, const struct stat*, int, struct FTW*) {
    return ::remove(path);
}

void makeDirectories(const std::string& path) {
    // Makes each prefix in turn: "/tmp/a/b" gives "/tmp", "/tmp/a" and "/tmp/a/b". Starting at 1
    // skips the root slash, and a folder that exists already is no error.
    for (size_t pos = 1; pos <= path.size(); ++pos) {
        if (pos == path.size() || path[pos] == '/') {
            const std::string prefix = path.substr(0, pos);
            if (::mkdir(prefix.c_str(), 0755) != 0 && errno != EEXIST) {
                ADD_FAILURE() << "mkdir " << prefix << " failed";
                return;
            }
        }
    }
}

}  // namespace

TempDir::TempDir() {
    char pattern[] = "/tmp/tumbleroo-test-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) {
        ADD_FAILURE() << "mkdtemp failed";
        return;
    }
    path_ = std::string(pattern) + "/";
}

TempDir::~TempDir() {
    if (path_.empty())
        return;
    ::nftw(path_.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
}

std::string TempDir::write(const std::string& relative, const std::string& content) const {
    const std::string full = path_ + relative;
    const size_t slash = full.rfind('/');
    if (slash != std::string::npos)
        makeDirectories(full.substr(0, slash));
    std::FILE* f = std::fopen(full.c_str(), "wb");
    if (!f) {
        ADD_FAILURE() << "cannot write " << full;
        return full;
    }
    if (!content.empty())
        std::fwrite(content.data(), 1, content.size(), f);
    std::fclose(f);
    return full;
}

std::string TempDir::mkdir(const std::string& relative) const {
    std::string full = path_ + relative;
    makeDirectories(full);
    if (full.back() != '/')
        full += '/';
    return full;
}

std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (dirent* entry = ::readdir(dir))
            if (entry->d_name[0] != '.') names.push_back(entry->d_name);
        ::closedir(dir);
    }
    return names;
}
