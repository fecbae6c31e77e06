/*
 * Turns delimited text into rows of strings, one line per get_row call. The text comes from
 * input_fp when that is set and from the memory buffer otherwise, so an init call has to come
 * first. Separators and ignore_num_of_lines must be set before it, because init already reads past
 * the ignored lines. get_row fetches a line with its terminator, adds a zero and passes it to the
 * splitter that enclosure_type selects. more_rows turns false as soon as the source is used up.
 */
#include "csv_parser.h"

#include <cstdlib>
#include <cstring>

csv_parser::~csv_parser() {
    if (input_fp) std::fclose(input_fp);
    std::free(input_filename);
}

void csv_parser::set_enclosed_char(char c, enclosure_type_t type) {
    if (c == 0) return;
    enclosed_char = c;
    enclosure_type = type;
    enclosed_length = 1;
}

void csv_parser::set_field_term_char(char c) {
    if (c == 0) return;
    field_term_char = c;
    field_term_length = 1;
}

void csv_parser::set_line_term_char(char c) {
    if (c == 0) return;
    line_term_char = c;
    line_term_length = 1;
}

bool csv_parser::init(FILE* fp) {
    if (!fp) {
        std::fprintf(stderr, "Fatal error : unable to open input file from file pointer\n");
        return false;
    }
    // From here the stream belongs to the parser, whose destructor closes it; the caller must not
    // close it too.
    input_fp = fp;
    std::rewind(input_fp);
    more_rows = true;
    _skip_lines();
    return true;
}

bool csv_parser::init(const char* path) {
    if (!path || path[0] == '\0') {
        std::fprintf(stderr, "Fatal error : invalid input file %s\n", path ? path : "");
        return false;
    }
    // Both the copy and the new stream are obtained before a member changes, so a failure leaves
    // the parser on its former input.
    char* copy = strdup(path);
    if (!copy) {
        std::fprintf(stderr, "Fatal error : unable to allocate memory for file name buffer %s\n", path);
        return false;
    }
    FILE* fp = std::fopen(path, "r");
    if (!fp) {
        std::fprintf(stderr, "Fatal error : unable to open input file %s\n", path);
        std::free(copy);
        return false;
    }
    std::free(input_filename);
    input_filename = copy;
    if (input_fp) std::fclose(input_fp);
    input_fp = fp;
    more_rows = true;
    _skip_lines();
    return true;
}

bool csv_parser::initWithBuffer(const unsigned char* data, long length) {
    input_buffer = data;
    // Null data or a length of zero or less is stored as length 0; the call still answers true and
    // the first read then finds nothing.
    buffer_length = (data && length > 0) ? length : 0;
    buffer_position = 0;
    more_rows = true;
    _skip_lines();
    return true;
}

std::vector<std::string> csv_parser::get_row() {
    std::vector<std::string> row;
    std::vector<char> line;
    if (!_read_single_line(line)) return row;
    ++record_count;
    // The splitters see the line and the zero after it.
    const std::size_t length = line.size();
    switch (enclosure_type) {
        case ENCLOSURE_NONE:
            _get_fields_without_enclosure(row, line.data(), length);
            break;
        case ENCLOSURE_REQUIRED:
            _get_fields_with_enclosure(row, line.data(), length);
            break;
        default:
            _get_fields_with_optional_enclosure(row, line.data(), length);
            break;
    }
    return row;
}

bool csv_parser::_read_single_line(std::vector<char>& line) {
    line.clear();
    // An open file takes precedence over a buffer.
    bool read = input_fp ? _read_from_file(line) : _read_from_buffer(line);
    if (!read) return false;
    line.push_back('\0');
    return true;
}

