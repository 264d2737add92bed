// SPDX-License-Identifier: Zlib
// Helpers for the tests of the game's rules: boards written as small pictures of
// level characters, and random numbers steered by choosing the seed. They need no
// engine (screen_test_support.h adds the program's text buffer).
#ifndef KRUMMBOLT_RULES_TEST_SUPPORT_H
#define KRUMMBOLT_RULES_TEST_SUPPORT_H

#include "game_data.h"
#include "level_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

// Cells print as {kind, timer, shape} in failure messages.
inline void PrintTo(const Cell& cell, std::ostream* out)
{
    *out << "{" << cell.kind << ", " << cell.timer << ", " << cell.shape << "}";
}

namespace rules_test {

// A fresh game: start values, an all-Empty board. The player is put far away, on
// (31, 15), so that flames meant for other cells do not reach him.
inline void ResetGame()
{
    game = GameState();
    game.playerX = kBoardWidth - 1;
    game.playerY = kBoardHeight - 1;
}

// Writes a picture of level characters onto a board with its top-left corner at
// (left, top); "0" is floor, "5" a wall, "2" an enemy, and so on. Timers are not set.
inline void Place(Board& board, const std::vector<std::string>& rows, int left = 0, int top = 0)
{
    for (size_t dy = 0; dy < rows.size(); ++dy)
        for (size_t dx = 0; dx < rows[dy].size(); ++dx)
            board[left + dx][top + dy].kind = KindOfLevelChar(rows[dy][dx]);
}

// The same onto the running game's board.
inline void Place(const std::vector<std::string>& rows, int left = 0, int top = 0)
{
    Place(game.board, rows, left, top);
}

// How many cells of the running game's board are of this kind.
inline int CountCells(int kind)
{
    int count = 0;
    for (const auto& column : game.board)
        for (const Cell& cell : column) count += cell.kind == kind;
    return count;
}

// The picture of a region of the board: Flame cells as the glyph of their shape
// ("H" centre, "I"/"J" middle pieces, "K" "L" "M" "N" left, right, lower and upper
// ends), every other cell as its level character.
inline std::vector<std::string> Picture(int left, int top, int width, int height)
{
    std::vector<std::string> rows;
    for (int y = top; y < top + height; ++y) {
        std::string row;
        for (int x = left; x < left + width; ++x) {
            const Cell& cell = game.board[x][y];
            bool flame = cell.kind == CellKind::Flame;
            bool knownShape = cell.shape >= 1 && cell.shape <= 6;
            row += flame ? (knownShape ? "HIJKLMN"[cell.shape] : 'H') : LevelChar(cell.kind);
        }
        rows.push_back(row);
    }
    return rows;
}

// A seed after which rand() % modulus gives each wanted value in turn, so that a test
// can steer the rules' dice without depending on one C library's sequence.
inline unsigned SeedFor(const std::vector<std::pair<int, int>>& rolls)
{
    for (unsigned seed = 1; seed < 10000000; ++seed) {
        std::srand(seed);
        bool all = true;
        for (const auto& roll : rolls)
            if (std::rand() % roll.first != roll.second) {
                all = false;
                break;
            }
        if (all) return seed;
    }
    ADD_FAILURE() << "no seed gives these rolls";
    return 1;
}

// The number rand() gives after `drawn` numbers from this seed. A test compares it
// with the next rand() after running a rule, to count the numbers the rule drew; take
// that rand() into a variable first, since this reseeds.
inline int NumberAfter(unsigned seed, int drawn)
{
    std::srand(seed);
    for (int i = 0; i < drawn; ++i) std::rand();
    return std::rand();
}

// How many levels the game plays from a folder: lvl1.txt, lvl2.txt, ... up to the
// first file missing.
inline int LevelsIn(const std::string& folder)
{
    int count = 0;
    while (std::filesystem::exists(folder + "/lvl" + LevelChar(count + 1) + ".txt")) ++count;
    return count;
}

}  // namespace rules_test

#endif
