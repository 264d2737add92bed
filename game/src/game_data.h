// SPDX-License-Identifier: Zlib
// The state of a running game without the engine: what the rules read and write.
//
// Every rule reads and writes the state directly through the global `game`:
//
//     game.board[game.playerX][game.playerY].kind = CellKind::Player;
//     if (game.lives <= 0) ...
//
// A GameState made with `GameState()` holds the start values, so `game = GameState();`
// puts a fresh game in place (the tests and the level solver do this).
#ifndef KRUMMBOLT_GAME_DATA_H
#define KRUMMBOLT_GAME_DATA_H

#include "board.h"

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

// The running game. Constant-initialised, so it holds the start values before any
// other global of the program is constructed.
extern GameState game;

// The rules' dice: the crate roll and the enemies' moves draw from it. std::rand (seeded
// by the game at start) unless a source of its own has been put in.
int RollDice();

// Puts in another source of random numbers, such as a fixed number for a level solver
// that plays the runs in which nothing happens by chance; nullptr brings std::rand back.
void SetDiceSource(int (*source)());

#endif
