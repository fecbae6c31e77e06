/*
 * Draws lines of text that are already broken into a premultiplied RGBA image. render finds a face
 * through the shared FontFaces, places each line with the widths and heights of TextMetrics, and
 * gathers the glyphs in a one-byte coverage map that becomes the pixels at the end. The faces are
 * shared, so each call sets the size it needs and clears its transform afterwards.
 */
#include "engine/text/GlyphRasterizer.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/text/TextMetrics.h"
#include "engine/text/Utf8.h"
#include "FontFaces.h"
#include "engine/textures/Image.h"

namespace engine {

GlyphRasterizer* GlyphRasterizer::getInstance() {
    static GlyphRasterizer* r = new GlyphRasterizer();
    return r;
}

GlyphRasterizer::GlyphRasterizer() = default;

GlyphRasterizer::~GlyphRasterizer() = default;

FT_Face GlyphRasterizer::face(const std::string& font) {
    FT_Face f = FontFaces::shared().face(font);
    // Keyed by resolved path, so names that lead to the same unreadable file give one warning
    // between them.
    if (!f && !font.empty() && reported_.insert(FontFaces::pathOf(font)).second)
        log(LogLevel::Warn, "GlyphRasterizer", "cannot read font: %s", font.c_str());
    return f;
}

// False with an empty image means the box or font size was not positive. False with a transparent
// image of the full box size means no face could be opened, not even the fallback.
bool GlyphRasterizer::render(const std::vector<std::string>& lines, const std::string& font, float size,
                             const Size& box, TextAlignment hAlignment, VerticalTextAlignment vAlignment, float scale,
                             Image& out) {
    // The 0.01 absorbs float noise: 50.004 stays 50 pixels, while 50.02 becomes 51.
    const int width = static_cast<int>(std::ceil(box.width * scale - 0.01f));
    const int height = static_cast<int>(std::ceil(box.height * scale - 0.01f));
    if (width <= 0 || height <= 0 || size <= 0) {
        out = Image();
        return false;
    }
    std::vector<std::uint8_t> coverage(static_cast<std::size_t>(width) * height, 0);
    // A font that cannot be read falls back to the system font, as the
    // platform's label drawing does.
    FT_Face ft = face(font);
    if (!ft && TextMetrics::resolveFont(font) != TextMetrics::resolveFont("Helvetica")) ft = face("Helvetica");
    if (ft) {
        const float pixels = size * scale;
        const float perUnit = pixels / static_cast<float>(ft->units_per_EM);
        // FreeType takes 1/64 points, and at 72 dpi a point is a pixel: 12.5 pixels are passed as
        // 800.
        FT_Set_Char_Size(ft, 0, static_cast<FT_F26Dot6>(std::lround(pixels * 64.f)), 72, 72);
        TextMetrics* metrics = TextMetrics::get();
        const float lineHeight = metrics->lineHeight(font, size) * scale;
        const float ascender = static_cast<float>(ft->ascender) * perUnit;
        const float block = lineHeight * static_cast<float>(lines.size());
        // Two lines of 20 centred in a height of 100 start at 30. A block taller than the box gets
        // a negative top and is clipped at both ends.
        float top = 0;
        if (vAlignment == VerticalTextAlignment::Center)
            top = (static_cast<float>(height) - block) / 2.f;
        else if (vAlignment == VerticalTextAlignment::Bottom)
            top = static_cast<float>(height) - block;
        auto advance = [&](FT_UInt index) {
            FT_Fixed adv = 0;
            FT_Get_Advance(ft, index, FT_LOAD_NO_SCALE, &adv);
            return static_cast<float>(adv) * perUnit;
        };
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const float lineWidth = metrics->lineWidth(lines[i], font, size) * scale;
            float pen = 0;
            if (hAlignment == TextAlignment::Center)
                pen = (static_cast<float>(width) - lineWidth) / 2.f;
            else if (hAlignment == TextAlignment::Right)
                pen = static_cast<float>(width) - lineWidth;
            // Rounded to a whole row, so only the horizontal position keeps a fraction.
            const int baseline = static_cast<int>(std::lround(top + lineHeight * static_cast<float>(i) + ascender));
            for (char32_t cp : Utf8::decode(lines[i])) {
                if (cp == U'\t') {
                    // A tab is four spaces wide, as in FontMetrics::lineWidth, and draws nothing.
                    pen += 4.f * advance(FT_Get_Char_Index(ft, U' '));
                    continue;
                }
                const FT_UInt index = FT_Get_Char_Index(ft, cp);
                // The fraction of the pen position goes into the outline, so
                // glyphs sit where the advances put them.
                const float whole = std::floor(pen);
                // A pen at 10.25 gives column 10 and a shift of 16/64. Because of floor, -0.25
                // gives column -1 and 48/64, never a negative shift.
                FT_Vector delta{static_cast<FT_Pos>(std::lround((pen - whole) * 64.f)), 0};
                FT_Set_Transform(ft, nullptr, &delta);
                // A glyph that fails to load leaves a gap, as the pen still advances below.
                if (FT_Load_Glyph(ft, index, FT_LOAD_RENDER | FT_LOAD_NO_HINTING) == 0) {
                    const FT_Bitmap& bm = ft->glyph->bitmap;
                    const int x0 = static_cast<int>(whole) + ft->glyph->bitmap_left;
                    // bitmap_top counts upwards from the baseline, while image rows count
                    // downwards.
                    const int y0 = baseline - ft->glyph->bitmap_top;
                    for (unsigned r = 0; r < bm.rows; ++r) {
                        const int y = y0 + static_cast<int>(r);
                        if (y < 0 || y >= height) continue;
                        const unsigned char* src = bm.buffer + static_cast<long>(r) * bm.pitch;
                        for (unsigned c = 0; c < bm.width; ++c) {
                            const int x = x0 + static_cast<int>(c);
                            if (x < 0 || x >= width) continue;
                            std::uint8_t v = 0;
                            if (bm.pixel_mode == FT_PIXEL_MODE_GRAY)
                                v = src[c];
                            else if (bm.pixel_mode == FT_PIXEL_MODE_MONO)
                                v = (src[c >> 3] & (0x80 >> (c & 7))) ? 255 : 0;
                            std::uint8_t& dst = coverage[static_cast<std::size_t>(y) * width + x];
                            // Where neighbouring glyphs overlap the stronger coverage stays, so an
                            // empty bitmap corner cannot erase ink.
                            dst = std::max(dst, v);
                        }
                    }
                }
                pen += advance(index);
            }
        }
        FT_Set_Transform(ft, nullptr, nullptr);
    }
    // Coverage fills all four channels, which is white premultiplied by its alpha: 128 becomes
    // (128, 128, 128, 128).
    std::vector<std::uint8_t> pixels(coverage.size() * 4);
    for (std::size_t i = 0; i < coverage.size(); ++i)
        std::fill(pixels.begin() + static_cast<long>(i * 4), pixels.begin() + static_cast<long>(i * 4 + 4),
                  coverage[i]);
    out.initWithRGBA(width, height, std::move(pixels), true, true);
    return ft != nullptr;
}

}  // namespace engine
