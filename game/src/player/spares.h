// SPDX-License-Identifier: Zlib
// A planner's storage kept between plans.
#ifndef KRUMMBOLT_SPARES_H
#define KRUMMBOLT_SPARES_H

#include <utility>
#include <vector>

namespace planning {

// Storage kept from one plan to the next: the bot plans every few frames, and fresh
// allocations of this size would cost page faults each time. Each planner keeps its own.
template <typename T>
class Spares {
public:
    // A vector kept earlier, or a new one; its elements are left as they were.
    std::vector<T> Take()
    {
        if (store_.empty()) return {};
        std::vector<T> spare = std::move(store_.back());
        store_.pop_back();
        return spare;
    }
    // Keeps a vector for the next Take.
    void Give(std::vector<T>&& spare) { store_.push_back(std::move(spare)); }

private:
    std::vector<std::vector<T>> store_;
};

}  // namespace planning

#endif
