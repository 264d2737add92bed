// SPDX-License-Identifier: Zlib
#include "turn_rules.h"

#include "bombs.h"
#include "enemies.h"
#include "game_data.h"
#include "turn_events.h"

namespace {

constexpr int kBombFuse = 25;    // one second at the frame limit
constexpr int kMineFuse = 25;    // a resting Mine re-arms with this fuse
constexpr int kMaxLives = 30;
constexpr int kEnemyTurns = 3;   // the enemies move every third turn

// A step in direction (dx, dy), already known to stay on the board.
bool Step(int dx, int dy, const TurnHooks& hooks)
{
    Cell& target = game.board[game.playerX + dx][game.playerY + dy];
    if (!PlayerMayEnter(target)) return true;  // walls, crates, enemies, bombs and the rest
    switch (target.kind) {
    case CellKind::Exit: return hooks.exitReached();
    case CellKind::RangeBonus:
        ++game.blastRange;
        NoteTurnEvent(TurnEvent::PickUp);
        break;
    case CellKind::LifeBonus:
        if (game.lives < kMaxLives) ++game.lives;
        NoteTurnEvent(TurnEvent::PickUp);
        break;
    default: break;
    }
    game.playerX += dx;
    game.playerY += dy;
    return true;
}

void LayBomb()
{
    Cell& square = game.board[game.playerX][game.playerY];
    if (square.timer >= 1) return;  // one bomb a square
    square.timer = kBombFuse;
    NoteTurnEvent(TurnEvent::BombLaid);
}

// The quit key: the player's own square bursts in this turn's bomb pass, and the loop
// ends after the next update has shown that frame.
void Quit(const TurnHooks& hooks)
{
    Cell& square = game.board[game.playerX][game.playerY];
    square.timer = 1;
    square.kind = CellKind::Player;
    hooks.draw();
    game.lives = 0;
    game.gameOver = true;
}

void SettleCell(Cell& cell)
{
    switch (cell.kind) {
    case CellKind::Flame: cell.kind = CellKind::Empty; break;  // a flame is seen in one frame
    case CellKind::Mine:
        if (cell.timer <= 0) cell.kind = CellKind::MineRearm;  // it has just burst
        break;
    case CellKind::MineRearm:
        cell.kind = CellKind::Mine;  // blank for one frame, then armed again
        cell.timer = kMineFuse;
        break;
    default: break;
    }
}

}  // namespace

bool PlayerMayEnter(const Cell& cell)
{
    switch (cell.kind) {
    case CellKind::Empty: return cell.timer <= 0;
    case CellKind::Exit:
    case CellKind::RangeBonus:
    case CellKind::LifeBonus: return true;
    default: return false;
    }
}

bool ApplyKey(int key, const TurnHooks& hooks)
{
    switch (key) {
    case KeyUp: return game.playerY >= 1 ? Step(0, -1, hooks) : true;
    case KeyDown: return game.playerY <= kBoardHeight - 2 ? Step(0, 1, hooks) : true;
    case KeyLeft: return game.playerX >= 1 ? Step(-1, 0, hooks) : true;
    case KeyRight: return game.playerX <= kBoardWidth - 2 ? Step(1, 0, hooks) : true;
    case kKeyBomb: LayBomb(); return true;
    case kKeyQuit: Quit(hooks); return true;
    default: return true;  // any other key, and no key, does nothing
    }
}

bool PlayFrame(int key, const TurnHooks& hooks)
{
    TakeTurnEvents();  // what others played through the rules meanwhile is not this turn's
    ++game.frameCounter;
    if (!OnBoard(game.playerX, game.playerY)) game.playerX = game.playerY = 0;
    game.key = key;
    if (!ApplyKey(key, hooks)) return false;
    game.board[game.playerX][game.playerY].kind = CellKind::Player;
    TickBombs();
    if (game.frameCounter >= kEnemyTurns) {
        game.frameCounter = 0;
        MoveEnemies();
    }
    hooks.draw();
    game.board[game.playerX][game.playerY].kind = CellKind::Empty;
    return true;
}

void SettleBoard()
{
    for (auto& column : game.board)
        for (Cell& cell : column) SettleCell(cell);
}
