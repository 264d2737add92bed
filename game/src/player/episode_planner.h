// SPDX-License-Identifier: Zlib
// The episodes worth playing from one state.
#ifndef KRUMMBOLT_EPISODE_PLANNER_H
#define KRUMMBOLT_EPISODE_PLANNER_H

#include "board_future.h"
#include "exit_distances.h"
#include "planning.h"
#include "walk.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace planning {

// What a planner keeps between its plans: the storage of its futures and walks, and
// the buckets of its guesses of the way to the exit.
struct PlannerMemory {
    FutureMemory futures;
    WalkMemory walks;
    ExitBuckets exitBuckets;
};

// The squares a bomb laid on `square` would change for good, or none when it changes
// nothing that lasts; its arms stop as the rules stop them, and at the enemies given.
inline std::vector<int> BombTargets(const Board& board, int square, int blastRange, const SquareSet* enemies)
{
    std::vector<int> targets;
    for (int direction = 0; direction < 4; ++direction) {
        int at = square;
        for (int k = 1; k < blastRange; ++k) {
            at = Neighbour(at, direction);
            if (at < 0) break;
            const Cell& cell = CellAt(board, at);
            if (cell.kind == CellKind::Mine || cell.kind == CellKind::MineRearm) {
                targets.push_back(at);  // wrecked if it rests when the bomb bursts, else hurried
                break;
            }
            if (cell.timer >= 1) break;  // an armed cell: it bursts sooner, the arm stops
            if ((enemies && enemies->test(at)) || BurnsForGood(cell.kind, false)) targets.push_back(at);
            if (enemies && enemies->test(at)) break;
            const FlameEffect effect = FlameEffectOn(cell.kind);
            if (effect != FlameEffect::Burns && effect != FlameEffect::PassesThrough) break;
        }
    }
    std::sort(targets.begin(), targets.end());
    return targets;
}

// Fills the expected boards and squares of the frames [from, to) of an episode's keys
// from a future whose frame 0 is the episode's frame `offset`.
inline void Expect(Episode& episode, const BoardFuture& future, int offset, int from, int to, int& square)
{
    for (int frame = from; frame < to; ++frame) {
        episode.expectedBoards.push_back(future.Print(frame - offset));
        episode.expectedSquares.push_back(square);
        const int key = episode.keys[frame];
        for (int direction = 0; direction < 4; ++direction)
            if (key == kArrowKeys[direction] && Neighbour(square, direction) >= 0)
                square = Neighbour(square, direction);
    }
}

// Plans episodes from one state: the future without a bomb of the player's, the best
// walks over it, and each bomb worth laying with its retreat.
class EpisodePlanner {
public:
    EpisodePlanner(const GameState& from, const PlanOptions& options, PlannerMemory& memory)
        : from_(from), options_(options), memory_(memory), future_(from, options.horizon, memory.futures),
          walk_(future_, SquareOf(from.playerX, from.playerY), 0, 0, options.walkFrames, options.walkThroughFlames,
                options, memory.walks),
          distances_(ExitDistances(future_.Before(0), memory.exitBuckets)), enemies_(EnemiesOn(from.board))
    {
    }

    // Every episode worth playing: into the exit, onto each pick-up, each bomb weighed,
    // and the walk to the square nearest the exit.
    std::vector<Episode> Plan()
    {
        std::vector<Episode> episodes;
        if (walk_.ExitNode() >= 0) episodes.push_back(ToExit());
        for (int square = 0; square < kSquares; ++square)
            if (walk_.ArrivalAt(square) >= 0 && square != Start() && IsPickUp(CellAt(from_.board, square).kind))
                episodes.push_back(WalkTo(square, Episode::Kind::ToPickUp));
        for (const auto& [node, targets] : BombSites()) {
            Episode bomb;
            bomb.targets = targets;
            if (PlanBomb(node, bomb)) episodes.push_back(std::move(bomb));
        }
        const int nearer = NearestToExit();
        if (nearer >= 0) episodes.push_back(WalkTo(nearer, Episode::Kind::ToSquare));
        if (options_.waitFrames > 0) episodes.push_back(Wait());
        return episodes;
    }

private:
    // The player's square now.
    int Start() const { return SquareOf(from_.playerX, from_.playerY); }

    // The best walk into the exit.
    Episode ToExit()
    {
        Episode episode;
        episode.kind = Episode::Kind::ToExit;
        episode.keys = walk_.KeysTo(walk_.ExitNode());
        episode.keys.push_back(walk_.ExitKey());
        episode.hits = walk_.ExitCost() / kHitCost;
        episode.endSquare = walk_.SquareOfNode(walk_.ExitNode());
        Finish(episode);
        return episode;
    }

