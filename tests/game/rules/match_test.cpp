// SPDX-License-Identifier: Zlib
// Matches as values: the dice a match carries, and a copy that plays on apart from the
// match it was copied from.
#include "game_data.h"
#include "rules_test_support.h"
#include "turn_rules.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

// Whether two states hold the same game, cell by cell.
testing::AssertionResult SameGame(const GameState& a, const GameState& b)
{
    if (a.playerX != b.playerX || a.playerY != b.playerY || a.lives != b.lives || a.score != b.score ||
        a.blastRange != b.blastRange || a.frameCounter != b.frameCounter || a.gameOver != b.gameOver ||
        a.level != b.level)
        return testing::AssertionFailure() << "the players differ";
    for (int x = 0; x < kBoardWidth; ++x)
        for (int y = 0; y < kBoardHeight; ++y)
            if (a.board[x][y] != b.board[x][y]) return testing::AssertionFailure() << "the cell " << x << ", " << y;
    return testing::AssertionSuccess();
}

// Plays a key a frame on the match from keys, as many frames as asked, starting at the
// key of frame `from`.
void Play(Match& match, const std::vector<int>& keys, int from, int frames)
{
    const TurnHooks hooks{[] { return false; }, [&] { SettleBoard(match.board); }};
    for (int frame = from; frame < from + frames; ++frame) PlayFrame(match, keys[frame % keys.size()], hooks);
}

}  // namespace

// A seeded match rolls what std::rand gives after std::srand with the GNU C library,
// so that the level checker's seeded runs play as they did when they rolled std::rand.
TEST(Match, SeededDiceRollAsTheCLibrarysRandAfterSrand)
{
#ifndef __GLIBC__
    GTEST_SKIP() << "another C library's rand";
#else
    for (unsigned seed : {0u, 1u, 12345u, 4000000000u}) {
        std::srand(seed);
        Dice dice = Dice::Seeded(seed);
        for (int roll = 0; roll < 1000; ++roll) ASSERT_EQ(dice.Roll(), std::rand()) << "seed " << seed << ", roll " << roll;
    }
#endif
}

// A copy of a match carries its dice along: played on with the same keys, the copy and
// the original come to the same game, and neither the copy's play nor the original's
// draws a number from the running game's dice (std::rand) or touches the running game.
TEST(Match, ACopyPlaysOnAsItsOriginalDoesAndApartFromIt)
{
    rules_test::ResetGame();
    const GameState running = game;
    Match original = MatchOf(GameState(), Dice::Seeded(7));
    rules_test::Place(original.board, {"00000000", "02060620", "06000060", "00606000", "02000020"}, 2, 2);
    original.playerX = 2;  // beside a crate, in a room of crates and enemies
    original.playerY = 4;
    const std::vector<int> keys = {4, 0, 32, 0, 2, 0, 2, 0, 0, 0, 3, 0, 1, 0, 0, 4, 0, 32, 0, 1};

    std::srand(99);
    Play(original, keys, 0, 150);
    Match copy = original;
    Play(copy, keys, 150, 300);
    EXPECT_FALSE(SameGame(copy, original)) << "the copy's play is its own";
    Play(original, keys, 150, 300);
    EXPECT_TRUE(SameGame(copy, original));
    EXPECT_GT(original.score, 0) << "crates broke and enemies walked meanwhile";
    const int next = std::rand();
    EXPECT_EQ(next, rules_test::NumberAfter(99, 0)) << "no number was drawn from std::rand";
    EXPECT_TRUE(SameGame(game, running));
}
