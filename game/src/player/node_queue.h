// SPDX-License-Identifier: Zlib
// The queue of a walk's nodes, cheapest first.
#ifndef KRUMMBOLT_NODE_QUEUE_H
#define KRUMMBOLT_NODE_QUEUE_H

#include "planning.h"

#include <array>
#include <queue>
#include <utility>
#include <vector>

namespace planning {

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

}  // namespace planning

#endif
