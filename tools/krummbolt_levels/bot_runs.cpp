// SPDX-License-Identifier: Zlib
#include "bot_runs.h"

#include "bot.h"
#include "level_solver.h"
#include "turn_rules.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>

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

BotRun PlayBotRun(const Level& level, unsigned seed, bool timeThinking)
{
    BotRun run;
    Match match = BotRunMatch(level, seed);
    Bot bot;
    const TurnHooks hooks{[&] { return !(run.won = true); }, [&] { SettleBoard(match.board); }};
    while (run.frames < kTenMinutes && match.lives > 0) {
        const double start = timeThinking ? ThreadCpuSeconds() : 0;
        const int key = bot.NextKey(match);
        if (timeThinking) run.thinkSeconds.push_back(ThreadCpuSeconds() - start);
        run.keys.push_back(key);
        const int lives = match.lives;
        PlayFrame(match, key, hooks);
        ++run.frames;
        run.livesLost += std::max(0, lives - match.lives);
        if (run.won) break;
    }
    return run;
}

namespace {

// What the record needs of one run: small enough to send between processes.
struct RunSummary {
    int32_t won, frames, livesLost, steps, bombs;
};

RunSummary Summary(const BotRun& run)
{
    const auto steps = std::count_if(run.keys.begin(), run.keys.end(), [](int key) {
        return key >= GameKey::Up && key <= GameKey::Right;
    });
    const auto bombs = std::count(run.keys.begin(), run.keys.end(), kKeyBomb);
    return {run.won, run.frames, run.livesLost, static_cast<int32_t>(steps), static_cast<int32_t>(bombs)};
}

// The runs with the seeds first, first + step, ... up to runs.
std::vector<RunSummary> PlaySeeds(const Level& level, int first, int step, int runs)
{
    std::vector<RunSummary> summaries;
    for (int seed = first; seed <= runs; seed += step)
        summaries.push_back(Summary(PlayBotRun(level, static_cast<unsigned>(seed))));
    return summaries;
}

// A worker process playing every step-th seed from first on, whose summaries come
// through a pipe.
struct Worker {
    pid_t pid;
    int output;
    int first;
};

// Starts a worker; nullopt when the system gives no process or pipe for it.
std::optional<Worker> StartWorker(const Level& level, int first, int step, int runs)
{
    int ends[2];
    if (pipe(ends) != 0) return std::nullopt;
    const pid_t pid = fork();
    if (pid == 0) {
        close(ends[0]);
        const std::vector<RunSummary> summaries = PlaySeeds(level, first, step, runs);
        const char* bytes = reinterpret_cast<const char*>(summaries.data());
        size_t left = summaries.size() * sizeof(RunSummary);
        while (left > 0) {
            const ssize_t written = write(ends[1], bytes, left);
            if (written <= 0) _exit(1);
            bytes += written;
            left -= static_cast<size_t>(written);
        }
        _exit(0);
    }
    close(ends[1]);
    if (pid < 0) {
        close(ends[0]);
        return std::nullopt;
    }
    return Worker{pid, ends[0], first};
}

// The worker's summaries; those of its seeds it did not send (it died) are played here.
std::vector<RunSummary> FinishWorker(const Worker& worker, const Level& level, int step, int runs)
{
    std::vector<RunSummary> summaries;
    RunSummary summary;
    while (read(worker.output, &summary, sizeof summary) == static_cast<ssize_t>(sizeof summary))
        summaries.push_back(summary);
    close(worker.output);
    waitpid(worker.pid, nullptr, 0);
    const int sent = static_cast<int>(summaries.size());
    const std::vector<RunSummary> rest = PlaySeeds(level, worker.first + sent * step, step, runs);
    summaries.insert(summaries.end(), rest.begin(), rest.end());
    return summaries;
}

// The runs with the seeds 1 to runs, shared out among as many processes as the machine
// has cores: each run is on its own, and the rules keep their state in one global.
// The record does not depend on how they were shared.
std::vector<RunSummary> PlayRunsOnEveryCore(const Level& level, int runs)
{
    const int step = std::max(1, std::min(runs, static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN))));
    std::fflush(nullptr);  // nothing buffered is written twice
    std::vector<Worker> workers;
    std::vector<int> ownSeeds{1};
    for (int first = 2; first <= step; ++first) {
        if (std::optional<Worker> worker = StartWorker(level, first, step, runs))
            workers.push_back(*worker);
        else
            ownSeeds.push_back(first);
    }
    std::vector<RunSummary> summaries;
    for (int first : ownSeeds) {
        const std::vector<RunSummary> own = PlaySeeds(level, first, step, runs);
        summaries.insert(summaries.end(), own.begin(), own.end());
    }
    for (const Worker& worker : workers) {
        const std::vector<RunSummary> theirs = FinishWorker(worker, level, step, runs);
        summaries.insert(summaries.end(), theirs.begin(), theirs.end());
    }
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
    return RecordOf(PlayRunsOnEveryCore(level, runs));
}
