// SPDX-License-Identifier: Zlib
// Bombs and explosions. A cell whose timer is 1 or more is armed; when its fuse runs
// out it bursts and sends four flame arms out along the row and the column.
#include "bombs.h"

#include "game_data.h"
#include "turn_events.h"

namespace {

constexpr int kMineBlastRange = 4;    // a Mine always bursts with this range
constexpr int kWreckedMineFuse = 20;  // a Mine destroyed by a flame leaves a bomb like this

// Results of BurnCell besides the stopping kind itself.
constexpr int kArmGoesOn = 0;
constexpr int kStopPlayer = 1;
constexpr int kStopArmed = 3;
constexpr int kStopBurnt = 10;     // a pick-up or an unknown kind above 9
constexpr int kStopOffBoard = 48;

// The last piece of an arm travelling in this direction.
int EndShape(FlameDir direction)
{
    switch (direction) {
    case FlameDir::Left: return FlameShape::LeftEnd;
    case FlameDir::Right: return FlameShape::RightEnd;
    case FlameDir::Up: return FlameShape::UpperEnd;
    case FlameDir::Down: return FlameShape::LowerEnd;
    }
    return FlameShape::Centre;
}

// The piece of an arm at a cell after which it may still cover `remaining` cells.
int ArmShape(FlameDir direction, int remaining)
{
    if (remaining <= 0) return EndShape(direction);
    bool across = direction == FlameDir::Left || direction == FlameDir::Right;
    return across ? FlameShape::Horizontal : FlameShape::Vertical;
}

// 1 for arms that reach cells already visited in this pass (left, up), 0 otherwise.
int Parity(FlameDir direction)
{
    return direction == FlameDir::Left || direction == FlameDir::Up ? 1 : 0;
}

// The column and row offsets of one step in this direction.
void StepOf(FlameDir direction, int& dx, int& dy)
{
    dx = direction == FlameDir::Left ? -1 : direction == FlameDir::Right ? 1 : 0;
    dy = direction == FlameDir::Up ? -1 : direction == FlameDir::Down ? 1 : 0;
}

// What a broken crate leaves: now and then a pick-up, as long as the player has at most
// 5 lives and a blast range of at most 8; otherwise a flame, without drawing a number.
int BrokenCrateKind(Match& match)
{
    if (match.lives > 5 || match.blastRange > 8) return CellKind::Flame;
    switch (match.dice.Roll() % 25) {
    case 0: return CellKind::RangeBonus;
    case 1: return CellKind::LifeBonus;
    default: return CellKind::Flame;
    }
}

// A flame reaches the player.
void LoseLife(Match& match)
{
    match.lives -= 1;
    NoteTurnEvent(match.events, TurnEvent::PlayerHit);
}

// Turns the cell into the last piece of an arm, which stops there with `stopCode`.
int BurnAndStop(Cell& cell, FlameDir direction, int stopCode)
{
    cell.kind = CellKind::Flame;
    cell.shape = EndShape(direction);
    return stopCode;
}

// A resting Mine destroyed by a flame leaves an ordinary bomb behind; the arm stops
// with the Mine's kind.
int WreckMine(Cell& cell, FlameDir direction)
{
    int stopCode = cell.kind;
    cell.kind = CellKind::Empty;
    cell.timer = kWreckedMineFuse;
    cell.shape = EndShape(direction);
    return stopCode;
}

// The points a flame scores on a cell of this kind.
int ScoreOf(int kind)
{
    switch (kind) {
    case CellKind::Enemy: return 2;
    case CellKind::Mine: return 3;
    case CellKind::MineRearm: return 2;
    case CellKind::Crate: return 1;
    default: return 0;
    }
}

// What a flame does to an unarmed cell away from the player, by the cell's kind.
int BurnByKind(Match& match, Cell& cell, int remaining, FlameDir direction)
{
    const int kind = cell.kind;
    match.score += ScoreOf(kind);
    switch (FlameEffectOn(kind)) {
    case FlameEffect::PassesThrough: return kArmGoesOn;
    case FlameEffect::Burns:
        cell.kind = CellKind::Flame;
        cell.shape = ArmShape(direction, remaining);
        return kArmGoesOn;
    case FlameEffect::BurnsAndStops:
        if (kind == CellKind::Enemy) NoteTurnEvent(match.events, TurnEvent::EnemyKilled);
        return BurnAndStop(cell, direction, kind == CellKind::Enemy ? CellKind::Enemy : kStopBurnt);
    case FlameEffect::BreaksCrate:
        NoteTurnEvent(match.events, TurnEvent::CrateBroken);
        cell.kind = BrokenCrateKind(match);
        cell.shape = EndShape(direction);
        return CellKind::Crate;
    case FlameEffect::WrecksMine: return WreckMine(cell, direction);
    case FlameEffect::Stops: break;
    }
    cell.shape = EndShape(direction);
    return kind;
}

// Sends one arm of the burst at (x, y) out until a cell stops it or its range ends.
void SendArm(Match& match, int x, int y, FlameDir direction)
{
    int dx, dy;
    StepOf(direction, dx, dy);
    for (int k = 1; k < match.blastRange; ++k) {
        int remaining = match.blastRange - k - 1;
        if (BurnCell(match, x + k * dx, y + k * dy, remaining, direction, Parity(direction)) != kArmGoesOn)
            return;
    }
}

// Bursts the cell whose fuse has run out: a Mine with range 4, staying a Mine; any
// other cell with the current blast range, becoming the centre of the burst.
void Burst(Match& match, int x, int y)
{
    Cell& cell = match.board[x][y];
    cell.timer = 0;
    const int ownRange = match.blastRange;
    const bool mine = cell.kind == CellKind::Mine;
    NoteTurnEvent(match.events, mine ? TurnEvent::MineBurst : TurnEvent::Burst);
    if (mine)
        match.blastRange = kMineBlastRange;
    else
        cell.kind = CellKind::Flame;
    if (x == match.playerX && y == match.playerY) LoseLife(match);
    for (FlameDir direction : {FlameDir::Left, FlameDir::Right, FlameDir::Up, FlameDir::Down})
        SendArm(match, x, y, direction);
    cell.shape = FlameShape::Centre;
    match.blastRange = ownRange;
}

}  // namespace

