#include "FontFaces.h"

#include "engine/platform/FileUtils.h"
#include "engine/text/TextMetrics.h"

namespace engine {

FontFaces& FontFaces::shared() {
    // Never freed: labels may still be measured while the process exits.
    static FontFaces* faces = new FontFaces();
    return *faces;
}

FontFaces::FontFaces() {
    if (FT_Init_FreeType(&library_) != 0) library_ = nullptr;
}

FontFaces::~FontFaces() {
    faces_.clear();
    if (library_) FT_Done_FreeType(library_);
}

FontFaces::Face::~Face() {
    if (face) FT_Done_Face(face);
}

std::string FontFaces::pathOf(const std::string& font) {
    return FileUtils::getInstance()->fullPathForFilename(TextMetrics::resolveFont(font));
}

FT_Face FontFaces::face(const std::string& font) {
    if (!library_ || font.empty()) return nullptr;
    const std::string path = pathOf(font);
    auto it = faces_.find(path);
    if (it == faces_.end()) it = faces_.emplace(path, open(path)).first;
    return it->second ? it->second->face : nullptr;
}

// Reads the file quietly (a missing font is not a notice) and opens its face
// from the bytes.
std::unique_ptr<FontFaces::Face> FontFaces::open(const std::string& path) const {
    FileUtils* files = FileUtils::getInstance();
    if (!files->isFileExist(path)) return nullptr;
    auto f = std::make_unique<Face>();
    bool notify = files->isPopupNotify();
    files->setPopupNotify(false);
    bool read = files->getFileData(path, f->bytes);
    files->setPopupNotify(notify);
    if (!read || FT_New_Memory_Face(library_, f->bytes.data(), static_cast<FT_Long>(f->bytes.size()), 0, &f->face) != 0) {
        f->face = nullptr;
        return nullptr;
    }
    if (f->face->units_per_EM == 0) return nullptr;
    return f;
}

}  // namespace engine
