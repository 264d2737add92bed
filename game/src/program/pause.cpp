// SPDX-License-Identifier: Zlib
#include "pause.h"

#include "board_display.h"
#include "demo.h"

#include <veltrix/veltrix.h>

namespace {

PauseState pause;
bool wordShown = false;  // "PAUZA" stands in the text buffer

}  // namespace

void NotePauseInput(PauseState& state, int key, const SDL_Event& event)
{
    if (key == kKeyPause) state.byKey = !state.byKey;
#ifdef __EMSCRIPTEN__
    // The browser's SDL tells of the page's tab hidden (or the phone's screen off) and
    // shown again as window events.
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_HIDDEN) state.hidden = true;
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SHOWN) state.hidden = false;
#endif
    if (event.type != SDL_ACTIVEEVENT) return;
    // The pointer leaving the window is no reason to stop; the keyboard leaving it is.
    if (event.active.state & SDL_APPINPUTFOCUS) state.focusLost = event.active.gain == 0;
    if (event.active.state & SDL_APPACTIVE) state.hidden = event.active.gain == 0;
}

bool GamePaused(int key, const SDL_Event& event)
{
    if (DemoRunning()) return false;
    NotePauseInput(pause, key, event);
    // The word goes after the last drawn board, where the other screens put theirs, and
    // stays there for every frame of the pause, as the board does.
    if (pause.Holds() && !wordShown) PrintLabel("PAUZA");
    if (pause.Holds() != wordShown) PauseMusic(pause.Holds());
    wordShown = pause.Holds();
    return wordShown;
}

void ResetPause()
{
    pause = PauseState();
    wordShown = false;
    PauseMusic(false);
}
