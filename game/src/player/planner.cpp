// SPDX-License-Identifier: Zlib
#include "planner.h"

#include "episode_planner.h"
#include "turn_rules.h"

#include <algorithm>
#include <climits>
#include <map>
#include <set>

// Checks that keys can be typed, fingerprints boards, plays keys through the game's own turn, and
// makes plans. Each plan gets a fresh EpisodePlanner; only the storage behind memory_ lasts from
// one plan to the next.
bool Keyable(const std::vector<int>& keys)
{
    // Each press needs its key's release in a frame of 0 before the key's next press;
    // frames of 0 release the held key that is pressed again soonest.
    std::vector<int> nextPress(keys.size(), INT_MAX);
    std::map<int, int> seen;
    // Going backwards, seen holds the next later press of each key.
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
            // One frame of 0 releases one key. Up, Left, 0, Left, Up fails: the 0 releases Left,
            // due at frame 3, and Up is still held at frame 4.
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

uint64_t BoardPrint(const Board& board)
{
    // Odd, so that 0 can stand for "not worked out yet".
    uint64_t print = 1469598103934665603ull;
    for (const auto& column : board)
        for (const Cell& cell : column) {
            // The cast to 32 bits keeps the kind clear of the timer's bits, which start at bit 32.
            const int kind = cell.kind == CellKind::Enemy ? CellKind::Empty : cell.kind;
            const uint64_t value = static_cast<uint32_t>(kind) | static_cast<uint64_t>(cell.timer & 0xff) << 32;
            print = (print ^ value) * 1099511628211ull;
        }
    return print | 1;
}

KeysPlayed PlayKeys(Match& match, const std::vector<int>& keys, size_t from)
{
    KeysPlayed played;
    // The exit hook notes the exit and returns false.
    const TurnHooks hooks{[&] { return !(played.exitReached = true); }, [&] { SettleBoard(match.board); }};
    for (size_t frame = from; frame < keys.size(); ++frame) {
        if (match.lives <= 0) {
            played.died = true;
            return played;
        }
        ++played.frames;
        const int lives = match.lives;
        PlayFrame(match, keys[frame], hooks);
        // A life gained would make the difference negative, so it counts as no loss.
        played.livesLost += std::max(0, lives - match.lives);
        if (played.exitReached) return played;
    }
    played.died = match.lives <= 0;
    return played;
}

Planner::Planner() : memory_(std::make_unique<planning::PlannerMemory>()) {}

// Defined here because unique_ptr needs the whole PlannerMemory to delete it, and the header only
// declares it.
Planner::~Planner() = default;

// A planner moved from has no memory left, so it must not plan until another is assigned to it.
Planner::Planner(Planner&&) = default;

Planner& Planner::operator=(Planner&&) = default;

std::vector<Episode> Planner::Plan(const GameState& from, const PlanOptions& options)
{
    return planning::EpisodePlanner(from, options, *memory_).Plan();
}
