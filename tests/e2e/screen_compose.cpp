// SPDX-License-Identifier: Zlib
#include "screen_compose.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>

namespace e2e {

namespace {

// Builds test boards, turns them into the byte stream of a screen, paints that stream with font
// cells and measures how far two pictures differ. A board goes from Fixture through Drawn, which
// swaps level-file characters for glyph characters, to BoardText, then ComposeScreen, whose result
// CellDifference compares cell by cell. Label and Number shift characters before they enter the
// stream, so ComposeScreen can apply one rule to every byte: its value minus 32 is the glyph's
// index in the font image.
constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kCell = 16;

// A picture from the current folder, else the one the build staged.
RgbaImage Picture(const std::string& name)
{
    RgbaImage image;
    if (!ReadPng(name, image)) ReadPng(std::string(KRUMMBOLT_STAGE_DIR) + "/" + name, image);
    return image;
}

}  // namespace

void WriteLevel(const std::string& name, const std::vector<std::string>& rows, const std::string& start)
{
    // Binary mode keeps each line end a single line feed on platforms whose text mode would write
    // two bytes.
    std::ofstream out(name, std::ios::binary);
    for (const std::string& row : rows) out << row << '\n';
    out << start << '\n';
}

Fixture Fixture::Read(const std::string& path)
{
    Fixture level;
    std::ifstream file(path);
    for (std::string& row : level.rows) {
        std::getline(file, row);
        // Cuts longer lines and pads shorter ones with floor, so x from 0 to 31 is valid in every
        // row.
        row.resize(32, '0');
    }
    std::string start;
    std::getline(file, start);
    // One character per coordinate, counted up from '0' and not limited to digits: column 12 is
    // '<'. Write uses the same coding. A shorter line leaves the start at (1, 1).
    if (start.size() >= 2) level.startX = start[0] - '0', level.startY = start[1] - '0';
    return level;
}

Fixture Fixture::Corridor()
{
    Fixture f;
    for (int x = 0; x < 32; ++x) f.Put(x, 0, '5').Put(x, 2, '5');
    f.Put(0, 1, '5').Put(31, 1, '5');
    return f;
}

Fixture& Fixture::Put(int x, int y, char c)
{
    rows[y][x] = c;
    return *this;
}

void Fixture::Write(const std::string& name) const
{
    WriteLevel(name, rows, std::string{static_cast<char>('0' + startX), static_cast<char>('0' + startY)});
}

std::vector<std::string> Fixture::Drawn(int px, int py, const std::map<std::pair<int, int>, char>& changes) const
{
    static const std::map<char, char> glyphs = {{'0', ' '}, {'2', ']'}, {'5', 'R'}, {'6', 'S'},
                                                {'7', 'T'}, {'8', 'U'}, {'9', 'V'}, {':', 'a'}, {';', '`'}};
    std::vector<std::string> drawn = rows;
    // at() throws std::out_of_range for a level character missing from the table.
    for (std::string& row : drawn)
        for (char& c : row) c = glyphs.at(c);
    drawn[py][px] = '\\';
    // Changes are glyph characters, not level-file ones, and come last, so one on the player's
    // cell replaces the player.
    for (const auto& [cell, glyph] : changes) drawn[cell.second][cell.first] = glyph;
    return drawn;
}

RgbaImage FontImage() { return Picture("font.png"); }
RgbaImage BackgroundImage() { return Picture("tlo.png"); }

std::string GameOverWords() { return "\n\t" + Label("GAME") + " " + Label("OVER"); }

std::string NextLevelWords() { return Label("NASTEPNY") + Label("POZIOM"); }

std::string OfferWords(int level)
{
    return Label("K") + Label("DALEJ") + Number(level) + " " + Label("L") + Label("LISTA");
}

std::string PauseWords() { return Label("PAUZA"); }

std::string Label(const std::string& word)
{
    std::string shifted = word;
    for (char& c : shifted) c = static_cast<char>(c - 32);
    return " " + shifted;
}

std::string Number(int value)
{
    std::string digits = std::to_string(value);
    // Moves '0' to '>', which is glyph 30 once ComposeScreen subtracts 32.
    for (char& c : digits) c = static_cast<char>(c + 14);
    return " " + digits;
}

std::string Time(int frames)
{
    // At 25 frames a second, adding 12 before dividing rounds to the nearest tenth: 32 frames give
    // 332 / 25 = 13, shown as 1.3.
    const int tenths = (frames * 10 + 12) / 25;
    std::string text = std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
    for (char& c : text) c = static_cast<char>(c + 14);
    return " " + text;
}

std::string BoardText(const std::vector<std::string>& glyphRows, int lives, int score)
{
    const std::string frame(34, 'R');
    // The tab has no glyph but takes a cell, so the frame starts in column 1 and board cell (0, 0)
    // lands in column 2, text row 2.
    std::string text = "\n\t" + frame + "\n";
    for (const std::string& row : glyphRows) text += "\tR" + row + "R\n";
    text += "\t" + frame + "\n\t" + Label("ZYCIA") + " ";
    for (int i = 0; i < lives; ++i) text += "e";
    return text + Label("PUNKTY") + Number(score) + "\n";
}

RgbaImage ComposeScreen(const std::string& text, bool withBackground)
{
    RgbaImage screen = BackgroundImage();
    if (!withBackground) screen = RgbaImage(kWidth, kHeight);
    const RgbaImage font = FontImage();
    const int perRow = font.width / kCell;
    int column = 0, row = 0;
    for (char c : text) {
        if (c == '\n') {
            column = 0;
            ++row;
            continue;
        }
        // Bytes from 128 up are negative as signed char, so like control characters they draw
        // nothing yet still advance the column.
        const int k = static_cast<signed char>(c) - 32;
        if (k >= 0 && k < perRow * (font.height / kCell)) {
            const int sx = (k % perRow) * kCell, sy = (k / perRow) * kCell;
            for (int y = 0; y < kCell; ++y) {
                for (int x = 0; x < kCell; ++x) {
                    const std::uint8_t* f = font.At(sx + x, sy + y);
                    const int px = column * kCell + x, py = row * kCell + y;
                    // Text doesn't wrap; what runs past the right or bottom edge is clipped.
                    if (px >= screen.width || py >= screen.height) continue;
                    std::uint8_t* s = screen.At(px, py);
                    // Blends by the font's alpha: 0 keeps the background, 255 replaces it. The
                    // screen's own alpha stays untouched.
                    for (int i = 0; i < 3; ++i) s[i] = static_cast<std::uint8_t>((f[i] * f[3] + s[i] * (255 - f[3])) / 255);
                }
            }
        }
        ++column;
    }
    return screen;
}

std::vector<RgbaImage> WaitingScreens(const std::string& words)
{
    // Twenty line feeds put the words on row 20; GameOverWords begins with one more and lands on
    // row 21.
    const std::string text = std::string(kFirstWordsRow, '\n') + words;
    return {ComposeScreen(text), ComposeScreen(text, false)};
}

double CellDifference(const RgbaImage& a, const RgbaImage& b, int column, int row)
{
    // Both pictures must cover the whole cell, as nothing here checks bounds. Alpha is ignored,
    // leaving 768 samples: a total of 4608 gives exactly 6.0.
    long total = 0;
    for (int y = row * kCell; y < (row + 1) * kCell; ++y) {
        for (int x = column * kCell; x < (column + 1) * kCell; ++x) {
            for (int i = 0; i < 3; ++i) total += std::abs(a.At(x, y)[i] - b.At(x, y)[i]);
        }
    }
    return static_cast<double>(total) / (kCell * kCell * 3);
}

double WorstCellDifference(const RgbaImage& a, const RgbaImage& b, int firstRow, int lastRow)
{
    double worst = 0;
    for (int row = firstRow; row <= lastRow; ++row) {
        // Taking the maximum keeps one wrong cell from being averaged away among the matching
        // ones.
        for (int column = 0; column < kWidth / kCell; ++column) worst = std::max(worst, CellDifference(a, b, column, row));
    }
    return worst;
}

void Keep(const RgbaImage& image, const std::string& name)
{
    WritePng(name, image);
    if (const char* folder = std::getenv("KRUMMBOLT_SCREENSHOTS")) WritePng(std::string(folder) + "/" + name, image);
}

}  // namespace e2e
