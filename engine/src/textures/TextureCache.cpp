/*
 * Keeps textures in a dictionary so that asking again for the same picture returns the one already
 * loaded. File paths are resolved to full paths before lookup, and that full path is also stored
 * in the texture, which lets reloadAllTextures read the file again later.
 */
#include "engine/textures/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/textures/Image.h"

namespace engine {

TextureCache* TextureCache::getInstance() {
    // Never freed: textures may still be released during static teardown.
    static TextureCache* cache = new TextureCache();
    return cache;
}

TextureCache::TextureCache() {
    textures_ = Dictionary::create();
    textures_->retain();
}

std::string TextureCache::keyFor(const std::string& path) const {
    return FileUtils::getInstance()->fullPathForFilename(path);
}

Texture* TextureCache::addImage(const std::string& path) {
    if (path.empty()) return nullptr;
    const std::string key = keyFor(path);
    // The lookup comes before any file access, so a hit costs no decoding.
    if (auto* t = static_cast<Texture*>(textures_->objectForKey(key))) return t;
    Image image;
    if (!image.initWithFile(key)) {
        logText(LogLevel::Warn, "TextureCache", "cannot load picture: " + path);
        return nullptr;
    }
    Texture* t = Texture::createWithImage(image);
    if (!t) return nullptr;
    t->setSourcePath(key);
    textures_->setObject(t, key);
    return t;
}

Texture* TextureCache::addImage(const Image& image, const std::string& key) {
    if (key.empty()) return nullptr;
    // The key is used as given, and an existing entry wins over the image passed in. No source
    // path is set here, so reloadAllTextures skips a texture made this way.
    if (auto* t = static_cast<Texture*>(textures_->objectForKey(key))) return t;
    Texture* t = Texture::createWithImage(image);
    if (t) textures_->setObject(t, key);
    return t;
}

Texture* TextureCache::textureForKey(const std::string& path) const {
    return static_cast<Texture*>(textures_->objectForKey(keyFor(path)));
}

void TextureCache::removeTexture(Texture* texture) {
    if (!texture) return;
    // One texture may sit under several keys, so the search goes on after a match.
    for (const std::string& key : textures_->allKeys())
        if (textures_->objectForKey(key) == texture) textures_->removeObjectForKey(key);
}

void TextureCache::removeTextureForKey(const std::string& path) { textures_->removeObjectForKey(keyFor(path)); }

void TextureCache::removeUnusedTextures() {
    for (const std::string& key : textures_->allKeys())
        if (textures_->objectForKey(key)->referenceCount() == 1) textures_->removeObjectForKey(key);
}

void TextureCache::removeAllTextures() { textures_->removeAllObjects(); }

void TextureCache::reloadAllTextures() {
    for (const auto& entry : *textures_) {
        auto* t = static_cast<Texture*>(entry.object);
        if (t->getSourcePath().empty()) continue;
        Image image;
        // Reloading in place keeps the object, so its holders see the new pixels; if the file
        // cannot be read, the old ones stay.
        if (image.initWithFile(t->getSourcePath())) t->reload(image);
    }
}

}  // namespace engine
