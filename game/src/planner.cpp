// SPDX-License-Identifier: Zlib
#include "planner.h"

#include "bombs.h"
#include "turn_rules.h"

#include <algorithm>
#include <map>
#include <queue>
#include <set>

namespace {

constexpr int kMinePeriod = 26;     // a Mine bursts every 26 frames: the board's future repeats so
constexpr int kStepFrames = 2;      // a press and its release
constexpr int kClearingCost = 40;   // frames to bomb a cell away: walk off, the fuse, walk back
constexpr int kHitCost = 100000;    // a frame in a flame outweighs any walk
constexpr int kWait = 2;            // a walk's costs: a frame's wait,
constexpr int kFootprintWait = 3;   // a frame's wait where a flame will come,
constexpr int kStep = 5;            // a step of two frames
constexpr int kBombHorizon = 120;   // frames a bomb's burst and its chains may take to die down
constexpr int kNowhere = -1000;     // the player's square while the board's future is played

const int kDirections[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};  // up, down, left, right
const int kArrowKeys[4] = {PlanKey::Up, PlanKey::Down, PlanKey::Left, PlanKey::Right};

// The neighbour of a square in one of the four directions, or -1 off the board.
int Neighbour(int square, int direction)
{
    const int x = ColumnOf(square) + kDirections[direction][0];
    const int y = RowOf(square) + kDirections[direction][1];
    return OnBoard(x, y) ? SquareOf(x, y) : -1;
}

// The cell of a board at a square.
Cell& CellAt(Board& board, int square)
{
    return board[ColumnOf(square)][RowOf(square)];
}

const Cell& CellAt(const Board& board, int square)
{
    return board[ColumnOf(square)][RowOf(square)];
}

// Whether a cell of this kind is a pick-up, which a step into takes.
bool IsPickUp(int kind)
{
    return kind == CellKind::RangeBonus || kind == CellKind::LifeBonus;
}

// Storage kept from one plan to the next: the bot plans every few frames, and fresh
// allocations of this size would cost page faults each time.
template <typename T>
class Spare {
public:
    // A vector kept earlier, or a new one; its elements are left as they were.
    static std::vector<T> Take()
    {
        std::vector<std::vector<T>>& store = Store();
        if (store.empty()) return {};
        std::vector<T> spare = std::move(store.back());
        store.pop_back();
        return spare;
    }
    // Keeps a vector for the next Take.
    static void Give(std::vector<T>&& spare) { Store().push_back(std::move(spare)); }

private:
    // The vectors kept, one list for each element type.
    static std::vector<std::vector<T>>& Store()
    {
        static std::vector<std::vector<T>> store;
        return store;
    }
};

// Whether a flame changes a cell of this kind for good: it breaks, burns or wrecks it.
bool BurnsForGood(int kind, bool enemies)
{
    if (kind == CellKind::Enemy) return enemies;
    if (IsPickUp(kind)) return false;  // burning one away helps nobody
    switch (FlameEffectOn(kind)) {
    case FlameEffect::Burns: return kind != CellKind::Empty;
    case FlameEffect::BurnsAndStops:
    case FlameEffect::BreaksCrate:
    case FlameEffect::WrecksMine: return true;
    case FlameEffect::PassesThrough:
    case FlameEffect::Stops: break;
    }
    return false;
}

// The board's future from a state, frame by frame, as the rules' bomb pass and board
// draw make it while nobody stands in a flame's way and the enemies are taken off.
// Once the board repeats, the frame before or a Mine period before, later frames are
// earlier ones again.
class BoardFuture {
public:
    // With untilQuiet the future ends at its first quiet frame: a bomb's burst is over.
    BoardFuture(const GameState& from, int horizon, bool untilQuiet = false)
        : boards_(Spare<Board>::Take()), flames_(Spare<SquareSet>::Take())
    {
        boards_.clear();
        flames_.clear();
        boards_.reserve(horizon + 1);
        flames_.reserve(horizon);
        match_ = MatchOf(from, Dice::NothingByChance());
        match_.playerX = match_.playerY = kNowhere;
        for (auto& column : match_.board)
            for (Cell& cell : column)
                if (cell.kind == CellKind::Enemy) cell.kind = CellKind::Empty;
        boards_.push_back(match_.board);
        NoteQuiet();
        while (static_cast<int>(boards_.size()) <= horizon && !Repeats() && !(untilQuiet && QuietFramePlayed())) {
            PlayFrame();
            NoteQuiet();
        }
        // The repeated board's twin came earlier: a first quiet frame is never the one dropped.
        if (periodStart_ >= 0) boards_.pop_back();
        for (const SquareSet& flames : flames_) footprint_ |= flames;
    }
    BoardFuture(const BoardFuture&) = delete;
    BoardFuture& operator=(const BoardFuture&) = delete;
    ~BoardFuture()
    {
        Spare<Board>::Give(std::move(boards_));
        Spare<SquareSet>::Give(std::move(flames_));
    }

