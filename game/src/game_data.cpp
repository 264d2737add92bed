// SPDX-License-Identifier: Zlib
#include "game_data.h"

#include <cstdlib>

// Holds the running game and the one dice source that each RollDice call rereads.
GameState game;

namespace {

int (*diceSource)() = nullptr;

}  // namespace

int RollDice()
{
    return diceSource ? diceSource() : std::rand();
}

void SetDiceSource(int (*source)())
{
    diceSource = source;
}
