// SPDX-License-Identifier: Zlib
// Plans of play in steps a player would name, over the game's own rules: walk to a
// square; or walk there, lay a bomb, retreat to a square that stays safe until the
// burst is over, and wait. The level checker's proof and the bot both plan with it.
//
// The board's future is played frame by frame with the rules' own bomb pass and board
// draw (TickBombs, SettleBoard), so chains, Mines' rhythm and what flames do to each
// kind come from the rules; walks are planned over squares and frames on that future.
// Keys are real input: a press moves the player, and its release is an input event of
// its own, so every step takes two frames.
//
// This header is the planner's interface. Its parts, a file each: the board's future
// (board_future.h), the walks over it (walk.h, their queue node_queue.h), the guess of
// the way to the exit (exit_distances.h) and the episodes planned from one state
// (episode_planner.h), with what they share in planning.h and spares.h.
#ifndef KRUMMBOLT_PLANNER_H
#define KRUMMBOLT_PLANNER_H

#include "game_data.h"
#include "turn_rules.h"

#include <bitset>
#include <climits>
#include <cstdint>
#include <memory>
#include <vector>

constexpr int kSquares = kBoardWidth * kBoardHeight;
using SquareSet = std::bitset<kSquares>;

// A square as one number, column by column as the board is stored, and back.
constexpr int SquareOf(int x, int y)
{
    return x * kBoardHeight + y;
}
constexpr int ColumnOf(int square)
{
    return square / kBoardHeight;
}
constexpr int RowOf(int square)
{
    return square % kBoardHeight;
}

// The key codes the game acts on, as the engine's KeyPressed gives them.
namespace PlanKey = GameKey;

// Whether a person could key these codes with one input event a frame: a press gives
// its key's code, a release or no event gives 0, and a key is pressed again only after
// it has been released.
bool Keyable(const std::vector<int>& keys);

// What a plan may do and how far it looks.
struct PlanOptions {
    bool walkThroughFlames = false;     // on the way to a bomb (the proof never does)
    const SquareSet* danger = nullptr;  // squares near an enemy: a frame there costs like a flame
    const SquareSet* blocked = nullptr; // squares the player cannot step into (enemies)
    bool bombEnemies = false;           // a bomb that reaches an enemy is worth laying
    int horizon = 200;                  // frames of the board's future played (a repeating one is whole)
    int walkFrames = 1 << 20;           // frames a walk may take, where its future repeats
    int bombsWeighed = INT_MAX;         // bombs planned in full, the most promising first
    int waitFrames = 0;                 // with more than 0, also an episode of standing still this long
};

// One planned episode. Its keys start in the frame after the state it was planned from.
struct Episode {
    enum class Kind { ToExit, ToPickUp, Bomb, ToSquare, Wait } kind;
    std::vector<int> keys;
    int hits = 0;         // frames planned in a flame or near an enemy
    int endSquare = -1;   // where the player stands at the end (the exit's neighbour for ToExit)
    int guess = 0;        // frames to the exit after it, guessed on the board it leaves
    std::vector<int> targets;  // a bomb's: the squares it changes for good
    // The state to play the keys on from replayFrom: the episode's start for walks, the
    // frame of the bomb's press for a bomb (the walk there keeps out of every flame).
    GameState replayState;
    int replayFrom = 0;
    // The board each frame should find, as a fingerprint (BoardPrint), and where the
    // player should stand then: the bot replans where the game goes another way.
    std::vector<uint64_t> expectedBoards;
    std::vector<int> expectedSquares;
};

// A fingerprint of a board's kinds and fuses, enemies counted as floor.
uint64_t BoardPrint(const Board& board);

// What keys did when played through the game's own turn (PlayFrame).
struct KeysPlayed {
    bool exitReached = false;  // the last key played stepped into an exit
    bool died = false;         // the lives ran out: the game would show its death screen
    int frames = 0;            // keys played
    int livesLost = 0;         // lives the flames took (pick-ups given aside)
};

// Plays keys[from...] on the match, one turn a key, with the game's draw-time changes,
// up to the exit or the death; the match is left as the last turn left it.
KeysPlayed PlayKeys(Match& match, const std::vector<int>& keys, size_t from = 0);

namespace planning {
struct PlannerMemory;
}

// Plans episodes, keeping the storage of its futures and walks from one plan to the
// next; whoever plans often keeps one planner for it.
class Planner {
public:
    Planner();
    ~Planner();
    Planner(Planner&&);
    Planner& operator=(Planner&&);

    // The episodes worth playing from a state: walks into the exit and onto pick-ups,
    // and bombs that break, burn or kill something, each with a retreat, and when asked
    // a wait. They are planned on matches of the planner's own, in which nothing
    // happens by chance.
    std::vector<Episode> Plan(const GameState& from, const PlanOptions& options);

private:
    std::unique_ptr<planning::PlannerMemory> memory_;
};

#endif
