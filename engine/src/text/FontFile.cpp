/*
 * Turns a font name into a file path and opens the FreeType face in that file, using buffers and a
 * library handle the caller owns.
 */
#include "FontFile.h"

#include "engine/platform/FileUtils.h"
#include "engine/text/TextMetrics.h"

namespace engine {

std::string fontFilePath(const std::string& font) {
    return FileUtils::getInstance()->fullPathForFilename(TextMetrics::resolveFont(font));
}

bool openFontFace(void* library, const std::string& path, std::vector<unsigned char>& bytes, FT_Face& face) {
    face = nullptr;
    FileUtils* files = FileUtils::getInstance();
    if (!library || !files->isFileExist(path)) return false;
    bool notify = files->isPopupNotify();
    // Silenced for this read only; the caller's setting is put back whether or not it succeeds.
    files->setPopupNotify(false);
    bool read = files->getFileData(path, bytes);
    files->setPopupNotify(notify);
    if (!read || FT_New_Memory_Face(static_cast<FT_Library>(library), bytes.data(),
                                    static_cast<FT_Long>(bytes.size()), 0, &face) != 0) {
        face = nullptr;
        return false;
    }
    // Metrics divide by units_per_EM, so a face with zero is closed.
    if (face->units_per_EM == 0) {
        FT_Done_Face(face);
        face = nullptr;
        return false;
    }
    return true;
}

}  // namespace engine
