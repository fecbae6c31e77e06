#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/text/LabelTTF.h"

namespace engine {

class Image;

// Draws the lines of a label with FreeType into a picture: white glyphs,
// their coverage in alpha, premultiplied. The picture covers the box (the
// label's content size) at `scale` pixels a point. Lines are placed as the
// text metrics measure them (the same advances and line height the label's
// size came from), aligned in the box; what falls outside is cut.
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
    struct Face;
    Face* face(const std::string& font);

    void* library_ = nullptr;
    std::map<std::string, std::unique_ptr<Face>> faces_;  // by resolved path; null when unreadable
};

}  // namespace engine
