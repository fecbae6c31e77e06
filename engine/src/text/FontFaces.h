#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// The process's one FreeType library and the faces it opened, shared by the
// metrics and the glyph drawing, so each font file is read and opened once.
// Faces are kept for the process by the file path a font name resolves to;
// an unreadable file is remembered as such. Metrics read advances unscaled,
// so the size and transform the drawing sets on a face do not disturb them.
class FontFaces {
public:
    static FontFaces& shared();

    // The file a font name stands for: its alias, through the search paths.
    static std::string pathOf(const std::string& font);

    // The face of a font name; null when the file is missing or unreadable or
    // holds no usable face.
    FT_Face face(const std::string& font);

    FontFaces(const FontFaces&) = delete;
    FontFaces& operator=(const FontFaces&) = delete;

private:
    FontFaces();
    ~FontFaces();

    struct Face {
        std::vector<unsigned char> bytes;  // FreeType reads the face from here
        FT_Face face = nullptr;
        ~Face();
    };
    std::unique_ptr<Face> open(const std::string& path) const;

    FT_Library library_ = nullptr;
    std::map<std::string, std::unique_ptr<Face>> faces_;  // null when unreadable
};

}  // namespace engine
