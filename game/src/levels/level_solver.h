// SPDX-License-Identifier: Zlib
// Whether a level's board can be won, proven by a plan played through the game's own
// turn (PlayFrame) with keys a person could press, from the level's start with 3 lives
// and the shortest flames. The board is proven with the enemies taken off (the bot,
// bot.h, plays them) and with crates that break into nothing.
//
// The search plans in episodes a player would name (planner.h): walk to a square, lay
// a bomb and retreat to a square that stays safe until the burst is over. It keeps a
// state only between bombs: the player's square, what has burnt, pick-ups taken, flame
// length, lives and the Mines' fuses. States come out of the queue by frames so far,
// lives lost and the guessed frames to the exit (a weighted A*).
#ifndef KRUMMBOLT_LEVEL_SOLVER_H
#define KRUMMBOLT_LEVEL_SOLVER_H

#include "game_data.h"
#include "level_file.h"

#include <climits>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

enum class Verdict {
    Winnable,     // a plan reaches the exit, replayed through the game's turn
    NotWinnable,  // the board cannot be won, and why
    Unknown,      // the search hit its bound first
};

struct SolverLimits {
    long maxStates = 1000;                   // states expanded: a full board's take some 30 ms each
    size_t maxBytes = size_t{256} << 20;     // memory the states may take
    // What one state's plan may cost, for a caller that needs each state cheap: the
    // bombs weighed in full (the most promising first) and the frames looked ahead,
    // in the board's future and in a walk.
    int bombsPerState = INT_MAX;
    int planFrames = INT_MAX;
};

struct LevelVerdict {
    Verdict verdict = Verdict::Unknown;
    std::vector<int> keys;  // the win, one key code per frame (0 none, 1-4 arrows, 32 bomb)
    int livesLost = 0;      // lives the win costs
    std::string why;        // for NotWinnable and Unknown: the reason in words
    long statesVisited = 0; // states expanded
};

// The level as the game starts it, with its enemies taken off: start values, 3 lives,
// the board from the level, the player on its start square.
GameState StartOf(const Level& level, bool withEnemies);

// Proves the level's board, on matches of its own in which nothing happens by chance.
LevelVerdict SolveLevel(const Level& level, const SolverLimits& limits = SolverLimits());

class ProofSearch;

// SolveLevel a few states at a time, for a caller that must not wait for all of them
// at once (a page without threads, whose frames go on meanwhile). The same verdict.
class LevelProof {
public:
    explicit LevelProof(const Level& level, const SolverLimits& limits = SolverLimits());
    ~LevelProof();
    LevelProof(const LevelProof&) = delete;
    LevelProof& operator=(const LevelProof&) = delete;

    // Expands up to `states` more states: true once the verdict is known.
    bool Step(long states);
    // The verdict, once Step has said it is known.
    const LevelVerdict& Result() const { return verdict_; }

private:
    SolverLimits limits_;
    LevelVerdict verdict_;
    std::unique_ptr<ProofSearch> search_;
};

#endif
