/*
 * Checks how localized strings and forbidden words are read from tab-separated tables and how a
 * string lookup falls back. A test writes a table into the resource folder, sets the language and
 * asks a manager. A manager keeps what it has read, so renew() supplies a fresh one where a
 * changed file or language must take effect.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "GameDataFixture.h"

namespace {

const char* const kTable = "game-flingdrop-string.tsv";
const char* const kForbidden = "game-flingdrop-forbidden_string.tsv";
using Table = std::map<std::string, std::string>;

}  // namespace

// Returning the table by value lets forbiddenFor replace the manager on each call without touching
// an earlier result.
class StringTablesTest : public GameDataTest {
protected:
    void SetUp() override {
        GameDataTest::SetUp();
        useResourceRoot();
    }
    // The forbidden table as read for a language, through a fresh manager.
    Table forbiddenFor(const std::string& language, const std::string& text) {
        resources.write(kForbidden, text);
        NoloUtil::setCurrentLanguageCode(language);
        return renew()->getForbiddenStringTable();
    }
};

TEST_F(StringTablesTest, TheLanguageChoosesTheColumn) {
    const std::string text = "id\ten\tko\nhello\tHello\t안녕\n";
    EXPECT_EQ(forbiddenFor("ko", text), (Table{{"hello", "안녕"}}));
    // French has no column here, so the English one is used.
    EXPECT_EQ(forbiddenFor("fr", text), (Table{{"hello", "Hello"}}));
    EXPECT_EQ(forbiddenFor("en", text), (Table{{"hello", "Hello"}}));
    // "id" is also the language code of Indonesian, so the key column is chosen and each key
    // becomes its own text.
    EXPECT_EQ(forbiddenFor("id", text), (Table{{"hello", "hello"}}));
    // A later column of the language wins; "en" may stand anywhere.
    EXPECT_EQ(forbiddenFor("ko", "id\tko\ten\tko\nk\ta\tb\tc\n"), (Table{{"k", "c"}}));
    EXPECT_EQ(forbiddenFor("fr", "id\tko\ten\nk\ta\tb\n"), (Table{{"k", "b"}}));
}

TEST_F(StringTablesTest, RowsAsTheTableHoldsThem) {
    const std::string text =
        "id\ten\tko\n"
        "dup\tfirst\t하나\n"
        "dup\tsecond\t둘\n"
        "short\tonly\n"
        "\n"
        "quoted\t\"Quoted\"\t\"따옴\"\n"
        "cr\tCR\t캐리지\r\n"
        "pipe\tA|B\t가|나\n"
        "last\tLast\t마지막";  // no final line feed: the last field is lost
    // The first of two equal keys wins, a row without the chosen field is left out, and quotes are
    // stripped. Rows split at the line feed only, so the carriage return stays in the final field.
    EXPECT_EQ(forbiddenFor("ko", text),
              (Table{{"dup", "하나"}, {"quoted", "따옴"}, {"cr", "캐리지\r"}, {"pipe", "가|나"}}));
    // In English "short" has its field, "cr" is free of the carriage return, and "last" survives
    // because a tab ends its field.
    EXPECT_EQ(forbiddenFor("en", text), (Table{{"dup", "first"},
                                               {"short", "only"},
                                               {"quoted", "Quoted"},
                                               {"cr", "CR"},
                                               {"pipe", "A|B"},
                                               {"last", "Last"}}));
    EXPECT_TRUE(forbiddenFor("ko", "").empty());
    EXPECT_TRUE(forbiddenFor("ko", "id\ten\tko\n").empty());
}

TEST_F(StringTablesTest, LookupOrder) {
    resources.write(kTable, "id\ten\tko\nok\tOK\t확인\ncancel\tCancel\t취소\nfree\tFree\t무료\n");
    // Catalogue strings come before the table, but an empty one does not count: "free" falls
    // through to the table. A key found in neither is returned as it is.
    dm->parseGameDataFromJSON(R"({"string": {"en": {"ok": "Okay!", "free": ""}}})");
    EXPECT_EQ(dm->getLocalizedString("ok"), "Okay!");
    EXPECT_EQ(dm->getLocalizedString("cancel"), "Cancel");
    EXPECT_EQ(dm->getLocalizedString("free"), "Free");
    EXPECT_EQ(dm->getLocalizedString("unknown.key"), "unknown.key");
    EXPECT_EQ(dm->getLocalizedString(""), "");

    // The table is read once, at the first lookup.
    resources.write(kTable, "id\ten\tko\ncancel\tChanged\t바뀜\n");
    NoloUtil::setCurrentLanguageCode("ko");
    // Neither the rewritten file nor the new language changes an answer once this manager has read
    // its table.
    EXPECT_EQ(dm->getLocalizedString("cancel"), "Cancel");
    EXPECT_EQ(renew()->getLocalizedString("cancel"), "바뀜");
}

TEST_F(StringTablesTest, MissingOrEmptyTables) {
    EXPECT_EQ(dm->getLocalizedString("ok"), "ok");
    resources.write(kTable, "id\ten\nok\tOK\n");
    EXPECT_EQ(dm->getLocalizedString("ok"), "ok");  // not read again

    resources.write(kTable, "");
    EXPECT_EQ(renew()->getLocalizedString("ok"), "ok");

    // The forbidden table is tried again while it is empty.
    EXPECT_TRUE(dm->getForbiddenStringTable().empty());
    resources.write(kForbidden, "id\ten\tko\nbadword\tbadword\tbadword\n");
    EXPECT_EQ(dm->getForbiddenStringTable().size(), 1u);
    resources.write(kForbidden, "id\ten\tko\na\ta\ta\nb\tb\tb\n");
    // One row was enough to end the retries, so the longer file is not read.
    EXPECT_EQ(dm->getForbiddenStringTable().size(), 1u);
    EXPECT_EQ(&dm->getForbiddenStringTable(), &dm->getForbiddenStringTable());
}
