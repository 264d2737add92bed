// SPDX-License-Identifier: Zlib
#include "backdrop.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <sstream>

namespace {

using Rgba = std::array<int, 4>;

// Both checks come before the first write, so colour keeps its old value when the text is
// rejected, and std::stoi only meets valid hex digits.
bool ParseColour(const std::string& hex, Rgba& colour)
{
    if (hex.size() != 6 && hex.size() != 8) return false;
    for (char c : hex) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    }
    // Alpha is opaque unless a fourth pair overwrites it: "FF800040" gives 255, 128, 0, 64, while
    // "FF8000" ends with 255.
    colour[3] = 255;
    for (size_t i = 0; i < hex.size() / 2; ++i) colour[i] = std::stoi(hex.substr(i * 2, 2), nullptr, 16);
    return true;
}

// Lays colour over pixel (x, y) by its alpha; pixels outside the picture are skipped.
void Blend(RgbaImage& picture, int x, int y, const Rgba& colour)
{
    if (x < 0 || y < 0 || x >= picture.width || y >= picture.height) return;
    std::uint8_t* p = picture.At(x, y);
    int a = colour[3];
    // The two weights add up to 255, so the result stays within a byte: 200 at alpha 128 over 100
    // gives (25600 + 12700) / 255 = 150.
    for (int i = 0; i < 3; ++i) p[i] = static_cast<std::uint8_t>((colour[i] * a + p[i] * (255 - a)) / 255);
    p[3] = 255;
}

// A rectangle given as x, y, width, height.
struct Area {
    int x = 0, y = 0, w = 0, h = 0;
};

// Stamps glyph n of the font with its top-left corner at (x, y), each pixel scale x scale.
void StampGlyph(RgbaImage& picture, const PixelFont& font, int n, int x, int y, int scale)
{
    // Cells are numbered left to right, then down: with 16 cells per row, each 16 x 16, glyph 18
    // starts at (32, 16).
    int left = (n % font.CellsPerRow()) * font.cellWidth;
    int top = (n / font.CellsPerRow()) * font.cellHeight;
    for (int gy = 0; gy < font.cellHeight; ++gy) {
        for (int gx = 0; gx < font.cellWidth; ++gx) {
            const std::uint8_t* p = font.image.At(left + gx, top + gy);
            Rgba colour{p[0], p[1], p[2], p[3]};
            // One counter walks the enlarged pixel row by row: at scale 3, s = 5 is column 2 of
            // row 1. Blend clips, so a glyph may hang over the picture's edge.
            for (int s = 0; s < scale * scale; ++s) Blend(picture, x + gx * scale + s % scale, y + gy * scale + s / scale, colour);
        }
    }
}

// A small deterministic generator, so the picture is the same on every build.
struct Lcg {
    std::uint32_t state;
    int Next(int below)
    {
        state = state * 1664525u + 1013904223u;
        // The low bits of such a generator repeat soonest, so they are shifted out first. below
        // must not be 0; speckle refuses empty areas before it gets here.
        return static_cast<int>((state >> 8) % static_cast<std::uint32_t>(below));
    }
};