    // The best walk onto a square.
    Episode WalkTo(int square, Episode::Kind kind)
    {
        Episode episode;
        episode.kind = kind;
        const int node = walk_.ArrivalAt(square);
        episode.keys = walk_.KeysTo(node);
        episode.hits = walk_.Cost(node) / kHitCost;
        episode.endSquare = square;
        episode.guess = distances_[square];
        Finish(episode);
        return episode;
    }

    // Standing still for a while, as the future burns round the player.
    Episode Wait()
    {
        Episode episode;
        episode.kind = Episode::Kind::Wait;
        episode.keys.assign(options_.waitFrames, PlanKey::None);
        const bool nearEnemy = options_.danger && options_.danger->test(Start());
        for (int frame = 0; frame < options_.waitFrames && future_.Knows(frame); ++frame)
            episode.hits += future_.Flames(frame).test(Start()) + nearEnemy;
        episode.endSquare = Start();
        episode.guess = distances_[Start()];
        Finish(episode);
        return episode;
    }

    // A walk is played again from its start; its expected boards are the future's.
    void Finish(Episode& episode)
    {
        episode.replayState = from_;
        int square = Start();
        Expect(episode, future_, 0, 0, static_cast<int>(episode.keys.size()), square);
    }

    // The square nearest the exit that the walk reaches, when it is nearer than the start.
    int NearestToExit() const
    {
        int best = -1;
        for (int square = 0; square < kSquares; ++square) {
            const int node = walk_.ArrivalAt(square);
            if (node < 0 || walk_.Cost(node) >= kHitCost || IsPickUp(CellAt(from_.board, square).kind)) continue;
            if (distances_[square] < (best < 0 ? distances_[Start()] : distances_[best])) best = square;
        }
        return best;
    }

    // A bomb's site: the node where it is laid, and the squares it changes for good.
    using Site = std::pair<int, std::vector<int>>;

    // The bombs worth laying, grouped by what they would change and, for a Mine, by
    // the frame: whether a bomb wrecks a Mine or hurries it depends on when it bursts,
    // so each frame of a Mine period after the first arrival is a bomb of its own.
    // Each group keeps its earliest node.
    std::map<std::pair<std::vector<int>, int>, int> SitesByTargets() const
    {
        std::map<std::pair<std::vector<int>, int>, int> byTargets;
        for (int square = 0; square < kSquares; ++square) {
            const int first = walk_.ArrivalAt(square);
            if (first < 0 || walk_.Cost(first) >= kHitCost) continue;
            const std::vector<int> nodes = MineInReach(square) ? walk_.NodesAt(square) : std::vector<int>{first};
            for (int node : nodes) {
                const int frame = walk_.FrameOf(node);
                const Board& board = future_.Before(frame);
                if (walk_.Cost(node) >= kHitCost || CellAt(board, square).timer >= 1 ||
                    IsPickUp(CellAt(board, square).kind))
                    continue;
                // The enemies are off the future's boards; they stand where they stand now.
                std::vector<int> targets =
                    BombTargets(board, square, from_.blastRange, options_.bombEnemies ? &enemies_ : nullptr);
                if (targets.empty()) continue;
                const bool mine = HasMine(board, targets);
                if ((mine && frame >= walk_.FrameOf(first) + kMinePeriod) || (!mine && node != first)) continue;
                auto key = std::make_pair(std::move(targets), mine ? frame : -1);
                auto found = byTargets.find(key);
                if (found == byTargets.end() || walk_.FrameOf(found->second) > frame) byTargets[key] = node;
            }
        }
        return byTargets;
    }

    // Whether a bomb on the square could reach a Mine, walls and all aside: only then
    // does it matter when the bomb is laid.
    bool MineInReach(int square) const
    {
        for (int direction = 0; direction < 4; ++direction)
            for (int k = 1, at = Neighbour(square, direction); k < from_.blastRange && at >= 0;
                 ++k, at = Neighbour(at, direction)) {
                const int kind = CellAt(from_.board, at).kind;
                if (kind == CellKind::Mine || kind == CellKind::MineRearm) return true;
            }
        return false;
    }

