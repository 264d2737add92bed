#include "level_solver.h"

#include "game_data.h"
#include "level_check.h"
#include "turn_rules.h"

#include <bitset>
#include <cstdlib>
#include <queue>
#include <unordered_map>

namespace {

constexpr int kStartLives = 3;  // what a level is entered with after a death
constexpr int kManyLives = 30;  // the most a player can hold, to tell "too costly" apart
constexpr int kKeys[] = {0, 1, 2, 3, 4, ' '};
constexpr int kCells = kBoardWidth * kBoardHeight;
constexpr int kHeuristicWeight = 20;  // a win soon rather than the shortest: see SearchOrder
constexpr int kLifeCost = 100;       // a life lost weighs as much as this many frames

// The roll of a run in which nothing happens by chance: rolls of 0 and 1 give a crate's
// pick-ups, a roll of 0 lets an enemy act.
int NothingByChance()
{
    return 2;
}

enum class EnemyModel {
    Anywhere,   // each enemy may be on any square it could walk to: a proof against all moves
    KeepStill,  // the enemies never act: a win that needs luck
};

enum class Outcome { Won, Exhausted, Bounded };

using Zone = std::bitset<kCells>;

int Index(int x, int y)
{
    return x * kBoardHeight + y;
}

const int kSteps[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};

// Every square an enemy could stand on: a walk from the enemies' starts over floor (the
// only kind enemies enter, bombs included), never through the player's square.
Zone EnemyZone(const std::vector<int>& starts, const Board& board, int playerX, int playerY)
{
    Zone zone;
    std::vector<int> toVisit;
    for (int start : starts) {
        zone.set(start);
        toVisit.push_back(start);
    }
    while (!toVisit.empty()) {
        int cell = toVisit.back();
        toVisit.pop_back();
        int x = cell / kBoardHeight, y = cell % kBoardHeight;
        for (const auto& step : kSteps) {
            int nx = x + step[0], ny = y + step[1];
            if (!OnBoard(nx, ny) || zone.test(Index(nx, ny))) continue;
            if (board[nx][ny].kind != CellKind::Empty || (nx == playerX && ny == playerY)) continue;
            zone.set(Index(nx, ny));
            toVisit.push_back(Index(nx, ny));
        }
    }
    return zone;
}

bool InOrNextTo(const Zone& zone, int x, int y)
{
    if (zone.test(Index(x, y))) return true;
    for (const auto& step : kSteps)
        if (OnBoard(x + step[0], y + step[1]) && zone.test(Index(x + step[0], y + step[1]))) return true;
    return false;
}

bool AnyFlameIn(const Zone& zone)
{
    for (int cell = 0; cell < kCells; ++cell)
        if (zone.test(cell) && game.board[cell / kBoardHeight][cell % kBoardHeight].kind == CellKind::Flame)
            return true;
    return false;
}

// A search over the states between frames: the player's square, lives, blast range and
// every cell that differs from the level's start (fuses, what has burnt, Mines' cycles).
// The score and the enemies' frame counter do not change what can happen, so they are
// left out. Of two states alike but for lives, the one with more lives wins.
//
// SearchOrder: states come out of the queue by frames so far, lives lost (a life weighs as
// much as kLifeCost frames) and the distance to the nearest exit weighted kHeuristicWeight
// times (a weighted A*), which finds a win that spares lives long before the shortest
// one would be proven; a level without a win is searched to the end either way.
class Search {
public:
    Search(const Level& level, EnemyModel model, int lives, long maxStates)
        : model_(model), maxStates_(maxStates)
    {
        start_.playerX = level.startX;
        start_.playerY = level.startY;
        start_.lives = lives;
        for (int x = 0; x < kBoardWidth; ++x) {
            for (int y = 0; y < kBoardHeight; ++y) {
                int kind = level.kinds[x][y];
                if (kind == CellKind::Exit) exits_.push_back(Index(x, y));
                if (kind == CellKind::Enemy && model == EnemyModel::Anywhere) {
                    enemies_.push_back(Index(x, y));
                    kind = CellKind::Empty;  // stands for itself in the zone from now on
                }
                start_.board[x][y].kind = kind;
            }
        }
    }

    Outcome Run()
    {
        game = start_;
        if (!Safe()) return Outcome::Exhausted;
        Push(Encode(), -1, 0, start_.lives, 0, 0);
        while (!queue_.empty()) {
            const int index = queue_.top().node;
            queue_.pop();
            if (nodes_[index].lives < best_[nodes_[index].state]) continue;  // a better one came
            if (++visited_ > maxStates_) return Outcome::Bounded;
            if (Expand(index)) return Outcome::Won;
        }
        return Outcome::Exhausted;
    }

    long Visited() const { return visited_; }
    const std::vector<int>& Keys() const { return keys_; }
    int LivesLost() const { return livesLost_; }

private:
    struct Node {
        std::string state;
        int parent;
        int frames;
        int lives;
        int livesLost;
        int key;  // the key that led here from the parent
    };
    struct QueueEntry {
        int priority;
        int lives;
        int frames;
        int node;
        bool operator<(const QueueEntry& other) const  // the top of the queue is the least
        {
            if (priority != other.priority) return priority > other.priority;
            if (lives != other.lives) return lives < other.lives;
            return frames < other.frames;
        }
    };

