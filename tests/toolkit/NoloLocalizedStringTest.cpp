#include <gtest/gtest.h>

#include <string>

#include "NoloLocalizedString.h"
#include "NoloUtil.h"
#include "support/FrameDriver.h"
#include "support/LogCapture.h"
#include "support/ResourceScope.h"
#include "support/TempDir.h"

namespace {

// The value as text, or "<null>" for a key without an entry.
std::string valueOf(const NoloLocalizedString& table, const std::string& key) {
    const char* value = table.getString(key);
    return value ? value : "<null>";
}

}  // namespace

// strings.xml beside strings-de.xml and strings-fr.xml (not well-formed),
// read through the resource root.
class NoloLocalizedStringTest : public testsupport::EngineTest {
protected:
    void TearDown() override {
        NoloUtil::setCurrentLanguageCode("");
        EngineTest::TearDown();
    }
    ResourceScope resources{std::string(TUMBLEROO_FIXTURES_DIR) + "/strings/"};
};

TEST_F(NoloLocalizedStringTest, TheLanguageFileReplacesTheBaseFilesEntries) {
    NoloUtil::setCurrentLanguageCode("de");
    struct Case {
        const char* code;  // null: the current language
        const char* title;
        const char* nameless;
    } cases[] = {
        {"de", "Hallo", "ohne Namen"},
        {nullptr, "Hallo", "ohne Namen"},
        {"xx", "Hello", "<null>"},  // no such file
        {"", "Hello", "<null>"},    // the base file only
    };
    for (const auto& c : cases) {
        const std::string code = c.code ? c.code : "(null)";
        auto table = NoloLocalizedString::createFromXml("strings.xml", c.code);
        EXPECT_EQ(valueOf(*table, "title"), c.title) << code;
        // A nameless element first in the language file has the empty key.
        EXPECT_EQ(valueOf(*table, ""), c.nameless) << code;
        // The base file's entries stay where the language file has none.
        EXPECT_EQ(valueOf(*table, "tom"), "Tom & Jerry") << code;
    }
}

TEST_F(NoloLocalizedStringTest, EntriesOfTheBaseFile) {
    auto table = NoloLocalizedString::createFromXml("strings.xml", "");
    struct Case {
        const char* key;
        const char* value;
    } cases[] = {
        {"lines", "a\nb"},      {"escapes", "x\ty's \\q\\"},  // a backslash before anything else stays
        {"nested", "deep"},                                   // wherever the element stands
        {"before", "nameless"},                               // a nameless element writes under the key before it
        {"twice", "new"},                                     // the later value wins
        {"tom", "Tom & Jerry"},                               // text that comes in pieces is joined
        {"empty", "<null>"},                                  // no text, no entry
        {"missing", "<null>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(valueOf(*table, c.key), c.value) << c.key;
}

TEST_F(NoloLocalizedStringTest, AFileThatIsNotWellFormedAddsNothing) {
    auto broken = NoloLocalizedString::createFromXml("strings-fr.xml", "");
    EXPECT_EQ(valueOf(*broken, "title"), "<null>");
    EXPECT_EQ(valueOf(*broken, "only_fr"), "<null>") << "read before the fault";

    // As a language file it leaves the base file's entries as they are.
    auto table = NoloLocalizedString::createFromXml("strings.xml", "fr");
    EXPECT_EQ(valueOf(*table, "title"), "Hello");
    EXPECT_EQ(valueOf(*table, "only_fr"), "<null>");

    // Missing files add nothing and report nothing.
    LogCapture log;
    auto none = NoloLocalizedString::createFromXml("no-such-file.xml", "de");
    EXPECT_EQ(valueOf(*none, "title"), "<null>");
    EXPECT_TRUE(log.lines().empty()) << log.dump();
}

TEST_F(NoloLocalizedStringTest, LoadingAgainAddsAndReplaces) {
    TempDir dir;
    const std::string extra =
        dir.write("extra", "<r><string name=\"title\">Hi</string><string name=\"more\">m</string></r>");

    NoloLocalizedString* shared = NoloLocalizedString::sharedInstance();
    EXPECT_EQ(NoloLocalizedString::sharedInstance(), shared);
    shared->loadXml("strings.xml", "de");
    shared->loadXml(extra, "de");
    EXPECT_EQ(valueOf(*shared, "title"), "Hi");
    EXPECT_EQ(valueOf(*shared, "more"), "m");
    EXPECT_EQ(valueOf(*shared, "lines"), "a\nb");
}
