// SPDX-License-Identifier: Zlib
#include "exit_distances.h"

namespace planning {

// Searches backwards from every exit at once: each settled square offers its neighbours its own
// distance plus the cost of stepping into it. Enemies count as cells to clear. The buckets must
// come in empty, and the search drains them again before it returns.
std::vector<int> ExitDistances(const Board& board, ExitBuckets& buckets)
{
    // Costs of stepping into a square: -1 where nobody ever stands.
    std::vector<int> enter(kSquares, -1);
    std::vector<int> distances(kSquares, INT_MAX);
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
    // The count includes outdated entries, so the loop ends only when every bucket is empty.
    for (int distance = 0; waiting > 0; ++distance) {
        std::vector<int>& bucket = buckets[distance % kExitBuckets];
        while (!bucket.empty()) {
            const int square = bucket.back();
            bucket.pop_back();
            --waiting;
            if (distances[square] != distance) continue;  // a shorter way came since
            for (int direction = 0; direction < 4; ++direction) {
                const int from = Neighbour(square, direction);
                if (from < 0 || enter[from] < 0 || CellAt(board, from).kind == CellKind::Exit) continue;
                // The walk goes from the neighbour into this square, so this square's cost is
                // added: a crate beside the exit gets 2, the floor behind it 2 + 42 = 44.
                const int next = distance + enter[square];
                if (next >= distances[from]) continue;
                distances[from] = next;
                buckets[next % kExitBuckets].push_back(from);
                ++waiting;
            }
        }
    }
    return distances;
}

}  // namespace planning
