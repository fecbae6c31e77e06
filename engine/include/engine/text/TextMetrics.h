#pragma once

#include <memory>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/text/Utf8.h"

namespace engine {

// Measures text for labels. One instance serves the engine; tests may install
// a fixed-advance one so widths are exact and independent of font files.
// Texts are UTF-8; a line holds no '\n'.
class TextMetrics {
public:
    virtual ~TextMetrics() = default;
    // Width in points of one line.
    virtual float lineWidth(const std::string& line, const std::string& font, float size) = 0;
    // Distance between two baselines.
    virtual float lineHeight(const std::string& font, float size) = 0;

    // The metrics in use; by default FreeType on the font files (see
    // FontMetrics).
    static TextMetrics* get();
    // Installs metrics; null goes back to the default.
    static void set(std::unique_ptr<TextMetrics> metrics);

    // Font names that are not files ("Helvetica") stand for a bundled font.
    static void setFontAlias(const std::string& name, const std::string& file);
    // The font file a name stands for: its alias, else the system font for
    // the system font's name, else the name itself.
    static std::string resolveFont(const std::string& name);
    // Drops every alias; the system font stays.
    static void resetFontAliases();

    // The file the platform's system font ("Helvetica") stands for, which
    // the application bundles. None until set ("" again clears it): the name
    // then stands for itself.
    static void setSystemFont(const std::string& file);
    static std::string getSystemFont();
};

// Every code point advances the same: advance × size; a tab counts as four
// code points. Lines are lineHeight × size apart.
class FixedAdvanceMetrics : public TextMetrics {
public:
    explicit FixedAdvanceMetrics(float advance = 0.5f, float lineHeight = 1.0f)
        : advance_(advance), lineHeight_(lineHeight) {}
    float lineWidth(const std::string& line, const std::string& font, float size) override;
    float lineHeight(const std::string& font, float size) override;

private:
    float advance_;
    float lineHeight_;
};

// FreeType on the font file that the name resolves to (through the search
// paths), on the same faces the glyph drawing uses. When the file is missing
// or unreadable, the approximate metric: wide (Hangul, CJK, full-width) code
// points advance 1.0 × size, every other 0.55 × size, a tab four spaces;
// lines are 1.2 × size apart. It is deterministic, so tests without fonts
// still get stable sizes.
class FontMetrics : public TextMetrics {
public:
    FontMetrics();
    ~FontMetrics() override;
    float lineWidth(const std::string& line, const std::string& font, float size) override;
    float lineHeight(const std::string& font, float size) override;

    // Whether the font resolves to a file FreeType can read.
    bool hasFont(const std::string& font);

    static float approximateWidth(const std::string& line, float size);
    static float approximateLineHeight(float size) { return 1.2f * size; }
};

// Text helpers of the labels. decode and encode are the codec's (Utf8).
namespace utf8 {
inline std::u32string decode(const std::string& text) { return Utf8::decode(text); }
inline std::string encode(const std::u32string& text) { return Utf8::encode(text); }
// Whether a code point is drawn double-width (Hangul, CJK, full-width forms).
bool isWide(char32_t cp);
}  // namespace utf8

}  // namespace engine
