#pragma once

// What the room's launcher tests share: one launcher run headless on the
// 2400 x 1080 surface scripts/play uses, and the pictures' pixels in the
// room's own points.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/textures/Image.h"
#include "support/TempDir.h"

namespace roomlauncher {

// A test that runs the launcher in a folder of its own.
class LauncherTest : public ::testing::Test {
protected:
    void SetUp() override {
#ifdef TUMBLEROO_SANITIZE
        GTEST_SKIP() << "a sanitizer build's library cannot be loaded into a plain java process";
#endif
    }
    TempDir dir;
};

inline std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the launcher in the folder, with its writable folder "writable"
// there; answers its exit status, and its output through `output`.
inline int launch(const TempDir& dir, const std::string& args, std::string& output) {
    const std::string log = dir.file("launcher.log");
    const std::string command = "cd '" + dir.path() + "' && env -u DISPLAY -u WAYLAND_DISPLAY '" TUMBLEROO_LAUNCHER
                                "' --content '" TUMBLEROO_SOURCE_DIR "/content' --size 2400x1080 --writable '" +
                                dir.file("writable") + "' " + args + " > '" + log + "' 2>&1";
    const int raw = std::system(command.c_str());
    output = readText(log);
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// A committed script with its pictures kept in the test's folder.
inline std::string scriptInto(const TempDir& dir, const std::string& name) {
    std::string script = readText(std::string(TUMBLEROO_SOURCE_DIR "/host/") + name);
    for (std::size_t at = script.find("build/default/"); at != std::string::npos; at = script.find("build/default/"))
        script.replace(at, std::string("build/default/").size(), "");
    dir.write(name, script);
    return script;
}

// How far apart two pixels are: the largest channel difference.
inline int distance(const engine::Image& a, const engine::Image& b, int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * a.getWidth() + x) * 4;
    int most = 0;
    for (int c = 0; c < 3; ++c) most = std::max(most, std::abs(int(a.getData()[i + c]) - int(b.getData()[i + c])));
    return most;
}

// A point of the 1136 x 640 layout (origin bottom left, as the layouts
// place things) on the surface: the layout sits 241 pixels in, 1.6875
// pixels a point.
constexpr int surfaceX(int x) { return 241 + x * 27 / 16; }
constexpr int surfaceY(int y) { return (640 - y) * 27 / 16; }

// The share of the pixels of a box of the layout (left, bottom, right, top)
// that differ by more than a small margin between two pictures.
inline double changedShare(const engine::Image& a, const engine::Image& b, int left, int bottom, int right, int top) {
    int changed = 0, all = 0;
    for (int y = surfaceY(top); y < surfaceY(bottom); ++y)
        for (int x = surfaceX(left); x < surfaceX(right); ++x, ++all) changed += distance(a, b, x, y) > 24;
    return all ? static_cast<double>(changed) / all : 0;
}

}  // namespace roomlauncher
