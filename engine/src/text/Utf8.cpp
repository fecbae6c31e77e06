/*
 * Converts between UTF-8, code points and UTF-16. All UTF-8 reading goes through next, which takes
 * one sequence at a time and reports at least one byte, so the loops always move forward. Writing
 * goes through append. Malformed input turns into the replacement character, except in
 * decodeStrict, which stops there.
 */
#include "engine/text/Utf8.h"

namespace engine {

namespace {

bool isSurrogate(char32_t cp) { return cp >= 0xD800 && cp <= 0xDFFF; }
bool isHighSurrogate(char32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLowSurrogate(char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

}  // namespace

// Looks at the bit pattern alone: 0 means a continuation byte or F8..FF. Leads such as C0 pass
// here, so next rejects them before calling.
int Utf8::sequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 0;
}

// pos must be below text.size(). An invalid sequence still reports how many bytes to skip.
Utf8::Sequence Utf8::next(const std::string& text, std::size_t pos) {
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    const unsigned char lead = s[pos];
    if (lead < 0x80) return {lead, 1, true};
    // C0 and C1 can only start an overlong form, F5..F7 only a value past
    // U+10FFFF: they stand alone, like continuation bytes and F8..FF.
    if (lead < 0xC2 || lead > 0xF4) return {kReplacement, 1, false};
    const int extra = sequenceLength(lead) - 1;
    // Keeps the payload bits of the lead: for three bytes the mask is 0x7F >> 3, or 0x0F. E2 82 AC
    // thus builds up 0x2, 0x82, 0x20AC.
    char32_t cp = lead & (0x7Fu >> (extra + 1));
    std::size_t end = pos + 1;
    int got = 0;
    // Stops before a byte that does not continue the sequence, so in E2 82 41 the first two bytes
    // become one replacement and the "A" survives.
    while (got < extra && end < n && isContinuation(s[end])) {
        cp = (cp << 6) | (s[end] & 0x3Fu);
        ++end;
        ++got;
    }
    if (got < extra) return {kReplacement, end - pos, false};
    static constexpr char32_t kShortest[] = {0, 0x80, 0x800, 0x10000};
    // E0 80 80 decodes to 0, below the 0x800 that needs three bytes, and is refused as overlong.
    if (cp < kShortest[extra] || cp > 0x10FFFF || isSurrogate(cp)) return {kReplacement, end - pos, false};
    return {cp, end - pos, true};
}

std::u32string Utf8::decode(const std::string& text) {
    std::u32string out;
    // There are never more code points than bytes.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const Sequence seq = next(text, i);
        out.push_back(seq.codePoint);
        i += seq.length;
    }
    return out;
}

// Appends to out without clearing it; after a failure, out also holds what was decoded before the
// bad sequence.
bool Utf8::decodeStrict(const std::string& text, std::u32string& out) {
    for (std::size_t i = 0; i < text.size();) {
        const Sequence seq = next(text, i);
        if (!seq.valid) return false;
        out.push_back(seq.codePoint);
        i += seq.length;
    }
    return true;
}

void Utf8::append(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || isSurrogate(cp)) cp = kReplacement;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string Utf8::encode(const std::u32string& codePoints) {
    std::string out;
    out.reserve(codePoints.size());
    for (char32_t cp : codePoints) append(out, cp);
    return out;
}

std::u16string Utf8::toUtf16(const std::string& text) {
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const Sequence seq = next(text, i);
        char32_t cp = seq.codePoint;
        if (cp >= 0x10000) {
            // U+1F600 leaves 0xF600, whose upper bits give D83D and lower ten bits DE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        i += seq.length;
    }
    return out;
}

std::string Utf8::fromUtf16(const char16_t* units, std::size_t length) {
    std::string out;
    out.reserve(length);
    for (std::size_t i = 0; i < length; ++i) {
        const char32_t u = units[i];
        // The bounds test comes before the read of the next unit, so a high surrogate at the end
        // counts as lone.
        if (isHighSurrogate(u) && i + 1 < length && isLowSurrogate(units[i + 1])) {
            const char32_t low = units[++i];
            append(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
        } else {
            append(out, u);  // a lone surrogate is written as U+FFFD
        }
    }
    return out;
}

}  // namespace engine
