// SPDX-License-Identifier: Zlib
// The planner's guess of the way to the exit from every square.
#ifndef KRUMMBOLT_EXIT_DISTANCES_H
#define KRUMMBOLT_EXIT_DISTANCES_H

#include "planning.h"

#include <array>
#include <vector>

namespace planning {

// Dial's buckets: a square waits in the bucket of its distance modulo kExitBuckets; no
// step costs kExitBuckets or more, so the buckets ahead never reach the one being
// emptied. A planner keeps them from call to call, empty between them, as the bot asks
// often.
constexpr int kExitBuckets = kStepFrames + kClearingCost + 1;
using ExitBuckets = std::array<std::vector<int>, kExitBuckets>;

// How far the exit is from every square, in frames, guessed on this board: a step
// costs two frames and a cell that flames must clear first costs what clearing it
// costs. INT_MAX where no exit can be reached even so.
std::vector<int> ExitDistances(const Board& board, ExitBuckets& buckets);

}  // namespace planning

#endif
