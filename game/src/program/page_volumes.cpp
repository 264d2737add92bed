// SPDX-License-Identifier: Zlib
// The web page's volume sliders reach the game through this one exported function.
#include "game_music.h"

#include <emscripten.h>

// Called by the page (Module._krummbolt_set_volumes) when a slider moves, and at the
// start with the volumes the browser's storage kept.
extern "C" EMSCRIPTEN_KEEPALIVE void krummbolt_set_volumes(int music, int effects)
{
    SetPlayersVolumes(music, effects);
}
