// SPDX-License-Identifier: Zlib
// The demo's judgement of a level (demo.h): where its bot sees no way to the exit it
// gives the level up soon after the board has been shown, and any level at the bound.
#include "demo.h"
#include "rules_test_support.h"

namespace {

using rules_test::Place;
using rules_test::ResetGame;

// Counts the demo's turns on the level until it gives the level up: the turns played,
// or limit + 1 when it did not within limit.
int TurnsUntilGivenUp(int level, int limit)
{
    for (int turn = 1; turn <= limit; ++turn)
        if (DemoGivesUp(level)) return turn;
    return limit + 1;
}

TEST(Demo, GivesUpALevelWithNoWayToItsExitSoonAndAnyOtherAtTheBound)
{
    StartDemo();
    struct Case {
        const char* board;
        std::vector<std::string> rows;  // at the top-left corner, the player at (1, 1)
        bool noWay;
    };
    const std::vector<Case> cases = {
        {"no exit", {"555", "505", "555"}, true},
        {"the exit walled in", {"555555", "500559", "555555"}, true},
        {"the start fenced in", {"888", "808", "889"}, true},
        {"the exit behind crates, brush, a mine and an enemy", {"5555555", "5067429", "5555555"}, false},
    };
    int level = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.board);
        ResetGame();
        Place(std::vector<std::string>(kBoardHeight, std::string(kBoardWidth, '5')));
        Place(c.rows);
        game.playerX = 1;
        game.playerY = 1;
        // Each case a level of its own: a new level starts the count again.
        const int turns = TurnsUntilGivenUp(++level, kDemoLevelFrames);
        if (c.noWay) {
            EXPECT_GT(turns, 25) << "given up before the watcher could see the board";
            EXPECT_LT(turns, 100);
        } else {
            EXPECT_EQ(turns, kDemoLevelFrames);
        }
    }
}

}  // namespace
