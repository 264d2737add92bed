// SPDX-License-Identifier: Zlib
// What happened in a turn that the player should hear: the rules note each event where
// it happens, and the program takes the turn's events afterwards. One burst covering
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

// Notes that event happened in this turn.
void NoteTurnEvent(TurnEvent event);

// The events noted since the last call (or the start of this turn), which are forgotten.
TurnEvents TakeTurnEvents();

#endif
