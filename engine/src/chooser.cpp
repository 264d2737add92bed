// SPDX-License-Identifier: Zlib
// The renderer chooser: a small software window, shown by Engine::Init when the
// application passes Renderer::Choose, that asks the user for OpenGL (O) or
// Software (S) and paints its question in a built-in pixel font.
#include "internal.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

namespace {

const int kChooserWidth = 252;
const int kChooserHeight = 64;
const int kChooserDepth = 8;

// Every character of the picture sits in a cell of this many pixels, the first
// cell beginning at x = 1.
const int kCellPitch = 12;
const int kFirstCellX = 1;

// One character of the chooser's pixel font. Its bitmap rows run downwards from
// `top`, a row relative to the base line (capitals start at -9, small letters at
// -6, descenders and brackets reach +3); '#' marks a white pixel. `left` is the
// bitmap's first column relative to the cell's start: -1 for the marks whose bar
// reaches one pixel to the left of the cell (t, f and the dash).
struct Glyph {
    char ch;
    int left;
    int top;
    std::array<const char*, 13> rows;  // unused rows stay null
};

// The letters of "Select renderer:" define the font's style; the other glyphs
// follow it: one-pixel strokes, rounded corners, capitals and digits ten rows
// high and seven (digits five) wide, small letters seven rows high and five wide.
const Glyph kFont[] = {
    {' ', 0, 0, {}},
    {'S', 0, -9, {".#####.", "#.....#", "#.....#", "#......", ".###...", "....##.", "......#",
                  "#.....#", "#.....#", ".#####."}},
    {'e', 0, -6, {".###.", "#...#", "#...#", "#####", "#....", "#...#", ".###."}},
    {'l', 0, -9, {"#", "#", "#", "#", "#", "#", "#", "#", "#", "#"}},
    {'c', 0, -6, {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    {'t', -1, -8, {".#.", ".#.", "###", ".#.", ".#.", ".#.", ".#.", ".#.", ".##"}},
    {'r', 0, -6, {"#.#", "##.", "#..", "#..", "#..", "#..", "#.."}},
    {'n', 0, -6, {"#.##.", "##..#", "#...#", "#...#", "#...#", "#...#", "#...#"}},
    {'d', 0, -9, {"....#", "....#", "....#", ".##.#", "#..##", "#...#", "#...#", "#...#",
                  "#...#", ".####"}},
    {':', 0, -6, {"#", ".", ".", ".", ".", ".", "#"}},
    {'V', 0, -9, {"#.....#", "#.....#", "#.....#", "#.....#", "#.....#", ".#...#.", ".#...#.",
                  "..#.#..", "..#.#..", "...#..."}},
    {'i', 0, -8, {"#", ".", "#", "#", "#", "#", "#", "#", "#"}},
    {'x', 0, -6, {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
    {'v', 0, -6, {"#...#", "#...#", "#...#", "#...#", ".#.#.", ".#.#.", "..#.."}},
    {'1', 0, -9, {"..#..", ".##..", "#.#..", "..#..", "..#..", "..#..", "..#..", "..#..",
                  "..#..", "#####"}},
    {'.', 0, 0, {"#"}},
    {'0', 0, -9, {".###.", "#...#", "#...#", "#..##", "#.#.#", "#.#.#", "##..#", "#...#",
                  "#...#", ".###."}},
    {'(', 0, -9, {"..#", ".#.", "#..", "#..", "#..", "#..", "#..", "#..", "#..", "#..", "#..",
                  ".#.", "..#"}},
    {')', 0, -9, {"#..", ".#.", "..#", "..#", "..#", "..#", "..#", "..#", "..#", "..#", "..#",
                  ".#.", "#.."}},
    {'O', 0, -9, {".#####.", "#.....#", "#.....#", "#.....#", "#.....#", "#.....#", "#.....#",
                  "#.....#", "#.....#", ".#####."}},
    {'p', 0, -6, {"####.", "#...#", "#...#", "#...#", "#...#", "##..#", "#.##.", "#....",
                  "#....", "#...."}},
    {'G', 0, -9, {".#####.", "#.....#", "#......", "#......", "#......", "#..####", "#.....#",
                  "#.....#", "#....##", ".####.#"}},
    {'L', 0, -9, {"#", "#", "#", "#", "#", "#", "#", "#", "#", "#######"}},
    {'-', -1, -3, {"###"}},
    {'o', 0, -6, {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'f', -1, -9, {"..##", ".#..", ".#..", "###.", ".#..", ".#..", ".#..", ".#..", ".#..",
                   ".#.."}},
    {'w', 0, -6, {"#.....#", "#.....#", "#.....#", "#..#..#", "#..#..#", "#..#..#",
                  ".##.##."}},
    {'a', 0, -6, {".###.", "....#", "....#", ".####", "#...#", "#..##", ".##.#"}},
};

struct Pixel {
    int x;
    int y;
};

// Painting order: rows from top to bottom, left to right within a row.
bool PaintsBefore(const Pixel& a, const Pixel& b)
{
    return a.y != b.y ? a.y < b.y : a.x < b.x;
}

const Glyph* FindGlyph(char ch)
{
    for (const Glyph& glyph : kFont)
        if (glyph.ch == ch) return &glyph;
    return nullptr;
}

// Adds the pixels of one text line whose letters stand on row `base`; characters
// the font lacks leave their cell empty.
void AddText(std::vector<Pixel>& pixels, const char* text, int base)
{
    for (int cell = 0; text[cell] != '\0'; ++cell) {
        const Glyph* glyph = FindGlyph(text[cell]);
        if (!glyph) continue;
        int left = kFirstCellX + cell * kCellPitch + glyph->left;
        for (int row = 0; row < static_cast<int>(glyph->rows.size()) && glyph->rows[row]; ++row)
            for (int column = 0; glyph->rows[row][column] != '\0'; ++column)
                if (glyph->rows[row][column] == '#')
                    pixels.push_back({left + column, base + glyph->top + row});
    }
}

// Adds a horizontal rule over columns from..to of row y.
void AddRule(std::vector<Pixel>& pixels, int y, int from, int to)
{
    for (int x = from; x <= to; ++x) pixels.push_back({x, y});
}

// The white pixels of the chooser's picture, in painting order: the engine's name
// and version (without the version's final letter), underlined under the name, the
// question and the two answers with their keys in brackets.
std::vector<Pixel> BuildPicture()
{
    std::vector<Pixel> pixels;
    AddText(pixels, "Veltrix v1.0", 12);
    AddRule(pixels, 15, 1, 77);  // under "Veltrix", from its V to its x
    AddText(pixels, "Select renderer:", 44);
    AddText(pixels, "(O)penGL - (S)oftware", 60);
    std::sort(pixels.begin(), pixels.end(), PaintsBefore);
    return pixels;
}

const std::vector<Pixel>& ChooserPicture()
{
    static const std::vector<Pixel> picture = BuildPicture();
    return picture;
}

}  // namespace

std::optional<Renderer> RunRendererChooser(Engine& engine)
{
    if (!engine.Init(kChooserWidth, kChooserHeight, kChooserDepth, SDL_ANYFORMAT,
                     Renderer::Software))
        return std::nullopt;

    // Closing the chooser leaves the loop without a choice: Software.
    Renderer choice = Renderer::Software;
    while (engine.Update()) {
        // Log contract: the chooser writes these three marks every frame, as it always
        // has; tests count them to see that it ran frame by frame.
        LogLine("LOOP!1 ");
        int key = engine.KeyPressed();
        LogLine("LOOP!2 ");
        if (key == 'o' || key == 'O') {
            engine.ClearClass();
            engine.Quit();
            choice = Renderer::OpenGL;
            break;
        }
        if (key == 's' || key == 'S') {
            engine.ClearClass();
            engine.Quit();
            choice = Renderer::Software;
            break;
        }
        LogLine("LOOP!3\n");
        engine.DrawRenderChoose();  // shown by the next Update, which presents the frame
    }
    // The reset clears `initialised`, so neither Quit shuts SDL down: the chooser's
    // window stays until the real window's video mode replaces it. It also clears
    // `quit`, so closing the chooser does not close the application.
    engine.ClearClass();
    engine.Quit();
    return choice;
}

void Engine::DrawRenderChoose()
{
    if (!screen) return;  // no software window to paint into
    for (const Pixel& pixel : ChooserPicture()) {
        Uint32 white = SDL_MapRGB(screen->format, 255, 255, 255);
        PutPixelSoftware(screen, pixel.x, pixel.y, white);
    }
}