    // The frames this future knows: every frame once it repeats, else up to the horizon.
    bool Knows(int frame) const { return Slot(frame) >= 0; }
    // The squares in flame in this frame's bomb pass.
    const SquareSet& Flames(int frame) const { return flames_[Slot(frame)]; }
    // The board as this frame finds it, before its key.
    const Board& Before(int frame) const { return boards_[Slot(frame)]; }
    // How many distinct frames there are: frames past them repeat earlier ones.
    int Slots() const { return static_cast<int>(flames_.size()); }
    // Where a frame's board and flames are kept: the frame itself, or its earlier
    // twin once the future repeats; -1 past the horizon.
    int Slot(int frame) const
    {
        if (frame < static_cast<int>(flames_.size())) return frame;
        if (periodStart_ < 0) return -1;
        return periodStart_ + (frame - periodStart_) % period_;
    }
    // A fingerprint of the board this frame finds (BoardPrint), worked out once a slot.
    uint64_t Print(int frame) const
    {
        const int slot = Slot(frame);
        if (prints_.size() <= static_cast<size_t>(slot)) prints_.resize(slot + 1, 0);
        if (prints_[slot] == 0) prints_[slot] = BoardPrint(boards_[slot]);
        return prints_[slot];
    }
    // The first frame that finds no fuse burning but resting Mines', or -1.
    int QuietFrame() const { return quiet_; }
    // Every square that is in flame in some frame.
    const SquareSet& Footprint() const { return footprint_; }

private:
    // One frame: the bomb pass, the squares it sets alight, the draw's changes.
    void PlayFrame()
    {
        const Board before = match_.board;
        TickBombs(match_);
        SquareSet flames;
        for (int square = 0; square < kSquares; ++square) {
            const Cell& was = CellAt(before, square);
            const Cell& is = CellAt(match_.board, square);
            // A flame, or an armed cell an arm reached and hurried (not a plain tick).
            if ((is.kind == CellKind::Flame && was.kind != CellKind::Flame) ||
                (was.timer >= 2 && is.timer != was.timer - 1))
                flames.set(square);
        }
        flames_.push_back(flames);
        SettleBoard(match_.board);
        boards_.push_back(match_.board);
    }

    // Whether the newest board is the one before it (nothing burns any more) or the
    // one a Mine period before it, fuses and all.
    bool Repeats()
    {
        const int newest = static_cast<int>(boards_.size()) - 1;
        for (int period : {1, kMinePeriod}) {
            if (newest < period || !SameBoard(boards_[newest], boards_[newest - period])) continue;
            periodStart_ = newest - period;
            period_ = period;
            return true;
        }
        return false;
    }

    // Whether two boards hold the same kinds and fuses.
    static bool SameBoard(const Board& a, const Board& b)
    {
        for (int square = 0; square < kSquares; ++square) {
            const Cell& one = CellAt(a, square);
            const Cell& other = CellAt(b, square);
            if (one.kind != other.kind || one.timer != other.timer) return false;
        }
        return true;
    }

