#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

enum enclosure_type_t {
    ENCLOSURE_NONE = 1,
    ENCLOSURE_REQUIRED = 2,
    ENCLOSURE_OPTIONAL = 3,
};

// Reads delimited text rows from a file or from memory. The string tables are
// tab-separated with optional double quotes.
class csv_parser {
public:
    csv_parser() = default;
    ~csv_parser();
    csv_parser(const csv_parser&) = delete;
    csv_parser& operator=(const csv_parser&) = delete;

    // A 0 character changes nothing.
    void set_enclosed_char(char c, enclosure_type_t type);
    void set_field_term_char(char c);
    void set_line_term_char(char c);

    // Each answers false, with a line on stderr, when there is nothing to read.
    bool init(FILE* fp);
    bool init(const char* path);
    // The buffer stays the caller's and must outlive the reads.
    bool initWithBuffer(const unsigned char* data, long length);

    // The next row's fields; empty when no line is left.
    std::vector<std::string> get_row();

    char enclosed_char = 0;
    char escaped_char = '\\';
    char field_term_char = ',';
    char line_term_char = '\n';
    int enclosed_length = 0;
    int escaped_length = 1;
    int field_term_length = 1;
    int line_term_length = 1;
    int ignore_num_of_lines = 0;
    int record_count = 0;
    FILE* input_fp = nullptr;
    char* input_filename = nullptr;
    const unsigned char* input_buffer = nullptr;
    std::int64_t buffer_position = 0;
    std::int64_t buffer_length = 0;
    enclosure_type_t enclosure_type = ENCLOSURE_NONE;
    bool more_rows = false;

private:
    // The next line, terminator included, zero-terminated; false when none.
    bool _read_single_line(std::vector<char>& line);
    bool _read_from_buffer(std::vector<char>& line);
    bool _read_from_file(std::vector<char>& line);
    void _skip_lines();
    // `length` counts the terminating zero after the line.
    void _get_fields_without_enclosure(std::vector<std::string>& row, const char* line, std::size_t length) const;
    void _get_fields_with_enclosure(std::vector<std::string>& row, const char* line, std::size_t length) const;
    void _get_fields_with_optional_enclosure(std::vector<std::string>& row, const char* line, std::size_t length) const;
};
