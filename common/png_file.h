// SPDX-License-Identifier: Zlib
// Writing and reading RGBA pictures as PNG files: the engine's screenshots, the asset
// generator and the tests.
#ifndef VELTRIX_COMMON_PNG_FILE_H
#define VELTRIX_COMMON_PNG_FILE_H

#include <cstdint>
#include <string>
#include <vector>

// A picture of width x height pixels, row by row from the top, 4 bytes per pixel
// (red, green, blue, alpha).
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    RgbaImage() = default;
    RgbaImage(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h * 4, 0) {}

    // The four bytes of pixel (x, y).
    std::uint8_t* At(int x, int y) { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
    const std::uint8_t* At(int x, int y) const { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
    void Set(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255)
    {
        std::uint8_t* p = At(x, y);
        p[0] = r;
        p[1] = g;
        p[2] = b;
        p[3] = a;
    }
};

// Writes the picture as an 8-bit RGBA PNG, replacing a file of that name only once the
// picture is whole. False on failure, leaving any earlier file as it was.
bool WritePng(const std::string& path, const RgbaImage& image);

// Writes the picture as an 8-bit RGBA PNG into a file that does not exist yet. False
// when it does (errno EEXIST) or on failure, leaving no file of its own behind.
bool WriteNewPng(const std::string& path, const RgbaImage& image);

// Reads a PNG file of any colour type as 8-bit RGBA. False when it cannot be read.
bool ReadPng(const std::string& path, RgbaImage& image);

#endif