    // The bombs worth laying, the most promising first (soon, and near the exit's way),
    // as many as may be weighed in full.
    std::vector<Site> BombSites() const
    {
        std::vector<std::pair<int, Site>> ranked;  // (guess, site)
        for (const auto& [key, node] : SitesByTargets()) {
            int nearest = kSquares * kClearingCost;
            for (int target : key.first) nearest = std::min(nearest, distances_[target]);
            const int bonus = HasEnemy(key.first) ? kClearingCost : 0;
            ranked.push_back({walk_.FrameOf(node) + nearest - bonus, Site{node, key.first}});
        }
        std::sort(ranked.begin(), ranked.end());
        if (static_cast<int>(ranked.size()) > options_.bombsWeighed) ranked.resize(options_.bombsWeighed);
        std::vector<Site> sites;
        for (auto& [guess, site] : ranked) sites.push_back(std::move(site));
        return sites;
    }

    // Whether a bomb's targets hold an enemy.
    bool HasEnemy(const std::vector<int>& targets) const
    {
        for (int target : targets)
            if (enemies_.test(target)) return true;
        return false;
    }

    // Whether a bomb's targets hold a Mine, resting or armed.
    static bool HasMine(const Board& board, const std::vector<int>& targets)
    {
        for (int target : targets) {
            const int kind = CellAt(board, target).kind;
            if (kind == CellKind::Mine || kind == CellKind::MineRearm) return true;
        }
        return false;
    }

    // The squares the enemies stand on.
    static SquareSet EnemiesOn(const Board& board)
    {
        SquareSet enemies;
        for (int square = 0; square < kSquares; ++square)
            if (CellAt(board, square).kind == CellKind::Enemy) enemies.set(square);
        return enemies;
    }

    // The bomb laid on the node's square as soon as the walk gets there: its future, the
    // retreat that meets the fewest flames, and the keys of it all.
    bool PlanBomb(int node, Episode& episode)
    {
        const int square = walk_.SquareOfNode(node);
        const int pressFrame = walk_.FrameOf(node);
        GameState atBomb = from_;
        atBomb.board = future_.Before(pressFrame);
        atBomb.playerX = ColumnOf(square);
        atBomb.playerY = RowOf(square);
        Match laying = MatchOf(atBomb, Dice::NothingByChance());
        const TurnHooks noHooks{[] { return false; }, [] {}};
        ApplyKey(laying, PlanKey::Bomb, noHooks);  // the rules lay it
        const BoardFuture burst(laying, kBombHorizon, memory_.futures, true);
        const int quiet = burst.QuietFrame();
        if (quiet < kStepFrames) return false;
        const Walk retreat(burst, square, kStepFrames, PressCost(burst, square), quiet, true, options_, memory_.walks);
        const std::vector<int> ends = retreat.NodesAtLastFrame();
        if (ends.empty()) return false;
        const std::vector<int> after = ExitDistances(burst.Before(quiet), memory_.exitBuckets);
        const auto better = [&](int a, int b) {
            const int hitsA = retreat.Cost(a) / kHitCost, hitsB = retreat.Cost(b) / kHitCost;
            if (hitsA != hitsB) return hitsA < hitsB;
            return after[retreat.SquareOfNode(a)] < after[retreat.SquareOfNode(b)];
        };
        const int end = *std::min_element(ends.begin(), ends.end(), better);
        episode.kind = Episode::Kind::Bomb;
        episode.keys = walk_.KeysTo(node);
        episode.keys.push_back(PlanKey::Bomb);
        episode.keys.push_back(PlanKey::None);
        for (int key : retreat.KeysTo(end)) episode.keys.push_back(key);
        episode.hits = walk_.Cost(node) / kHitCost + retreat.Cost(end) / kHitCost;
        episode.endSquare = retreat.SquareOfNode(end);
        episode.guess = after[episode.endSquare];
        episode.replayState = atBomb;
        episode.replayFrom = pressFrame;
        // The press finds the board without the bomb; the frames after it, the burst's.
        int at = Start();
        Expect(episode, future_, 0, 0, pressFrame + 1, at);
        Expect(episode, burst, pressFrame, pressFrame + 1, static_cast<int>(episode.keys.size()), at);
        return true;
    }

    // What the press and the release of the bomb cost, standing on it.
    int PressCost(const BoardFuture& burst, int square) const
    {
        int cost = 0;
        for (int frame = 0; frame < kStepFrames; ++frame) {
            if (burst.Flames(frame).test(square)) cost += kHitCost;
            if (options_.danger && options_.danger->test(square)) cost += kHitCost;
        }
        return cost + kStepFrames;
    }

    const GameState from_;
    const PlanOptions& options_;
    PlannerMemory& memory_;
    const BoardFuture future_;
    const Walk walk_;
    const std::vector<int> distances_;
    const SquareSet enemies_;
};

}  // namespace planning

#endif
