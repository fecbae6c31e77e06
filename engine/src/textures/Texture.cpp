/*
 * Creates textures from an image or as blank pixels, and replaces their contents in place.
 * createWithImage goes through reload, so both copy the same image properties; sizes of zero or
 * less are refused before anything is changed.
 */
#include "engine/textures/Texture.h"

#include "engine/textures/Image.h"

namespace engine {

Texture::~Texture() = default;

Texture* Texture::createWithImage(const Image& image) {
    if (image.getWidth() <= 0 || image.getHeight() <= 0) return nullptr;
    auto* t = new Texture();
    t->reload(image);
    t->autorelease();
    return t;
}

Texture* Texture::createEmpty(int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    auto* t = new Texture();
    t->width_ = width;
    t->height_ = height;
    // Four bytes per pixel, all zero: 2 by 3 needs 24. The cast comes first so the product is not
    // computed in int.
    t->pixels_.assign(static_cast<std::size_t>(width) * height * 4, 0);
    t->premultiplied_ = true;
    t->autorelease();
    return t;
}

bool Texture::reload(const Image& image) {
    if (image.getWidth() <= 0 || image.getHeight() <= 0) return false;
    width_ = image.getWidth();
    height_ = image.getHeight();
    hasAlpha_ = image.hasAlpha();
    premultiplied_ = image.isPremultiplied();
    pixels_ = image.getData();
    markChanged();
    return true;
}

}  // namespace engine
