// The globals of a running game: the engine, and everything the game knows (game_data.h).
#ifndef KRUMMBOLT_GAME_STATE_H
#define KRUMMBOLT_GAME_STATE_H

#include "game_data.h"

#include <veltrix/veltrix.h>

// The game's one engine; every engine call of the game goes to it.
extern Engine engine;

#endif
