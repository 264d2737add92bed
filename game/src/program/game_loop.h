// SPDX-License-Identifier: Zlib
// The game program: start-up, one turn per frame, and the three screens that wait
// for a key (death, next level, game over).
#ifndef KRUMMBOLT_GAME_LOOP_H
#define KRUMMBOLT_GAME_LOOP_H

class Texture;

// Exit codes of the program.
constexpr int kExitOk = 0;
constexpr int kExitNoWindowOrFont = 1;  // the window or text mode could not be set up
constexpr int kExitNoBackground = 2;    // "tlo.png" did not load
constexpr int kExitWrongCommandLine = 2;  // a wrong date or seed for the generated levels

// The whole program: start-up, the main loop and the game-over screen. Returns the
// exit code. A window closed during one of the waits, or a key that ends a demo
// (demo.h), ends the program at once with 0.
int RunGame();

// Opens the window, enters text mode, sets the frame limit, loads the background
// into background and the first level. kExitOk, or the exit code of the failure.
int StartGame(Texture*& background);

// One turn of the main loop: background, death screen (or in a demo the screen of a
// level given up, demo.h) or the key of this frame, bomb pass, enemy pass every third
// turn, and the board drawn into the text buffer.
// False when the window was closed during a screen that waited for a key, or a key
// ended a demo.
bool PlayTurn(Texture* background);

// Acts on the key code of this frame: a step, a bomb or the quit. False when the
// window was closed during the next-level screen, or its key ended a demo.
bool ActOnKey(int key);

// The game-over screen: the words under the last board, then a wait for a key (or
// for the window to be closed).
void GameOverScreen(Texture* background);

#endif
