#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Containers.h"
#include "engine/textures/SpriteFrame.h"

namespace engine {

class Texture;

// Sprite frames by name, loaded from sheets: XML property lists as texture
// packers write them (formats 0 to 3). Loading a sheet that is loaded already
// changes nothing; a frame name already known keeps its first frame. When a
// sheet loses frames (removeUnusedSpriteFrames), loading it again brings them
// back. Rendering thread only.
class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();

    // The texture is the sheet's own (its metadata, relative to the sheet's
    // folder, else the sheet's name with ".png"). A missing or unreadable
    // sheet or texture loads nothing.
    void addSpriteFramesWithFile(const std::string& plist);
    void addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    void addSpriteFramesWithFile(const std::string& plist, Texture* texture);
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);

    // Null when no such frame is loaded.
    SpriteFrame* spriteFrameByName(const std::string& name) const;
    bool isSheetLoaded(const std::string& plist) const;
    std::size_t frameCount() const { return frames_->count(); }

    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFramesFromFile(const std::string& plist);
    // Drops every frame only the cache holds.
    void removeUnusedSpriteFrames();
    void removeSpriteFrames();

    // ---- sheets without pictures (tests) ----
    // Registers a sheet by the name callers load it under; loading it then
    // makes texture-less frames of these sizes (rect at the origin, no trim).
    struct FakeFrame {
        std::string name;
        Size size;
    };
    void addFakeSheet(const std::string& plist, const std::vector<FakeFrame>& frames);
    void removeFakeSheets() { fakes_.clear(); }

    // Back to an empty cache with no fake sheets.
    void reset();

    SpriteFrameCache(const SpriteFrameCache&) = delete;
    SpriteFrameCache& operator=(const SpriteFrameCache&) = delete;

private:
    SpriteFrameCache();
    void addFromDictionary(Dictionary* dict, Texture* texture, const std::string& sheetKey);
    void put(SpriteFrame* frame, const std::string& name, const std::string& sheetKey);
    std::string sheetKey(const std::string& plist) const;

    Dictionary* frames_;
    std::map<std::string, std::string> frameSheet_;  // frame name -> sheet key
    std::set<std::string> loadedSheets_;
    std::map<std::string, std::vector<FakeFrame>> fakes_;
};

}  // namespace engine
