/*
 * Checks how FileUtils finds, reads and reports files, and where it puts the writable folder. The
 * tests work on the process-wide instance, so the fixture saves its paths and flags, points it at
 * a temporary folder and puts them back afterwards. A name is tried in each search path in order
 * and then in the resource root, while an absolute path is used unchanged. Reads report failure by
 * returning false and leaving the buffer empty.
 */
#include "engine/platform/FileUtils.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

using engine::FileUtils;
using engine::LogLevel;

namespace {

class FileUtilsTest : public testing::Test {
protected:
    void SetUp() override {
        fu = FileUtils::getInstance();
        savedPaths = fu->getSearchPaths();
        savedRoot = fu->getResourceRoot();
        savedNotify = fu->isPopupNotify();
        fu->setResourceRoot(dir.path());
        // With no search paths left, only the temporary root is searched, so a test sees just the
        // files it writes.
        fu->setSearchPaths({});
    }
    void TearDown() override {
        fu->setSearchPaths(savedPaths);
        fu->setResourceRoot(savedRoot);
        fu->setPopupNotify(savedNotify);
        // An empty path drops the stored one, so the next test does not write into a temporary
        // folder that is gone by then.
        fu->setWritablePath("");
    }

    std::string read(const std::string& name) { return fu->getStringFromFile(name); }

