/*
 * Measures, cuts, splits and hashes texts without keeping any state. The counting, cutting and
 * inserting functions walk the bytes and act only at lead bytes, so a UTF-8 sequence is not torn
 * apart. The narrow and wide versions of ExtractToken and Split share one template each, and
 * GetColorByString builds on Split. Several loops stop at a zero byte, as C strings do.
 */
#include "StringUtil.h"

#include <cstdint>
#include <cstdlib>

#include "engine/text/Utf8.h"

namespace {

// Code points are counted by their lead bytes.
bool isLeadByte(unsigned char c) { return !engine::Utf8::isContinuation(c); }

template <typename Char>
bool isDelimiter(Char c, const std::basic_string<Char>& delimiters) {
    return delimiters.find(c) != std::basic_string<Char>::npos;
}

template <typename Char>
int extractToken(const std::basic_string<Char>& text, const std::basic_string<Char>& delimiters, Char* buffer,
                 int size, int start) {
    // Only a start of -1 lets a call that moves nothing succeed, with an empty token; with 0 or
    // more that is the end signal, -1.
    const bool fromStart = start == -1;
    int pos = fromStart ? 0 : start;
    const int length = static_cast<int>(text.size());
    while (pos < length && pos < size && text[pos] != 0 && isDelimiter(text[pos], delimiters)) ++pos;
    int out = 0;
    while (pos < size && pos < length && text[pos] != 0 && !isDelimiter(text[pos], delimiters)) {
        buffer[out++] = text[pos++];
    }
    // The bound applies to the position in the text, not to the token's length. Since out never
    // exceeds pos, passing this test also leaves room for the terminator.
    if ((!fromStart && pos == start) || pos >= size) return -1;
    buffer[out] = 0;
    return pos;
}

template <typename Char>
bool split(const std::basic_string<Char>& text, const std::basic_string<Char>& delimiters,
           std::vector<std::basic_string<Char>>& list) {
    constexpr int kSize = 2048;
    std::vector<Char> buffer(kSize + 1);
    // Starts at 0 rather than -1, so an empty text ends the loop at once. "a,b" gives the
    // positions 1 and 3, and the third call moves nothing and returns -1.
    int pos = 0;
    while (true) {
        int next = extractToken(text, delimiters, buffer.data(), kSize, pos);
        if (next == -1) break;
        // Trailing delimiters yield one empty token, which is dropped here.
        if (buffer[0] != 0) list.emplace_back(buffer.data());
        pos = next;
    }
    // The list is appended to, not cleared, so entries it held before also make this true.
    return !list.empty();
}

// A decimal with an optional sign and its leading digits; none gives 0.
int leadingNumber(const std::string& token) {
    std::size_t i = 0;
    bool negative = false;
    if (i < token.size() && (token[i] == '-' || token[i] == '+')) negative = token[i++] == '-';
    std::int64_t value = 0;
    while (i < token.size() && token[i] >= '0' && token[i] <= '9') {
        value = value * 10 + (token[i++] - '0');
        // Cutting to 32 bits at each digit keeps the next multiplication by ten far inside 64
        // bits, however long the number is.
        if (value > 0xFFFFFFFFLL) value &= 0xFFFFFFFFLL;  // only the low bits matter
    }
    return static_cast<int>(negative ? -value : value);
}

}  // namespace

int StringUtil::GetHashCode(const std::string& text) {
    // Unsigned arithmetic wraps at 32 bits by definition, so the result is the same everywhere. An
    // empty text gives the seed, 31.
    std::uint32_t h = 31;
    for (unsigned char c : text) {
        if (c == 0) break;
        h = (h * 54059u) ^ (static_cast<std::uint32_t>(c) * 76963u);
    }
    return static_cast<int>(h);
}

std::string StringUtil::TrimString(const std::string& text, const std::string& chars) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (chars.find(c) == std::string::npos) out.push_back(c);
    return out;
}

int StringUtil::GetStringCount(const std::string& text) {
    int count = 0;
    for (unsigned char c : text) {
        if (c == 0) break;
        if (isLeadByte(c)) ++count;
    }
    return count;
}

std::string StringUtil::TruncateString(const std::string& text, int n, const std::string& suffix) {
    if (n <= 1) return std::string();
    std::string out;
    int leads = 0;
    for (unsigned char c : text) {
        if (c == 0) break;
        // Stops at the nth lead byte, so the last kept code point has all its bytes: n = 3 keeps
        // "ab" of "abcd".
        if (isLeadByte(c) && ++leads == n) break;
        out.push_back(static_cast<char>(c));
    }
    if (!out.empty()) out += suffix;
    return out;
}

std::string StringUtil::InsertChar(const std::string& text, int n, char ch) {
    std::string out;
    out.reserve(text.size() + text.size() / (n > 1 ? n - 1 : 1) + 1);
    int count = 0;
    for (unsigned char c : text) {
        if (isLeadByte(c)) {
            ++count;
            if (count >= n) {
                out.push_back(ch);
                // The code point about to be written is the first of the next group. With n = 3
                // and '-', "abcde" becomes "ab-cd-e".
                count = 1;
            }
        }
        out.push_back(static_cast<char>(c));
    }
    return out;
}

int StringUtil::ExtractToken(const std::string& text, const std::string& delimiters, char* buffer, int size,
                             int start) {
    return extractToken(text, delimiters, buffer, size, start);
}

int StringUtil::ExtractToken(const std::wstring& text, const std::wstring& delimiters, wchar_t* buffer, int size,
                             int start) {
    return extractToken(text, delimiters, buffer, size, start);
}

bool StringUtil::Split(const std::string& text, const std::string& delimiters, std::vector<std::string>& list) {
    return split(text, delimiters, list);
}

bool StringUtil::Split(const std::wstring& text, const std::wstring& delimiters,
                       std::vector<std::wstring>& list) {
    return split(text, delimiters, list);
}

engine::Color3B StringUtil::GetColorByString(const std::string& text) {
    std::vector<std::string> parts;
    Split(text, " .,/", parts);
    if (parts.size() < 3) return engine::Color3B(0, 0, 0);
    // Keeps the low eight bits instead of clamping: 300 becomes 44 and -1 becomes 255.
    auto low8 = [](int v) { return static_cast<std::uint8_t>(static_cast<unsigned>(v) & 0xFF); };
    return engine::Color3B(low8(leadingNumber(parts[0])), low8(leadingNumber(parts[1])),
                           low8(leadingNumber(parts[2])));
}

std::string StringUtil::OnFilterByWhiteList(const std::string& text) { return text; }

engine::String* StringUtil::UTF8toACP(const char* text) { return engine::String::create(text ? text : ""); }

engine::String* StringUtil::ACPtoUTF8(const char* text) { return engine::String::create(text ? text : ""); }
