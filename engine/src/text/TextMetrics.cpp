/*
 * Answers how wide and high a line of text is, through one replaceable metrics object for the
 * process, and maps font names to files. The FreeType metrics sum unscaled advances from the
 * shared faces and scale the total once; a font without a face gets estimates instead. The
 * registry holds the metrics, the aliases and the system font.
 */
#include "engine/text/TextMetrics.h"

#include "FontFaces.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <map>

#include "engine/text/Utf8.h"

namespace engine {

// ---- wide code points ----

namespace utf8 {

// Decides which characters approximateWidth counts as a full em.
bool isWide(char32_t cp) {
    return (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) || (cp >= 0xAC00 && cp <= 0xD7A3) ||
           (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
           (cp >= 0xFFE0 && cp <= 0xFFE6);
}

}  // namespace utf8

// ---- the installed metrics and font aliases ----

namespace {

struct Registry {
    std::unique_ptr<TextMetrics> metrics;
    std::map<std::string, std::string> aliases;
    std::string systemFont;
};

// The platform's system font, as labels name it by default.
const char* const kSystemFontName = "Helvetica";

Registry& registry() {
    // Allocated once and not destroyed, so it can still be used during process exit.
    static Registry* r = new Registry();
    return *r;
}

}  // namespace

TextMetrics* TextMetrics::get() {
    Registry& r = registry();
    // Created on first use, and again after set was given null.
    if (!r.metrics) r.metrics = std::make_unique<FontMetrics>();
    return r.metrics.get();
}

// Replaces and destroys the previous object, so a pointer from an earlier get must not be kept
// across this call.
void TextMetrics::set(std::unique_ptr<TextMetrics> metrics) { registry().metrics = std::move(metrics); }

void TextMetrics::setFontAlias(const std::string& name, const std::string& file) { registry().aliases[name] = file; }

// An alias wins over the system font, even for "Helvetica". The result is not looked up again, so
// aliases do not chain.
std::string TextMetrics::resolveFont(const std::string& name) {
    const Registry& r = registry();
    auto it = r.aliases.find(name);
    if (it != r.aliases.end()) return it->second;
    if (name == kSystemFontName && !r.systemFont.empty()) return r.systemFont;
    return name;
}

void TextMetrics::resetFontAliases() { registry().aliases.clear(); }

void TextMetrics::setSystemFont(const std::string& file) { registry().systemFont = file; }

std::string TextMetrics::getSystemFont() { return registry().systemFont; }

// ---- fixed advance ----

float FixedAdvanceMetrics::lineWidth(const std::string& line, const std::string&, float size) {
    float units = 0;
    // "a\tb" counts 6 units; with an advance of 0.5 and size 10 it is 30 wide.
    for (char32_t cp : Utf8::decode(line)) units += cp == U'\t' ? 4.f : 1.f;
    return units * advance_ * size;
}

float FixedAdvanceMetrics::lineHeight(const std::string&, float size) { return lineHeight_ * size; }

// ---- FreeType ----

FontMetrics::FontMetrics() = default;

FontMetrics::~FontMetrics() = default;

bool FontMetrics::hasFont(const std::string& font) { return FontFaces::shared().face(font) != nullptr; }

float FontMetrics::approximateWidth(const std::string& line, float size) {
    float width = 0;
    // At size 20 a wide character takes 20, a tab 44 and anything else 11.
    for (char32_t cp : Utf8::decode(line)) width += cp == U'\t' ? 4 * 0.55f * size : (utf8::isWide(cp) ? 1.f : 0.55f) * size;
    return width;
}

float FontMetrics::lineWidth(const std::string& line, const std::string& font, float size) {
    FT_Face ft = FontFaces::shared().face(font);
    if (!ft) return approximateWidth(line, size);
    auto advance = [&](char32_t cp) -> float {
        FT_Fixed adv = 0;
        // Read in font units, so the size last set on the shared face has no effect.
        FT_Get_Advance(ft, FT_Get_Char_Index(ft, cp), FT_LOAD_NO_SCALE, &adv);
        return static_cast<float>(adv);
    };
    float units = 0;
    for (char32_t cp : Utf8::decode(line)) units += cp == U'\t' ? 4 * advance(U' ') : advance(cp);
    // 3072 units at size 20 in a face of 2048 per em are 30 wide.
    return units * size / static_cast<float>(ft->units_per_EM);
}

float FontMetrics::lineHeight(const std::string& font, float size) {
    FT_Face ft = FontFaces::shared().face(font);
    if (!ft) return approximateLineHeight(size);
    return static_cast<float>(ft->height) * size / static_cast<float>(ft->units_per_EM);
}

}  // namespace engine
