// SPDX-License-Identifier: Zlib
// The best walks over a board's future.
#ifndef KRUMMBOLT_WALK_H
#define KRUMMBOLT_WALK_H

#include "board_future.h"
#include "node_queue.h"
#include "planning.h"
#include "spares.h"
#include "turn_rules.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <vector>

namespace planning {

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

// The storage of a planner's walks, kept between them.
struct WalkMemory {
    Spares<Node> nodes;
    Spares<NodeCost> costs;
    unsigned generations = 0;  // tells each walk's nodes from an earlier walk's
};

// The best walks from a square over a board's future: over squares and frames, a step
// a press and a release, waits of one frame, never into a flame unless allowed (then
// each frame in one costs kHitCost). Pick-ups end a walk: stepping in takes them.
class Walk {
public:
    Walk(const BoardFuture& future, int start, int startFrame, int startCost, int lastFrame, bool throughFlames,
         const PlanOptions& options, WalkMemory& memory)
        : future_(future), lastFrame_(lastFrame), throughFlames_(throughFlames), options_(options), memory_(memory),
          generation_(++memory.generations), nodes_(memory.nodes.Take()), costs_(memory.costs.Take())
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
        memory_.nodes.Give(std::move(nodes_));
        memory_.costs.Give(std::move(costs_));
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

    WalkMemory& memory_;
    const unsigned generation_;
    std::vector<Node> nodes_;
    std::vector<NodeCost> costs_;
    std::array<int, kSquares> firstArrival_;
    NodeQueue queue_;
    int exitNode_ = -1;
    int exitKey_ = 0;
    int exitCost_ = INT_MAX;
};

}  // namespace planning

#endif