void TickBombs(Match& match)
{
    for (int y = 0; y < kBoardHeight; ++y) {
        for (int x = 0; x < kBoardWidth; ++x) {
            int timer = match.board[x][y].timer;
            if (timer > 1)
                match.board[x][y].timer = timer - 1;
            else if (timer == 1)
                Burst(match, x, y);
        }
    }
}

int BurnCell(Match& match, int x, int y, int remaining, FlameDir direction, int parity)
{
    if (!OnBoard(x, y)) return kStopOffBoard;
    Cell& cell = match.board[x][y];
    if (x == match.playerX && y == match.playerY) {
        LoseLife(match);
        cell.shape = EndShape(direction);
        return kStopPlayer;
    }
    if (cell.timer >= 1) {
        // An armed cell bursts at the next pass: one already passed in this pass gets 1,
        // one still ahead gets 2, which this pass counts down to 1.
        cell.timer = parity == 1 ? 1 : 2;
        cell.shape = EndShape(direction);
        return kStopArmed;
    }
    return BurnByKind(match, cell, remaining, direction);
}

void TickBombs()
{
    TickBombs(game);
}

int BurnCell(int x, int y, int remaining, FlameDir direction, int parity)
{
    return BurnCell(game, x, y, remaining, direction, parity);
}

FlameEffect FlameEffectOn(int kind)
{
    switch (kind) {
    case CellKind::Empty:
    case CellKind::Brush: return FlameEffect::Burns;
    case CellKind::Enemy:
    case CellKind::RangeBonus:
    case CellKind::LifeBonus: return FlameEffect::BurnsAndStops;
    case CellKind::Mine:
    case CellKind::MineRearm: return FlameEffect::WrecksMine;
    case CellKind::Wall: return FlameEffect::Stops;
    case CellKind::Crate: return FlameEffect::BreaksCrate;
    case CellKind::Player:
    case CellKind::Flame:
    case CellKind::Fence:
    case CellKind::Exit: return FlameEffect::PassesThrough;
    default:
        // Codes only a level file gives: those below 0 let the flame through unchanged,
        // those above 9 burn like a pick-up.
        return kind < 0 ? FlameEffect::PassesThrough : FlameEffect::BurnsAndStops;
    }
}
