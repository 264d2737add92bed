// SPDX-License-Identifier: Zlib
// Every shipped level's proofs, as krummbolt-levels prints them, played through the
// game's own turn (PlayFrame, the turn the program runs every frame after its death
// check) on the level as the game's reader loads it: the board's win with the enemies
// taken off and crates that break into nothing (the dice here never give a pick-up),
// and a run of the bot that it reports won, printed with --solution --seed, with the
// enemies walking and crates breaking by the game's dice seeded as the run was.
#include "board_display.h"
#include "level_file.h"
#include "level_reader.h"
#include "screen_test_support.h"
#include "turn_rules.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr unsigned kFirstBotSeed = 11;
constexpr unsigned kBotSeedsTried = 10;  // the bot loses a run in fifty at most on a level

// The key codes krummbolt-levels prints after the verdict (and the bot's line) of one
// file, with these options; `botLine` gets the bot's line.
std::vector<int> SolutionOf(const std::string& file, const std::string& options, std::string* botLine = nullptr)
{
    const std::string command = std::string(KRUMMBOLT_LEVELS) + " " + options + " --solution '" + file + "'";
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    char buffer[4096];
    for (size_t got; pipe && (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, got);
    if (pipe) pclose(pipe);
    std::istringstream lines(output);
    std::vector<int> keys;
    for (std::string line; std::getline(lines, line);) {
        if (line.find(": bot run") != std::string::npos && botLine) *botLine = line;
        if (line.find(": winnable") != std::string::npos || line.find(": bot run") != std::string::npos) continue;
        keys.push_back(std::stoi(line));
    }
    EXPECT_EQ(output.find(file + ": winnable"), 0u) << output;
    return keys;
}

// Plays the keys from the level's start; true when the last one steps into the exit
// and every frame before it left the player alive.
testing::AssertionResult ReachesTheExit(int level, bool withEnemies, const std::vector<int>& keys)
{
    game = GameState();
    game.level = level;
    std::string name = "lvl";
    LoadLevel(name, level);
    for (auto& column : game.board)
        for (Cell& cell : column)
            if (!withEnemies && cell.kind == CellKind::Enemy) cell.kind = CellKind::Empty;
    bool exitReached = false;
    const TurnHooks hooks{[&] { return !(exitReached = true); }, [] {
                              engine.ClearText();
                              DrawBoard();
                          }};
    for (size_t frame = 0; frame < keys.size(); ++frame) {
        if (game.lives <= 0) return testing::AssertionFailure() << "dead before frame " << frame;
        PlayFrame(keys[frame], hooks);
        if (exitReached)
            return frame + 1 == keys.size() ? testing::AssertionSuccess()
                                            : testing::AssertionFailure() << "the exit came early, at frame " << frame;
    }
    return testing::AssertionFailure() << "the keys ran out at (" << game.playerX << ", " << game.playerY
                                       << ") with " << game.lives << " lives";
}

// std::rand, moved off the rolls that give a crate's pick-up (0 and 1 modulo 25).
int RandomWithoutPickUps()
{
    const int roll = std::rand();
    return roll % 25 < 2 ? roll + 2 : roll;
}

}  // namespace

TEST(LevelSolutions, EveryShippedLevelsWinsReachTheNextLevel)
{
    rules_test::ResetScreen();
    const int shippedLevels = rules_test::LevelsIn(KRUMMBOLT_LEVELS_DIR);
    ASSERT_GE(shippedLevels, 16);
    for (int level = 1; level <= shippedLevels; ++level) {
        const std::string file = std::string("lvl") + LevelChar(level) + ".txt";
        SCOPED_TRACE(file);
        std::filesystem::copy_file(std::string(KRUMMBOLT_LEVELS_DIR) + "/" + file, file,
                                   std::filesystem::copy_options::overwrite_existing);
        const std::vector<int> board = SolutionOf(file, "--runs 0");
        ASSERT_FALSE(board.empty());
        game.dice = Dice::From(RandomWithoutPickUps);
        EXPECT_TRUE(ReachesTheExit(level, false, board)) << "the board's win";

        // The first of the bot's runs from kFirstBotSeed on that it reports won.
        std::vector<int> bot;
        unsigned seed = kFirstBotSeed;
        for (std::string botLine; seed < kFirstBotSeed + kBotSeedsTried; ++seed) {
            bot = SolutionOf(file, "--seed " + std::to_string(seed), &botLine);
            if (botLine.find(": won in ") != std::string::npos) break;
        }
        ASSERT_LT(seed, kFirstBotSeed + kBotSeedsTried) << "the bot lost every run it was given";
        game.dice = Dice::Seeded(seed);  // the dice of the checker's run
        EXPECT_TRUE(ReachesTheExit(level, true, bot)) << "the bot's run with seed " << seed;
        game.dice = Dice();
    }
}