// Runs one command line; false with error set when it is malformed.
bool RunCommand(const std::string& line, const PixelFont& font, RgbaImage& picture, std::string& error)
{
    std::istringstream in(line);
    std::string word;
    in >> word;
    if (word == "size") {
        int w = 0, h = 0;
        // The comma operator stores the message and then yields false, the form used for the
        // failures below too.
        if (!(in >> w >> h) || w <= 0 || h <= 0 || w > 8192 || h > 8192) return error = "bad size", false;
        picture = RgbaImage(w, h);
        return true;
    }
    // Width 0 means no size has been set, as size accepts only positive numbers.
    if (picture.width == 0) return error = "a drawing command before size", false;
    Area a;
    if (word == "glyph" || word == "text") {
        int scale = 0;
        if (!(in >> a.x >> a.y >> scale) || scale < 1 || scale > 16) return error = "bad " + word + " position or scale", false;
        if (word == "glyph") {
            int n = -1;
            if (!(in >> n) || n < 0 || n >= font.CellCount()) return error = "glyph number outside the font", false;
            StampGlyph(picture, font, n, a.x, a.y, scale);
            return true;
        }
        std::string letters;
        in >> letters;
        for (size_t i = 0; i < letters.size(); ++i) {
            if (letters[i] < 'A' || letters[i] > 'Z') return error = "text takes capital letters A-Z only", false;
            // Letters start at glyph 1, so 'C' is glyph 3. With 16-pixel cells at scale 2, the
            // third letter lands 64 pixels right of a.x.
            StampGlyph(picture, font, letters[i] - 'A' + 1, a.x + static_cast<int>(i) * font.cellWidth * scale, a.y, scale);
        }
        return true;
    }
    // The remaining commands share this beginning, an area and a colour, and each then reads its
    // own extra arguments from the same stream.
    if (!(in >> a.x >> a.y >> a.w >> a.h) || a.w < 0 || a.h < 0) return error = "bad " + word + " area", false;
    std::string hexA;
    Rgba colourA{};
    if (!(in >> hexA) || !ParseColour(hexA, colourA)) return error = "bad colour for " + word, false;
    if (word == "fill") {
        for (int y = a.y; y < a.y + a.h; ++y)
            for (int x = a.x; x < a.x + a.w; ++x) Blend(picture, x, y, colourA);
        return true;
    }
    if (word == "outline") {
        for (int x = a.x; x < a.x + a.w; ++x) Blend(picture, x, a.y, colourA), Blend(picture, x, a.y + a.h - 1, colourA);
        // The sides leave out the first and last rows, which are already drawn, so that a
        // translucent colour is not laid twice on the corners.
        for (int y = a.y + 1; y < a.y + a.h - 1; ++y) Blend(picture, a.x, y, colourA), Blend(picture, a.x + a.w - 1, y, colourA);
        return true;
    }
    if (word == "speckle") {
        int count = 0;
        unsigned seed = 0;
        if (!(in >> count >> seed) || count < 0 || a.w == 0 || a.h == 0) return error = "bad speckle count or seed", false;
        Lcg random{seed};
        // Points may coincide, and a translucent colour then builds up on that pixel.
        for (int i = 0; i < count; ++i) Blend(picture, a.x + random.Next(a.w), a.y + random.Next(a.h), colourA);
        return true;
    }
    std::string hexB;
    Rgba colourB{};
    if (word == "gradient") {
        if (!(in >> hexB) || !ParseColour(hexB, colourB)) return error = "bad bottom colour for gradient", false;
        for (int y = a.y; y < a.y + a.h; ++y) {
            // t runs from 0 to 256, so the first row is exactly colourA and the last exactly
            // colourB: a height of 5 gives 0, 64, 128, 192, 256. A single row takes 0, which
            // avoids dividing by zero.
            int t = a.h > 1 ? (y - a.y) * 256 / (a.h - 1) : 0;
            Rgba c;
            for (int i = 0; i < 4; ++i) c[i] = (colourA[i] * (256 - t) + colourB[i] * t) / 256;
            for (int x = a.x; x < a.x + a.w; ++x) Blend(picture, x, y, c);
        }
        return true;
    }
    if (word == "checker") {
        int tile = 0;
        if (!(in >> hexB) || !ParseColour(hexB, colourB) || !(in >> tile) || tile < 1) return error = "bad checker colour or tile", false;
        // Tiles are counted from the area's corner, not the picture's. With tile 4, offset (5, 2)
        // gives 1 + 0, which is odd, so colourB.
        for (int y = a.y; y < a.y + a.h; ++y)
            for (int x = a.x; x < a.x + a.w; ++x) Blend(picture, x, y, ((x - a.x) / tile + (y - a.y) / tile) % 2 ? colourB : colourA);
        return true;
    }
    return error = "unknown command \"" + word + "\"", false;
}

}  // namespace

bool PaintBackdrop(const std::string& path, const PixelFont& font, RgbaImage& picture, std::string& error)
{
    std::ifstream file(path);
    if (!file) return error = "cannot open " + path, false;
    std::string line;
    int number = 0;
    while (std::getline(file, line)) {
        // Blank and comment lines count too, so the number in a message matches the script.
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        if (!RunCommand(line, font, picture, error)) {
            error = path + ": line " + std::to_string(number) + ": " + error;
            return false;
        }
    }
    // A script of nothing but comments and blank lines gets this far without an error.
    if (picture.width == 0) return error = path + ": no size given", false;
    return true;
}