    // Whether the first quiet frame has been played: a retreat stands in it.
    bool QuietFramePlayed() const
    {
        return quiet_ >= 0 && static_cast<int>(boards_.size()) > quiet_ + 1;
    }

    // Keeps the newest board's frame when it is the first quiet one.
    void NoteQuiet()
    {
        if (quiet_ < 0 && IsQuiet(boards_.back())) quiet_ = static_cast<int>(boards_.size()) - 1;
    }

    // Whether no fuse burns on the board but resting Mines'.
    static bool IsQuiet(const Board& board)
    {
        for (const auto& column : board)
            for (const Cell& cell : column)
                if (cell.timer >= 1 && cell.kind != CellKind::Mine) return false;
        return true;
    }

    Match match_;  // the future being played
    std::vector<Board> boards_;
    std::vector<SquareSet> flames_;
    int periodStart_ = -1;
    int period_ = kMinePeriod;
    int quiet_ = -1;
    SquareSet footprint_;
    mutable std::vector<uint64_t> prints_;
};

// Nodes waiting to be settled, cheapest first. A walk's costs grow by a few units a
// frame, or by kHitCost for a frame in a flame: the near costs wait in a ring of
// buckets, one cost each (Dial's), the rare far ones in a heap until the ring gets
// there. This is the walks' inner loop; with a heap alone the bot took a third longer.
class NodeQueue {
public:
    // A node reached at a cost no lower than the last one taken.
    void Push(int cost, int node)
    {
        if (cost < current_ + kRing) {
            ring_[cost % kRing].push_back(node);
            ++near_;
        } else {
            far_.push({-cost, node});
        }
    }
    bool Empty() const { return near_ == 0 && far_.empty(); }
    // Takes a cheapest node; `cost` is set to its cost.
    int Pop(int& cost)
    {
        if (near_ == 0) current_ = -far_.top().first;
        for (;; ++current_) {
            while (!far_.empty() && -far_.top().first < current_ + kRing) {
                ring_[-far_.top().first % kRing].push_back(far_.top().second);
                ++near_;
                far_.pop();
            }
            std::vector<int>& bucket = ring_[current_ % kRing];
            if (bucket.empty()) continue;
            const int node = bucket.back();
            bucket.pop_back();
            --near_;
            cost = current_;
            return node;
        }
    }

private:
    static constexpr int kRing = kStep + kFootprintWait;  // more than a step costs, or a wait
    std::array<std::vector<int>, kRing> ring_;
    std::priority_queue<std::pair<int, int>> far_;  // (-cost, node)
    int current_ = 0;
    int near_ = 0;
};

// A square in a frame of a walk: the best way there.
struct Node {
    int parent;      // the node it came from, -1 at the start
    int frame;
    int8_t key;      // the key that came from the parent: an arrow, or 0 for a wait
};

// A node's cost, apart from the rest of it: the walk looks up far more costs than it
// changes, and kept apart more of them share a cache line.
struct NodeCost {
    unsigned generation;
    int cost;
};

// The best walks from a square over a board's future: over squares and frames, a step
// a press and a release, waits of one frame, never into a flame unless allowed (then
// each frame in one costs kHitCost). Pick-ups end a walk: stepping in takes them.
class Walk {
public:
    Walk(const BoardFuture& future, int start, int startFrame, int startCost, int lastFrame, bool throughFlames,
         const PlanOptions& options)
        : future_(future), lastFrame_(lastFrame), throughFlames_(throughFlames), options_(options),
          generation_(++generations_), nodes_(Spare<Node>::Take()), costs_(Spare<NodeCost>::Take())
    {
        // Nodes left over from an earlier walk are of another generation: unreached.
        nodes_.resize(std::max(nodes_.size(), static_cast<size_t>(future.Slots()) * kSquares));
        costs_.resize(nodes_.size());
        firstArrival_.fill(-1);
        if (!future.Knows(startFrame)) return;
        Reach(start, startFrame, startCost, -1, 0);
        Run();
    }

