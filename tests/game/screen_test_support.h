// SPDX-License-Identifier: Zlib
// Helpers for the tests of the game program, which streams into the engine's text
// buffer: the rules' helpers (rules_test_support.h) and a fresh screen.
#ifndef KRUMMBOLT_SCREEN_TEST_SUPPORT_H
#define KRUMMBOLT_SCREEN_TEST_SUPPORT_H

#include "game_engine.h"
#include "rules_test_support.h"

namespace rules_test {

// A fresh game and an empty text buffer that fills without a window: the engine knows
// the game's grid, 640 x 480 pixels of 16 x 16 glyphs.
inline void ResetScreen()
{
    ResetGame();
    engine.ClearText();
    engine.width = 640;
    engine.height = 480;
    engine.glyphWidth = 16;
    engine.glyphHeight = 16;
}

}  // namespace rules_test

#endif
