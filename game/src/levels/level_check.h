// SPDX-License-Identifier: Zlib
// Checks of a level file for the people who write levels: what the game would read
// differently from what was meant, and whether the exit can be reached at all.
#ifndef KRUMMBOLT_LEVEL_CHECK_H
#define KRUMMBOLT_LEVEL_CHECK_H

#include "level_file.h"

#include <string>
#include <vector>

// Faults of a level file's text, each at its line and column: the layout faults the
// game's reader mends (rows of the wrong length, missing lines), characters that
// stand for no kind of cell, and a start square off the board or on a blocked cell.
std::vector<LevelProblem> CheckLevelText(const std::vector<std::string>& lines);

// Whether any cell of the level is of this kind.
bool LevelHas(const Level& level, int kind);

enum class ExitReach {
    NoExit,       // the board holds no exit
    Reachable,    // some exit can be reached
    Unreachable,  // there are exits, but walls, fences or figures shut them off
};

// Whether the player can walk from the start square to an exit once every crate,
// brush, pick-up and mine has been burnt away; enemies are ignored, as they move and
// die. Walls, fences, standing figures and unknown kinds below 0 never go away.
ExitReach FindExit(const Level& level);

#endif