bool csv_parser::_read_from_buffer(std::vector<char>& line) {
    if (!input_buffer || buffer_position >= buffer_length) {
        more_rows = false;
        return false;
    }
    const unsigned char* start = input_buffer + buffer_position;
    const std::int64_t left = buffer_length - buffer_position;
    const void* found = std::memchr(start, static_cast<unsigned char>(line_term_char), static_cast<std::size_t>(left));
    // The count includes the terminator: "ab\ncd" yields 3 bytes first, then the remaining 2
    // because no terminator is found.
    std::int64_t count = found ? (static_cast<const unsigned char*>(found) - start) + 1 : left;
    line.assign(reinterpret_cast<const char*>(start), reinterpret_cast<const char*>(start) + count);
    buffer_position += count;
    if (buffer_position >= buffer_length) more_rows = false;
    return true;
}

bool csv_parser::_read_from_file(std::vector<char>& line) {
    // The first pass only counts characters; the second fetches them in one read from this
    // position.
    long start = std::ftell(input_fp);
    std::size_t count = 0;
    bool terminated = false;
    int c;
    while ((c = std::fgetc(input_fp)) != EOF) {
        ++count;
        if (static_cast<char>(c) == line_term_char) {
            terminated = true;
            break;
        }
    }
    if (!terminated) {
        more_rows = false;
        // The end of the file with no characters means no line, while a last line lacking its
        // terminator is still returned.
        if (count == 0) return false;
    } else if (more_rows && std::fgetc(input_fp) == EOF) {
        // Looks one character ahead to learn whether this was the last line; the seek below undoes
        // the extra read.
        more_rows = false;
    }
    // Read the line again from its start, so the file is left just after it.
    line.resize(count);
    if (start < 0 || std::fseek(input_fp, start, SEEK_SET) != 0 ||
        std::fread(line.data(), 1, count, input_fp) != count) {
        more_rows = false;
        line.clear();
        return false;
    }
    return true;
}

void csv_parser::_skip_lines() {
    // The sign is ignored, so -2 skips two lines just as 2 does. Widening first keeps the smallest
    // int from overflowing.
    const long long limit = std::llabs(static_cast<long long>(ignore_num_of_lines));
    std::vector<char> line;
    for (long long skipped = 0; skipped < limit && more_rows; ++skipped)
        _read_single_line(line);
    record_count = 0;
}

void csv_parser::_get_fields_without_enclosure(std::vector<std::string>& row, const char* line,
                                               std::size_t length) const {
    std::size_t field_start = 0;
    // "a,,b\n" gives "a", an empty field and "b", the last one closed by the line terminator.
    for (std::size_t i = 0; i < length; ++i) {
        if (line[i] == field_term_char) {
            row.emplace_back(line + field_start, i - field_start);
            field_start = i + 1;
        } else if (line[i] == line_term_char) {
            row.emplace_back(line + field_start, i - field_start);
            return;
        }
    }
}

void csv_parser::_get_fields_with_enclosure(std::vector<std::string>& row, const char* line, std::size_t length) const {
    // The zero after the line is not part of it.
    const std::size_t end = length > 0 ? length - 1 : 0;
    bool open = false;
    bool any = false;
    std::size_t field_start = 0;
    for (std::size_t i = 0; i < end; ++i) {
        if (line[i] != enclosed_char) continue;
        // An enclosure character after the escape character belongs to the field, and the escape
        // character stays in the text.
        if (i > 0 && line[i - 1] == escaped_char) continue;
        if (!open) {
            open = true;
            field_start = i + 1;
        } else {
            // Text between a closing and the next opening character is dropped.
            row.emplace_back(line + field_start, i - field_start);
            open = false;
            any = true;
        }
    }
    if (open) {
        // Without a closing character the field runs to the end of the line, terminator included.
        row.emplace_back(line + field_start, end - field_start);
    } else if (!any) {
        row.emplace_back(line, end);
    }
}

void csv_parser::_get_fields_with_optional_enclosure(std::vector<std::string>& row, const char* line,
                                                     std::size_t length) const {
    _get_fields_without_enclosure(row, line, length);
    for (std::string& field : row) {
        // Stripping follows splitting, so a separator inside quotes still divides the field. A
        // size of 3 is the least that leaves text: "a" in quotes becomes a, a bare pair of quotes
        // stays.
        if (field.size() >= 3 && field.front() == enclosed_char && field.back() == enclosed_char)
            field = field.substr(1, field.size() - 2);
    }
}
