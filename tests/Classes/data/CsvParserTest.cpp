/*
 * Pins down how csv_parser cuts text into rows and fields, whether the input is memory, a path or
 * an open handle. The helpers attach an input, set the delimiters and then call get_row for as
 * long as more_rows holds, so a test can compare whole tables of strings. Several expectations
 * record results a caller may not expect, such as a last field lost for want of a line feed.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "csv_parser.h"
#include "support/TempDir.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

void configure(csv_parser& parser, enclosure_type_t mode, char field) {
    parser.set_enclosed_char('"', mode);
    parser.set_field_term_char(field);
    parser.set_line_term_char('\n');
}

// Relies on more_rows turning false once the input is used up. It starts out true even for an
// empty input, which therefore yields one row without fields.
Rows readAll(csv_parser& parser) {
    Rows rows;
    while (parser.more_rows)
        rows.push_back(parser.get_row());
    return rows;
}

Rows fromBuffer(const std::string& text, enclosure_type_t mode, char field = ',', int skip = 0) {
    csv_parser parser;
    // The skip count is set before the input is attached, the delimiters after it but before the
    // first row is read.
    parser.ignore_num_of_lines = skip;
    parser.initWithBuffer(reinterpret_cast<const unsigned char*>(text.data()), static_cast<long>(text.size()));
    configure(parser, mode, field);
    return readAll(parser);
}

}  // namespace

TEST(CsvParserTest, LinesAcrossTheThreeModes) {
    // In NONE mode quotes and carriage returns are plain text. In REQUIRED mode only quoted text
    // makes a field, and without a closing quote the field runs on through the line feed; a
    // backslash keeps a quote from closing the field and stays in the result. In OPTIONAL mode the
    // outer quotes go, so three quotes leave one, but a bare pair stays as it is.
    struct {
        const char* line;
        enclosure_type_t mode;
        std::vector<std::string> fields;
    } cases[] = {
        {"a,b,c\n", ENCLOSURE_NONE, {"a", "b", "c"}},
        // Without a line feed the text after the last terminator is lost.
        {"a,b,c", ENCLOSURE_NONE, {"a", "b"}},
        {"a,,c\r\n", ENCLOSURE_NONE, {"a", "", "c\r"}},
        {"\n", ENCLOSURE_NONE, {""}},
        {"\"q\",x\n", ENCLOSURE_NONE, {"\"q\"", "x"}},
        {"\"x\",\"y,z\"\n", ENCLOSURE_REQUIRED, {"x", "y,z"}},
        {"plain,text\n", ENCLOSURE_REQUIRED, {"plain,text\n"}},
        {"\"a\" \"b\" \"open,rest\n", ENCLOSURE_REQUIRED, {"a", "b", "open,rest\n"}},
        {"\"a\\\"b\"\n", ENCLOSURE_REQUIRED, {"a\\\"b"}},
        {"\"word\",x,\"\",,\"\"\"\n", ENCLOSURE_OPTIONAL, {"word", "x", "\"\"", "", "\""}},
        // A terminator inside quotes still ends the field.
        {"\"a,b\"\n", ENCLOSURE_OPTIONAL, {"\"a", "b\""}},
        {"\"end\"", ENCLOSURE_OPTIONAL, {}},
    };
    for (const auto& c : cases) {
        Rows rows = fromBuffer(c.line, c.mode);
        // Stops the test before rows[0] is touched if no row came back. Even the input that yields
        // no field gives one row.
        ASSERT_EQ(rows.size(), 1u) << c.line;
        EXPECT_EQ(rows[0], c.fields) << c.line;
    }
}

TEST(CsvParserTest, RowsCountsAndSkippedLines) {
    const std::string text = "id\ten\tko\nk1\tone\t하나\nk2\ttwo\t둘\n";
    Rows expected = {{"id", "en", "ko"}, {"k1", "one", "하나"}, {"k2", "two", "둘"}};
    EXPECT_EQ(fromBuffer(text, ENCLOSURE_OPTIONAL, '\t'), expected);
    EXPECT_EQ(fromBuffer(text, ENCLOSURE_OPTIONAL, '\t', 1), Rows(expected.begin() + 1, expected.end()));
    // A negative count skips as many lines as its positive twin: -2 leaves only the k2 row.
    EXPECT_EQ(fromBuffer(text, ENCLOSURE_OPTIONAL, '\t', -2), Rows(expected.begin() + 2, expected.end()));
    // Skipping more lines than there are leaves no row at all, unlike an empty input, which gives
    // one row with no fields.
    EXPECT_TRUE(fromBuffer(text, ENCLOSURE_OPTIONAL, '\t', 9).empty());
    // An empty input still offers one read, which finds nothing.
    EXPECT_EQ(fromBuffer("", ENCLOSURE_OPTIONAL, '\t'), Rows{{}});

    csv_parser parser;
    parser.ignore_num_of_lines = 1;
    parser.initWithBuffer(reinterpret_cast<const unsigned char*>(text.data()), static_cast<long>(text.size()));
    EXPECT_EQ(parser.record_count, 0);
    // No delimiters are set here; the default line feed is enough to count rows. Of three lines
    // one is skipped and not counted, so two reads reach 2, and the read past the end adds
    // nothing.
    parser.get_row();
    parser.get_row();
    EXPECT_EQ(parser.record_count, 2);
    EXPECT_FALSE(parser.more_rows);
    EXPECT_TRUE(parser.get_row().empty());
    EXPECT_EQ(parser.record_count, 2);
}

TEST(CsvParserTest, FileInputReadsAsMemoryInput) {
    TempDir dir;
    const std::string texts[] = {
        "a,b\nc,d\n", "a,b\nc,d", "a,b\n\n\"x\",y\n", "single", "",
    };
    for (const std::string& text : texts) {
        const std::string path = dir.write("t.csv", text);
        csv_parser byPath;
        ASSERT_TRUE(byPath.init(path.c_str()));
        configure(byPath, ENCLOSURE_OPTIONAL, ',');
        Rows rows = readAll(byPath);
        EXPECT_EQ(rows, fromBuffer(text, ENCLOSURE_OPTIONAL)) << text;

        // A handle is rewound first.
        FILE* fp = std::fopen(path.c_str(), "r");
        ASSERT_NE(fp, nullptr);
        // Moves the handle past the first character. If init did not go back to the start, the
        // first row would begin with an empty field instead of "a".
        std::fgetc(fp);
        csv_parser byHandle;
        ASSERT_TRUE(byHandle.init(fp));
        configure(byHandle, ENCLOSURE_OPTIONAL, ',');
        EXPECT_EQ(readAll(byHandle), rows) << text;
    }
}

TEST(CsvParserTest, InitFailures) {
    TempDir dir;
    csv_parser parser;
    // The capture spans all three failing calls, so each message is searched for in the joined
    // text rather than compared whole.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(parser.init(static_cast<FILE*>(nullptr)));
    EXPECT_FALSE(parser.init(""));
    EXPECT_FALSE(parser.init(dir.file("missing.tsv").c_str()));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Fatal error : unable to open input file from file pointer\n"), std::string::npos);
    EXPECT_NE(err.find("Fatal error : invalid input file \n"), std::string::npos);
    EXPECT_NE(err.find("Fatal error : unable to open input file " + dir.file("missing.tsv") + "\n"), std::string::npos);
    // A failed init keeps no file name and leaves more_rows false, so a read loop after it does
    // not run.
    EXPECT_EQ(parser.input_filename, nullptr);
    EXPECT_FALSE(parser.more_rows);
}

TEST(CsvParserTest, ZeroCharactersChangeNothing) {
    csv_parser parser;
    // A zero character makes the whole call a no-op: the mode passed with it is dropped too, and
    // the type stays ENCLOSURE_NONE.
    parser.set_enclosed_char(0, ENCLOSURE_REQUIRED);
    parser.set_field_term_char(0);
    parser.set_line_term_char(0);
    EXPECT_EQ(parser.enclosure_type, ENCLOSURE_NONE);
    EXPECT_EQ(parser.enclosed_length, 0);
    EXPECT_EQ(parser.field_term_char, ',');
    EXPECT_EQ(parser.line_term_char, '\n');
    parser.set_enclosed_char('\'', ENCLOSURE_REQUIRED);
    EXPECT_EQ(parser.enclosed_length, 1);
    EXPECT_EQ(parser.enclosure_type, ENCLOSURE_REQUIRED);
}
