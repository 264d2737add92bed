// SPDX-License-Identifier: Zlib
// The pause: "p" stops the game and "p" again lets it go on; it also stands still by
// itself while its window has lost the keyboard focus or is minimised (in a browser,
// while the page's tab is hidden), and goes on when they come back. Nothing of the
// game moves during a pause: no fuse, no enemy, no level clock, and the music holds.
#ifndef KRUMMBOLT_PAUSE_H
#define KRUMMBOLT_PAUSE_H

#include <SDL.h>

// The key that pauses and goes on.
constexpr int kKeyPause = 'p';

// Why the game stands still, if it does.
struct PauseState {
    bool byKey = false;       // "p" was pressed, and not again yet
    bool focusLost = false;   // the window lost the keyboard focus
    bool hidden = false;      // the window is minimised, or the page hidden
    bool Holds() const { return byKey || focusLost || hidden; }
};

// Takes this frame's key and event into state: "p" turns the pause by key on and off,
// the window's focus and visibility events the others.
void NotePauseInput(PauseState& state, int key, const SDL_Event& event);

// The running game's pause, with this frame's key and event taken into it: true while
// the game stands still. The word "PAUZA" is put under the board and the music held
// when the pause begins; the board is drawn afresh and the music goes on when it
// ends. Never in a demo.
bool GamePaused(int key, const SDL_Event& event);

// A game starting in a window of its own: not paused, its music free. (SDL2 tells of
// the focus lost when a window closes, which belongs to the window before.)
void ResetPause();

#endif