    Walk(const Walk&) = delete;
    Walk& operator=(const Walk&) = delete;
    ~Walk()
    {
        Spare<Node>::Give(std::move(nodes_));
        Spare<NodeCost>::Give(std::move(costs_));
    }

    // The node of the best arrival at a square, free to act, or -1.
    int ArrivalAt(int square) const { return firstArrival_[square]; }
    // A node's cost: frames and steps, and kHitCost for each frame in a flame or danger.
    int Cost(int node) const { return CostOf(node); }
    // The frame in which a node's square is reached, free to act.
    int FrameOf(int node) const { return nodes_[node].frame; }
    int SquareOfNode(int node) const { return node % kSquares; }
    // The best way into an exit: the node it is stepped into from, and the key.
    int ExitNode() const { return exitNode_; }
    int ExitKey() const { return exitKey_; }
    int ExitCost() const { return exitCost_; }
    // The nodes of the last frame, where a retreat ends.
    std::vector<int> NodesAtLastFrame() const
    {
        std::vector<int> nodes;
        const int slot = future_.Slot(lastFrame_);
        if (slot < 0) return nodes;
        for (int square = 0; square < kSquares; ++square) {
            const int node = slot * kSquares + square;
            if (CostOf(node) != INT_MAX && nodes_[node].frame == lastFrame_) nodes.push_back(node);
        }
        return nodes;
    }
    // Every node that reached a square, one for each frame of the future's it did.
    std::vector<int> NodesAt(int square) const
    {
        std::vector<int> nodes;
        for (int slot = 0; slot < future_.Slots(); ++slot)
            if (CostOf(slot * kSquares + square) != INT_MAX) nodes.push_back(slot * kSquares + square);
        return nodes;
    }
    // The keys from the start to a node: a press and a release for each step, 0 a wait.
    std::vector<int> KeysTo(int node) const
    {
        std::vector<int> keys;
        for (int at = node; nodes_[at].parent >= 0; at = nodes_[at].parent) {
            if (nodes_[at].key != PlanKey::None) keys.push_back(PlanKey::None);
            keys.push_back(nodes_[at].key);
        }
        std::reverse(keys.begin(), keys.end());
        return keys;
    }

private:
    // Records a way to a square in a frame when it is the best so far.
    void Reach(int square, int frame, int cost, int parent, int key)
    {
        const int slot = future_.Slot(frame);
        if (slot < 0) return;
        const int node = slot * kSquares + square;
        if (cost >= CostOf(node)) return;
        nodes_[node] = Node{parent, frame, static_cast<int8_t>(key)};
        costs_[node] = NodeCost{generation_, cost};
        queue_.Push(cost, node);
    }

    // What standing on a square in a frame costs, or -1 when the walk may not.
    int StandCost(int square, int frame) const
    {
        int cost = 0;
        if (future_.Flames(frame).test(square)) {
            if (!throughFlames_) return -1;
            cost += kHitCost;
        }
        if (options_.danger && options_.danger->test(square)) cost += kHitCost;
        return cost;
    }

    // Settles the nodes cheapest first (Dijkstra's order).
    void Run()
    {
        while (!queue_.Empty()) {
            int cost = 0;
            const int node = queue_.Pop(cost);
            if (cost != CostOf(node)) continue;
            const int square = node % kSquares;
            const int frame = nodes_[node].frame;
            if (firstArrival_[square] < 0) firstArrival_[square] = node;
            if (frame >= lastFrame_) continue;
            const int here = CellAt(future_.Before(frame), square).kind;
            if (IsPickUp(here) && nodes_[node].parent >= 0) continue;  // taken: the board changes here
            Expand(node, square, frame);
        }
    }

