#pragma once

#include <string>
#include <vector>

#include "engine/base/Containers.h"
#include "engine/textures/Texture.h"

namespace engine {

class Image;

// Textures by file, decoded once. A relative name goes through the search
// paths; an absolute one (a photo in the writable folder, a downloaded
// picture) is read as it stands. Rendering thread only.
class TextureCache {
public:
    static TextureCache* getInstance();

    // The cached texture for the file, decoding it on first use; null for a
    // missing or undecodable file (nothing is cached then).
    Texture* addImage(const std::string& path);
    // Caches a decoded image under a key of the caller's choice.
    Texture* addImage(const Image& image, const std::string& key);
    Texture* textureForKey(const std::string& path) const;

    void removeTexture(Texture* texture);
    void removeTextureForKey(const std::string& path);
    // Drops every texture that only the cache holds.
    void removeUnusedTextures();
    void removeAllTextures();
    // Decodes every file-backed texture again (after the GL context was lost).
    void reloadAllTextures();

    std::size_t textureCount() const { return textures_->count(); }
    std::vector<std::string> keys() const { return textures_->allKeys(); }

    // Empties the cache (a fresh process, for tests).
    void reset() { removeAllTextures(); }

    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

private:
    TextureCache();
    std::string keyFor(const std::string& path) const;

    Dictionary* textures_;
};

}  // namespace engine
