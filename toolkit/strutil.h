#pragma once

#include <cstdarg>
#include <string>
#include <vector>

// Small stateless functions on byte strings. Character classes and case are
// ASCII only, whatever the process locale.
namespace strutil {

std::string trimLeft(const std::string& text);
std::string trimRight(const std::string& text);
std::string trim(const std::string& text);
std::string toLower(const std::string& text);
std::string toUpper(const std::string& text);
std::string repeat(char c, int n);
std::string repeat(const std::string& s, int n);
bool startsWith(const std::string& text, const std::string& prefix);
bool endsWith(const std::string& text, const std::string& suffix);
bool contains(const std::string& text, const std::string& part);
bool equalsIgnoreCase(const std::string& a, const std::string& b);
std::string toString(bool value);
// printf into a text as long as the result; "" when printf fails.
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string formatv(const char* fmt, va_list args) __attribute__((format(printf, 1, 0)));
std::string replaceAll(const std::string& text, const std::string& from, const std::string& to);
std::vector<std::string> split(const std::string& text, const std::string& delimiters);

class Tokenizer {
public:
    static const std::string DEFAULT_DELIMITERS;

    explicit Tokenizer(const std::string& text);
    Tokenizer(const std::string& text, const std::string& delimiters);

    bool nextToken();
    bool nextToken(const std::string& delimiters);
    std::string getToken() const { return token_; }
    void reset() { offset_ = 0; }

private:
    std::size_t offset_ = 0;
    std::string text_;
    std::string token_;
    std::string delimiters_;
};

}  // namespace strutil
