// SPDX-License-Identifier: Zlib
#include "pixel_font.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

// Parses "RRGGBB" or "RRGGBBAA" into four bytes.
bool ParseColour(const std::string& hex, std::array<std::uint8_t, 4>& rgba)
{
    // Nothing is written until the whole text has passed, so a rejected colour leaves the palette
    // entry as it was.
    if (hex.size() != 6 && hex.size() != 8) return false;
    for (char c : hex) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    }
    rgba[3] = 255;
    for (size_t i = 0; i < hex.size() / 2; ++i) {
        rgba[i] = static_cast<std::uint8_t>(std::stoi(hex.substr(i * 2, 2), nullptr, 16));
    }
    return true;
}

std::string At(int line, const std::string& what) { return "line " + std::to_string(line) + ": " + what; }

// The reader's state while it walks the file line by line.
struct FontReader {
    PixelFont& font;
    std::array<std::array<std::uint8_t, 4>, 256> palette{};
    // Kept apart from palette because an all-zero entry is also a valid colour, "00000000".
    std::array<bool, 256> known{};
    // This also chooses how the next line is read: -1 sends it to Header, any other value to
    // GlyphRow.
    int glyph = -1;       // the glyph whose rows are being read
    int glyphRow = 0;     // rows of it read so far
    std::string error;

    explicit FontReader(PixelFont& f) : font(f) {}

    bool Header(const std::string& line, int number);
    bool GlyphRow(const std::string& line, int number);
};

// Handles one line outside a glyph. A glyph line only selects the cell and switches the reader
// over; the rows that follow bring the pixels.
bool FontReader::Header(const std::string& line, int number)
{
    std::istringstream in(line);
    std::string word;
    in >> word;
    if (word == "size" || word == "cell") {
        int w = 0, h = 0;
        if (!(in >> w >> h) || w <= 0 || h <= 0 || w > 4096 || h > 4096) {
            error = At(number, "bad " + word + " (two positive numbers wanted)");
            return false;
        }
        // A new size replaces the image, so glyphs drawn before it are lost.
        if (word == "size") font.image = RgbaImage(w, h);
        else { font.cellWidth = w; font.cellHeight = h; }
        return true;
    }
    if (word == "colour") {
        std::string symbol, hex;
        in >> symbol >> hex;
        // GlyphRow copies colours into the image, so redefining a symbol affects only the rows
        // read afterwards.
        if (symbol.size() != 1 || !ParseColour(hex, palette[static_cast<unsigned char>(symbol[0])])) {
            error = At(number, "bad colour (a character and RRGGBB[AA] wanted)");
            return false;
        }
        known[static_cast<unsigned char>(symbol[0])] = true;
        return true;
    }
    if (word == "glyph") {
        // Width and height are set together from positive numbers, so testing the widths is
        // enough.
        if (font.image.width == 0 || font.cellWidth == 0) {
            error = At(number, "glyph before size and cell");
            return false;
        }
        // CellCount() is 0 when a cell is larger than the image, so every number is refused then,
        // and GlyphRow never divides by zero cells per row.
        if (!(in >> glyph) || glyph < 0 || glyph >= font.CellCount()) {
            error = At(number, "glyph number outside the image");
            return false;
        }
        glyphRow = 0;
        return true;
    }
    error = At(number, "unknown word \"" + word + "\"");
    return false;
}

// Paints one row of the current glyph, looking each character up in the palette, and closes the
// glyph after its last row.
bool FontReader::GlyphRow(const std::string& line, int number)
{
    // The exact length keeps line[x] in range below. It counts bytes, so a character encoded in
    // several bytes counts as several pixels, and an empty line is an error here.
    if (static_cast<int>(line.size()) != font.cellWidth) {
        error = At(number, "glyph row of " + std::to_string(line.size()) + " pixels, " +
                               std::to_string(font.cellWidth) + " wanted");
        return false;
    }
    // With 16 cells per row, each 16 x 16, glyph 62 is column 14 of row 3: left is 224 and its
    // first row is at 48.
    int left = (glyph % font.CellsPerRow()) * font.cellWidth;
    int top = (glyph / font.CellsPerRow()) * font.cellHeight + glyphRow;
    for (int x = 0; x < font.cellWidth; ++x) {
        unsigned char symbol = static_cast<unsigned char>(line[x]);
        if (!known[symbol]) {
            error = At(number, std::string("colour '") + line[x] + "' not in the palette");
            return false;
        }
        const auto& c = palette[symbol];
        font.image.Set(left + x, top, c[0], c[1], c[2], c[3]);
    }
    // Going back to -1 makes the next line a header line again.
    if (++glyphRow == font.cellHeight) glyph = -1;
    return true;
}

}  // namespace

// Only whole cells count: a 130 x 40 image with 16 x 16 cells has 8 x 2 = 16. Unset cell sizes
// give 0 instead of a division by zero.
int PixelFont::CellCount() const
{
    if (cellWidth <= 0 || cellHeight <= 0) return 0;
    return CellsPerRow() * (image.height / cellHeight);
}

