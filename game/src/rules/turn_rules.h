// SPDX-License-Identifier: Zlib
// The rules of one turn of the main loop, apart from the engine: the key of the frame,
// the bomb pass, the enemies' pass and the changes the board draw brings. The program
// calls PlayFrame once per frame on the running game with its screens and drawing as
// hooks; the planner, the level solver and the tests call the same function on matches
// of their own with hooks of their own. Without a match, each acts on the running game's.
#ifndef KRUMMBOLT_TURN_RULES_H
#define KRUMMBOLT_TURN_RULES_H

#include "board.h"
#include "game_data.h"

#include "game_keys.h"

#include <functional>

// The game's keys besides the arrows: a bomb, and leaving the game.
constexpr int kKeyBomb = GameKey::Bomb;
constexpr int kKeyQuit = GameKey::Quit;

// What a turn needs from the program around the rules.
struct TurnHooks {
    // A step ran into the Exit: the next-level screen, after which the turn goes on
    // (on the next level, when the hook has loaded it). False ends the turn at once,
    // as the program does when the window is closed during that screen.
    std::function<bool()> exitReached;
    // Draws the board; whatever it draws, it makes the draw-time changes (SettleBoard).
    std::function<void()> draw;
};

// Whether a step of the player into this cell goes through (or, for the Exit, ends the
// level): floor that is not armed, a pick-up, the Exit. Every other cell blocks him.
bool PlayerMayEnter(const Cell& cell);

// Acts on the key code of this frame: a step (GameKey::Up, Down, Left, Right), a bomb
// (space) or the quit ("q"); every other code does nothing. False when exitReached
// returned false.
bool ApplyKey(Match& match, int key, const TurnHooks& hooks);
bool ApplyKey(int key, const TurnHooks& hooks);

// One turn after the death check: the frame counter, the key, the player's figure on
// the board, the bomb pass, the enemies' pass every third turn, the draw, and the
// player's square back to floor. The match's events are this turn's. False when
// exitReached returned false.
bool PlayFrame(Match& match, int key, const TurnHooks& hooks);
bool PlayFrame(int key, const TurnHooks& hooks);

// The changes the board draw makes: a Flame goes out, a Mine that has just burst comes
// to rest (MineRearm), a resting Mine re-arms with a fuse of 25.
void SettleBoard(Board& board);
void SettleBoard();

#endif
