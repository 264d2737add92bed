// Whether a level can be won, found by playing the game's own turn rules (krummbolt_turn)
// from the level's start: steps, bombs, fuses, flames, chains, Mines, pick-ups, lives.
//
// Enemies walk at random, so a win is proven only when it holds whatever they do: the
// solver lets every enemy be anywhere it could walk to (over floor, as the board opens)
// and keeps the player out of and away from those squares and every flame out of them.
// Then no enemy can block a step, attack, stop a flame or be burnt, and every enemy move
// leaves the run as it was. A level won only when the enemies keep still is "winnable
// only with luck". Crates are played as breaking into nothing: a pick-up from one only
// ever comes by chance.
#ifndef KRUMMBOLT_LEVEL_SOLVER_H
#define KRUMMBOLT_LEVEL_SOLVER_H

#include "level_file.h"

#include <string>
#include <vector>

enum class Verdict {
    Winnable,         // a win whatever the enemies do
    OnlyWithLuck,     // a win only while the enemies keep still
    NotWinnable,      // no run of the rules reaches an exit
    Unknown,          // the search hit its bound first
};

struct SolverLimits {
    long maxStates = 400000;  // states taken from the queue, per search
};

struct LevelVerdict {
    Verdict verdict = Verdict::Unknown;
    std::vector<int> keys;  // the win, one key code per frame (0 none, 1-4 arrows, 32 bomb)
    int livesLost = 0;      // lives the win costs
    std::string why;        // for NotWinnable and Unknown: the reason in words
    long statesVisited = 0; // states taken from the queue, all searches together
};

// Plays the level from its start with 3 lives and blast range 2, as after a death: the
// least a player can enter it with. Uses the global `game` and the rules' dice while it
// runs; the dice are std::rand again afterwards.
LevelVerdict SolveLevel(const Level& level, const SolverLimits& limits = SolverLimits());

#endif
