#include "game_state.h"

Engine engine;
