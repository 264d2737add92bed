// SPDX-License-Identifier: Zlib
#include "level_solver.h"

#include "game_data.h"
#include "level_check.h"
#include "planner.h"

#include <algorithm>
#include <memory>
#include <new>
#include <queue>
#include <unordered_map>

namespace {

constexpr int kLifeCost = 100;    // a life lost weighs as much as this many frames
constexpr int kGuessWeight = 2;   // a win soon rather than the shortest: see the header
constexpr size_t kNodeBytes = 160; // what a state costs beside its bytes: its record, the map's entry, the queue's

enum class Outcome { Won, Exhausted, StateBound, MemoryBound, Unreplayable };

}  // namespace

// The best-first search over states between bombs, a number of states at a time.
class ProofSearch {
public:
    ProofSearch(const GameState& start, const SolverLimits& limits)
        : start_(start), limits_(limits), options_(PlanOptionsOf(limits))
    {
    }

    // Expands up to `states` states best first; true once a win, the queue's end or a
    // bound has ended the search, whose outcome is then in outcome.
    bool Step(long states, Outcome& outcome)
    {
        if (!started_) Push(start_, -1, 0, 0, 0, {});
        started_ = true;
        for (long expanded = 0; expanded < states && !queue_.empty();) {
            const int index = queue_.top().second;
            queue_.pop();
            if (nodes_[index].lives < best_[nodes_[index].state]) continue;  // a better one came
            ++expanded;
            if (++visited_ > limits_.maxStates) return (outcome = Outcome::StateBound), true;
            if (bytes_ > limits_.maxBytes) return (outcome = Outcome::MemoryBound), true;
            outcome = Expand(index);
            if (outcome != Outcome::Exhausted) return true;
        }
        outcome = Outcome::Exhausted;
        return queue_.empty();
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
        std::vector<signed char> keys;  // the episode that led here from the parent
    };

    // Plays every episode planned from the node's state; a win ends the search.
    Outcome Expand(int index)
    {
        for (const Episode& episode : planner_.Plan(Decode(nodes_[index]), options_)) {
            Match replay = MatchOf(episode.replayState, Dice::NothingByChance());
            const KeysPlayed played = PlayKeys(replay, episode.keys, episode.replayFrom);
            if (played.died) continue;
            const int length = episode.replayFrom + played.frames;
            const std::vector<int> keys(episode.keys.begin(), episode.keys.begin() + length);
            if (played.exitReached) return Finish(index, keys);
            Push(replay, index, nodes_[index].frames + length, nodes_[index].livesLost + played.livesLost, episode.guess, keys);
        }
        return Outcome::Exhausted;
    }

    // Queues the state unless it was reached before with as many lives.
    void Push(const GameState& reached, int parent, int frames, int livesLost, int guess, const std::vector<int>& keys)
    {
        std::string state = Encode(reached);
        auto found = best_.find(state);
        if (found != best_.end() && found->second >= reached.lives) return;
        best_[state] = reached.lives;
        bytes_ += 2 * state.size() + keys.size() + kNodeBytes;
        nodes_.push_back(Node{std::move(state), parent, frames, reached.lives, livesLost, {keys.begin(), keys.end()}});
        const long priority = frames + kLifeCost * livesLost + kGuessWeight * static_cast<long>(guess);
        queue_.push({-priority, static_cast<int>(nodes_.size()) - 1});
    }

    // The keys from the start to the node and on into the exit, proven by playing them
    // all again from the level's start with the game's turn.
    Outcome Finish(int index, const std::vector<int>& last)
    {
        std::vector<std::vector<signed char>> episodes;
        for (int at = index; at >= 0; at = nodes_[at].parent) episodes.push_back(nodes_[at].keys);
        for (auto episode = episodes.rbegin(); episode != episodes.rend(); ++episode)
            keys_.insert(keys_.end(), episode->begin(), episode->end());
        keys_.insert(keys_.end(), last.begin(), last.end());
        Match replay = MatchOf(start_, Dice::NothingByChance());
        const KeysPlayed played = PlayKeys(replay, keys_);
        if (!played.exitReached || played.frames != static_cast<int>(keys_.size()) || !Keyable(keys_))
            return Outcome::Unreplayable;
        livesLost_ = played.livesLost;
        return Outcome::Won;
    }

    // A state as bytes: the player, the flame length, then every cell whose kind or fuse
    // differs from the start as (cell, kind, fuse). Lives are kept apart: of two states
    // alike but for lives, the one with more lives wins.
    std::string Encode(const GameState& reached) const
    {
        std::string state;
        state += static_cast<char>(reached.playerX);
        state += static_cast<char>(reached.playerY);
        state += static_cast<char>(std::min(reached.blastRange, 127));
        for (int square = 0; square < kSquares; ++square) {
            const Cell& cell = reached.board[ColumnOf(square)][RowOf(square)];
            const Cell& was = start_.board[ColumnOf(square)][RowOf(square)];
            if (cell.kind == was.kind && cell.timer == was.timer) continue;
            state += static_cast<char>(square & 0xff);
            state += static_cast<char>(square >> 8);
            state += static_cast<char>(cell.kind);
            state += static_cast<char>(cell.kind >> 8);
            state += static_cast<char>(cell.timer);
        }
        return state;
    }

