/*
 * Keeps sprite frames by name and fills itself from plist sheets, fake sheets or single frames.
 * Loading resolves the sheet's key, reads the plist, gets the texture from TextureCache and hands
 * both to addFromDictionary, which turns each entry into a frame and stores it through put. Three
 * records must stay in step: the frames, the sheet each name came from, and the set of loaded
 * sheets. Dropping a single frame therefore also marks its sheet as not loaded, so a later load
 * can bring the frame back.
 */
#include "engine/textures/SpriteFrameCache.h"

#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Plist.h"
#include "engine/textures/Texture.h"
#include "engine/textures/TextureCache.h"

namespace engine {

namespace {

// A missing key and a value that is not a String both give an empty string, which number() then
// turns into 0.
std::string text(Dictionary* d, const std::string& key) {
    if (auto* s = dynamic_cast<String*>(d->objectForKey(key))) return s->str();
    return std::string();
}

float number(Dictionary* d, const std::string& key) { return std::strtof(text(d, key).c_str(), nullptr); }

bool flag(Dictionary* d, const std::string& key) {
    Object* o = d->objectForKey(key);
    if (auto* b = dynamic_cast<Bool*>(o)) return b->getValue();
    // Accepts text as well as a Bool: "true" and "1" are on, "0" and an empty string are off.
    if (auto* s = dynamic_cast<String*>(o)) return s->str() == "true" || std::atoi(s->getCString()) != 0;
    return false;
}

// Keeps the slash so a file name can be appended directly: "ui/main.plist" gives "ui/", and a bare
// "main.plist" gives an empty string.
std::string directoryOf(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string withPngExtension(const std::string& path) {
    auto dot = path.rfind('.');
    auto slash = path.rfind('/');
    // A dot before the last slash belongs to a folder, so "v1.2/sheet" becomes "v1.2/sheet.png",
    // while "ui/sheet.plist" becomes "ui/sheet.png".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + ".png";
    return path.substr(0, dot) + ".png";
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    // Never freed: frames may still be released during static teardown.
    static SpriteFrameCache* cache = new SpriteFrameCache();
    return cache;
}

SpriteFrameCache::SpriteFrameCache() {
    frames_ = Dictionary::create();
    frames_->retain();
}

// Fake sheets are keyed by the name as given, since they need no file on disk; others use the
// resolved path, so two spellings that resolve alike count as one sheet.
std::string SpriteFrameCache::sheetKey(const std::string& plist) const {
    if (fakes_.count(plist)) return plist;
    return FileUtils::getInstance()->fullPathForFilename(plist);
}

bool SpriteFrameCache::isSheetLoaded(const std::string& plist) const {
    return loadedSheets_.count(sheetKey(plist)) != 0;
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    if (plist.empty() || isSheetLoaded(plist)) return;
    auto fake = fakes_.find(plist);
    if (fake != fakes_.end()) {
        // Fake frames have a size but no texture, and are recorded under their sheet so that
        // removal by file works for them too.
        for (const FakeFrame& f : fake->second)
            put(SpriteFrame::create(nullptr, Rect(Point(), f.size)), f.name, plist);
        loadedSheets_.insert(plist);
        return;
    }
    std::string fault;
    Dictionary* dict = Plist::readDictionary(plist, &fault);
    if (!dict) {
        logText(LogLevel::Warn, "SpriteFrameCache", "cannot read sheet: " + plist + ": " + fault);
        return;
    }
    std::string textureFile;
    if (auto* meta = dynamic_cast<Dictionary*>(dict->objectForKey("metadata"))) {
        textureFile = text(meta, "realTextureFileName");
        // The second name is consulted only when the first is absent or empty.
        if (textureFile.empty()) textureFile = text(meta, "textureFileName");
    }
    // A texture named in the metadata is taken relative to the sheet's folder: "ui/main.plist"
    // naming "atlas.png" loads "ui/atlas.png". With no name, the sheet's own path is used with a
    // .png ending.
    if (!textureFile.empty())
        textureFile = directoryOf(plist) + textureFile;
    else
        textureFile = withPngExtension(plist);
    Texture* texture = TextureCache::getInstance()->addImage(textureFile);
    if (!texture) {
        logText(LogLevel::Warn, "SpriteFrameCache", "no texture for sheet: " + plist);
        return;
    }
    addFromDictionary(dict, texture, sheetKey(plist));
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
    if (plist.empty() || isSheetLoaded(plist)) return;
    Texture* texture = TextureCache::getInstance()->addImage(textureFile);
    if (!texture) {
        logText(LogLevel::Warn, "SpriteFrameCache", "no texture for sheet: " + plist);
        return;
    }
    addSpriteFramesWithFile(plist, texture);
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture* texture) {
    if (plist.empty() || !texture || isSheetLoaded(plist)) return;
    std::string fault;
    Dictionary* dict = Plist::readDictionary(plist, &fault);
    if (!dict) {
        logText(LogLevel::Warn, "SpriteFrameCache", "cannot read sheet: " + plist + ": " + fault);
        return;
    }
    addFromDictionary(dict, texture, sheetKey(plist));
}

void SpriteFrameCache::addFromDictionary(Dictionary* dict, Texture* texture, const std::string& key) {
    auto* frames = dynamic_cast<Dictionary*>(dict->objectForKey("frames"));
    // Leaving here, or at the format check below, does not mark the sheet as loaded, so a later
    // call tries again.
    if (!frames) return;
    // A sheet without metadata, or without a format in it, is read as format 0.
    int format = 0;
    if (auto* meta = dynamic_cast<Dictionary*>(dict->objectForKey("metadata")))
        format = static_cast<int>(number(meta, "format"));
    if (format < 0 || format > 3) {
        logText(LogLevel::Warn, "SpriteFrameCache", "unknown sheet format " + std::to_string(format));
        return;
    }
    for (const auto& entry : *frames) {
        auto* f = dynamic_cast<Dictionary*>(entry.object);
        if (!f) continue;
        SpriteFrame* frame = nullptr;
        if (format == 0) {
            Rect rect(number(f, "x"), number(f, "y"), number(f, "width"), number(f, "height"));
            Point offset(number(f, "offsetX"), number(f, "offsetY"));
            // The sign of the original size is dropped, so -32 is stored as 32.
            Size original(std::abs(number(f, "originalWidth")), std::abs(number(f, "originalHeight")));
            frame = SpriteFrame::create(texture, rect, false, offset, original);
        } else if (format == 1 || format == 2) {
            Rect rect = rectFromString(text(f, "frame"));
            // Format 1 and 2 entries are read alike except for rotation, which is looked at in
            // format 2 only.
            bool rotated = format == 2 && flag(f, "rotated");
            frame = SpriteFrame::create(texture, rect, rotated, pointFromString(text(f, "offset")),
                                        sizeFromString(text(f, "sourceSize")));
        } else {
            Size spriteSize = sizeFromString(text(f, "spriteSize"));
            Rect textureRect = rectFromString(text(f, "textureRect"));
            // The position comes from textureRect but the size from spriteSize: a textureRect at
            // (10, 20) sized 30 by 40 with a spriteSize of 28 by 38 gives the rectangle (10, 20,
            // 28, 38).
            frame = SpriteFrame::create(texture, Rect(textureRect.origin, spriteSize), flag(f, "textureRotated"),
                                        pointFromString(text(f, "spriteOffset")),
                                        sizeFromString(text(f, "spriteSourceSize")));
            if (auto* aliases = dynamic_cast<Array*>(f->objectForKey("aliases"))) {
                // Aliases are further names for the same frame object, not copies, so a change to
                // it shows under each name.
                for (Object* a : *aliases)
                    if (auto* s = dynamic_cast<String*>(a)) put(frame, s->str(), key);
            }
        }
        put(frame, entry.key, key);
    }
    loadedSheets_.insert(key);
}

void SpriteFrameCache::put(SpriteFrame* frame, const std::string& name, const std::string& key) {
    // The first holder of a name wins: a sheet does not replace a frame already stored, whether it
    // came from another sheet or from addSpriteFrame.
    if (!frame || name.empty() || frames_->objectForKey(name)) return;
    frames_->setObject(frame, name);
    frameSheet_[name] = key;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame || name.empty()) return;
    // Unlike put, this replaces a frame of the same name. The name is then cut from its sheet, so
    // removing that sheet leaves this frame in place.
    frames_->setObject(frame, name);
    frameSheet_.erase(name);
}

SpriteFrame* SpriteFrameCache::spriteFrameByName(const std::string& name) const {
    return static_cast<SpriteFrame*>(frames_->objectForKey(name));
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    auto it = frameSheet_.find(name);
    if (it != frameSheet_.end()) {
        // The sheet is unmarked before the entry is erased because the iterator supplies its key.
        // Loading the sheet again then fills in just the missing names.
        loadedSheets_.erase(it->second);
        frameSheet_.erase(it);
    }
    frames_->removeObjectForKey(name);
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    const std::string key = sheetKey(plist);
    for (const std::string& name : frames_->allKeys()) {
        auto it = frameSheet_.find(name);
        if (it != frameSheet_.end() && it->second == key) removeSpriteFrameByName(name);
    }
    // Needed even after the loop, as a loaded sheet may own no names, for instance when others
    // held them first.
    loadedSheets_.erase(key);
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    for (const std::string& name : frames_->allKeys())
        if (frames_->objectForKey(name)->referenceCount() == 1) removeSpriteFrameByName(name);
}

void SpriteFrameCache::removeSpriteFrames() {
    frames_->removeAllObjects();
    frameSheet_.clear();
    loadedSheets_.clear();
}

void SpriteFrameCache::addFakeSheet(const std::string& plist, const std::vector<FakeFrame>& frames) {
    fakes_[plist] = frames;
}

// Fake sheets survive removeSpriteFrames and are dropped only here.
void SpriteFrameCache::reset() {
    removeSpriteFrames();
    fakes_.clear();
}

}  // namespace engine
