// SPDX-License-Identifier: Zlib
// Small PNG pictures of known colours for the texture, image and drawing tests.
#ifndef VELTRIX_TESTS_PICTURE_FILES_H
#define VELTRIX_TESTS_PICTURE_FILES_H

#include "png_file.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <string>

namespace pictures {

using testing_support::Rgb;

const Rgb kRed = {255, 0, 0};
const Rgb kGreen = {0, 255, 0};
const Rgb kBlue = {0, 0, 255};
const Rgb kWhite = {255, 255, 255};
const Rgb kBlack = {0, 0, 0};

// Writes a w x h picture of one opaque colour.
inline void WriteSolidPng(const std::string& path, int w, int h, Rgb c)
{
    RgbaImage image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.Set(x, y, c.r, c.g, c.b);
    ASSERT_TRUE(WritePng(path, image)) << path;
}

// Writes a w x h picture whose quarters are red (top left), green (top right), blue
// (bottom left) and white (bottom right): every turn and mirror of it looks different.
inline void WriteQuartersPng(const std::string& path, int w, int h)
{
    RgbaImage image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bool right = x >= w / 2, bottom = y >= h / 2;
            Rgb c = bottom ? (right ? kWhite : kBlue) : (right ? kGreen : kRed);
            image.Set(x, y, c.r, c.g, c.b);
        }
    ASSERT_TRUE(WritePng(path, image)) << path;
}

// Writes bytes that are not an image under a picture's name.
inline void WriteCorruptPng(const std::string& path)
{
    std::ofstream(path, std::ios::binary) << "\x89PNG\r\n\x1a\n but nothing after the signature";
}

}  // namespace pictures

// Names a renderer in test output.
inline void PrintTo(Renderer r, std::ostream* out)
{
    *out << (r == Renderer::Software ? "Software" : r == Renderer::OpenGL ? "OpenGL" : "Choose");
}

#endif
