// SPDX-License-Identifier: Zlib
// krummbolt-screen-check: compares a screenshot of the game with the picture the
// desktop end-to-end tests compose for the same state, so that other front ends (the
// browser build's test) are held to the same pictures.
//
//   krummbolt-screen-check SHOT.png LEVEL X,Y SCORE [X,Y=GLYPHS ...]
//       LEVEL's board with the player at X,Y, three lives and SCORE points; every
//       further argument draws the cell X,Y with any one of GLYPHS (level 1's board
//       after a burst, say, shows floor or a pick-up where the crate was).
//   krummbolt-screen-check SHOT.png --editor LEVEL X,Y [X,Y=GLYPHS ...]
//       the level editor's board of LEVEL with the player on its start X,Y, in text
//       lines 0 to 18 (the editor's rows of paints and buttons are not compared).
//   krummbolt-screen-check SHOT.png --game-over
//   krummbolt-screen-check SHOT.png --next-level
//   krummbolt-screen-check SHOT.png --paused
//   krummbolt-screen-check SHOT.png --offer LEVEL
//       the words of the game-over or the next-level screen, of the pause, or of the
//       offer to continue from LEVEL, in text lines 20 and 21, under a board of 16 rows,
//       over the background or the cleared screen.
//
// Prints how much the worst text cell differs from the nearest expected picture and
// writes that picture beside the screenshot as NAME_expected.png. Exit status 0 when
// they match, 1 when not, 2 for bad arguments or an unreadable file. font.png and
// tlo.png are read from the current folder, else from the desktop build's.
#include "screen_compose.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

using namespace e2e;

namespace {

constexpr int kLives = 3;
constexpr int kLastEditorBoardRow = 18;  // the editor's board ends there, as the game's does

struct Expected {
    std::vector<RgbaImage> pictures;
    int firstRow = 0, lastRow = 29;
};

int Usage()
{
    std::fprintf(stderr, "usage: krummbolt-screen-check SHOT.png LEVEL X,Y SCORE [X,Y=GLYPHS ...]\n"
                         "       krummbolt-screen-check SHOT.png --editor LEVEL X,Y [X,Y=GLYPHS ...]\n"
                         "       krummbolt-screen-check SHOT.png --game-over\n"
                         "       krummbolt-screen-check SHOT.png --next-level | --paused\n"
                         "       krummbolt-screen-check SHOT.png --offer LEVEL\n");
    return 2;
}

// Every board the cell arguments allow: one picture per choice of glyphs.
void AddBoards(const Fixture& level, int px, int py, int score, const std::vector<std::string>& cells,
               size_t next, std::map<std::pair<int, int>, char>& changes, Expected& out)
{
    if (next == cells.size()) {
        out.pictures.push_back(ComposeScreen(BoardText(level.Drawn(px, py, changes), kLives, score)));
        return;
    }
    int x = 0, y = 0, used = 0;
    std::sscanf(cells[next].c_str(), "%d,%d=%n", &x, &y, &used);
    for (char glyph : cells[next].substr(used)) {
        changes[{x, y}] = glyph;
        AddBoards(level, px, py, score, cells, next + 1, changes, out);
    }
    changes.erase({x, y});
}

bool ParseBoard(int argc, char** argv, Expected& out)
{
    int px = -1, py = -1, score = -1;
    if (argc < 5 || !std::ifstream(argv[2]) || std::sscanf(argv[3], "%d,%d", &px, &py) != 2 ||
        std::sscanf(argv[4], "%d", &score) != 1 || px < 0 || px >= 32 || py < 0 || py >= 16)
        return false;
    const Fixture level = Fixture::Read(argv[2]);
    std::vector<std::string> cells(argv + 5, argv + argc);
    for (const std::string& cell : cells) {
        int x = -1, y = -1, used = 0;
        if (std::sscanf(cell.c_str(), "%d,%d=%n", &x, &y, &used) < 2 || used == 0 ||
            used == static_cast<int>(cell.size()) || x < 0 || x >= 32 || y < 0 || y >= 16)
            return false;
    }
    std::map<std::pair<int, int>, char> changes;
    AddBoards(level, px, py, score, cells, 0, changes, out);
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) return Usage();
    Expected expected;
    std::map<std::string, std::string> waits = {{"--game-over", GameOverWords()},
                                                {"--next-level", NextLevelWords()},
                                                {"--paused", PauseWords()}};
    if (argc == 4) waits["--offer"] = OfferWords(std::atoi(argv[3]));
    if (const auto wait = waits.find(argv[2]); wait != waits.end()) {
        expected.pictures = WaitingScreens(wait->second);
        expected.firstRow = kFirstWordsRow;
        expected.lastRow = kLastWordsRow;
    } else if (std::string(argv[2]) == "--editor") {
        // The board as the game draws it, with a score of 0, down to its lower frame.
        std::vector<char*> board{argv[0], argv[1]};
        board.insert(board.end(), argv + 3, argv + std::min(argc, 5));
        char score[] = "0";
        board.push_back(score);
        if (argc > 5) board.insert(board.end(), argv + 5, argv + argc);
        if (argc < 5 || !ParseBoard(static_cast<int>(board.size()), board.data(), expected)) return Usage();
        expected.lastRow = kLastEditorBoardRow;
    } else if (!ParseBoard(argc, argv, expected)) {
        return Usage();
    }
    RgbaImage shot;
    if (!ReadPng(argv[1], shot) || shot.width != 640 || shot.height != 480) {
        std::fprintf(stderr, "%s: not a 640 x 480 PNG picture\n", argv[1]);
        return 2;
    }
    double best = 1e9;
    size_t nearest = 0;
    for (size_t i = 0; i < expected.pictures.size(); ++i) {
        double worst = WorstCellDifference(shot, expected.pictures[i], expected.firstRow, expected.lastRow);
        if (worst < best) best = worst, nearest = i;
    }
    std::string name = argv[1];
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0) name.resize(name.size() - 4);
    WritePng(name + "_expected.png", expected.pictures[nearest]);
    std::printf("worst cell differs by %.1f (a match is below %.1f)\n", best, kSameCell);
    return best < kSameCell ? 0 : 1;
}
