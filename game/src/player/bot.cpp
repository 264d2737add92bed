// SPDX-License-Identifier: Zlib
#include "bot.h"

#include "bombs.h"
#include "enemies.h"
#include "exit_distances.h"
#include "planner.h"
#include "turn_rules.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

constexpr int kHitPenalty = 400;     // a frame in a flame or beside an enemy, in frames of play
constexpr int kPickUpBonus = 30;     // a pick-up is worth a detour of this many frames
constexpr int kKillBonus = 40;       // so is an enemy close by, gone
constexpr int kCloseBy = 6;          // squares within which an enemy counts as close
constexpr int kHorizon = 60;         // frames the bot's walks look ahead
constexpr int kBombsWeighed = 3;     // bombs it plans in full each time it thinks
constexpr int kIdleFrames = 3;       // with nothing worth doing, it waits for an enemy pass

const int kSteps[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};

// The squares the enemies stand on, in the board's order.
std::vector<int> EnemySquares(const GameState& state)
{
    std::vector<int> squares;
    for (int x = 0; x < kBoardWidth; ++x)
        for (int y = 0; y < kBoardHeight; ++y)
            if (state.board[x][y].kind == CellKind::Enemy) squares.push_back(SquareOf(x, y));
    return squares;
}

// Adds the squares an enemy's burst from (x, y) reaches with the player's flames.
void AddBurst(const GameState& state, int x, int y, SquareSet& danger)
{
    for (const auto& step : kSteps)
        for (int k = 1; k < state.blastRange; ++k) {
            const int nx = x + k * step[0], ny = y + k * step[1];
            if (!OnBoard(nx, ny)) break;
            danger.set(SquareOf(nx, ny));
            const FlameEffect effect = FlameEffectOn(state.board[nx][ny].kind);
            if (effect != FlameEffect::Burns && effect != FlameEffect::PassesThrough) break;
        }
}

// Where the enemies could stand after one more step, and the squares beside those: a
// player there may be attacked at the next enemy pass. An enemy that could stand by a
// standing figure may burst there too, with the player's flames.
SquareSet EnemyDanger(const GameState& state, const std::vector<int>& enemies)
{
    SquareSet reach;
    for (int square : enemies) {
        reach.set(square);
        for (const auto& step : kSteps) {
            const int x = ColumnOf(square) + step[0], y = RowOf(square) + step[1];
            if (OnBoard(x, y) && EnemyMayEnter(state.board[x][y])) reach.set(SquareOf(x, y));
        }
    }
    SquareSet danger = reach;
    for (int square = 0; square < kSquares; ++square) {
        if (!reach.test(square)) continue;
        const int x = ColumnOf(square), y = RowOf(square);
        bool byFigure = false;
        for (const auto& step : kSteps) {
            const int nx = x + step[0], ny = y + step[1];
            if (!OnBoard(nx, ny)) continue;
            danger.set(SquareOf(nx, ny));
            byFigure = byFigure || state.board[nx][ny].kind == CellKind::Player;
        }
        if (byFigure) AddBurst(state, x, y, danger);
    }
    return danger;
}

// The squares between two squares, walls aside.
int Distance(int a, int b)
{
    return std::abs(ColumnOf(a) - ColumnOf(b)) + std::abs(RowOf(a) - RowOf(b));
}

// What an episode is worth to the bot: its frames, the frames it guesses to the exit
// after it, its dangers, less what a pick-up or a close enemy gone brings.
int Score(const Episode& episode, const std::vector<int>& enemies, int player)
{
    int score = static_cast<int>(episode.keys.size()) + episode.guess + kHitPenalty * episode.hits;
    if (episode.kind == Episode::Kind::ToPickUp) score -= kPickUpBonus;
    for (int target : episode.targets)
        if (std::count(enemies.begin(), enemies.end(), target) && Distance(target, player) <= kCloseBy)
            score -= kKillBonus;
    return score;
}

}  // namespace

int Bot::NextKey(const GameState& state)
{
    if (releasing_) {
        releasing_ = false;
        ++next_;
        return 0;
    }
    if (!PlanHolds(state)) Replan(state);
    const int key = next_ < plan_.size() ? plan_[next_] : 0;
    ++next_;
    releasing_ = key != 0;
    return key;
}

bool Bot::SeesNoWay(const GameState& state) const
{
    planning::ExitBuckets buckets;
    return planning::ExitDistances(state.board, buckets)[SquareOf(state.playerX, state.playerY)] == INT_MAX;
}

bool Bot::PlanHolds(const GameState& state)
{
    if (next_ >= plan_.size() || expectedSquares_[next_] != SquareOf(state.playerX, state.playerY) ||
        expectedBoards_[next_] != BoardPrint(state.board))
        return false;
    const std::vector<int> enemies = EnemySquares(state);
    if (enemies == enemies_) return true;
    // An enemy moved (or died): the plan holds while it keeps clear of where they may go.
    const SquareSet danger = EnemyDanger(state, enemies);
    for (size_t frame = next_; frame < expectedSquares_.size(); ++frame)
        if (danger.test(expectedSquares_[frame])) return false;
    enemies_ = enemies;
    return true;
}

void Bot::Replan(const GameState& state)
{
    enemies_ = EnemySquares(state);
    const SquareSet danger = EnemyDanger(state, enemies_);
    SquareSet blocked;
    for (int square : enemies_) blocked.set(square);
    PlanOptions options;
    options.walkThroughFlames = true;
    options.danger = &danger;
    options.blocked = &blocked;
    options.bombEnemies = true;
    options.horizon = kHorizon;
    options.walkFrames = kHorizon;
    options.bombsWeighed = kBombsWeighed;
    options.waitFrames = kIdleFrames;
    const std::vector<Episode> episodes = planner_.Plan(state, options);
    const int player = SquareOf(state.playerX, state.playerY);
    // Waiting is what is left when nothing else is worth doing; it also spares the bot
    // thinking again in every frame of a wait, as long as the game goes as foreseen.
    const Episode* best = &episodes.back();
    for (const Episode& episode : episodes)
        if (episode.kind != Episode::Kind::Wait &&
            (best->kind == Episode::Kind::Wait || Score(episode, enemies_, player) < Score(*best, enemies_, player)))
            best = &episode;
    next_ = 0;
    plan_ = best->keys;
    expectedBoards_ = best->expectedBoards;
    expectedSquares_ = best->expectedSquares;
}

int Bot::NextKey()
{
    return NextKey(game);
}
