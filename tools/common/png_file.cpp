/*
 * Saves and loads RGBA images as PNG files through libpng's simplified API, rows tightly packed
 * (stride 0) both ways.
 */
#include "png_file.h"

#include <png.h>

#include <cstdio>
#include <utility>

bool WritePng(const std::string& path, const RgbaImage& image)
{
    // Checked before the casts to unsigned, where a width of -1 would become 4294967295.
    if (image.width <= 0 || image.height <= 0) return false;
    png_image png = {};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;
    bool ok = png_image_write_to_file(&png, path.c_str(), 0, image.pixels.data(), 0, nullptr) != 0;
    png_image_free(&png);
    if (!ok) std::remove(path.c_str());
    return ok;
}

bool ReadPng(const std::string& path, RgbaImage& image)
{
    png_image png = {};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) return false;
    // Set only now, since reading the header fills in the file's own format; libpng converts to
    // this one.
    png.format = PNG_FORMAT_RGBA;
    RgbaImage read(static_cast<int>(png.width), static_cast<int>(png.height));
    bool ok = png_image_finish_read(&png, nullptr, read.pixels.data(), 0, nullptr) != 0;
    png_image_free(&png);
    // The caller's image changes only after a complete decode.
    if (ok) image = std::move(read);
    return ok;
}
