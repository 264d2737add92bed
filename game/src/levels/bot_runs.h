// SPDX-License-Identifier: Zlib
// The bot (bot.h) played on a level for the checker, the tests and the benchmark:
// seeded runs with the game's own dice, and their record.
#ifndef KRUMMBOLT_BOT_RUNS_H
#define KRUMMBOLT_BOT_RUNS_H

#include "game_data.h"
#include "level_file.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

// The match a run of the bot plays: the level from its start with 3 lives and the
// shortest flames, its enemies walking and crates breaking by dice seeded with `seed`
// (those of std::srand(seed) with the GNU C library).
Match BotRunMatch(const Level& level, unsigned seed);

// One run of the bot on BotRunMatch(level, seed), on a match of its own.
struct BotRun {
    bool won = false;          // the exit before the lives ran out, within ten minutes
    int frames = 0;            // frames played
    int livesLost = 0;
    std::vector<int> keys;     // one key code a frame, as the engine gives them
    std::vector<double> thinkSeconds;  // the bot's processor time for each frame, when asked for
};
BotRun PlayBotRun(const Level& level, unsigned seed, bool timeThinking = false);

class Bot;

// PlayBotRun some frames at a time, for a caller whose own frames go on meanwhile (a
// page without threads). The same run.
class BotRunSteps {
public:
    BotRunSteps(const Level& level, unsigned seed, bool timeThinking = false);
    ~BotRunSteps();
    BotRunSteps(const BotRunSteps&) = delete;
    BotRunSteps& operator=(const BotRunSteps&) = delete;

    // Plays up to `frames` more frames: true once the run is over.
    bool Step(int frames);
    // The run played, once Step has said it is over.
    BotRun TakeRun() { return std::move(run_); }

private:
    // Won, out of time or out of lives.
    bool Finished() const;

    Match match_;
    std::unique_ptr<Bot> bot_;
    bool timeThinking_;
    BotRun run_;
};

// The bot's record over runs with the seeds 1 to runs, played by as many threads as
// the process has cores to run on.
struct BotRecord {
    int runs = 0;
    int wins = 0;
    double lowWinRate = 0;   // the 95% confidence interval of the win rate (Wilson's)
    double highWinRate = 0;
    int medianFrames = -1;   // of the won runs, -1 without one
    int medianSteps = -1;    // the arrow keys and the bombs of a won run, the median of each
    int medianBombs = -1;
    double livesLostPerRun = 0;
};
BotRecord RecordBot(const Level& level, int runs);

// RecordBot's runs played `batch` at a time, each batch on every core, until `runs` are
// played or goOn(wins, runs played) says to stop; the record of those played. The
// batches end where they would whatever the number of cores, so the record does too.
BotRecord RecordBotWhile(const Level& level, int runs, int batch, const std::function<bool(int, int)>& goOn);

#endif
