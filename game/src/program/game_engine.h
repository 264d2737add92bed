// SPDX-License-Identifier: Zlib
// The game's engine object, which every engine call of the game goes to, with the
// game's own state (game_data.h) that the code around the engine uses beside it.
#ifndef KRUMMBOLT_GAME_ENGINE_H
#define KRUMMBOLT_GAME_ENGINE_H

#include "game_data.h"

#include <veltrix/veltrix.h>

// The game's one engine; every engine call of the game goes to it.
extern Engine engine;

#endif