    // A node's state.
    GameState Decode(const Node& node) const
    {
        GameState decoded = start_;
        const std::string& state = node.state;
        decoded.playerX = state[0];
        decoded.playerY = state[1];
        decoded.blastRange = state[2];
        decoded.lives = node.lives;
        for (size_t at = 3; at + 5 <= state.size(); at += 5) {
            const auto byte = [&](size_t i) { return static_cast<unsigned char>(state[at + i]); };
            const int square = byte(0) | byte(1) << 8;
            Cell& cell = decoded.board[ColumnOf(square)][RowOf(square)];
            cell.kind = static_cast<int16_t>(byte(2) | byte(3) << 8);
            cell.timer = static_cast<signed char>(state[at + 4]);
        }
        return decoded;
    }

    // The planner's options within the limits' bounds on a state's plan.
    static PlanOptions PlanOptionsOf(const SolverLimits& limits)
    {
        PlanOptions options;
        options.bombsWeighed = limits.bombsPerState;
        options.horizon = std::min(options.horizon, limits.planFrames);
        options.walkFrames = std::min(options.walkFrames, limits.planFrames);
        return options;
    }

    const GameState start_;
    const SolverLimits limits_;
    const PlanOptions options_;
    Planner planner_;
    std::vector<Node> nodes_;
    std::unordered_map<std::string, int> best_;  // the most lives each state was reached with
    std::priority_queue<std::pair<long, int>> queue_;  // (-priority, node)
    bool started_ = false;
    long visited_ = 0;
    size_t bytes_ = 0;
    std::vector<int> keys_;
    int livesLost_ = 0;
};

namespace {

// A size in megabytes when it is a whole number of them, else in bytes.
std::string SizeInWords(size_t bytes)
{
    const size_t megabyte = size_t{1} << 20;
    return bytes % megabyte == 0 ? std::to_string(bytes / megabyte) + " MB" : std::to_string(bytes) + " bytes";
}

// The verdict of a search's outcome.
void Judge(Outcome outcome, const ProofSearch& search, const SolverLimits& limits, LevelVerdict& verdict)
{
    switch (outcome) {
    case Outcome::Won:
        verdict.verdict = Verdict::Winnable;
        verdict.keys = search.Keys();
        verdict.livesLost = search.LivesLost();
        return;
    case Outcome::Exhausted:
        // Plans cut short may have left out the one that wins.
        if (limits.bombsPerState != INT_MAX || limits.planFrames != INT_MAX) {
            verdict.why = "the search tried every plan its bounds on bombs and frames allow from " +
                          std::to_string(verdict.statesVisited) + " states and none reaches the exit";
            return;
        }
        verdict.verdict = Verdict::NotWinnable;
        verdict.why = "the search tried every plan of walks and bombs from " + std::to_string(verdict.statesVisited) +
                      " states and none reaches the exit";
        return;
    case Outcome::StateBound:
        verdict.why = "the search stopped at its bound of " + std::to_string(limits.maxStates) + " states";
        return;
    case Outcome::MemoryBound:
        verdict.why = "the search stopped at its memory bound of " + SizeInWords(limits.maxBytes);
        return;
    case Outcome::Unreplayable:
        verdict.why = "the plan found failed its replay through the game's turn";
        return;
    }
}

}  // namespace

GameState StartOf(const Level& level, bool withEnemies)
{
    GameState start;
    start.playerX = level.startX;
    start.playerY = level.startY;
    for (int x = 0; x < kBoardWidth; ++x)
        for (int y = 0; y < kBoardHeight; ++y) {
            const int kind = level.kinds[x][y];
            start.board[x][y].kind = kind == CellKind::Enemy && !withEnemies ? CellKind::Empty : kind;
        }
    return start;
}

// The reasons seen at once give the verdict without a search.
LevelProof::LevelProof(const Level& level, const SolverLimits& limits) : limits_(limits)
{
    verdict_.verdict = Verdict::NotWinnable;
    if (!LevelHas(level, CellKind::Exit)) {
        verdict_.why = "the level has no exit";
        return;
    }
    if (FindExit(level) == ExitReach::Unreachable) {
        verdict_.why = "no way to the exit: walls, fences or standing figures close it off";
        return;
    }
    verdict_.verdict = Verdict::Unknown;
    try {
        search_ = std::make_unique<ProofSearch>(StartOf(level, false), limits);
    } catch (const std::bad_alloc&) {
        verdict_.why = "the search ran out of memory";
    }
}

LevelProof::~LevelProof() = default;

bool LevelProof::Step(long states)
{
    if (!search_) return true;
    try {
        Outcome outcome;
        if (!search_->Step(states, outcome)) return false;
        verdict_.statesVisited = search_->Visited();
        Judge(outcome, *search_, limits_, verdict_);
    } catch (const std::bad_alloc&) {
        verdict_.why = "the search ran out of memory";
    }
    search_.reset();
    return true;
}

LevelVerdict SolveLevel(const Level& level, const SolverLimits& limits)
{
    LevelProof proof(level, limits);
    while (!proof.Step(limits.maxStates)) {
    }
    return proof.Result();
}
