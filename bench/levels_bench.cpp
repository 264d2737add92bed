// SPDX-License-Identifier: Zlib
// The level checker on every shipped level: the board's proof (its time, frames and
// states), the bot's 200 runs, the whole check against its target, and the bot's
// thinking per frame, which the game's 25 frames a second must leave room for.
#include "bench_support.h"
#include "bot_runs.h"
#include "level_solver.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kFirstUnnamedLevel = 208;    // its level character is the byte 0
constexpr int kBotRuns = 200;              // the checker's default
constexpr double kProofTargetSeconds = 1;  // each board's proof
constexpr double kCheckTargetSeconds = 60; // the whole check of the shipped levels
constexpr double kThinkTargetMs = 2;       // the bot's thinking in a frame, 99th percentile
constexpr unsigned kTimedRuns = 20;        // runs a level whose thinking is timed
constexpr double kSetupTargetMicros = 10;  // one bot run's match, made
constexpr int kSetups = 10000;             // matches made for that figure

// The time one bot run's match takes to make (the level's start and its seeded dice),
// in microseconds, the mean over many on the last shipped level.
double MatchSetupMicros(const std::vector<Level>& levels)
{
    const Level& level = levels.back();
    int sink = 0;  // each match's first roll, so that none is left unmade
    const double start = bench::WallSeconds();
    for (int seed = 1; seed <= kSetups; ++seed) {
        Match match = BotRunMatch(level, static_cast<unsigned>(seed));
        sink += match.dice.Roll() & 1;
    }
    const double micros = (bench::WallSeconds() - start) * 1e6 / kSetups;
    std::printf("bot run setup: %.3f us a match over %d matches (%d odd first rolls)\n", micros, kSetups, sink);
    return micros;
}

}  // namespace

int main()
{
    // The check as its users have it: the bot's runs shared out among the machine's
    // cores, timed on the wall clock (on a busy machine the others' work counts too).
    std::printf("%-10s %-12s %7s %7s %9s %9s %9s %12s %9s %9s %9s\n", "level", "verdict", "frames", "states", "proof s",
                "bot wins", "bot s", "bot median:", "frames", "steps", "bombs");
    double slowestProof = 0;
    const double wallStart = bench::WallSeconds();
    std::vector<Level> levels;
    for (int number = 1; number < kFirstUnnamedLevel; ++number) {
        const std::string name = std::string("lvl") + LevelChar(number) + ".txt";
        std::ifstream file(std::string(KRUMMBOLT_LEVELS_DIR) + "/" + name);
        if (!file) break;
        const Level level = ParseLevel(ReadLevelLines(file));
        levels.push_back(level);
        const double start = bench::WallSeconds();
        const LevelVerdict verdict = SolveLevel(level);
        const double proof = bench::WallSeconds() - start;
        const BotRecord record = RecordBot(level, kBotRuns);
        const double bot = bench::WallSeconds() - start - proof;
        slowestProof = std::max(slowestProof, proof);
        const char* words[] = {"winnable", "not winnable", "unknown"};
        std::printf("%-10s %-12s %7zu %7ld %9.3f %5d/%d %9.2f %12s %9d %9d %9d\n", name.c_str(),
                    words[static_cast<int>(verdict.verdict)], verdict.keys.size(), verdict.statesVisited, proof,
                    record.wins, record.runs, bot, "", record.medianFrames, record.medianSteps, record.medianBombs);
    }
    const double total = bench::WallSeconds() - wallStart;
    std::printf("the whole check: %.1f s on the wall clock\n", total);
    bench::ReportTarget("level checker: board proof, slowest shipped level", "s", slowestProof, std::nullopt,
                        kProofTargetSeconds);
    bench::ReportTarget("level checker: shipped levels, proofs and 200 bot runs each", "s", total, std::nullopt,
                        kCheckTargetSeconds);

    bench::ReportTarget("bot: one run's setup, making its match (mean)", "us", MatchSetupMicros(levels), std::nullopt,
                        kSetupTargetMicros);

    // The bot's thinking, in this process's own processor time, over runs of every level.
    std::vector<double> thinkSeconds;
    for (const Level& level : levels)
        for (unsigned seed = 1; seed <= kTimedRuns; ++seed) {
            const BotRun run = PlayBotRun(level, seed, true);
            thinkSeconds.insert(thinkSeconds.end(), run.thinkSeconds.begin(), run.thinkSeconds.end());
        }
    std::printf("bot thinking per frame over %zu frames: median %.3f ms, 99th percentile %.3f ms, most %.3f ms\n",
                thinkSeconds.size(), 1000 * bench::Percentile(thinkSeconds, 50),
                1000 * bench::Percentile(thinkSeconds, 99), 1000 * bench::Percentile(thinkSeconds, 100));
    bench::ReportTarget("bot: thinking per frame, 99th percentile", "ms", 1000 * bench::Percentile(thinkSeconds, 99),
                        std::nullopt, kThinkTargetMs);
    return 0;
}