    // The ways on from a node: a wait of one frame, or a step in each direction.
    void Expand(int node, int square, int frame)
    {
        // Of two walks as long, the one with fewer steps is taken, and of those the one
        // that leaves the squares where flames will come first.
        const int wait = StandCost(square, frame);
        const int waitCost = future_.Footprint().test(square) ? kFootprintWait : kWait;
        if (wait >= 0 && future_.Knows(frame + 1)) Reach(square, frame + 1, CostOf(node) + wait + waitCost, node, 0);
        if (frame + kStepFrames > lastFrame_ || !future_.Knows(frame + 1)) return;
        for (int direction = 0; direction < 4; ++direction) {
            const int to = Neighbour(square, direction);
            if (to < 0 || (options_.blocked && options_.blocked->test(to))) continue;
            const Cell& target = CellAt(future_.Before(frame), to);
            if (!PlayerMayEnter(target)) continue;
            if (target.kind == CellKind::Exit) {
                const int cost = CostOf(node) + 1;
                if (cost < exitCost_) {
                    exitCost_ = cost;
                    exitNode_ = node;
                    exitKey_ = kArrowKeys[direction];
                }
                continue;
            }
            const int first = StandCost(to, frame);
            const int second = StandCost(to, frame + 1);
            if (first < 0 || second < 0) continue;
            Reach(to, frame + kStepFrames, CostOf(node) + first + second + kStep, node, kArrowKeys[direction]);
        }
    }

    const BoardFuture& future_;
    const int lastFrame_;
    const bool throughFlames_;
    const PlanOptions& options_;
    // A node's cost, INT_MAX while this walk has not reached it.
    int CostOf(int node) const { return costs_[node].generation == generation_ ? costs_[node].cost : INT_MAX; }

    static inline unsigned generations_ = 0;  // tells each walk's nodes from an earlier walk's
    const unsigned generation_;
    std::vector<Node> nodes_;
    std::vector<NodeCost> costs_;
    std::array<int, kSquares> firstArrival_;
    NodeQueue queue_;
    int exitNode_ = -1;
    int exitKey_ = 0;
    int exitCost_ = INT_MAX;
};

// The squares a bomb laid on `square` would change for good, or none when it changes
// nothing that lasts; its arms stop as the rules stop them, and at the enemies given.
std::vector<int> BombTargets(const Board& board, int square, int blastRange, const SquareSet* enemies)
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
void Expect(Episode& episode, const BoardFuture& future, int offset, int from, int to, int& square)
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
    EpisodePlanner(const GameState& from, const PlanOptions& options)
        : from_(from), options_(options), future_(from, options.horizon),
          walk_(future_, SquareOf(from.playerX, from.playerY), 0, 0, options.walkFrames, options.walkThroughFlames,
                options),
          distances_(ExitDistances(future_.Before(0))), enemies_(EnemiesOn(from.board))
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
        const BoardFuture burst(laying, kBombHorizon, true);
        const int quiet = burst.QuietFrame();
        if (quiet < kStepFrames) return false;
        const Walk retreat(burst, square, kStepFrames, PressCost(burst, square), quiet, true, options_);
        const std::vector<int> ends = retreat.NodesAtLastFrame();
        if (ends.empty()) return false;
        const std::vector<int> after = ExitDistances(burst.Before(quiet));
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
    const BoardFuture future_;
    const Walk walk_;
    const std::vector<int> distances_;
    const SquareSet enemies_;
};

}  // namespace

