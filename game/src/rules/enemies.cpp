// SPDX-License-Identifier: Zlib
// Enemies are board cells of kind Enemy, with no memory of their own.
#include "enemies.h"

#include "game_data.h"

namespace {

constexpr int kActChance = 20;   // an enemy acts when a roll modulo this is 0
constexpr int kAttackFuse = 1;   // an enemy that found the player bursts at the next pass

// True when (x, y) is on the board and of this kind; off the board is nothing.
bool IsKind(const Match& match, int x, int y, int kind)
{
    return OnBoard(x, y) && match.board[x][y].kind == kind;
}

// True when (x, y) is on the board and free for an enemy to step into.
bool IsFree(const Match& match, int x, int y)
{
    return OnBoard(x, y) && EnemyMayEnter(match.board[x][y]);
}

bool PlayerBeside(const Match& match, int x, int y)
{
    return IsKind(match, x - 1, y, CellKind::Player) || IsKind(match, x + 1, y, CellKind::Player) ||
           IsKind(match, x, y - 1, CellKind::Player) || IsKind(match, x, y + 1, CellKind::Player);
}

// Moves the enemy at (x, y) to (toX, toY); fuses and flame shapes stay in their cells.
void MoveEnemy(Match& match, int x, int y, int toX, int toY)
{
    match.board[toX][toY].kind = CellKind::Enemy;
    match.board[x][y].kind = CellKind::Empty;
}

// Steps the enemy at (x, y) the way the roll d (0..3) picks: 1 left, 2 right, 3 up, when
// that neighbour is Empty; otherwise down when that is Empty; otherwise it stays.
void Wander(Match& match, int x, int y, int d)
{
    if (d == 1 && IsFree(match, x - 1, y))
        MoveEnemy(match, x, y, x - 1, y);
    else if (d == 2 && IsFree(match, x + 1, y))
        MoveEnemy(match, x, y, x + 1, y);
    else if (d == 3 && IsFree(match, x, y - 1))
        MoveEnemy(match, x, y, x, y - 1);
    else if (IsFree(match, x, y + 1))
        MoveEnemy(match, x, y, x, y + 1);
}

}  // namespace

bool EnemyMayEnter(const Cell& cell)
{
    return cell.kind == CellKind::Empty;
}

void MoveEnemies(Match& match)
{
    for (int y = 0; y < kBoardHeight; ++y) {
        for (int x = 0; x < kBoardWidth; ++x) {
            if (match.board[x][y].kind != CellKind::Enemy) continue;
            if (match.dice.Roll() % kActChance != 0) continue;
            if (PlayerBeside(match, x, y)) {
                match.board[x][y].timer = kAttackFuse;
                ++x;  // the cell to its right is skipped
                continue;
            }
            Wander(match, x, y, match.dice.Roll() % 4);
            return;
        }
    }
}

void MoveEnemies()
{
    MoveEnemies(game);
}
