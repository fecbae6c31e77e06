#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// A decoded picture: RGBA, 8 bits a channel, rows from the top.
class Image {
public:
    enum class Format { Unknown, PNG, JPEG };

    // Tells the format from the first bytes.
    static Format detectFormat(const unsigned char* data, std::size_t size);

    // Decodes PNG or JPEG by content. False (and an empty image) for anything
    // else, a truncated file or a corrupt one.
    bool initWithData(const unsigned char* data, std::size_t size);
    // Reads through the file utilities (search paths, or an absolute path).
    bool initWithFile(const std::string& path);
    // Takes pixels as they are (width × height × 4 bytes); `premultiplied`
    // says whether their colours are premultiplied by alpha.
    bool initWithRGBA(int width, int height, std::vector<std::uint8_t> pixels, bool hasAlpha = true,
                      bool premultiplied = false);

    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    // Whether the picture carried an alpha channel.
    bool hasAlpha() const { return hasAlpha_; }
    // Whether the colour channels are premultiplied by alpha (PNGs with alpha
    // are, as the GL renderer blends them that way).
    bool isPremultiplied() const { return premultiplied_; }
    const std::vector<std::uint8_t>& getData() const { return pixels_; }
    std::vector<std::uint8_t>& data() { return pixels_; }

    // Writes a PNG (RGBA or RGB), replacing an existing file. Premultiplied
    // pixels are written back in straight alpha.
    bool saveToPNG(const std::string& path, bool withAlpha) const;

private:
    bool decodePNG(const unsigned char* data, std::size_t size);
    bool decodeJPEG(const unsigned char* data, std::size_t size);
    void clear();

    int width_ = 0;
    int height_ = 0;
    bool hasAlpha_ = false;
    bool premultiplied_ = false;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace engine
