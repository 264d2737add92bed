// SPDX-License-Identifier: Zlib
// The board of a level: 32 x 16 cells, each a kind, a fuse and a flame picture.
// A bomb, a flame, an enemy and a pick-up are all just values in a cell.
#ifndef KRUMMBOLT_BOARD_H
#define KRUMMBOLT_BOARD_H

#include <array>

// What occupies a square. A cell's kind is a plain int because a level file can give
// any code from -176 to 79 (its character minus "0"); codes outside this list are
// drawn "O", block the player and the enemies, and burn as the bomb rules say.
namespace CellKind {
enum Code : int {
    Empty = 0,        // floor; with a timer of 1 or more, a laid bomb
    Player = 1,       // the player's figure (or a standing figure from a level file)
    Enemy = 2,
    Flame = 3,        // lives until the next board draw, which empties it
    Mine = 4,         // a fixed bomb that re-arms itself
    Wall = 5,         // indestructible, stops flames
    Crate = 6,        // breaks in a flame, sometimes leaving a pick-up
    Brush = 7,        // burns and lets the flame through
    Fence = 8,        // indestructible, lets the flame through
    Exit = 9,         // leads to the next level
    RangeBonus = 10,  // pick-up: longer flame arms
    LifeBonus = 11,   // pick-up: one more life
    MineRearm = 54,   // a Mine between two bursts
};
}  // namespace CellKind

// Whether a code is one of the kinds above, which the rules know; a level file may
// give any other.
constexpr bool IsKnownKind(int kind)
{
    return (kind >= CellKind::Empty && kind <= CellKind::LifeBonus) || kind == CellKind::MineRearm;
}

// Which picture a Flame cell shows; any value outside 1..6 shows the centre.
namespace FlameShape {
enum Code : int {
    Centre = 0,
    Horizontal = 1,  // middle piece of a left or right arm
    Vertical = 2,    // middle piece of an upward or downward arm
    LeftEnd = 3,
    RightEnd = 4,
    LowerEnd = 5,    // last piece of a downward arm
    UpperEnd = 6,    // last piece of an upward arm
};
}  // namespace FlameShape

// The direction a flame arm travels. Up is towards row 0, the top row on screen.
enum class FlameDir : int {
    Left = 0,
    Right = 1,
    Up = 2,
    Down = 3,
};

// One board square.
struct Cell {
    int kind = CellKind::Empty;     // a CellKind code, or any other code from a level file
    int timer = 0;                  // fuse in frames; 1 or more means armed
    int shape = FlameShape::Centre; // the picture of a Flame cell, ignored otherwise

    bool operator==(const Cell& other) const
    {
        return kind == other.kind && timer == other.timer && shape == other.shape;
    }
    bool operator!=(const Cell& other) const { return !(*this == other); }
};

constexpr int kBoardWidth = 32;
constexpr int kBoardHeight = 16;

// The cells, indexed first by column x (0..31, left to right), then by row y
// (0..15, top to bottom): board[x][y]. There are no border cells.
using Board = std::array<std::array<Cell, kBoardHeight>, kBoardWidth>;

// True when (x, y) is a square of the board; every rule checks this before it
// looks at a neighbour.
constexpr bool OnBoard(int x, int y)
{
    return x >= 0 && x < kBoardWidth && y >= 0 && y < kBoardHeight;
}

#endif
