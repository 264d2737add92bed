// Bombs and explosions: the fuse of every armed cell, bursts, and what a flame arm
// does to each cell it meets.
#ifndef KRUMMBOLT_BOMBS_H
#define KRUMMBOLT_BOMBS_H

#include "board.h"

// Counts every armed cell's fuse down by one tick, row by row from the top, and bursts
// each cell whose fuse runs out. Called once per frame, while the player's square is
// marked CellKind::Player.
void TickBombs();

// Lets a flame arm reach the cell (x, y), which may lie off the board. remaining is how
// many more cells the arm may cover after this one; parity is 1 for arms that travel
// left or up, 0 for right or down. Returns 0 when the arm goes on, otherwise the stop
// code: 48 off the board, 1 the player's square, 3 an armed cell, 10 a pick-up or an
// unknown kind above 9, else the kind that stopped it.
int BurnCell(int x, int y, int remaining, FlameDir direction, int parity);

#endif
