// SPDX-License-Identifier: Zlib
// The engine's one internal state.
#include "state.h"

// Made on first use and never destroyed: nothing of the engine can outlive it.
EngineState& Internals()
{
    static EngineState* const state = new EngineState;
    return *state;
}
