#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>
#include <vector>

namespace engine {

// The file a font name stands for, through the resource search paths.
std::string fontFilePath(const std::string& font);

// Reads a font file quietly (a missing font is not a notice) and opens its
// face from the bytes, which must outlive the face. False when the file is
// missing or unreadable or holds no usable face; `face` is null then.
bool openFontFace(void* library, const std::string& path, std::vector<unsigned char>& bytes, FT_Face& face);

}  // namespace engine
