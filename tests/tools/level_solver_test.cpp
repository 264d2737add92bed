// The level solver's bound: a search that stops there says so instead of guessing.
#include "level_solver.h"

#include <gtest/gtest.h>

TEST(LevelSolver, ASearchCutShortByItsBoundIsUnknown)
{
    Level level{};
    for (auto& column : level.kinds) column.fill(CellKind::Wall);
    const char row[] = "0006009";  // a crate on the way: one bomb and a wait of 25 frames
    for (int x = 0; row[x]; ++x) level.kinds[x][0] = row[x] - '0';
    level.startX = level.startY = 0;

    const LevelVerdict cut = SolveLevel(level, SolverLimits{20});
    EXPECT_EQ(cut.verdict, Verdict::Unknown);
    EXPECT_EQ(cut.why, "the search stopped at its bound of 20 states");
    EXPECT_TRUE(cut.keys.empty());

    const LevelVerdict whole = SolveLevel(level);
    EXPECT_EQ(whole.verdict, Verdict::Winnable);
    EXPECT_GT(whole.statesVisited, 20);
}
