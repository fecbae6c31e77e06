#pragma once

#include <string>
#include <vector>

// A fresh directory under /tmp for one test, removed with everything in it
// when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // Ends in "/".
    const std::string& path() const { return path_; }
    // path() + relative.
    std::string file(const std::string& relative) const { return path_ + relative; }
    // Writes a file (creating its folders) and returns its full path.
    std::string write(const std::string& relative, const std::string& content) const;
    // Creates a folder (and its parents) and returns its full path.
    std::string mkdir(const std::string& relative) const;

private:
    std::string path_;
};

// The names of the entries in a folder, in no order, without "." and the
// other hidden ones; none when it cannot be read.
std::vector<std::string> namesIn(const std::string& folder);
