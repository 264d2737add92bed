// SPDX-License-Identifier: Zlib
#include "game_engine.h"

#include "game_keys.h"

// Constructing the engine reopens standard output onto "Log.txt" before anything of the
// game runs (`game` needs no construction: it is constant-initialised).
Engine engine;

// The rules name the engine's key codes without its header.
static_assert(GameKey::None == KeyNone && GameKey::Up == KeyUp && GameKey::Down == KeyDown &&
                  GameKey::Left == KeyLeft && GameKey::Right == KeyRight && GameKey::Bomb == KeySpace,
              "the rules' key codes are the engine's");
