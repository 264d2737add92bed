// SPDX-License-Identifier: Zlib
// The pictures the game's screen should show, composed from font.png's cells over
// tlo.png, and their comparison with screenshots; shared by the end-to-end tests of
// the desktop game and, through krummbolt-screen-check, of the browser build.
#ifndef KRUMMBOLT_TESTS_SCREEN_COMPOSE_H
#define KRUMMBOLT_TESTS_SCREEN_COMPOSE_H

#include "png_file.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace e2e {

// Writes a level file of 16 rows of 32 cell characters and a start-square line.
void WriteLevel(const std::string& name, const std::vector<std::string>& rows, const std::string& start);

// A test board: floor everywhere and the cells given, in level-file characters.
struct Fixture {
    std::vector<std::string> rows = std::vector<std::string>(16, std::string(32, '0'));
    int startX = 1, startY = 1;

    // The board of a level file (floor where the file is short).
    static Fixture Read(const std::string& path);
    // Row 1 as a corridor closed by walls, the start at (1, 1); the rest floor, for the
    // test to put what lies along it.
    static Fixture Corridor();
    Fixture& Put(int x, int y, char c);
    void Write(const std::string& name) const;
    // The board as it is drawn, with the player at (px, py) and changes over it.
    std::vector<std::string> Drawn(int px, int py, const std::map<std::pair<int, int>, char>& changes = {}) const;
};

// The pictures: those in the current folder, else those the build staged.
RgbaImage FontImage();
RgbaImage BackgroundImage();

// The text the board display streams for a board whose cells are given as the
// characters they are drawn with (" " floor, "R" wall, "S" crate, "\\" player...).
std::string BoardText(const std::vector<std::string>& glyphRows, int lives, int score);
// A word as the game's label printer streams it: a space, then the letters moved onto
// the font's letter glyphs.
std::string Label(const std::string& word);
// A number as the game's number printer streams it.
std::string Number(int value);
// A time of so many turns as the game streams it: seconds, a point, tenths.
std::string Time(int frames);
// What the game-over screen appends to the text buffer.
std::string GameOverWords();
// What the next-level screen appends to the text buffer.
std::string NextLevelWords();
// The line under level 1's board that offers a returning player to continue from the
// level reached, or the list of levels.
std::string OfferWords(int level);
// What the pause puts under the board.
std::string PauseWords();

// The screen that text drawn in 16 x 16 cells from the top-left corner over the
// background should give: every byte but the line feed takes one cell and shows the
// font's glyph for it (nothing for cells outside the font image).
// Without the background the text stands on the black of a cleared screen.
RgbaImage ComposeScreen(const std::string& text, bool withBackground = true);

// The text lines in which the words of a screen that waits for a key stand, under the
// empty line, the framed board of 16 rows and the status line, whatever the board is.
constexpr int kFirstWordsRow = 20;
constexpr int kLastWordsRow = 21;
// The pictures of those lines while a screen waits with the words: over the background,
// and over the cleared screen of the later frames of a wait that draws none.
std::vector<RgbaImage> WaitingScreens(const std::string& words);

// Mean difference per colour channel (0..255) between two pictures in the text cell at
// column, row.
double CellDifference(const RgbaImage& a, const RgbaImage& b, int column, int row);
// The largest cell difference over rows first..last of the 40-column grid.
double WorstCellDifference(const RgbaImage& a, const RgbaImage& b, int firstRow, int lastRow);
// A cell of a composed screen differs from a screenshot by at most this much on
// average per channel; a wrong glyph in a cell differs by far more.
constexpr double kSameCell = 6.0;

// Saves a picture under name in the folder named by KRUMMBOLT_SCREENSHOTS, when set,
// and in the current folder (kept when the test fails).
void Keep(const RgbaImage& image, const std::string& name);

}  // namespace e2e

#endif
