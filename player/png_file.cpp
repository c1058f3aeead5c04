// PNG through stb_image_write and stb_image (their implementations live in this file only).
#include "player/png_file.h"

#include <cstring>

#include "platform/log.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wshadow=local"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace Kestrune::Player {

// Saves RGBA8 images as PNG files through stb_image_write and loads them back through stb_image.
// Failure to write is logged and returned as false, while failure to read is a silent nullopt.
bool WritePng(const std::string& path, const Engine::Image& image) {
    if (image.empty()) {
        Platform::Log::Error("screenshot: nothing was drawn yet, so '{}' was not written", path);
        return false;
    }
    // Four channels per pixel; the last argument is the row length in bytes, 2160 for a width of
    // 540, so rows must lie without padding.
    if (stbi_write_png(path.c_str(), image.width(), image.height(), 4, image.data(), image.width() * 4) ==
        0) {
        Platform::Log::Error("screenshot: cannot write '{}'; check that its folder exists and is writable",
                             path);
        return false;
    }
    return true;
}

std::optional<Engine::Image> ReadPng(const std::string& path) {
    int w = 0, h = 0, n = 0;
    // The final 4 makes stb expand any PNG to RGBA; n receives the file's own channel count and is
    // not used.
    unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (pixels == nullptr) return std::nullopt;
    Engine::Image image(w, h);
    // The cast comes first so the product is computed in size_t, not int. The pixels are copied
    // because stb's buffer is freed next.
    std::memcpy(image.data(), pixels, static_cast<size_t>(w) * h * 4);
    stbi_image_free(pixels);
    return image;
}

}  // namespace Kestrune::Player
