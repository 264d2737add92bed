// SPDX-License-Identifier: Zlib
// Enemies: a slow random walk, and an attack on a player standing next to them.
#ifndef KRUMMBOLT_ENEMIES_H
#define KRUMMBOLT_ENEMIES_H

#include "board.h"

struct Match;

// Whether an enemy may step into this cell: floor only, armed or not.
bool EnemyMayEnter(const Cell& cell);

// Gives the enemies their move: each enemy, row by row from the top, has a 1 in 20
// chance to act. One beside the player lights its own fuse; the first one without the
// player beside it steps to a free neighbour (or stays), and the pass ends there.
// Called every third frame, after TickBombs, while the player's square is marked.
// Without a match, the running game's.
void MoveEnemies(Match& match);
void MoveEnemies();

#endif
