// SPDX-License-Identifier: Zlib
#include "turn_rules.h"

#include "bombs.h"
#include "enemies.h"
#include "game_data.h"

namespace {

constexpr int kBombFuse = 25;    // one second at the frame limit
constexpr int kMineFuse = 25;    // a resting Mine re-arms with this fuse
constexpr int kMaxLives = 30;
constexpr int kEnemyTurns = 3;   // the enemies move every third turn

// A step in direction (dx, dy), already known to stay on the board.
bool Step(Match& match, int dx, int dy, const TurnHooks& hooks)
{
    Cell& target = match.board[match.playerX + dx][match.playerY + dy];
    if (!PlayerMayEnter(target)) return true;  // walls, crates, enemies, bombs and the rest
    switch (target.kind) {
    case CellKind::Exit: return hooks.exitReached();
    case CellKind::RangeBonus:
        ++match.blastRange;
        NoteTurnEvent(match.events, TurnEvent::PickUp);
        break;
    case CellKind::LifeBonus:
        if (match.lives < kMaxLives) ++match.lives;
        NoteTurnEvent(match.events, TurnEvent::PickUp);
        break;
    default: break;
    }
    match.playerX += dx;
    match.playerY += dy;
    return true;
}

void LayBomb(Match& match)
{
    Cell& square = match.board[match.playerX][match.playerY];
    if (square.timer >= 1) return;  // one bomb a square
    square.timer = kBombFuse;
    NoteTurnEvent(match.events, TurnEvent::BombLaid);
}

// The quit key: the player's own square bursts in this turn's bomb pass, and the loop
// ends after the next update has shown that frame.
void Quit(Match& match, const TurnHooks& hooks)
{
    Cell& square = match.board[match.playerX][match.playerY];
    square.timer = 1;
    square.kind = CellKind::Player;
    hooks.draw();
    match.lives = 0;
    match.gameOver = true;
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

bool ApplyKey(Match& match, int key, const TurnHooks& hooks)
{
    switch (key) {
    case GameKey::Up: return match.playerY >= 1 ? Step(match, 0, -1, hooks) : true;
    case GameKey::Down: return match.playerY <= kBoardHeight - 2 ? Step(match, 0, 1, hooks) : true;
    case GameKey::Left: return match.playerX >= 1 ? Step(match, -1, 0, hooks) : true;
    case GameKey::Right: return match.playerX <= kBoardWidth - 2 ? Step(match, 1, 0, hooks) : true;
    case kKeyBomb: LayBomb(match); return true;
    case kKeyQuit: Quit(match, hooks); return true;
    default: return true;  // any other key, and no key, does nothing
    }
}

bool PlayFrame(Match& match, int key, const TurnHooks& hooks)
{
    match.events.reset();  // the events of this turn only
    ++match.frameCounter;
    if (!OnBoard(match.playerX, match.playerY)) match.playerX = match.playerY = 0;
    match.key = key;
    if (!ApplyKey(match, key, hooks)) return false;
    match.board[match.playerX][match.playerY].kind = CellKind::Player;
    TickBombs(match);
    if (match.frameCounter >= kEnemyTurns) {
        match.frameCounter = 0;
        MoveEnemies(match);
    }
    hooks.draw();
    match.board[match.playerX][match.playerY].kind = CellKind::Empty;
    return true;
}

void SettleBoard(Board& board)
{
    for (auto& column : board)
        for (Cell& cell : column) SettleCell(cell);
}

bool ApplyKey(int key, const TurnHooks& hooks)
{
    return ApplyKey(game, key, hooks);
}

bool PlayFrame(int key, const TurnHooks& hooks)
{
    return PlayFrame(game, key, hooks);
}

void SettleBoard()
{
    SettleBoard(game.board);
}
