/*
 * Decodes PNG and JPEG data into 8-bit RGBA pixels, accepts ready-made pixels and writes PNG
 * files. initWithData picks the decoder from the leading bytes, not from a file name. Images with
 * alpha are premultiplied on decoding, and saveToPNG reverses this when it keeps the alpha. Each
 * init starts by clearing the image or clears it on failure, so a failed load leaves it empty.
 */
#include "engine/textures/Image.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

// libjpeg's header needs size_t and FILE declared first.
#include <jerror.h>
#include <jpeglib.h>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {

namespace {

// No texture the GL renderer can use is larger; a bigger declared size in a
// downloaded file is refused before anything is allocated for it.
constexpr unsigned kMaxSide = 8192;

struct JpegError {
    // Must stay the first member: the callbacks get a pointer to mgr and cast it to the whole
    // struct.
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    bool truncated;
};

// libjpeg requires that error_exit does not return, so this jumps back to the setjmp in
// jpegDecode.
void jpegFail(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<JpegError*>(cinfo->err);
    std::longjmp(err->jump, 1);
}

void jpegMessage(j_common_ptr cinfo, int level) {
    auto* err = reinterpret_cast<JpegError*>(cinfo->err);
    // libjpeg pads a truncated stream with grey and only warns; that picture
    // is not the file's.
    if (level == -1 && err->mgr.msg_code == JWRN_JPEG_EOF) err->truncated = true;
}

struct JpegOut {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

// Kept free of C++ objects between setjmp and longjmp; the output lives in
// the caller's frame.
bool jpegDecode(const unsigned char* data, std::size_t size, JpegOut& out) {
    jpeg_decompress_struct cinfo;
    JpegError err;
    cinfo.err = jpeg_std_error(&err.mgr);
    // Set after jpeg_std_error, which fills in the default handlers and would overwrite these.
    err.mgr.error_exit = jpegFail;
    err.mgr.emit_message = jpegMessage;
    err.truncated = false;
    // Reached a second time, with a nonzero value, when jpegFail jumps; the decompressor is then
    // released here.
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK || cinfo.image_width == 0 || cinfo.image_height == 0 ||
        cinfo.image_width > kMaxSide || cinfo.image_height > kMaxSide || cinfo.jpeg_color_space == JCS_CMYK ||
        cinfo.jpeg_color_space == JCS_YCCK) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    // A libjpeg-turbo extension that writes four bytes per pixel with an opaque alpha, so rows go
    // straight into the output.
    cinfo.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&cinfo);
    out.width = static_cast<int>(cinfo.output_width);
    out.height = static_cast<int>(cinfo.output_height);
    out.pixels.assign(static_cast<std::size_t>(out.width) * out.height * 4, 0);
    while (cinfo.output_scanline < cinfo.output_height) {
        // output_scanline is advanced by jpeg_read_scanlines, so it serves as both row index and
        // loop counter.
        JSAMPROW row = out.pixels.data() + static_cast<std::size_t>(cinfo.output_scanline) * out.width * 4;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    // A truncated file decodes to the end and fails only here, with out already filled; decodeJPEG
    // then discards it.
    return !err.truncated;
}

}  // namespace

Image::Format Image::detectFormat(const unsigned char* data, std::size_t size) {
    static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // The size is tested first, so short data is never read past its end.
    if (size >= 8 && std::memcmp(data, kPng, 8) == 0) return Format::PNG;
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return Format::JPEG;
    return Format::Unknown;
}

void Image::clear() {
    width_ = height_ = 0;
    hasAlpha_ = premultiplied_ = false;
    pixels_.clear();
}

bool Image::initWithData(const unsigned char* data, std::size_t size) {
    clear();
    if (!data || size == 0) return false;
    bool ok = false;
    switch (detectFormat(data, size)) {
        case Format::PNG:
            ok = decodePNG(data, size);
            break;
        case Format::JPEG:
            ok = decodeJPEG(data, size);
            break;
        case Format::Unknown:
            break;
    }
    if (!ok) clear();
    return ok;
}

bool Image::initWithFile(const std::string& path) {
    std::vector<unsigned char> bytes;
    if (!FileUtils::getInstance()->getFileData(path, bytes)) {
        clear();
        return false;
    }
    return initWithData(bytes.data(), bytes.size());
}

bool Image::initWithRGBA(int width, int height, std::vector<std::uint8_t> pixels, bool hasAlpha,
                         bool premultiplied) {
    clear();
    // The buffer must hold exactly four bytes per pixel; a 2 by 3 image needs 24.
    if (width <= 0 || height <= 0 || pixels.size() != static_cast<std::size_t>(width) * height * 4) return false;
    width_ = width;
    height_ = height;
    hasAlpha_ = hasAlpha;
    premultiplied_ = premultiplied;
    pixels_ = std::move(pixels);
    return true;
}

bool Image::decodePNG(const unsigned char* data, std::size_t size) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size)) return false;
    if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide) {
        png_image_free(&image);
        return false;
    }
    // Read before the format is overwritten below, since the requested RGBA would always report
    // alpha.
    const bool alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    width_ = static_cast<int>(image.width);
    height_ = static_cast<int>(image.height);
    hasAlpha_ = alpha;
    pixels_ = std::move(pixels);
    if (hasAlpha_) {
        for (std::size_t i = 0; i < pixels_.size(); i += 4) {
            unsigned a = pixels_[i + 3];
            // Adding 127 rounds to nearest: 200 at alpha 128 is 25727 / 255, stored as 100.
            for (int c = 0; c < 3; ++c) pixels_[i + c] = static_cast<std::uint8_t>((pixels_[i + c] * a + 127) / 255);
        }
        // Opaque images keep the flag false from clear; with alpha 255 their colours would be the
        // same either way.
        premultiplied_ = true;
    }
    return true;
}

bool Image::decodeJPEG(const unsigned char* data, std::size_t size) {
    JpegOut out;
    if (!jpegDecode(data, size, out)) return false;
    width_ = out.width;
    height_ = out.height;
    hasAlpha_ = false;
    pixels_ = std::move(out.pixels);
    return true;
}

// Without alpha, premultiplied colours are written as they are, which looks like the image over
// black.
bool Image::saveToPNG(const std::string& path, bool withAlpha) const {
    if (width_ <= 0 || height_ <= 0) return false;
    const std::size_t count = static_cast<std::size_t>(width_) * height_;
    std::vector<std::uint8_t> out(count * (withAlpha ? 4 : 3));
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* p = &pixels_[i * 4];
        unsigned a = p[3];
        std::uint8_t* q = &out[i * (withAlpha ? 4 : 3)];
        for (int c = 0; c < 3; ++c) {
            unsigned v = p[c];
            // Undoes the premultiplication with rounding: 100 at alpha 128 gives 25564 / 128, or
            // 199, so a 200 does not survive the round trip exactly. Alpha 0 has no colour to
            // recover, and the limit of 255 covers colours larger than their alpha.
            if (premultiplied_ && withAlpha) v = a == 0 ? 0 : std::min(255u, (v * 255 + a / 2) / a);
            q[c] = static_cast<std::uint8_t>(v);
        }
        if (withAlpha) q[3] = p[3];
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width_);
    image.height = static_cast<png_uint_32>(height_);
    image.format = withAlpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    bool ok = png_image_write_to_file(&image, path.c_str(), 0, out.data(), 0, nullptr) != 0;
    png_image_free(&image);
    if (!ok) logText(LogLevel::Warn, "Image", "cannot write " + path);
    return ok;
}

}  // namespace engine
