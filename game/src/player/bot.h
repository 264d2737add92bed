// SPDX-License-Identifier: Zlib
// A player for the real game, with the planner the level checker proves boards with
// (planner.h), used by the checker to measure levels and by the game's demo. It
// plays one frame at a time from the real state, board, fuses and enemies, and keys
// its plans as a person would, a press and then its release, one event a frame.
//
// Enemies step every third frame at random and burst when they stand beside the player
// (or a standing figure): the bot keeps out of the squares next to wherever an enemy
// could stand after its next step, pays for a frame there as for one in a flame, lays a
// bomb only with a retreat, and bombs the enemies that come close. It replans whenever
// the game goes another way than the plan foresaw: a crate leaves a pick-up, an enemy
// moves or dies, a chain burns.
#ifndef KRUMMBOLT_BOT_H
#define KRUMMBOLT_BOT_H

#include "game_data.h"
#include "planner.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class Bot {
public:
    // The key code of this frame, from the state of a match, which it only reads; it
    // thinks on matches of its own. Without a state, from the running game's.
    int NextKey(const GameState& state);
    int NextKey();

    // Whether no way leads from the player's square in a match's state to an exit, even
    // with every crate, brush, mine and enemy burnt out of it: then no plan wins the level.
    bool SeesNoWay(const GameState& state) const;

private:
    bool PlanHolds(const GameState& state);
    void Replan(const GameState& state);

    Planner planner_;
    std::vector<int> plan_;
    std::vector<uint64_t> expectedBoards_;
    std::vector<int> expectedSquares_;
    std::vector<int> enemies_;  // where the enemies stood when the plan was made
    size_t next_ = 0;
    bool releasing_ = false;    // the last frame pressed a key: this one lets it go
};

#endif
