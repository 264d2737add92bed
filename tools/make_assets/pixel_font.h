// SPDX-License-Identifier: Zlib
// Reading the font's pixel-art source: a palette and 16 x 16 blocks of characters.
#ifndef KRUMMBOLT_TOOLS_PIXEL_FONT_H
#define KRUMMBOLT_TOOLS_PIXEL_FONT_H

#include "png_file.h"

#include <string>

// A font image and the size of its glyph cells.
struct PixelFont {
    RgbaImage image;
    int cellWidth = 0;
    int cellHeight = 0;

    // Cells per row of the image.
    int CellsPerRow() const { return cellWidth > 0 ? image.width / cellWidth : 0; }
    // Cells in the whole image.
    int CellCount() const;
    // True when every pixel of glyph n is fully transparent.
    bool GlyphIsBlank(int n) const;
    // Alpha of pixel (x, y) of glyph n.
    int GlyphAlpha(int n, int x, int y) const;
};

// Reads a font source file (see assets/font.txt for the format). On failure returns
// false and says why in error, with the line number.
bool ReadPixelFont(const std::string& path, PixelFont& font, std::string& error);

// The promises the game's text mode relies on: glyph 0 blank and the outer border
// of the image fully transparent, so characters that pick cells outside the image
// (the tab, control codes) draw nothing in either renderer. "" when they hold.
std::string CheckTransparentEdges(const PixelFont& font);

// The font's letters, digits and minus laid out for plain text: the glyph of a
// character with code c in cell c - 32, as ASCII orders them, so a program can stream
// "SCORE 42" unshifted (the engine's examples do). Cells for codes 32 to 95.
RgbaImage AsciiLayout(const PixelFont& font);

// Glyph n alone, enlarged to size x size pixels by repeating each pixel (a size
// that is a whole multiple of the cell keeps the pixel art sharp): the game's icon.
RgbaImage GlyphIcon(const PixelFont& font, int n, int size);

#endif
