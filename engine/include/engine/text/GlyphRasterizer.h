#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/text/LabelTTF.h"

// FreeType's face record (FT_Face points to one).
struct FT_FaceRec_;

namespace engine {

class Image;

// Draws the lines of a label with FreeType into a picture: white glyphs,
// their coverage in alpha, premultiplied. The picture covers the box (the
// label's content size) at `scale` pixels a point. Lines are placed as the
// text metrics measure them (the same advances and line height the label's
// size came from), aligned in the box; what falls outside is cut. The faces
// are the metrics' own (one FreeType library for both).
class GlyphRasterizer {
public:
    static GlyphRasterizer* getInstance();
    ~GlyphRasterizer();

    // False, with a blank picture, when the font cannot be read; false and
    // an empty picture for an empty box.
    bool render(const std::vector<std::string>& lines, const std::string& font, float size, const Size& box,
                TextAlignment hAlignment, VerticalTextAlignment vAlignment, float scale, Image& out);

    GlyphRasterizer(const GlyphRasterizer&) = delete;
    GlyphRasterizer& operator=(const GlyphRasterizer&) = delete;

private:
    GlyphRasterizer();
    // The shared face of a font; the first miss of each file is logged.
    FT_FaceRec_* face(const std::string& font);

    std::set<std::string> reported_;  // unreadable font files already logged
};

}  // namespace engine
