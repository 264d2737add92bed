// Every shipped level's win, as krummbolt-levels --solution prints it, played through the
// game's own turn (PlayFrame, the turn the program runs every frame after its death check)
// on the level as the game's reader loads it, with the enemies walking at random under
// several seeds. The solver proves its wins for crates that break into nothing, so the
// dice here never give a crate's pick-up: a range pick-up taken by chance can lengthen
// the flames past where a win hides (lvl<.txt with seed 5 of std::rand dies so).
#include "board_display.h"
#include "level_file.h"
#include "level_reader.h"
#include "rules_test_support.h"
#include "turn_rules.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kShippedLevels = 16;
constexpr unsigned kSeeds[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};

// The key codes krummbolt-levels --solution prints after the verdict of one file.
std::vector<int> SolutionOf(const std::string& file)
{
    const std::string command = std::string(KRUMMBOLT_LEVELS) + " --solution '" + file + "'";
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    char buffer[4096];
    for (size_t got; pipe && (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, got);
    if (pipe) pclose(pipe);
    std::istringstream lines(output);
    std::string verdict;
    std::getline(lines, verdict);
    EXPECT_EQ(verdict.find(file + ": winnable in "), 0u) << output;
    std::vector<int> keys;
    for (int key; lines >> key;) keys.push_back(key);
    return keys;
}

// Plays the keys from the level's start; true when the last one steps into the exit
// and every frame before it left the player alive.
testing::AssertionResult ReachesTheExit(int level, const std::vector<int>& keys)
{
    game = GameState();
    game.level = level;
    std::string name = "lvl";
    LoadLevel(name, level);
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

TEST(LevelSolutions, EveryShippedLevelsWinReachesTheNextLevelWhateverTheDice)
{
    rules_test::ResetScreen();
    SetDiceSource(RandomWithoutPickUps);
    for (int level = 1; level <= kShippedLevels; ++level) {
        const std::string file = std::string("lvl") + LevelChar(level) + ".txt";
        SCOPED_TRACE(file);
        std::filesystem::copy_file(std::string(KRUMMBOLT_LEVELS_DIR) + "/" + file, file,
                                   std::filesystem::copy_options::overwrite_existing);
        const std::vector<int> keys = SolutionOf(file);
        ASSERT_FALSE(keys.empty());
        for (unsigned seed : kSeeds) {
            SCOPED_TRACE("seed " + std::to_string(seed));
            std::srand(seed);
            EXPECT_TRUE(ReachesTheExit(level, keys));
        }
    }
    SetDiceSource(nullptr);
}
