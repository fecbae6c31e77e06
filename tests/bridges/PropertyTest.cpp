/*
 * Stores and reads typed values through QVGameProperty and checks the file that keeps them between
 * runs. A restart is imitated with JavaSide::reloadProperties(), which drops the values in memory
 * and reads the file again. The later tests damage or block that file and check that no stored
 * data is lost.
 */
#include <gtest/gtest.h>

#include <dirent.h>

#include <fstream>
#include <sstream>

#include "BridgeTest.h"
#include "QVGameProperty.h"

using testsupport::JavaSide;

using PropertyTest = BridgeTest;

TEST_F(PropertyTest, AMissingKeyAnswersTheCallersDefault) {
    auto* p = QVGameProperty::sharedInstance();
    EXPECT_EQ(p->getInt("never", 5), 5);
    EXPECT_EQ(p->getString("userdata", ""), "");
    EXPECT_EQ(p->getString("never", "fallback"), "fallback");
    EXPECT_TRUE(p->getBool("never", true));
    EXPECT_EQ(p->getDouble("never", 2.5), 2.5);
}

TEST_F(PropertyTest, EachTypeReadsBackAndAnotherTypeAnswersTheDefault) {
    auto* p = QVGameProperty::sharedInstance();
    p->setBool("b", true);
    p->setInt("i", -123456);
    p->setDouble("d", 0.1);
    p->setString("s", "text");
    EXPECT_TRUE(p->getBool("b", false));
    EXPECT_EQ(p->getInt("i", 0), -123456);
    EXPECT_EQ(p->getDouble("d", 0.0), 0.1);
    EXPECT_EQ(p->getString("s", ""), "text");

    // A value is not converted between types. Reading the number under "i" as text gives "def" and
    // not "-123456".
    EXPECT_EQ(p->getString("i", "def"), "def");
    EXPECT_EQ(p->getInt("s", 9), 9);
    EXPECT_FALSE(p->getBool("d", false));

    p->setString("i", "now text");  // a set replaces the key whatever its type
    EXPECT_EQ(p->getInt("i", 9), 9);
    EXPECT_EQ(p->getString("i", ""), "now text");
}

TEST_F(PropertyTest, ValuesTheJavaSideHoldsReachTheGame) {
    JavaSide::setStringProperty("userdata", "{\"coin\":3}");
    JavaSide::setBoolProperty("has_checked_eligible_social", true);
    JavaSide::setIntProperty("n", 42);
    JavaSide::setDoubleProperty("x", 0.25);
    auto* p = QVGameProperty::sharedInstance();
    EXPECT_EQ(p->getString("userdata", ""), "{\"coin\":3}");
    EXPECT_TRUE(p->getBool("has_checked_eligible_social", false));
    EXPECT_EQ(p->getInt("n", 0), 42);
    EXPECT_EQ(p->getDouble("x", 0), 0.25);
}

TEST_F(PropertyTest, StoredValuesSurviveARestartFromTheFile) {
    auto* p = QVGameProperty::sharedInstance();
    // The text mixes quotes, multi-byte characters and a backslash followed by the letter t. These
    // must be escaped in the file and restored exactly, without the last pair turning into a tab.
    const std::string save = "{\"coin\":10,\"nick\":\"\xEB\x8B\x89 \xF0\x9F\x98\x80\",\"tab\":\"a\\tb\"}";
    p->setString("userdata", save);
    p->setBool("prop_setting_chat_on", true);
    // A value this small would come back as zero if it were written with a fixed number of
    // decimals.
    p->setDouble("d", 1e-300);
    JavaSide::reloadProperties();
    EXPECT_EQ(p->getString("userdata", ""), save);
    EXPECT_TRUE(p->getBool("prop_setting_chat_on", false));
    EXPECT_EQ(p->getDouble("d", 0), 1e-300);
}

TEST_F(PropertyTest, AnUnreadableFileIsKeptAsideNotLost) {
    // The escape lacks its four hex digits, so the file cannot be parsed as properties.
    const std::string bad = "userdata=s:\\uZZZZ broken\n";
    writable.write("QVGameProperty.properties", bad);
    LogCapture log;
    JavaSide::reloadProperties();
    auto* p = QVGameProperty::sharedInstance();
    EXPECT_EQ(p->getString("userdata", "new"), "new");
    // Writing after the failed load must create a new file and leave the damaged one, now under
    // another name, untouched.
    p->setString("userdata", "fresh");

    std::string aside;
    DIR* d = opendir(writable.path().c_str());
    ASSERT_NE(d, nullptr);
    while (dirent* e = readdir(d)) {
        std::string name = e->d_name;
        // Only the start of the name is known here, so the folder is searched for it. rfind with
        // position 0 matches at the start alone.
        if (name.rfind("QVGameProperty.properties.unreadable-", 0) == 0) aside = name;
    }
    closedir(d);
    ASSERT_FALSE(aside.empty());
    std::ifstream in(writable.file(aside));
    std::stringstream s;
    s << in.rdbuf();
    EXPECT_EQ(s.str(), bad);
    EXPECT_EQ(p->getString("userdata", ""), "fresh");
}

// A write that cannot happen (here its new file cannot be made, which holds
// for root too) leaves the old file whole and says so.
TEST_F(PropertyTest, AFailedWriteLeavesTheOldFileWhole) {
    auto* p = QVGameProperty::sharedInstance();
    p->setString("userdata", "old");
    const std::string path = writable.file("QVGameProperty.properties");
    auto contents = [&path] {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    };
    const std::string before = contents();
    // The value is stored with a type letter, as "s:old", and the properties format puts a
    // backslash before the colon.
    ASSERT_NE(before.find("userdata=s\\:old"), std::string::npos) << before;
    // A folder with the name of the temporary file prevents that file from being created, whatever
    // rights the user has.
    writable.mkdir("QVGameProperty.properties.new");

    testing::internal::CaptureStderr();
    p->setString("userdata", "new");
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("W/QVGameProperty: cannot write"), std::string::npos) << said;
    EXPECT_EQ(contents(), before);
    // Reading the file again shows that the stored value is still "old", whatever memory held
    // after the failed write.
    JavaSide::reloadProperties();
    EXPECT_EQ(p->getString("userdata", ""), "old");
}

TEST_F(PropertyTest, ThePrivateKeyPrefixesOnlyWhenApplied) {
    auto* p = QVGameProperty::sharedInstance();
    p->setPrivateKey("p_");
    EXPECT_EQ(p->applyPrivateKey("key"), "p_key");
    p->setInt("key", 1);
    auto sets = JavaSide::calls("QVGameProperty.setInt");
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0].args[0], std::optional<std::string>("key"));
    // The object is shared, so the prefix would otherwise carry over into later tests.
    p->setPrivateKey("");
}
