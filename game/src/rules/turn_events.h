// SPDX-License-Identifier: Zlib
// What happened in a turn that the player should hear: the rules note each event where
// it happens, in the events of the match they act on, and the program takes the running
// game's events afterwards (TakeTurnEvents, game_data.h). One burst covering
// many cells, or two bursts in one turn, is one event of its kind.
#ifndef KRUMMBOLT_TURN_EVENTS_H
#define KRUMMBOLT_TURN_EVENTS_H

#include <bitset>

enum class TurnEvent {
    BombLaid,
    Burst,        // a bomb, or an enemy beside a figure
    MineBurst,
    CrateBroken,
    PickUp,
    EnemyKilled,
    PlayerHit,
    Count
};

using TurnEvents = std::bitset<static_cast<size_t>(TurnEvent::Count)>;

// Notes in a match's events that event happened in this turn.
inline void NoteTurnEvent(TurnEvents& events, TurnEvent event)
{
    events.set(static_cast<size_t>(event));
}

#endif
