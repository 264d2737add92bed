// SPDX-License-Identifier: Zlib
// The key codes the rules act on, as the engine's KeyPressed gives them: the rules need
// nothing else of the engine, so they name the codes here (the program checks that
// they are the engine's).
#ifndef KRUMMBOLT_GAME_KEYS_H
#define KRUMMBOLT_GAME_KEYS_H

namespace GameKey {
constexpr int None = 0;   // no key in this frame
constexpr int Up = 1;     // the arrows
constexpr int Down = 2;
constexpr int Left = 3;
constexpr int Right = 4;
constexpr int Bomb = 32;  // the space bar
constexpr int Quit = 'q';
}  // namespace GameKey

#endif
