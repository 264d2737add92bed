#include "game_state.h"

// Constructing the engine reopens standard output onto "Log.txt"; it comes first so
// that the log exists before anything of the game runs.
Engine engine;

GameState game;
