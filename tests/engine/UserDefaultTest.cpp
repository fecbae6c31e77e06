/*
 * Checks how the key-value store moves between memory and its file, and what it does when that
 * file is damaged or cannot be written. Setters change memory, flush writes the entire set of
 * entries as tab-separated lines, and setting the path or reloading replaces memory with what is
 * on disk. The tests rely on that last step to prove that a value really came from the file. The
 * store is a shared instance, so the fixture points it at a fresh temporary directory for each
 * test and detaches it afterwards.
 */
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <string>
#include <vector>

using engine::FileUtils;
using engine::UserDefault;

namespace {

class UserDefaultTest : public testing::Test {
protected:
    void SetUp() override {
        store = UserDefault::getInstance();
        FileUtils::getInstance()->setWritablePath(dir.path());
        storePath = dir.file("UserDefault.kv");
        store->setFilePath(storePath);
    }
    // Both objects are shared instances that outlast the fixture, so they must let go of the
    // temporary directory before its member is destroyed.
    void TearDown() override {
        store->setFilePath("");
        FileUtils::getInstance()->setWritablePath("");
    }

    // Lists the directory without its two dot entries, so a leftover temporary file shows up
    // whatever its name. The order is whatever readdir gives, and a directory that cannot be
    // opened yields an empty list.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        if (DIR* d = ::opendir(dir.path().c_str())) {
            while (dirent* e = ::readdir(d)) {
                const std::string name = e->d_name;
                if (name != "." && name != "..")
                    names.push_back(name);
            }
            ::closedir(d);
        }
        return names;
    }

    TempDir dir;
    UserDefault* store = nullptr;
    std::string storePath;
};

bool fileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

}  // namespace

TEST_F(UserDefaultTest, ValuesSurviveReopeningTheFile) {
    // Tabs and newlines separate fields and records in the file, so they must be escaped in keys
    // and values. The text also holds a backslash followed by the letter n, which must not come
    // back as a newline.
    const std::string tricky = "line1\nline2\ttabbed \\ back\\slash\r\\n \xc3\xa9\x01";
    const std::string userdata = "{\"world\":\"world01\",\n\t\"cleared\":[\"stage.w1.s1\"]}";
    store->setBoolForKey("muted", true);
    store->setBoolForKey("gone_review", false);
    store->setStringForKey("userdata", userdata);
    store->setStringForKey("key\twith\ntabs\\", tricky);
    store->setStringForKey("", "empty key");
    store->setIntegerForKey("count", -42);
    ASSERT_TRUE(store->flush());

    // Setting the same path again drops the values in memory and reads the file. The boolean
    // defaults below are the opposite of what was stored, so a lost entry cannot pass unnoticed.
    store->setFilePath(storePath);
    EXPECT_TRUE(store->getBoolForKey("muted", false));
    EXPECT_FALSE(store->getBoolForKey("gone_review", true));
    EXPECT_EQ(store->getStringForKey("userdata", ""), userdata);
    EXPECT_EQ(store->getStringForKey("key\twith\ntabs\\", ""), tricky);
    EXPECT_EQ(store->getStringForKey("", ""), "empty key");
    EXPECT_EQ(store->getIntegerForKey("count", 0), -42);
    // An unescaped tab would split the longer key after its first three letters and create this
    // entry.
    EXPECT_EQ(store->getStringForKey("key", "none"), "none");
}

TEST_F(UserDefaultTest, NothingReachesDiskBeforeFlushAndFlushWritesAtOnce) {
    store->setBoolForKey("local_push_added", true);
    EXPECT_FALSE(fileExists(storePath));
    // Reloading discards the unflushed value, which is why local_push_added is also absent from
    // the exact file contents checked below.
    store->reload();
    EXPECT_FALSE(store->getBoolForKey("local_push_added", false));

    store->setStringForKey("FB_CURRENT_USER_ID", "1234");
    ASSERT_TRUE(store->flush());
    // The whole file is there right after the call, and no temporary is left.
    EXPECT_EQ(FileUtils::getInstance()->getStringFromFile(storePath), "FB_CURRENT_USER_ID\t1234\n");
    EXPECT_EQ(entries(), std::vector<std::string>{"UserDefault.kv"});

    // A later flush replaces the file as a whole.
    store->setStringForKey("FB_CURRENT_USER_ID", "5678");
    store->setBoolForKey("muted", false);
    ASSERT_TRUE(store->flush());
    EXPECT_EQ(FileUtils::getInstance()->getStringFromFile(storePath),
              "FB_CURRENT_USER_ID\t5678\nmuted\tfalse\n");
}

