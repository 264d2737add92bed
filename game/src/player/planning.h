// SPDX-License-Identifier: Zlib
// What the planner's parts share: the costs and frames of its walks, and the board
// seen as squares. Internal to the planner (planner.h is its interface).
#ifndef KRUMMBOLT_PLANNING_H
#define KRUMMBOLT_PLANNING_H

#include "bombs.h"
#include "planner.h"

namespace planning {

constexpr int kMinePeriod = 26;     // a Mine bursts every 26 frames: the board's future repeats so
constexpr int kStepFrames = 2;      // a press and its release
constexpr int kClearingCost = 40;   // frames to bomb a cell away: walk off, the fuse, walk back
constexpr int kHitCost = 100000;    // a frame in a flame outweighs any walk
constexpr int kWait = 2;            // a walk's costs: a frame's wait,
constexpr int kFootprintWait = 3;   // a frame's wait where a flame will come,
constexpr int kStep = 5;            // a step of two frames
constexpr int kBombHorizon = 120;   // frames a bomb's burst and its chains may take to die down
constexpr int kNowhere = -1000;     // the player's square while the board's future is played

const int kDirections[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};  // up, down, left, right
const int kArrowKeys[4] = {PlanKey::Up, PlanKey::Down, PlanKey::Left, PlanKey::Right};

// The neighbour of a square in one of the four directions, or -1 off the board.
inline int Neighbour(int square, int direction)
{
    const int x = ColumnOf(square) + kDirections[direction][0];
    const int y = RowOf(square) + kDirections[direction][1];
    return OnBoard(x, y) ? SquareOf(x, y) : -1;
}

// The cell of a board at a square.
inline Cell& CellAt(Board& board, int square)
{
    return board[ColumnOf(square)][RowOf(square)];
}

inline const Cell& CellAt(const Board& board, int square)
{
    return board[ColumnOf(square)][RowOf(square)];
}

// Whether a cell of this kind is a pick-up, which a step into takes.
inline bool IsPickUp(int kind)
{
    return kind == CellKind::RangeBonus || kind == CellKind::LifeBonus;
}

// Whether a flame changes a cell of this kind for good: it breaks, burns or wrecks it.
inline bool BurnsForGood(int kind, bool enemies)
{
    if (kind == CellKind::Enemy) return enemies;
    if (IsPickUp(kind)) return false;  // burning one away helps nobody
    switch (FlameEffectOn(kind)) {
    case FlameEffect::Burns: return kind != CellKind::Empty;
    case FlameEffect::BurnsAndStops:
    case FlameEffect::BreaksCrate:
    case FlameEffect::WrecksMine: return true;
    case FlameEffect::PassesThrough:
    case FlameEffect::Stops: break;
    }
    return false;
}

}  // namespace planning

#endif
