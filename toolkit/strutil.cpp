/*
 * Byte-string helpers that return new strings and leave their arguments unchanged, plus a
 * tokenizer that keeps a position between calls. The case and trim functions work through the
 * character helpers below, so bytes outside ASCII pass through untouched. Formatting with variable
 * arguments goes through formatv, which retries with a larger buffer until the result fits. split
 * drives a Tokenizer to its end, so both follow the same rules for delimiters.
 */
#include "strutil.h"

#include <cstdio>

namespace strutil {

namespace {
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
}  // namespace

const std::string Tokenizer::DEFAULT_DELIMITERS = " \t\n\r";

std::string trimLeft(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && isSpace(text[i])) ++i;
    return text.substr(i);
}

std::string trimRight(const std::string& text) {
    std::size_t n = text.size();
    while (n > 0 && isSpace(text[n - 1])) --n;
    return text.substr(0, n);
}

std::string trim(const std::string& text) { return trimRight(trimLeft(text)); }

std::string toLower(const std::string& text) {
    std::string out = text;
    for (char& c : out) c = lower(c);
    return out;
}

std::string toUpper(const std::string& text) {
    std::string out = text;
    for (char& c : out) c = upper(c);
    return out;
}

std::string repeat(char c, int n) { return n > 0 ? std::string(static_cast<std::size_t>(n), c) : std::string(); }

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

bool startsWith(const std::string& text, const std::string& prefix) { return text.find(prefix) == 0; }

bool endsWith(const std::string& text, const std::string& suffix) {
    // Must come first: for "ab" and "abc" the subtraction below would wrap to npos, which equals
    // rfind's not-found result, and the answer would be true.
    if (suffix.size() > text.size()) return false;
    return text.rfind(suffix) == text.size() - suffix.size();
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

bool equalsIgnoreCase(const std::string& a, const std::string& b) { return toLower(a) == toLower(b); }

std::string toString(bool value) { return value ? "true" : "false"; }

std::string format(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string out = formatv(fmt, args);
    va_end(args);
    return out;
}

std::string formatv(const char* fmt, va_list args) {
    // Starts small and grows to the length printf reports.
    std::size_t room = 100;
    std::string out;
    while (true) {
        out.assign(room, '\0');
        va_list copy;
        // vsnprintf uses up the list it is given, so each attempt needs its own copy.
        va_copy(copy, args);
        int n = std::vsnprintf(&out[0], room, fmt, copy);
        va_end(copy);
        if (n < 0) {
            room *= 2;
            if (room > (1u << 24)) return std::string();
            continue;
        }
        // n leaves out the terminating zero: 99 characters fit in a room of 100, while 100 need
        // another pass with 101.
        if (static_cast<std::size_t>(n) < room) {
            out.resize(static_cast<std::size_t>(n));
            return out;
        }
        room = static_cast<std::size_t>(n) + 1;
    }
}

std::string replaceAll(const std::string& text, const std::string& from, const std::string& to) {
    std::string out = text;
    // An empty pattern matches at every position, so the loop would never end.
    if (from.empty()) return out;
    std::size_t pos = 0;
    while ((pos = out.find(from, pos)) != std::string::npos) {
        out.replace(pos, from.size(), to);
        // Steps over the inserted text, so replacing "a" with "aa" ends.
        pos += to.size();
    }
    return out;
}

std::vector<std::string> split(const std::string& text, const std::string& delimiters) {
    std::vector<std::string> out;
    Tokenizer tokenizer(text, delimiters);
    while (tokenizer.nextToken()) out.push_back(tokenizer.getToken());
    return out;
}

Tokenizer::Tokenizer(const std::string& text) : text_(text), delimiters_(DEFAULT_DELIMITERS) {}

Tokenizer::Tokenizer(const std::string& text, const std::string& delimiters)
    : text_(text), delimiters_(delimiters) {}

bool Tokenizer::nextToken() { return nextToken(delimiters_); }

// Skips leading delimiters, so "a,,b" split on "," gives "a" and "b" with no empty token between.
// On false, token_ keeps the previous token.
bool Tokenizer::nextToken(const std::string& delimiters) {
    std::size_t start = text_.find_first_not_of(delimiters, offset_);
    if (start == std::string::npos) {
        offset_ = text_.size();
        return false;
    }
    std::size_t end = text_.find_first_of(delimiters, start);
    if (end == std::string::npos) end = text_.size();
    token_ = text_.substr(start, end - start);
    // Stops on the delimiter, not after it. With "a=b;c", asking for "=" and then ";" gives "a"
    // and then "=b".
    offset_ = end;
    return true;
}

}  // namespace strutil