TEST_F(UserDefaultTest, DefaultFileLiesInTheWritableDirectory) {
    store->setFilePath("");
    store->setStringForKey("a", "b");
    // The file name is appended without a separator, so the writable path has to bring its own
    // trailing slash.
    EXPECT_EQ(store->getFilePath(), dir.path() + "UserDefault.kv");
    ASSERT_TRUE(store->flush());
    EXPECT_TRUE(fileExists(dir.path() + "UserDefault.kv"));
}

TEST_F(UserDefaultTest, WrongKindsAndDamagedLinesFallBackToDefaults) {
    // Each line tests one rule: an unknown boolean word, a number with trailing letters, a line
    // with no tab, a number beyond 32 bits, and a last line without a newline, which still counts.
    dir.write("UserDefault.kv", "muted\tyes\ncount\t12abc\nbroken line\nbig\t99999999999\nok\tfine");
    // The capture must exist before the path is set, because that is when the file is parsed and
    // the warning logged.
    LogCapture capture;
    store->setFilePath(storePath);
    // Asking with both defaults shows that "yes" is read as neither true nor false.
    EXPECT_TRUE(store->getBoolForKey("muted", true));
    EXPECT_FALSE(store->getBoolForKey("muted", false));
    EXPECT_EQ(store->getIntegerForKey("count", 3), 3);
    EXPECT_EQ(store->getIntegerForKey("big", 4), 4);
    EXPECT_EQ(store->getStringForKey("ok", ""), "fine");
    EXPECT_EQ(store->getStringForKey("broken line", "gone"), "gone");
    EXPECT_TRUE(capture.contains("malformed")) << capture.dump();
}

// A full disk, as a file-size limit gives it even to root: the write fails,
// the old file stays whole and no temporary file is left behind.
TEST_F(UserDefaultTest, AFailedWriteLeavesTheOldFileWhole) {
    store->setStringForKey("userdata", "old");
    ASSERT_TRUE(store->flush());
    const std::vector<std::string> before = entries();

    LogCapture capture;
    // The 4096-byte value cannot fit under the 512-byte limit set below, so the write is bound to
    // fail partway.
    store->setStringForKey("userdata", std::string(4096, 'n'));
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // Lowering just the soft limit lets the process raise it again afterwards without privileges.
    small.rlim_cur = 512;
    // By default SIGXFSZ ends the process; when it is ignored, the write returns an error that
    // flush can report.
    void (*oldHandler)(int) = ::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is stored so that the limit and the signal handler are restored before it is
    // checked.
    const bool flushed = store->flush();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(flushed);
    EXPECT_TRUE(capture.contains(engine::LogLevel::Error, "UserDefault", "cannot write")) << capture.dump();
    EXPECT_EQ(entries(), before);
    store->setFilePath(storePath);  // reads the file again
    EXPECT_EQ(store->getStringForKey("userdata", ""), "old");
}

TEST_F(UserDefaultTest, FlushIntoAMissingFolderFailsAndSaysSo) {
    LogCapture capture;
    store->setFilePath(dir.file("no/such/folder/UserDefault.kv"));
    store->setBoolForKey("muted", true);
    EXPECT_FALSE(store->flush());
    EXPECT_TRUE(capture.contains(engine::LogLevel::Error, "UserDefault", "no/such/folder")) << capture.dump();
    // A failed flush leaves the value in memory, so it can still be read and flushed later.
    EXPECT_TRUE(store->getBoolForKey("muted", false));
}