    // Plays each key from the state; true when one reaches an exit.
    bool Expand(int index)
    {
        const Node node = nodes_[index];
        Decode(node);
        const GameState from = game;
        Zone zone;
        if (model_ == EnemyModel::Anywhere && !enemies_.empty())
            zone = EnemyZone(enemies_, from.board, from.playerX, from.playerY);
        bool exitReached = false;
        const TurnHooks hooks{[&] {
                                  exitReached = true;
                                  return false;  // the win is this frame's key; stop here
                              },
                              [&] {
                                  flameInZone_ = flameInZone_ || (zone.any() && AnyFlameIn(zone));
                                  SettleBoard();
                              }};
        for (int key : kKeys) {
            if (!WorthTrying(from, key)) continue;
            game = from;
            flameInZone_ = false;
            PlayFrame(key, hooks);
            if (exitReached) {
                Finish(index, key);
                return true;
            }
            if (game.lives <= 0 || flameInZone_ || !Safe()) continue;
            const int lost = node.livesLost + std::max(0, from.lives - game.lives);
            Push(Encode(), index, node.frames + 1, game.lives, lost, key);
        }
        return false;
    }

    // Leaves out keys that can only do what no key does, or worse: a step into a square
    // nobody can enter, and a bomb whose flames could never reach anything that stays
    // changed (a crate, a brush, a Mine, a pick-up, an unknown kind). Such a bomb burns
    // floor, and at most sets off another bomb of the player's sooner: it costs lives or
    // closes a way rather than opening one. (Leaving out that last use is where the
    // search gives up being complete: a level that needs a bomb to hurry another one
    // would be missed.)
    bool WorthTrying(const GameState& from, int key) const
    {
        if (key == 0) return true;
        if (key == ' ') return from.board[from.playerX][from.playerY].timer < 1 && BombCanReachSomething(from);
        const auto& step = kSteps[key == 1 ? 2 : key == 2 ? 3 : key == 3 ? 0 : 1];
        const int x = from.playerX + step[0], y = from.playerY + step[1];
        if (!OnBoard(x, y)) return false;
        const Cell& target = from.board[x][y];
        switch (target.kind) {
        case CellKind::Empty: return target.timer <= 0;
        case CellKind::Exit:
        case CellKind::RangeBonus:
        case CellKind::LifeBonus: return true;
        default: return false;
        }
    }

    // Whether a bomb on the player's square could, with every range pick-up left on the
    // board taken first, reach a cell whose burning lasts. Only walls and the board's edge are
    // sure to stop an arm by the time it bursts.
    bool BombCanReachSomething(const GameState& from) const
    {
        const int reach = from.blastRange - 1 + RangeBonusesOn(from.board);
        for (const auto& step : kSteps) {
            for (int k = 1; k <= reach; ++k) {
                const int x = from.playerX + k * step[0], y = from.playerY + k * step[1];
                if (!OnBoard(x, y) || from.board[x][y].kind == CellKind::Wall) break;
                if (BurningLasts(from.board[x][y])) return true;
            }
        }
        return false;
    }

    static int RangeBonusesOn(const Board& board)
    {
        int count = 0;
        for (const auto& column : board)
            for (const Cell& cell : column) count += cell.kind == CellKind::RangeBonus;
        return count;
    }

    static bool BurningLasts(const Cell& cell)
    {
        switch (cell.kind) {
        case CellKind::Empty:
        case CellKind::Player:
        case CellKind::Flame:
        case CellKind::Fence:
        case CellKind::Exit: return false;
        default: return cell.kind >= 0;  // kinds below 0 let flames through unchanged
        }
    }

    // Whether the enemies, wherever they are, can reach nothing of the player's run.
    bool Safe() const
    {
        if (model_ != EnemyModel::Anywhere || enemies_.empty()) return true;
        return !InOrNextTo(EnemyZone(enemies_, game.board, game.playerX, game.playerY), game.playerX,
                           game.playerY);
    }

    void Push(std::string state, int parent, int frames, int lives, int livesLost, int key)
    {
        auto found = best_.find(state);
        if (found != best_.end() && found->second >= lives) return;
        best_[state] = lives;
        nodes_.push_back(Node{std::move(state), parent, frames, lives, livesLost, key});
        const int priority =
            frames + kLifeCost * livesLost + kHeuristicWeight * DistanceToExit(game.playerX, game.playerY);
        queue_.push(QueueEntry{priority, lives, frames, static_cast<int>(nodes_.size()) - 1});
    }

    int DistanceToExit(int x, int y) const
    {
        int best = kCells;
        for (int cell : exits_)
            best = std::min(best, std::abs(cell / kBoardHeight - x) + std::abs(cell % kBoardHeight - y));
        return best;
    }