bool Keyable(const std::vector<int>& keys)
{
    // Each press needs its key's release in a frame of 0 before the key's next press;
    // frames of 0 release the held key that is pressed again soonest.
    std::vector<int> nextPress(keys.size(), INT_MAX);
    std::map<int, int> seen;
    for (int frame = static_cast<int>(keys.size()) - 1; frame >= 0; --frame) {
        if (keys[frame] == PlanKey::None) continue;
        auto found = seen.find(keys[frame]);
        if (found != seen.end()) nextPress[frame] = found->second;
        seen[keys[frame]] = frame;
    }
    std::set<std::pair<int, int>> held;  // (its next press, key)
    std::set<int> heldKeys;
    for (size_t frame = 0; frame < keys.size(); ++frame) {
        const int key = keys[frame];
        if (key == PlanKey::None) {
            if (!held.empty()) {
                heldKeys.erase(held.begin()->second);
                held.erase(held.begin());
            }
            continue;
        }
        if (heldKeys.count(key)) return false;
        heldKeys.insert(key);
        held.insert({nextPress[frame], key});
    }
    return true;
}

std::vector<int> ExitDistances(const Board& board)
{
    // Costs of stepping into a square: -1 where nobody ever stands.
    std::vector<int> enter(kSquares, -1);
    std::vector<int> distances(kSquares, INT_MAX);
    // Dial's buckets: a square waits in the bucket of its distance modulo kBuckets; no
    // step costs kBuckets or more, so the buckets ahead never reach the one being
    // emptied. Kept from call to call, empty between them, as the bot asks often.
    constexpr int kBuckets = kStepFrames + kClearingCost + 1;
    static std::array<std::vector<int>, kBuckets> buckets;
    int waiting = 0;
    for (int square = 0; square < kSquares; ++square) {
        const Cell& cell = CellAt(board, square);
        if (cell.kind == CellKind::Exit) {
            distances[square] = 0;
            buckets[0].push_back(square);
            ++waiting;
            enter[square] = kStepFrames;
        } else if (cell.kind == CellKind::Empty || cell.kind == CellKind::Flame || IsPickUp(cell.kind)) {
            enter[square] = kStepFrames;
        } else if (BurnsForGood(cell.kind, true)) {
            enter[square] = kStepFrames + kClearingCost;
        }
    }
    for (int distance = 0; waiting > 0; ++distance) {
        std::vector<int>& bucket = buckets[distance % kBuckets];
        while (!bucket.empty()) {
            const int square = bucket.back();
            bucket.pop_back();
            --waiting;
            if (distances[square] != distance) continue;  // a shorter way came since
            for (int direction = 0; direction < 4; ++direction) {
                const int from = Neighbour(square, direction);
                if (from < 0 || enter[from] < 0 || CellAt(board, from).kind == CellKind::Exit) continue;
                const int next = distance + enter[square];
                if (next >= distances[from]) continue;
                distances[from] = next;
                buckets[next % kBuckets].push_back(from);
                ++waiting;
            }
        }
    }
    return distances;
}

uint64_t BoardPrint(const Board& board)
{
    // Odd, so that 0 can stand for "not worked out yet".
    uint64_t print = 1469598103934665603ull;
    for (const auto& column : board)
        for (const Cell& cell : column) {
            const int kind = cell.kind == CellKind::Enemy ? CellKind::Empty : cell.kind;
            const uint64_t value = static_cast<uint32_t>(kind) | static_cast<uint64_t>(cell.timer & 0xff) << 32;
            print = (print ^ value) * 1099511628211ull;
        }
    return print | 1;
}

KeysPlayed PlayKeys(Match& match, const std::vector<int>& keys, size_t from)
{
    KeysPlayed played;
    const TurnHooks hooks{[&] { return !(played.exitReached = true); }, [&] { SettleBoard(match.board); }};
    for (size_t frame = from; frame < keys.size(); ++frame) {
        if (match.lives <= 0) {
            played.died = true;
            return played;
        }
        ++played.frames;
        const int lives = match.lives;
        PlayFrame(match, keys[frame], hooks);
        played.livesLost += std::max(0, lives - match.lives);
        if (played.exitReached) return played;
    }
    played.died = match.lives <= 0;
    return played;
}

std::vector<Episode> PlanEpisodes(const GameState& from, const PlanOptions& options)
{
    return EpisodePlanner(from, options).Plan();
}
