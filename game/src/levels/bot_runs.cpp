// SPDX-License-Identifier: Zlib
#include "bot_runs.h"

#include "bot.h"
#include "level_solver.h"
#include "turn_rules.h"

#if defined(__linux__)
#include <sched.h>
#endif

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <ctime>
#include <system_error>
#include <thread>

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

Match BotRunMatch(const Level& level, unsigned seed)
{
    return MatchOf(StartOf(level, true), Dice::Seeded(seed));
}

BotRunSteps::BotRunSteps(const Level& level, unsigned seed, bool timeThinking)
    : match_(BotRunMatch(level, seed)), bot_(std::make_unique<Bot>()), timeThinking_(timeThinking)
{
}

BotRunSteps::~BotRunSteps() = default;

bool BotRunSteps::Step(int frames)
{
    const TurnHooks hooks{[this] { return !(run_.won = true); }, [this] { SettleBoard(match_.board); }};
    for (int played = 0; played < frames && !Finished(); ++played) {
        const double start = timeThinking_ ? ThreadCpuSeconds() : 0;
        const int key = bot_->NextKey(match_);
        if (timeThinking_) run_.thinkSeconds.push_back(ThreadCpuSeconds() - start);
        run_.keys.push_back(key);
        const int lives = match_.lives;
        PlayFrame(match_, key, hooks);
        ++run_.frames;
        run_.livesLost += std::max(0, lives - match_.lives);
    }
    return Finished();
}

bool BotRunSteps::Finished() const
{
    return run_.won || run_.frames >= kTenMinutes || match_.lives <= 0;
}

BotRun PlayBotRun(const Level& level, unsigned seed, bool timeThinking)
{
    BotRunSteps steps(level, seed, timeThinking);
    while (!steps.Step(kTenMinutes)) {
    }
    return steps.TakeRun();
}

namespace {

// What the record needs of one run.
struct RunSummary {
    bool won;
    int frames, livesLost, steps, bombs;
};

RunSummary Summary(const BotRun& run)
{
    const auto steps = std::count_if(run.keys.begin(), run.keys.end(), [](int key) {
        return key >= GameKey::Up && key <= GameKey::Right;
    });
    const auto bombs = std::count(run.keys.begin(), run.keys.end(), kKeyBomb);
    return {run.won, run.frames, run.livesLost, static_cast<int>(steps), static_cast<int>(bombs)};
}

// The cores this process may run on: those the scheduler allows it (taskset, a
// container's share), else the machine's.
int CoresToRunOn()
{
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    return 1;  // a browser build without threads, which starting one would abort
#endif
#if defined(__linux__)
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) return std::max(1, CPU_COUNT(&allowed));
#endif
    return std::max(1u, std::thread::hardware_concurrency());
}

// The runs with the seeds firstSeed to firstSeed + runs - 1, shared out among threads,
// one a core: each run plays a match of its own, so they run side by side, and each
// run's summary has its seed's place, so the record does not depend on how they were
// shared.
std::vector<RunSummary> PlayRunsOnEveryCore(const Level& level, int firstSeed, int runs)
{
    std::vector<RunSummary> summaries(std::max(0, runs));
    std::atomic<int> nextRun{0};
    const auto playSeeds = [&] {
        for (int run; (run = nextRun++) < runs;)
            summaries[run] = Summary(PlayBotRun(level, static_cast<unsigned>(firstSeed + run)));
    };
    std::vector<std::thread> threads;
    const int helpers = std::min(runs, CoresToRunOn()) - 1;
    for (int i = 0; i < helpers; ++i) {
        try {
            threads.emplace_back(playSeeds);
        } catch (const std::system_error&) {
            break;  // no more threads to be had: those there are play the rest
        }
    }
    playSeeds();
    for (std::thread& thread : threads) thread.join();
    return summaries;
}

// The record of these runs.
BotRecord RecordOf(const std::vector<RunSummary>& summaries)
{
    BotRecord record;
    record.runs = static_cast<int>(summaries.size());
    std::vector<int> frames, steps, bombs;
    int livesLost = 0;
    for (const RunSummary& run : summaries) {
        livesLost += run.livesLost;
        if (!run.won) continue;
        ++record.wins;
        frames.push_back(run.frames);
        steps.push_back(run.steps);
        bombs.push_back(run.bombs);
    }
    WinInterval(record.wins, record.runs, record.lowWinRate, record.highWinRate);
    record.medianFrames = Median(frames);
    record.medianSteps = Median(steps);
    record.medianBombs = Median(bombs);
    record.livesLostPerRun = record.runs ? static_cast<double>(livesLost) / record.runs : 0;
    return record;
}

}  // namespace

BotRecord RecordBot(const Level& level, int runs)
{
    return RecordOf(PlayRunsOnEveryCore(level, 1, runs));
}

BotRecord RecordBotWhile(const Level& level, int runs, int batch, const std::function<bool(int, int)>& goOn)
{
    std::vector<RunSummary> summaries;
    int wins = 0;
    while (static_cast<int>(summaries.size()) < runs) {
        const int played = static_cast<int>(summaries.size());
        for (const RunSummary& run : PlayRunsOnEveryCore(level, played + 1, std::min(batch, runs - played))) {
            wins += run.won;
            summaries.push_back(run);
        }
        if (!goOn(wins, static_cast<int>(summaries.size()))) break;
    }
    return RecordOf(summaries);
}