    TempDir dir;
    FileUtils* fu = nullptr;
    std::vector<std::string> savedPaths;
    std::string savedRoot;
    bool savedNotify = true;
};

bool isDirectory(const std::string& path) {
    struct stat st {};
    // st_mode is read only when stat succeeded, so a missing path is simply not a directory.
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

TEST_F(FileUtilsTest, FirstSearchPathHoldingTheFileWins) {
    dir.write("hd/mapdata/stage.w1.s1.dat", "hd");
    dir.write("sd/mapdata/stage.w1.s1.dat", "sd");
    dir.write("sd/mapdata/stage.w1.s2.dat", "sd only");
    dir.write("mapdata/stage.w1.s3.dat", "root");
    dir.write("patch/mapdata/stage.w1.s2.dat", "patched");

    // One entry lacks its slash and gets it on the way in, so path and name can be joined
    // directly.
    fu->setSearchPaths({"hd", "sd/"});
    EXPECT_EQ(fu->getSearchPaths(), (std::vector<std::string>{"hd/", "sd/"}));
    EXPECT_EQ(read("mapdata/stage.w1.s1.dat"), "hd");
    // The hd folder lacks this file, so the search goes on to sd. The copy under patch stays
    // unseen, as patch is not listed yet.
    EXPECT_EQ(read("mapdata/stage.w1.s2.dat"), "sd only");
    EXPECT_EQ(fu->fullPathForFilename("mapdata/stage.w1.s2.dat"), dir.path() + "sd/mapdata/stage.w1.s2.dat");
    // The resource root is searched after the listed paths.
    EXPECT_EQ(read("mapdata/stage.w1.s3.dat"), "root");

    // An absolute search path put in front overrides the others.
    fu->addSearchPath(dir.path() + "patch", true);
    // The same name was found in sd a moment ago, so an earlier answer must not outlive a change
    // of the search paths.
    EXPECT_EQ(read("mapdata/stage.w1.s2.dat"), "patched");
    // Without the second argument the path goes to the back, and a folder that does not exist is
    // accepted.
    fu->addSearchPath("elsewhere");
    EXPECT_EQ(fu->getSearchPaths().back(), "elsewhere/");
}

TEST_F(FileUtilsTest, MissingFileHasNoDataAndKeepsItsName) {
    LogCapture capture;
    // Filled beforehand so that the test sees a failed read empty the buffer rather than leave old
    // bytes in it.
    std::vector<unsigned char> data = {1, 2, 3};
    EXPECT_FALSE(fu->getFileData("mapdata/sw1_3.dat", data));
    EXPECT_TRUE(data.empty());
    EXPECT_EQ(read("mapdata/sw1_3.dat"), "");
    // A name that is found nowhere comes back unchanged, so the result of fullPathForFilename does
    // not prove that the file exists.
    EXPECT_EQ(fu->fullPathForFilename("mapdata/sw1_3.dat"), "mapdata/sw1_3.dat");
    EXPECT_FALSE(fu->isFileExist("mapdata/sw1_3.dat"));
    EXPECT_FALSE(fu->getFileData(dir.file("absent.dat"), data));
    EXPECT_TRUE(capture.contains(LogLevel::Warn, "FileUtils", "mapdata/sw1_3.dat")) << capture.dump();

    capture.clear();
    // The flag silences the warning only; the read fails as before.
    fu->setPopupNotify(false);
    EXPECT_FALSE(fu->isPopupNotify());
    EXPECT_FALSE(fu->getFileData("mapdata/sw1_3.dat", data));
    EXPECT_TRUE(capture.lines().empty()) << capture.dump();
}

TEST_F(FileUtilsTest, ReadsWholeFilesByteForByte) {
    // The length is given because the data holds a zero byte, at which a plain C string would end.
    std::string binary("\x89PNG\0\r\n\x1a", 8);
    binary += std::string(40000, '\xff');  // several read chunks
    const std::string pngPath = dir.write("ccbResources/a.png", binary);
    dir.write("empty.dat", "");

    std::vector<unsigned char> data;
    ASSERT_TRUE(fu->getFileData("ccbResources/a.png", data));
    EXPECT_EQ(std::string(data.begin(), data.end()), binary);
    // Absolute paths are used as they stand.
    EXPECT_EQ(fu->fullPathForFilename(pngPath), pngPath);
    EXPECT_EQ(fu->fullPathForFilename("/no/such/file.png"), "/no/such/file.png");
    ASSERT_TRUE(fu->getFileData(pngPath, data));
    EXPECT_EQ(data.size(), binary.size());

    // An empty file is a success with no data, unlike a missing one. The old byte shows that the
    // buffer is replaced, not appended to.
    data = {7};
    EXPECT_TRUE(fu->getFileData("empty.dat", data));
    EXPECT_TRUE(data.empty());
}

TEST_F(FileUtilsTest, FoldersExistButHoldNoData) {
    const std::string folder = dir.mkdir("sound/fx");
    // isFileExist accepts folders, so a true answer does not promise that getFileData will work.
    EXPECT_TRUE(fu->isFileExist("sound/fx"));
    EXPECT_TRUE(fu->isFileExist(folder));
    EXPECT_FALSE(fu->isFileExist("sound/bg"));

    LogCapture capture;
    std::vector<unsigned char> data;
    EXPECT_FALSE(fu->getFileData("sound/fx", data));
}

TEST_F(FileUtilsTest, WritablePathAlwaysEndsInSlash) {
    fu->setWritablePath(dir.path() + "save");
    EXPECT_EQ(fu->getWritablePath(), dir.path() + "save/");
    // Setting the path also creates the folder.
    EXPECT_TRUE(isDirectory(dir.path() + "save"));
    // This path already ends in a slash, and no second one is added.
    fu->setWritablePath(dir.path());
    EXPECT_EQ(fu->getWritablePath(), dir.path());

    // The default comes from the environment the application names, read
    // when first asked for.
    fu->setWritablePathDefault("TUMBLEROO_WRITABLE_PATH", ".tumbleroo");
    const char* oldWritable = std::getenv("TUMBLEROO_WRITABLE_PATH");
    // Copied into strings because a later setenv or unsetenv may invalidate the pointers getenv
    // returned.
    const std::string savedWritable = oldWritable ? oldWritable : "";
    const char* oldHome = std::getenv("HOME");
    const std::string savedHome = oldHome ? oldHome : "";

    ::setenv("TUMBLEROO_WRITABLE_PATH", (dir.path() + "env").c_str(), 1);
    // Clearing the path makes the next getWritablePath work out the default again, which is why
    // this call follows each change of the environment.
    fu->setWritablePath("");
    EXPECT_EQ(fu->getWritablePath(), dir.path() + "env/");
    EXPECT_TRUE(isDirectory(dir.path() + "env"));

    ::unsetenv("TUMBLEROO_WRITABLE_PATH");
    ::setenv("HOME", (dir.path() + "home").c_str(), 1);
    fu->setWritablePath("");
    // With the variable unset, the folder name is placed under HOME. Neither home nor the folder
    // in it existed, so both levels are created.
    EXPECT_EQ(fu->getWritablePath(), dir.path() + "home/.tumbleroo/");
    EXPECT_TRUE(isDirectory(dir.path() + "home/.tumbleroo"));

    // Back to the engine's own default: no variable is read.
    fu->setWritablePathDefault("", "");
    ::setenv("TUMBLEROO_WRITABLE_PATH", (dir.path() + "env").c_str(), 1);
    fu->setWritablePath("");
    // The variable is set again but no longer named, so it is ignored and HOME decides.
    EXPECT_EQ(fu->getWritablePath(), dir.path() + "home/.engine/");
    ::unsetenv("TUMBLEROO_WRITABLE_PATH");

    // If it was not set before, nothing remains to do, as it has just been removed.
    if (oldWritable)
        ::setenv("TUMBLEROO_WRITABLE_PATH", savedWritable.c_str(), 1);
    if (oldHome) {
        ::setenv("HOME", savedHome.c_str(), 1);
    } else {
        ::unsetenv("HOME");
    }
}
