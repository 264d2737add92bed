// SPDX-License-Identifier: Zlib
// Bombs and explosions: the fuse of every armed cell, bursts, and what a flame arm
// does to each cell it meets.
#ifndef KRUMMBOLT_BOMBS_H
#define KRUMMBOLT_BOMBS_H

#include "board.h"

struct Match;

// Counts every armed cell's fuse down by one tick, row by row from the top, and bursts
// each cell whose fuse runs out. Called once per frame, while the player's square is
// marked CellKind::Player. Without a match, the running game's.
void TickBombs(Match& match);
void TickBombs();

// Lets a flame arm reach the cell (x, y), which may lie off the board. remaining is how
// many more cells the arm may cover after this one; parity is 1 for arms that travel
// left or up, 0 for right or down. Returns 0 when the arm goes on, otherwise the stop
// code: 48 off the board, 1 the player's square, 3 an armed cell, 10 a pick-up or an
// unknown kind above 9, else the kind that stopped it. Without a match, the running game's.
int BurnCell(Match& match, int x, int y, int remaining, FlameDir direction, int parity);
int BurnCell(int x, int y, int remaining, FlameDir direction, int parity);

// What a flame arm does to a cell that is neither the player's square nor armed, by the
// cell's kind. The burn rules act on it, and the level checker and the bot read it, so
// that what a flame does is said in this one place.
enum class FlameEffect {
    PassesThrough,  // nothing changes, the arm goes on: figures, flames, fences, exits, kinds below 0
    Burns,          // the cell becomes a flame and the arm goes on: floor, brush
    BurnsAndStops,  // the cell becomes a flame and the arm stops: enemies, pick-ups, kinds above 9
    BreaksCrate,    // a flame or, by chance, a pick-up; the arm stops
    WrecksMine,     // a resting Mine leaves a bomb with a fuse of 20; the arm stops
    Stops,          // a wall: nothing changes, the arm stops
};
FlameEffect FlameEffectOn(int kind);

#endif
