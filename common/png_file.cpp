// SPDX-License-Identifier: Zlib
#include "png_file.h"

#include "file_writes.h"

#include <png.h>

#include <cstdio>
#include <utility>

namespace {

// Writes the picture as a PNG file at path, beside it first and then renamed into place,
// so that a failed write leaves no file of its own behind.
bool WritePngPlaced(const std::string& path, const RgbaImage& image, Placing placing)
{
    if (image.width <= 0 || image.height <= 0) return false;
    return WriteBesideAndRename(path, [&](const std::string& temporary) {
        std::FILE* file = std::fopen(temporary.c_str(), "wb");
        if (!file) return false;
        png_image png = {};
        png.version = PNG_IMAGE_VERSION;
        png.width = static_cast<png_uint_32>(image.width);
        png.height = static_cast<png_uint_32>(image.height);
        png.format = PNG_FORMAT_RGBA;
        bool ok = png_image_write_to_stdio(&png, file, 0, image.pixels.data(), 0, nullptr) != 0;
        png_image_free(&png);
        return std::fclose(file) == 0 && ok;
    }, placing) == WriteStep::Done;
}

}  // namespace

bool WritePng(const std::string& path, const RgbaImage& image)
{
    return WritePngPlaced(path, image, Placing::Replace);
}

bool WriteNewPng(const std::string& path, const RgbaImage& image)
{
    return WritePngPlaced(path, image, Placing::NewOnly);
}

bool ReadPng(const std::string& path, RgbaImage& image)
{
    png_image png = {};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) return false;
    png.format = PNG_FORMAT_RGBA;
    RgbaImage read(static_cast<int>(png.width), static_cast<int>(png.height));
    bool ok = png_image_finish_read(&png, nullptr, read.pixels.data(), 0, nullptr) != 0;
    png_image_free(&png);
    if (ok) image = std::move(read);
    return ok;
}
