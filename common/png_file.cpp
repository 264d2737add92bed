#include "png_file.h"

#include <png.h>

#include <cstdio>
#include <utility>

namespace {

// Writes the picture into a file opened with mode ("wb", or "wbx" for a new file).
bool WritePngOpened(const std::string& path, const RgbaImage& image, const char* mode)
{
    if (image.width <= 0 || image.height <= 0) return false;
    std::FILE* file = std::fopen(path.c_str(), mode);
    if (!file) return false;
    png_image png = {};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;
    bool ok = png_image_write_to_stdio(&png, file, 0, image.pixels.data(), 0, nullptr) != 0;
    png_image_free(&png);
    ok = std::fclose(file) == 0 && ok;
    if (!ok) std::remove(path.c_str());
    return ok;
}

}  // namespace

bool WritePng(const std::string& path, const RgbaImage& image)
{
    return WritePngOpened(path, image, "wb");
}

bool WriteNewPng(const std::string& path, const RgbaImage& image)
{
    return WritePngOpened(path, image, "wbx");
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