    // The state of `game` as bytes: the player, the blast range, then every cell whose
    // kind or fuse differs from the start as (cell, kind, fuse).
    std::string Encode() const
    {
        std::string state;
        state += static_cast<char>(game.playerX);
        state += static_cast<char>(game.playerY);
        state += static_cast<char>(std::min(game.blastRange, 127));
        for (int x = 0; x < kBoardWidth; ++x) {
            for (int y = 0; y < kBoardHeight; ++y) {
                const Cell& cell = game.board[x][y];
                const Cell& was = start_.board[x][y];
                if (cell.kind == was.kind && cell.timer == was.timer) continue;
                const int index = Index(x, y);
                state += static_cast<char>(index & 0xff);
                state += static_cast<char>(index >> 8);
                state += static_cast<char>(cell.kind);
                state += static_cast<char>(cell.kind >> 8);
                state += static_cast<char>(cell.timer);
            }
        }
        return state;
    }

    void Decode(const Node& node)
    {
        game = start_;
        const std::string& state = node.state;
        game.playerX = state[0];
        game.playerY = state[1];
        game.blastRange = state[2];
        game.lives = node.lives;
        for (size_t at = 3; at + 5 <= state.size(); at += 5) {
            const auto byte = [&](size_t i) { return static_cast<unsigned char>(state[at + i]); };
            const int index = byte(0) | byte(1) << 8;
            Cell& cell = game.board[index / kBoardHeight][index % kBoardHeight];
            cell.kind = static_cast<int16_t>(byte(2) | byte(3) << 8);
            cell.timer = static_cast<signed char>(state[at + 4]);
        }
    }

    void Finish(int index, int lastKey)
    {
        livesLost_ = nodes_[index].livesLost;
        keys_.push_back(lastKey);
        for (int at = index; nodes_[at].parent >= 0; at = nodes_[at].parent) keys_.push_back(nodes_[at].key);
        std::reverse(keys_.begin(), keys_.end());
    }

    const EnemyModel model_;
    const long maxStates_;
    GameState start_;
    std::vector<int> exits_;
    std::vector<int> enemies_;  // the enemies' starting squares, in the Anywhere model
    std::vector<Node> nodes_;
    std::unordered_map<std::string, int> best_;  // the most lives each state was reached with
    std::priority_queue<QueueEntry> queue_;
    long visited_ = 0;
    bool flameInZone_ = false;
    std::vector<int> keys_;
    int livesLost_ = 0;
};

bool HasKind(const Level& level, int kind)
{
    for (const auto& column : level.kinds)
        for (int cell : column)
            if (cell == kind) return true;
    return false;
}

// Runs one search into the verdict; true when it settled the verdict (a win or the bound).
bool Settles(Search& search, Verdict onWin, LevelVerdict& verdict, long maxStates)
{
    const Outcome outcome = search.Run();
    verdict.statesVisited += search.Visited();
    if (outcome == Outcome::Won) {
        verdict.verdict = onWin;
        verdict.keys = search.Keys();
        verdict.livesLost = search.LivesLost();
        return true;
    }
    if (outcome == Outcome::Bounded) {
        verdict.verdict = Verdict::Unknown;
        verdict.why = "the search stopped at its bound of " + std::to_string(maxStates) + " states";
        return true;
    }
    return false;
}

// Why a level without a win has none, once the searches are done.
void ExplainNoWin(const Level& level, const SolverLimits& limits, EnemyModel model, LevelVerdict& verdict)
{
    verdict.verdict = Verdict::NotWinnable;
    if (FindExit(level) == ExitReach::Unreachable) {
        verdict.why = "no way to the exit: walls, fences or standing figures close it off";
        return;
    }
    Search sturdier(level, model, kManyLives, limits.maxStates);
    if (Settles(sturdier, Verdict::NotWinnable, verdict, limits.maxStates)) {
        if (verdict.verdict == Verdict::Unknown) return;
        verdict.why = "every way to the exit costs more lives than there are: the way found loses " +
                      std::to_string(verdict.livesLost) + " of " + std::to_string(kManyLives);
        verdict.keys.clear();
        return;
    }
    verdict.why = "no run of the rules opens a way to the exit";
}

LevelVerdict Solve(const Level& level, const SolverLimits& limits)
{
    LevelVerdict verdict;
    if (!HasKind(level, CellKind::Exit)) {
        verdict.verdict = Verdict::NotWinnable;
        verdict.why = "the level has no exit";
        return verdict;
    }
    Search proof(level, EnemyModel::Anywhere, kStartLives, limits.maxStates);
    if (Settles(proof, Verdict::Winnable, verdict, limits.maxStates)) return verdict;
    const bool enemies = HasKind(level, CellKind::Enemy);
    if (enemies) {
        Search lucky(level, EnemyModel::KeepStill, kStartLives, limits.maxStates);
        if (Settles(lucky, Verdict::OnlyWithLuck, verdict, limits.maxStates)) return verdict;
    }
    ExplainNoWin(level, limits, enemies ? EnemyModel::KeepStill : EnemyModel::Anywhere, verdict);
    return verdict;
}

}  // namespace

LevelVerdict SolveLevel(const Level& level, const SolverLimits& limits)
{
    SetDiceSource(NothingByChance);
    LevelVerdict verdict = Solve(level, limits);
    SetDiceSource(nullptr);
    return verdict;
}
