// SPDX-License-Identifier: Zlib
#include "turn_events.h"

namespace {

TurnEvents noted;

}  // namespace

void NoteTurnEvent(TurnEvent event)
{
    noted.set(static_cast<size_t>(event));
}

TurnEvents TakeTurnEvents()
{
    // Copied out before the reset, so a second call straight after returns an empty set.
    const TurnEvents events = noted;
    noted.reset();
    return events;
}
