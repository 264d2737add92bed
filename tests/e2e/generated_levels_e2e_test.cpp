// SPDX-License-Identifier: Zlib
// The real krummbolt program with its generated levels under X, the demo's bot at the
// keys: --daily plays the day's level and ends after it, --endless goes on from each
// exit to a new generated level, the player's records stand beside them, and a wrong
// date or seed is refused.
#include "game_harness.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

using namespace e2e;

namespace {

// How long the bot may take over a generated level of the easiest kinds, a loaded
// machine included.
constexpr double kLevelSeconds = 90.0;

// The log's lines "Generated level N: seed S, difficulty D", in their order.
std::vector<std::string> GeneratedLines()
{
    std::ifstream log("Log.txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(log, line);)
        if (line.rfind("Generated level ", 0) == 0) lines.push_back(line);
    return lines;
}

// Waits up to seconds for the log to tell of `count` generated levels.
std::vector<std::string> WaitForGeneratedLines(Game& game, size_t count, double seconds)
{
    std::vector<std::string> lines;
    while ((lines = GeneratedLines()).size() < count && game.Age() < seconds) Game::Pause(0.2);
    return lines;
}

// The seed a line of the log gives.
std::string SeedOf(const std::string& line)
{
    std::smatch match;
    return std::regex_search(line, match, std::regex("seed ([0-9]+)")) ? match[1].str() : "";
}

}  // namespace

TEST(GeneratedLevels, TheEndlessRunGoesOnFromAnExitToANewGeneratedLevel)
{
    StageFont();
    StageBackground();
    Game game({KRUMMBOLT_PROGRAM, "--endless", "--seed", "4", "--demo"}, kDemoCaption);
    ASSERT_TRUE(game.WaitForWindow()) << "no window captioned " << kDemoCaption;
    const std::vector<std::string> lines = WaitForGeneratedLines(game, 2, kLevelSeconds);
    ASSERT_GE(lines.size(), 2u) << "the bot found no exit of the first level";
    EXPECT_EQ(lines[0].rfind("Generated level 1: seed ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find(", difficulty 1"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[1].rfind("Generated level 2: seed ", 0), 0u) << lines[1];
    EXPECT_NE(SeedOf(lines[0]), SeedOf(lines[1])) << "the next level is a new one";
    EXPECT_EQ(game.CloseWithAltF4(10), 0);
}

TEST(GeneratedLevels, TheDailyLevelIsTheDaysAndTheGameEndsAfterIt)
{
    StageFont();
    StageBackground();
    Game game({KRUMMBOLT_PROGRAM, "--daily", "--date", "2026-12-18", "--demo"}, kDemoCaption);
    ASSERT_TRUE(game.WaitForWindow()) << "no window captioned " << kDemoCaption;
    // 2026-12-18 is day 20805 from 1970-01-01; the hash is that of the file
    // krummbolt-levels --daily 2026-12-18 writes.
    const std::vector<std::string> lines = WaitForGeneratedLines(game, 1, kLevelSeconds);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "Generated level 1: seed 20805, difficulty 2, file hash 2e419ad7fe533661");
    EXPECT_EQ(game.WaitForExit(kLevelSeconds), 0) << "the game-over screen of a demo ends the program";
    EXPECT_EQ(GeneratedLines().size(), 1u) << "only the one level of the day";
}

// A returning player sees the day's best time beside the daily level and the longest
// endless run beside the run's level, and no offer of the shipped levels; starting
// either changes nothing of the progress file.
TEST(GeneratedLevels, ThePlayersRecordsStandBesideTheirLevelsAndTheProgressFileIsKept)
{
    StageFont();
    StageBackground();
    const std::string progress =
        "krummbolt progress 1\nhighest 3\ndaily 2026-12-18 time 1234 points 120\nendless 7\n";
    std::ofstream("progress.txt", std::ios::binary) << progress;
    struct Case {
        std::vector<std::string> args;
        std::string line;
    };
    for (const Case& c : {
             Case{{"--daily", "--date", "2026-12-18"},
                  Label("DZIEN") + Number(18) + Number(12) + Number(2026) + Label("REKORD") + Time(1234)},
             Case{{"--endless", "--seed", "5"}, Label("ZIARNO") + Number(5) + Label("POZIOM") + Number(1) +
                                                   Label("REKORD") + Number(7)},
         }) {
        SCOPED_TRACE(c.args[0]);
        std::vector<std::string> command{KRUMMBOLT_PROGRAM};
        command.insert(command.end(), c.args.begin(), c.args.end());
        Game game(command);
        ASSERT_TRUE(game.WaitForWindow());
        const std::string text = std::string(kFirstWordsRow, '\n') + "\t" + c.line;
        EXPECT_LT(ScreenMismatch(game, std::vector<RgbaImage>{ComposeScreen(text)}, "records", kFirstWordsRow, 29, kLevelSeconds), kSameCell);
        EXPECT_EQ(game.CloseWithAltF4(10), 0);
        EXPECT_EQ(testing_support::ReadFile("progress.txt"), progress);
    }
}

TEST(GeneratedLevels, AWrongDateOrSeedIsRefused)
{
    for (const char* option : {"--date", "--seed"}) {
        SCOPED_TRACE(option);
        Game game({KRUMMBOLT_PROGRAM, option == std::string("--date") ? "--daily" : "--endless", option, "2026-02-30"},
                  kDemoCaption);
        EXPECT_EQ(game.WaitForExit(10), 64) << "the usage error of every option the game cannot follow";
    }
}

TEST(GeneratedLevels, ADateOrSeedAloneLeavesTheGameAsItWas)
{
    StageFont();
    StageBackground();
    Game game({KRUMMBOLT_PROGRAM, "--seed", "x", "--date", "never"});
    ASSERT_TRUE(game.WaitForWindow()) << "the game did not start";
    EXPECT_EQ(game.WaitForExit(1), -1) << "the game goes on as without them, at its level files";
    EXPECT_TRUE(GeneratedLines().empty());
    EXPECT_EQ(game.CloseWithAltF4(10), 0);
}
