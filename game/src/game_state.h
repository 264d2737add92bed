// The globals of a running game.
#ifndef KRUMMBOLT_GAME_STATE_H
#define KRUMMBOLT_GAME_STATE_H

#include <veltrix/veltrix.h>

// The game's one engine; every engine call of the game goes to it.
extern Engine engine;

#endif