// Expects n to be an existing cell and (x, y) to lie inside it, as nothing is checked here.
int PixelFont::GlyphAlpha(int n, int x, int y) const
{
    int left = (n % CellsPerRow()) * cellWidth;
    int top = (n / CellsPerRow()) * cellHeight;
    return image.At(left + x, top + y)[3];
}

bool PixelFont::GlyphIsBlank(int n) const
{
    for (int y = 0; y < cellHeight; ++y) {
        for (int x = 0; x < cellWidth; ++x) {
            if (GlyphAlpha(n, x, y) != 0) return false;
        }
    }
    return true;
}

// Feeds the file line by line to a FontReader, which fills font directly, so after a failure font
// may hold a partly read image.
bool ReadPixelFont(const std::string& path, PixelFont& font, std::string& error)
{
    std::ifstream file(path);
    if (!file) {
        error = "cannot open " + path;
        return false;
    }
    FontReader reader(font);
    std::string line;
    int number = 0;
    while (std::getline(file, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        bool ok = true;
        // The glyph state is tested first because '#' can be a palette symbol: within a glyph, a
        // line starting with it is a row of pixels, not a comment.
        if (reader.glyph >= 0) ok = reader.GlyphRow(line, number);
        else if (!line.empty() && line[0] != '#') ok = reader.Header(line, number);
        if (!ok) {
            error = path + ": " + reader.error;
            return false;
        }
    }
    // The file ended in the middle of a glyph, which no single line could reveal.
    if (reader.glyph >= 0) {
        error = path + ": the last glyph has only " + std::to_string(reader.glyphRow) + " rows";
        return false;
    }
    // Also catches a cell larger than the image. After success there is at least one cell, which
    // the divisions by CellsPerRow() elsewhere depend on.
    if (font.CellCount() == 0) {
        error = path + ": no size or cell given";
        return false;
    }
    return true;
}

// Call it after ReadPixelFont has succeeded. It reports the first problem found, without the file
// name, which main adds.
std::string CheckTransparentEdges(const PixelFont& font)
{
    if (!font.GlyphIsBlank(0)) return "glyph 0 is not blank";
    const RgbaImage& image = font.image;
    for (int x = 0; x < image.width; ++x) {
        if (image.At(x, 0)[3] != 0 || image.At(x, image.height - 1)[3] != 0) {
            return "the image's top or bottom edge is not transparent at x = " + std::to_string(x);
        }
    }
    for (int y = 0; y < image.height; ++y) {
        if (image.At(0, y)[3] != 0 || image.At(image.width - 1, y)[3] != 0) {
            return "the image's left or right edge is not transparent at y = " + std::to_string(y);
        }
    }
    return "";
}

namespace {

// Copies glyph `from` of the font into cell `to` of an image of the same cell size.
void CopyGlyph(const PixelFont& font, int from, RgbaImage& out, int to)
{
    if (from >= font.CellCount()) return;  // a small font lacks the cell: it stays blank
    // out has its own number of cells per row, so the source and target positions are worked out
    // separately.
    int perRow = out.width / font.cellWidth;
    for (int y = 0; y < font.cellHeight; ++y) {
        for (int x = 0; x < font.cellWidth; ++x) {
            const std::uint8_t* p = font.image.At((from % font.CellsPerRow()) * font.cellWidth + x,
                                                  (from / font.CellsPerRow()) * font.cellHeight + y);
            out.Set((to % perRow) * font.cellWidth + x, (to / perRow) * font.cellHeight + y, p[0], p[1], p[2], p[3]);
        }
    }
}

}  // namespace

RgbaImage AsciiLayout(const PixelFont& font)
{
    // The game's font: letters A-Z at glyphs 1-26, minus at 27, digits at 30-39.
    const int kGameLetterA = 1, kGameMinus = 27, kGameDigitZero = 30;
    // 16 x 4 cells hold the 64 codes from 32 to 95. 'A' (65) goes to cell 33, column 1 of row 2,
    // and '0' (48) to cell 16, the start of row 1.
    RgbaImage out(16 * font.cellWidth, 4 * font.cellHeight);
    for (int letter = 0; letter < 26; ++letter) CopyGlyph(font, kGameLetterA + letter, out, 'A' - 32 + letter);
    for (int digit = 0; digit < 10; ++digit) CopyGlyph(font, kGameDigitZero + digit, out, '0' - 32 + digit);
    CopyGlyph(font, kGameMinus, out, '-' - 32);
    return out;
}

RgbaImage GlyphIcon(const PixelFont& font, int n, int size)
{
    RgbaImage icon(size, size);
    const int left = (n % font.CellsPerRow()) * font.cellWidth, top = (n / font.CellsPerRow()) * font.cellHeight;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Scaling before dividing picks the nearest source pixel at or before the position:
            // with a 16-pixel cell and size 48, x = 5 reads 80 / 48 = column 1. As x stays below
            // size, the result stays inside the cell.
            const std::uint8_t* p = font.image.At(left + x * font.cellWidth / size, top + y * font.cellHeight / size);
            icon.Set(x, y, p[0], p[1], p[2], p[3]);
        }
    }
    return icon;
}
