// SPDX-License-Identifier: Zlib
#include "bot_runs.h"

#include "bot.h"
#include "level_solver.h"
#include "turn_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>

namespace {

constexpr int kTenMinutes = 10 * 60 * 25;  // frames at the game's 25 a second
constexpr double kConfidenceZ = 1.96;

// The processor time this thread has used: what the bot's thinking costs, whatever
// else the machine runs meanwhile.
double ThreadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9;
}

// The Wilson score interval of a rate of wins in runs.
void WinInterval(int wins, int runs, double& low, double& high)
{
    if (runs == 0) return;
    const double p = static_cast<double>(wins) / runs, z2 = kConfidenceZ * kConfidenceZ;
    const double centre = (p + z2 / (2 * runs)) / (1 + z2 / runs);
    const double spread = kConfidenceZ * std::sqrt(p * (1 - p) / runs + z2 / (4.0 * runs * runs)) / (1 + z2 / runs);
    low = std::max(0.0, centre - spread);
    high = std::min(1.0, centre + spread);
}

// The middle value of some, -1 without any.
int Median(std::vector<int> values)
{
    if (values.empty()) return -1;
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

}  // namespace

BotRun PlayBotRun(const Level& level, unsigned seed, bool timeThinking)
{
    BotRun run;
    game = StartOf(level, true);
    SetDiceSource(nullptr);
    std::srand(seed);
    Bot bot;
    const TurnHooks hooks{[&] { return !(run.won = true); }, SettleBoard};
    while (run.frames < kTenMinutes && game.lives > 0) {
        const double start = timeThinking ? ThreadCpuSeconds() : 0;
        const int key = bot.NextKey();
        if (timeThinking) run.thinkSeconds.push_back(ThreadCpuSeconds() - start);
        run.keys.push_back(key);
        const int lives = game.lives;
        PlayFrame(key, hooks);
        ++run.frames;
        run.livesLost += std::max(0, lives - game.lives);
        if (run.won) break;
    }
    return run;
}

BotRecord RecordBot(const Level& level, int runs, std::vector<double>* thinkSeconds)
{
    BotRecord record;
    record.runs = runs;
    std::vector<int> frames, steps, bombs;
    int livesLost = 0;
    for (int seed = 1; seed <= runs; ++seed) {
        const BotRun run = PlayBotRun(level, static_cast<unsigned>(seed), thinkSeconds != nullptr);
        if (thinkSeconds) thinkSeconds->insert(thinkSeconds->end(), run.thinkSeconds.begin(), run.thinkSeconds.end());
        livesLost += run.livesLost;
        if (!run.won) continue;
        ++record.wins;
        frames.push_back(run.frames);
        bombs.push_back(static_cast<int>(std::count(run.keys.begin(), run.keys.end(), kKeyBomb)));
        steps.push_back(static_cast<int>(std::count_if(run.keys.begin(), run.keys.end(), [](int key) {
            return key >= KeyUp && key <= KeyRight;
        })));
    }
    WinInterval(record.wins, runs, record.lowWinRate, record.highWinRate);
    record.medianFrames = Median(frames);
    record.medianSteps = Median(steps);
    record.medianBombs = Median(bombs);
    record.livesLostPerRun = runs ? static_cast<double>(livesLost) / runs : 0;
    return record;
}
