#pragma once

#include <cstddef>
#include <string>

namespace engine {

// The engine's one UTF-8 codec, with UTF-16 for Java's strings. Texts are
// UTF-8 byte strings everywhere; whoever needs code points, sequence bounds or
// UTF-16 units gets them here, so every place reads a text alike.
//
// Decoding is strict. A sequence is well formed with a lead byte C2..F4, all
// the continuation bytes it announces, and a value that is in its shortest
// form, not a surrogate and not beyond U+10FFFF. Each malformed sequence reads
// as one U+FFFD: a byte that cannot lead stands alone, a lead cut short takes
// the continuation bytes it has, and a complete sequence of a wrong value
// (overlong, surrogate, too large) goes whole.
class Utf8 {
public:
    static constexpr char32_t kReplacement = 0xFFFD;

    // One sequence of a text: its code point (U+FFFD when malformed) and the
    // bytes it takes (at least one).
    struct Sequence {
        char32_t codePoint;
        std::size_t length;
        bool valid;
    };
    // The sequence at pos, which must lie inside the text.
    static Sequence next(const std::string& text, std::size_t pos);

    // The length a lead byte announces by its bit pattern alone: 1 for
    // 0xxxxxxx, 2 for 110xxxxx, 3 for 1110xxxx, 4 for 11110xxx; 0 for a
    // continuation byte (10xxxxxx) and for F8..FF.
    static int sequenceLength(unsigned char lead);
    static bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

    // The code points of a text, U+FFFD for each malformed sequence.
    static std::u32string decode(const std::string& text);
    // The code points of a well-formed text; false at the first malformed
    // sequence (out then holds the code points before it).
    static bool decodeStrict(const std::string& text, std::u32string& out);

    // Surrogates and values beyond U+10FFFF are written as U+FFFD.
    static void append(std::string& out, char32_t codePoint);
    static std::string encode(const std::u32string& codePoints);

    // Code points beyond U+FFFF become surrogate pairs, so 4-byte sequences
    // round-trip through Java as one character.
    static std::u16string toUtf16(const std::string& text);
    // Pairs join; an unpaired surrogate becomes U+FFFD.
    static std::string fromUtf16(const char16_t* units, std::size_t length);
    static std::string fromUtf16(const std::u16string& units) { return fromUtf16(units.data(), units.size()); }
};

}  // namespace engine
