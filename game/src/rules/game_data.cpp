// SPDX-License-Identifier: Zlib
#include "game_data.h"

#include <cstdlib>

Match game;

namespace {

// The additive generator's constants: a lag of 31 and 3, and the seeding's numbers,
// those of the GNU C library's rand.
constexpr int kLongLag = 31;
constexpr int kShortLag = 3;
constexpr int kDiscarded = 310;  // numbers drawn at seeding and not given out

// The seeding's step: word * 16807 modulo 2^31 - 1, in Schrage's way as the C library
// takes it, so that it agrees for every seed.
int32_t NextSeedWord(int32_t word)
{
    const int32_t high = word / 127773, low = word % 127773;
    word = 16807 * low - 2836 * high;
    return word < 0 ? word + 2147483647 : word;
}

// A roll under which no crate leaves a pick-up (0 and 1 modulo 25 do) and no enemy
// acts (0 modulo 20 does).
constexpr int kNothingByChance = 2;

}  // namespace

Dice Dice::From(int (*source)())
{
    Dice dice;
    dice.source_ = source;
    return dice;
}

Dice Dice::Seeded(unsigned seed)
{
    Dice dice;
    dice.kind_ = Kind::Seeded;
    int32_t word = static_cast<int32_t>(seed == 0 ? 1 : seed);
    dice.ring_[0] = static_cast<uint32_t>(word);
    for (int i = 1; i < kLongLag; ++i) {
        word = NextSeedWord(word);
        dice.ring_[i] = static_cast<uint32_t>(word);
    }
    for (int i = kLongLag; i < kRing; ++i) dice.ring_[i] = dice.ring_[i - kLongLag];
    for (int i = 0; i < kDiscarded; ++i) dice.Roll();
    return dice;
}

Dice Dice::NothingByChance()
{
    Dice dice;
    dice.kind_ = Kind::Fixed;
    dice.fixed_ = kNothingByChance;
    return dice;
}

int Dice::Roll()
{
    switch (kind_) {
    case Kind::Fixed: return fixed_;
    case Kind::Seeded: {
        // Each number is the sum of those 31 and 3 before it; the low bit is left out.
        const uint32_t number = ring_[(next_ + kRing - kLongLag) % kRing] + ring_[(next_ + kRing - kShortLag) % kRing];
        ring_[next_] = number;
        next_ = (next_ + 1) % kRing;
        return static_cast<int>(number >> 1);
    }
    case Kind::Function: break;
    }
    return source_ ? source_() : std::rand();
}

Match MatchOf(const GameState& state, Dice dice)
{
    Match match;
    match = state;
    match.dice = dice;
    return match;
}

TurnEvents TakeTurnEvents(Match& match)
{
    const TurnEvents events = match.events;
    match.events.reset();
    return events;
}
