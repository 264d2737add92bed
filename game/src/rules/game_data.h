// SPDX-License-Identifier: Zlib
// The state of a game without the engine: what the rules read and write, and the match
// they act on, which holds the state with its dice and the events of its turn.
//
// Every rule acts on the match it is given; the running game's match is the global
// `game`, which the program's code reads and writes directly:
//
//     game.board[game.playerX][game.playerY].kind = CellKind::Player;
//     if (game.lives <= 0) ...
//
// A GameState made with `GameState()` holds the start values, so `game = GameState();`
// puts a fresh game in place, keeping the running game's dice (the tests do this).
// The planner, the bot's checker and the tests make matches of their own.
#ifndef KRUMMBOLT_GAME_DATA_H
#define KRUMMBOLT_GAME_DATA_H

#include "board.h"
#include "turn_events.h"

#include <array>
#include <cstdint>

struct GameState {
    int playerX = 1;        // the player's column, 0..31
    int playerY = 1;        // the player's row, 0..15
    int lives = 3;          // may fall below 0 when several flames hit in one frame
    int score = 0;
    int blastRange = 2;     // each flame arm covers blastRange - 1 cells
    int key = 0;            // the engine key code of the current frame
    int frameCounter = 0;   // frames since the last enemy pass
    bool gameOver = false;  // ends the main loop; never cleared
    Board board{};          // every cell Empty, not armed, shape Centre
    int level = 1;          // the number of the level being played
};

// The rules' dice: the crate roll and the enemies' moves draw from them. A plain value,
// copied with the match it belongs to.
class Dice {
public:
    // std::rand, seeded by the game at start: the running game's dice.
    constexpr Dice() = default;
    // Numbers from a function of the caller's, such as std::rand steered by a test.
    static Dice From(int (*source)());
    // A sequence of the match's own from a seed: the numbers the GNU C library's
    // std::rand gives after std::srand(seed), on any platform and beside other matches,
    // so a seeded run plays the same wherever and however many run at once.
    static Dice Seeded(unsigned seed);
    // The dice of a run in which nothing happens by chance: no crate leaves a pick-up
    // and no enemy acts.
    static Dice NothingByChance();

    // The next number, 0 to RAND_MAX.
    int Roll();

private:
    enum class Kind : uint8_t { Function, Seeded, Fixed };
    static constexpr int kRing = 34;  // the additive generator's lag of 31, and 3 more

    Kind kind_ = Kind::Function;
    int (*source_)() = nullptr;        // Function: nullptr for std::rand
    int fixed_ = 0;                    // Fixed: the number every roll gives
    int next_ = 0;                     // Seeded: where the next number goes in the ring
    std::array<uint32_t, kRing> ring_{};  // Seeded: the generator's last numbers
};

// A match: the state of a game with its dice and the events of its current turn. The
// rules act on one; copying it copies the game, dice and all.
struct Match : GameState {
    Dice dice;
    TurnEvents events;

    // A state assigned to a match replaces its game and keeps its dice.
    using GameState::operator=;
};

// A match of this state with these dice, its turn's events none yet.
Match MatchOf(const GameState& state, Dice dice = Dice());

// The running game's match. Constant-initialised, so it holds the start values before
// any other global of the program is constructed.
extern Match game;

// The events noted in the match since the last call (or the start of its turn), which
// are forgotten; by default the running game's.
TurnEvents TakeTurnEvents(Match& match = game);

#endif
