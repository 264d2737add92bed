// SPDX-License-Identifier: Zlib
#include "game_engine.h"

// Constructing the engine reopens standard output onto "Log.txt" before anything of the
// game runs (`game` needs no construction: it is constant-initialised).
Engine engine;
