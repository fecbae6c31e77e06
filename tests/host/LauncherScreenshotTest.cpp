// The launcher end to end, drawing: headless frames with screenshots, a
// provoked loss of the GL context, and the same run in a window under Xvfb.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/textures/Image.h"
#include "support/TempDir.h"

using engine::Image;

namespace {

struct LaunchResult {
    int status = -1;
    std::string output;
};

// Runs the launcher in the folder (through xvfb-run when asked, else with
// no display) with the arguments; answers its exit status and what it
// printed.
LaunchResult launch(const TempDir& dir, const std::string& args, bool underXvfb = false) {
    const std::string log = dir.file("launcher.log");
    std::string command =
        "cd '" + dir.path() + "' && " +
        std::string(underXvfb ? "xvfb-run -a -s '-screen 0 1280x800x24' " : "env -u DISPLAY -u WAYLAND_DISPLAY ") +
        "'" TUMBLEROO_LAUNCHER "' --content '" TUMBLEROO_SOURCE_DIR "/content' --writable '" + dir.file("writable") +
        "' " + args + " > '" + log + "' 2>&1";
    LaunchResult run;
    const int raw = std::system(command.c_str());
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    run.output = text.str();
    return run;
}

bool hasXvfb() {
    return std::system("command -v xvfb-run > /dev/null 2>&1") == 0;
}

engine::Color4B at(const Image& image, int x, int y) {
    const std::uint8_t* p = &image.getData()[(static_cast<std::size_t>(y) * image.getWidth() + x) * 4];
    return engine::Color4B(p[0], p[1], p[2], p[3]);
}

// Pixels whose channels differ by more than the tolerance.
std::size_t differing(const Image& a, const Image& b, int tolerance) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < a.getData().size(); ++i)
        if (std::abs(int(a.getData()[i]) - int(b.getData()[i])) > tolerance) ++n;
    return n;
}

}  // namespace

class LauncherScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
#ifdef TUMBLEROO_SANITIZE
        GTEST_SKIP() << "a sanitizer build's library cannot be loaded into a plain java process";
#endif
    }
    TempDir dir;
};

// The engine's demo, by its colours at known places of the 1136 × 640
// picture (rows from the top).
TEST_F(LauncherScreenshotTest, HeadlessFramesAreSavedAndALostContextDrawsTheSamePictureAgain) {
    const LaunchResult run = launch(dir,
                                    "--demo --frames 120 --size 1136x640 --screenshot shot.png --at-frame 60 "
                                    "--at '80 lose-context' --at '100 screenshot " +
                                        dir.file("after.png") + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("nativeInit : second.."), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("ran 120 frames"), std::string::npos) << run.output;

    Image shot, after;
    // A relative path is taken from where the launcher runs.
    ASSERT_TRUE(shot.initWithFile(dir.file("shot.png")));
    ASSERT_TRUE(after.initWithFile(dir.file("after.png")));
    ASSERT_EQ(shot.getWidth(), 1136);
    ASSERT_EQ(shot.getHeight(), 640);
    EXPECT_FALSE(shot.hasAlpha());
    EXPECT_EQ(at(shot, 20, 300), engine::Color4B(92, 172, 232, 255)) << "the sky";
    EXPECT_EQ(at(shot, 600, 630), engine::Color4B(70, 140, 60, 255)) << "the grass";
    EXPECT_EQ(at(shot, 30, 565), engine::Color4B(214, 120, 64, 255)) << "a brick of the floor";
    const engine::Color4B ball = at(shot, 348, 332);
    EXPECT_GT(ball.r, 180);
    EXPECT_LT(ball.b, 60) << "the yellow ball";
    const engine::Color4B title = at(shot, 568, 120);
    EXPECT_GT(title.r, 230) << "the title's panel";
    EXPECT_EQ(differing(shot, after, 0), 0u) << "the picture after the context came back";
}

TEST_F(LauncherScreenshotTest, AWindowUnderXvfbShowsWhatHeadlessShows) {
    if (!hasXvfb()) GTEST_SKIP() << "no xvfb-run";
    const LaunchResult headless =
        launch(dir, "--demo --frames 40 --screenshot '" + dir.file("headless.png") + "' --at-frame 30");
    ASSERT_EQ(headless.status, 0) << headless.output;
    const LaunchResult window =
        launch(dir, "--demo --window --frames 40 --screenshot '" + dir.file("window.png") + "' --at-frame 30", true);
    ASSERT_EQ(window.status, 0) << window.output;
    EXPECT_NE(window.output.find("window of 1136x640"), std::string::npos) << window.output;
    Image a, b;
    ASSERT_TRUE(a.initWithFile(dir.file("headless.png")));
    ASSERT_TRUE(b.initWithFile(dir.file("window.png")));
    ASSERT_EQ(a.getData().size(), b.getData().size());
    EXPECT_LT(differing(a, b, 2), 50u);
}

// Asked for a window without a display, the launcher draws headless.
TEST_F(LauncherScreenshotTest, AWindowWithoutADisplayFallsBackToHeadless) {
    const LaunchResult run = launch(dir, "--demo --window --frames 3 --screenshot '" + dir.file("s.png") + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("running headless"), std::string::npos) << run.output;
    Image shot;
    ASSERT_TRUE(shot.initWithFile(dir.file("s.png")));
    EXPECT_EQ(at(shot, 20, 300), engine::Color4B(92, 172, 232, 255));
}

// The game itself: its frame as the surface holds it, the title once it has
// slid into view (late enough that a loaded machine's slow start is over).
TEST_F(LauncherScreenshotTest, TheGamesFramesAreSavedAtTheSurfacesSize) {
    const LaunchResult run = launch(dir, "--fixed-step --frames 361 --size 2400x1080 --screenshot game.png --at-frame 360");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("showing the engine demo"), std::string::npos);
    Image shot;
    ASSERT_TRUE(shot.initWithFile(dir.file("game.png")));
    EXPECT_EQ(shot.getWidth(), 2400);
    EXPECT_EQ(shot.getHeight(), 1080);
    EXPECT_EQ(at(shot, 1200, 60), engine::Color4B(40, 90, 160, 255)) << "the title's background";
    EXPECT_NE(at(shot, 1051, 860), engine::Color4B(40, 90, 160, 255)) << "its start button";
    EXPECT_EQ(at(shot, 100, 500), engine::Color4B(0, 0, 0, 255)) << "outside the 1136-wide layout";
}
