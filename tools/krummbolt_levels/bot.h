// SPDX-License-Identifier: Zlib
// A player for the real game, with the planner of the level checker (planner.h): it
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

#include "level_file.h"

#include <cstdint>
#include <vector>

class Bot {
public:
    // The key code of this frame, from the state in `game`, which is as it was
    // afterwards. While it thinks, the rules' dice roll nothing by chance; afterwards
    // they are std::rand again.
    int NextKey();

private:
    bool PlanHolds();
    void Replan();

    std::vector<int> plan_;
    std::vector<uint64_t> expectedBoards_;
    std::vector<int> expectedSquares_;
    std::vector<int> enemies_;  // where the enemies stood when the plan was made
    size_t next_ = 0;
    bool releasing_ = false;    // the last frame pressed a key: this one lets it go
};

// One run of the bot on a level, from its start with 3 lives and the shortest flames,
// the game's dice seeded with `seed` (std::srand): enemies and crates as in the game.
struct BotRun {
    bool won = false;          // the exit before the lives ran out, within ten minutes
    int frames = 0;            // frames played
    int livesLost = 0;
    std::vector<int> keys;     // one key code a frame, as the engine gives them
    std::vector<double> thinkSeconds;  // the bot's processor time for each frame, when asked for
};
BotRun PlayBotRun(const Level& level, unsigned seed, bool timeThinking = false);

// The bot's record over runs with the seeds 1 to runs; with thinkSeconds, the bot's
// time for each frame of them is added there.
struct BotRecord {
    int runs = 0;
    int wins = 0;
    double lowWinRate = 0;   // the 95% confidence interval of the win rate (Wilson's)
    double highWinRate = 0;
    int medianFrames = -1;   // of the won runs, -1 without one
    double livesLostPerRun = 0;
};
BotRecord RecordBot(const Level& level, int runs, std::vector<double>* thinkSeconds = nullptr);

#endif
