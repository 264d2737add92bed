// SPDX-License-Identifier: Zlib
// Matches side by side in one process: two of the bot's runs, played frame by frame in
// turn, give the records each gives alone, and the running game stays as it was.
#include "bot.h"
#include "bot_runs.h"
#include "level_file.h"
#include "turn_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

namespace {

// A shipped level as the checker reads it.
Level ShippedLevel(int number)
{
    std::ifstream file(std::string(KRUMMBOLT_LEVELS_DIR) + "/lvl" + LevelChar(number) + ".txt");
    return ParseLevel(ReadLevelLines(file));
}

// One bot run played a frame at a time, as PlayBotRun plays it alone.
struct RunInTurns {
    Match match;
    Bot bot;
    BotRun run;
    int frames;  // the frames the run played alone
};

// Plays the run's next frame; false once it has played as many as alone.
bool PlayOneFrame(RunInTurns& turns)
{
    if (turns.run.frames >= turns.frames) return false;
    const TurnHooks hooks{[&] { return !(turns.run.won = true); }, [&] { SettleBoard(turns.match.board); }};
    const int key = turns.bot.NextKey(turns.match);
    turns.run.keys.push_back(key);
    const int lives = turns.match.lives;
    PlayFrame(turns.match, key, hooks);
    ++turns.run.frames;
    turns.run.livesLost += std::max(0, lives - turns.match.lives);
    return true;
}

}  // namespace

TEST(SideBySide, TwoBotRunsInterleavedFrameByFrameGiveTheRecordsTheyGiveAlone)
{
    // Two busy levels, with enemies walking and crates breaking by each run's dice.
    const Level levels[2] = {ShippedLevel(8), ShippedLevel(14)};
    const unsigned seeds[2] = {3, 11};
    const BotRun alone[2] = {PlayBotRun(levels[0], seeds[0]), PlayBotRun(levels[1], seeds[1])};

    game = GameState();
    game.lives = 7;
    game.board[3][3].timer = 9;
    const GameState running = game;
    RunInTurns runs[2] = {{BotRunMatch(levels[0], seeds[0]), Bot(), BotRun(), alone[0].frames},
                          {BotRunMatch(levels[1], seeds[1]), Bot(), BotRun(), alone[1].frames}};
    while (PlayOneFrame(runs[0]) | PlayOneFrame(runs[1])) {
    }
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE("run " + std::to_string(i));
        EXPECT_GT(alone[i].frames, 100);
        EXPECT_EQ(runs[i].run.keys, alone[i].keys);
        EXPECT_EQ(runs[i].run.won, alone[i].won);
        EXPECT_EQ(runs[i].run.livesLost, alone[i].livesLost);
    }
    EXPECT_EQ(game.lives, running.lives);
    EXPECT_TRUE(game.board == running.board) << "the running game is nobody's but the program's";
}
