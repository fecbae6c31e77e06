#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Object.h"

namespace engine {

class Image;

// What a renderer keeps for a texture on its device (the GL renderer: the
// texture's name, and a framebuffer for a render texture); it goes with the
// texture.
class TextureDeviceData {
public:
    virtual ~TextureDeviceData() = default;
};

// A picture ready for drawing. It keeps its RGBA pixels (rows from the top)
// so the null renderer has state to show and the GL renderer something to
// upload. Content size is in points; pictures are made at one pixel a point.
class Texture : public Object {
public:
    // A texture holding the image's pixels; null for an empty image.
    static Texture* createWithImage(const Image& image);
    // A texture of that size with every pixel transparent black.
    static Texture* createEmpty(int width, int height);
    ~Texture() override;

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSizeInPixels() const { return Size(static_cast<float>(width_), static_cast<float>(height_)); }
    Size getContentSize() const { return getContentSizeInPixels(); }

    bool hasPremultipliedAlpha() const { return premultiplied_; }
    void setPremultipliedAlpha(bool on) { premultiplied_ = on; }
    bool hasAlpha() const { return hasAlpha_; }

    // Linear (anti-aliased) or nearest (aliased) sampling.
    void setAntiAliasTexParameters() { antiAlias_ = true; }
    void setAliasTexParameters() { antiAlias_ = false; }
    bool isAntiAlias() const { return antiAlias_; }

    const std::vector<std::uint8_t>& getPixels() const { return pixels_; }
    std::vector<std::uint8_t>& pixels() { return pixels_; }
    // Bumped whenever the pixels change, so the GL renderer knows to upload.
    unsigned long getGeneration() const { return generation_; }
    void markChanged() { ++generation_; }

    // The file it was read from ("" for textures made in code).
    const std::string& getSourcePath() const { return sourcePath_; }
    void setSourcePath(const std::string& path) { sourcePath_ = path; }

    // Replaces the pixels with the image's (reloading from a file).
    bool reload(const Image& image);

    TextureDeviceData* getDeviceData() const { return device_.get(); }
    void setDeviceData(std::unique_ptr<TextureDeviceData> data) { device_ = std::move(data); }

private:
    Texture() = default;

    int width_ = 0;
    int height_ = 0;
    bool premultiplied_ = false;
    bool hasAlpha_ = true;
    bool antiAlias_ = true;
    unsigned long generation_ = 0;
    std::vector<std::uint8_t> pixels_;
    std::string sourcePath_;
    std::unique_ptr<TextureDeviceData> device_;
};

}  // namespace engine
