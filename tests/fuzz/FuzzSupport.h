#pragma once

// What the fuzz targets share: a silent log, the content pack as the resource
// root, and a scratch folder searched first, where a target writes the input
// under the name the game reads.

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace fuzz {

// The scratch folder, ending in "/": in memory where the machine has it.
inline const std::string& scratch() {
    static const std::string path = [] {
        std::string pattern = std::string(access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") + "/tumbleroo-fuzz-XXXXXX";
        if (!mkdtemp(pattern.data())) std::abort();
        return pattern + "/";
    }();
    return path;
}

// Once per process: logs go nowhere (the fuzzer's own output stays readable),
// resources come from the scratch folder, then the build's generated content,
// then content/.
inline void setUp() {
    static const bool done = [] {
        engine::setLogSink([](engine::LogLevel, const std::string&, const std::string&) {});
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setPopupNotify(false);
        files->setResourceRoot(TUMBLEROO_SOURCE_DIR "/content");
        files->setSearchPaths({scratch(), TUMBLEROO_GENERATED_CONTENT_DIR});
        files->setWritablePath(scratch() + "writable/");
        return true;
    }();
    (void)done;
}

// Writes the input as the scratch folder's file of that name (its folder must
// exist: see makeFolder).
inline void writeFile(const std::string& name, const std::uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen((scratch() + name).c_str(), "wb");
    if (!f) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
}

inline void makeFolder(const std::string& name) {
    const std::string path = scratch() + name;
    mkdir(path.c_str(), 0700);
}

// The input as a zero-terminated text, as the game's callers hand theirs over.
inline std::string text(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace fuzz
