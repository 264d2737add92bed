// SPDX-License-Identifier: Zlib
// The level generator's levels against what it promises of them, and the calendar of
// the daily level and the steps of the endless run.
#include "level_check.h"
#include "level_code.h"
#include "level_generator.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// The fewest steps from the start to a cell of the kind, counting squares straight.
int NearestOfKind(const Level& level, int kind)
{
    // Larger than any distance on the board, which is at most 31 + 15 = 46, and returned unchanged
    // when the level has no cell of the kind.
    int nearest = 1000;
    for (int x = 0; x < kBoardWidth; ++x)
        for (int y = 0; y < kBoardHeight; ++y)
            if (level.kinds[x][y] == kind)
                nearest = std::min(nearest, std::abs(x - level.startX) + std::abs(y - level.startY));
    return nearest;
}

}  // namespace

TEST(LevelGenerator, LevelsKeepTheirPromisesAtTheEasyDifficulties)
{
    // The last seed does not fit in 32 bits, so a seed cut short on the way would be a different
    // one.
    struct Case {
        uint64_t seed;
        int difficulty;
    } const cases[] = {{1, 1}, {2, 1}, {3, 2}, {4, 2}, {99999999999ULL, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE("seed " + std::to_string(c.seed) + ", difficulty " + std::to_string(c.difficulty));
        const GeneratedLevel generated = GenerateLevel(c.seed, c.difficulty);
        ASSERT_TRUE(generated.found);
        const Level& level = generated.level;
        // Half of the 32 x 16 = 512 cells, so at most 256 walls and fences together.
        EXPECT_LE(CountKind(level, CellKind::Wall) + CountKind(level, CellKind::Fence), kBoardWidth * kBoardHeight / 2);
        EXPECT_GE(CountKind(level, CellKind::Crate), 160);
        EXPECT_LE(CountKind(level, CellKind::Crate), 236);
        EXPECT_EQ(CountKind(level, CellKind::Exit), 1);
        EXPECT_EQ(FindExit(level), ExitReach::Reachable);
        EXPECT_EQ(CountKind(level, CellKind::Enemy) > 0, c.difficulty >= 2);
        // At difficulty 1 there are no enemies, and NearestOfKind's 1000 passes this check by
        // itself.
        EXPECT_GT(NearestOfKind(level, CellKind::Enemy), 6);
        EXPECT_EQ(level.kinds[level.startX][level.startY], CellKind::Empty);
        EXPECT_EQ(generated.record.runs, kGeneratorBotRuns);
        EXPECT_GE(generated.record.wins, c.difficulty == 1 ? 49 : 47);
        EXPECT_GE(generated.record.medianSteps, 60);
        EXPECT_GE(generated.record.medianBombs, 6);
    }
}

TEST(LevelGenerator, TheSameSeedGivesTheSameLevelAndAnotherSeedAnother)
{
    // Levels are compared as file text, which takes in the cells and the start together.
    const std::string first = LevelFileText(GenerateLevel(5, 1).level);
    EXPECT_EQ(LevelFileText(GenerateLevel(5, 1).level), first);
    EXPECT_NE(LevelFileText(GenerateLevel(6, 1).level), first);
    EXPECT_NE(LevelFileText(GenerateLevel(5, 2).level), first);
    EXPECT_EQ(first.size(), kBoardHeight * (kBoardWidth + 1) + 3u) << "16 rows of 32 cells, then the start line";
}

TEST(LevelGenerator, DatesAreDaysOfTheCalendar)
{
    // The seed is the number of days since 1970-01-01: 2000-03-01 is 10957 days to the start of
    // 2000 plus 31 for January and 29 for a leap February, 11017. 1900-02-28 is a real day but is
    // refused, as it lies before day 0. The seeds of refused dates are not looked at.
    struct Case {
        const char* text;
        bool valid;
        uint64_t seed;
    } const cases[] = {
        {"1970-01-01", true, 0},     {"2000-03-01", true, 11017}, {"2024-02-29", true, 19782},
        {"2023-02-29", false, 0},    {"1900-02-28", false, 0},    {"2026-13-01", false, 0},
        {"2026-12-32", false, 0},    {"2026-1-01", false, 0},     {"2026-01-01x", false, 0},
        {"20261-01-01", false, 0},   {"", false, 0},              {"2026/12/18", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Date date;
        ASSERT_EQ(ParseDate(c.text, date), c.valid);
        if (!c.valid) continue;
        EXPECT_EQ(DailySeed(date), c.seed);
        EXPECT_EQ(DateText(date), c.text);
    }
    Date today;
    // Today has no fixed seed to compare with, so only the form of its text is tested.
    EXPECT_TRUE(ParseDate(DateText(TodayUtc()), today));
}

TEST(LevelGenerator, AnEndlessRunGetsHarderEveryFewLevelsUpToTheHardest)
{
    EXPECT_EQ(EndlessDifficulty(1), kEasiestDifficulty);
    // From one level to the next the difficulty stays or rises by one; it never falls or skips a
    // step.
    for (int number = 2; number < 40; ++number) {
        EXPECT_GE(EndlessDifficulty(number), EndlessDifficulty(number - 1));
        EXPECT_LE(EndlessDifficulty(number), EndlessDifficulty(number - 1) + 1);
    }
    // The loop above would also pass if the difficulty never changed, so a rise by level 4 is
    // asked for separately.
    EXPECT_GT(EndlessDifficulty(4), EndlessDifficulty(1));
    EXPECT_EQ(EndlessDifficulty(40), kHardestDifficulty);
    // The run's seed and the level's number must each change the result, while equal arguments
    // repeat it.
    EXPECT_NE(EndlessLevelSeed(1, 1), EndlessLevelSeed(1, 2));
    EXPECT_NE(EndlessLevelSeed(1, 1), EndlessLevelSeed(2, 1));
    EXPECT_EQ(EndlessLevelSeed(7, 3), EndlessLevelSeed(7, 3));
}
