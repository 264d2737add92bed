// The globals of a running game: the engine and everything the game knows.
//
// Every rule reads and writes the state directly through the global `game`:
//
//     game.board[game.playerX][game.playerY].kind = CellKind::Player;
//     if (game.lives <= 0) ...
//
// A GameState made with `GameState()` holds the start values, so `game = GameState();`
// puts a fresh game in place (the tests do this between cases).
#ifndef KRUMMBOLT_GAME_STATE_H
#define KRUMMBOLT_GAME_STATE_H

#include "board.h"

#include <veltrix/veltrix.h>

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

// The game's one engine; every engine call of the game goes to it. Defined before
// `game` in the same file, so it is constructed first.
extern Engine engine;

// The running game.
extern GameState game;

#endif
