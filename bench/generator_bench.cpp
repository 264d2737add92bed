// SPDX-License-Identifier: Zlib
// The level generator on two cores, as a player's machine has them: proven levels a
// minute at each difficulty, the share of candidates kept, the daily level's time
// against its target, and the generated levels' figures beside the shipped ones'.
//
// KRUMMBOLT_GENERATOR_LEVELS sets the levels made at each difficulty; by default 100
// at the two easiest and 5 at the others, whose levels take tens of seconds each.
#include "bench_support.h"
#include "level_generator.h"

#include <sched.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kCores = 2;
constexpr double kDailyTargetSeconds = 3;
constexpr int kDailyDays = 7;
constexpr int kShippedLevels = 18;

// Keeps this process, and the bot's threads it starts, on the first two cores it may use.
void RunOnTwoCores()
{
    cpu_set_t allowed, chosen;
    CPU_ZERO(&chosen);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return;
    for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < kCores; ++cpu)
        if (CPU_ISSET(cpu, &allowed)) {
            CPU_SET(cpu, &chosen);
            ++taken;
        }
    sched_setaffinity(0, sizeof chosen, &chosen);
}

// The levels to make at a difficulty.
int LevelsAt(int difficulty)
{
    if (const char* levels = std::getenv("KRUMMBOLT_GENERATOR_LEVELS")) return std::max(1, std::atoi(levels));
    return difficulty <= 2 ? 100 : 5;
}

// The sums of a set of levels' figures, printed as means.
struct Figures {
    int levels = 0;
    double walls = 0, crates = 0, enemies = 0, mines = 0, brushAndFences = 0, winRate = 0, steps = 0, bombs = 0;

    void Add(const Level& level, const BotRecord& record)
    {
        ++levels;
        walls += CountKind(level, CellKind::Wall);
        crates += CountKind(level, CellKind::Crate);
        enemies += CountKind(level, CellKind::Enemy);
        mines += CountKind(level, CellKind::Mine);
        brushAndFences += CountKind(level, CellKind::Brush) + CountKind(level, CellKind::Fence);
        winRate += record.runs ? 100.0 * record.wins / record.runs : 0;
        steps += record.medianSteps;
        bombs += record.medianBombs;
    }

    void Print(const std::string& name) const
    {
        const double n = std::max(1, levels);
        std::printf("%-12s %6d %6.0f %6.0f %7.1f %6.1f %5.0f %7.1f%% %6.0f %6.0f\n", name.c_str(), levels, walls / n,
                    crates / n, enemies / n, mines / n, brushAndFences / n, winRate / n, steps / n, bombs / n);
    }
};

void PrintFiguresHeader()
{
    std::printf("%-12s %6s %6s %6s %7s %6s %5s %8s %6s %6s\n", "levels", "count", "walls", "crates", "enemies", "mines",
                "b+f", "bot wins", "steps", "bombs");
}

// The shipped levels' figures, the bot playing each as many runs as the generator's.
Figures ShippedFigures()
{
    Figures figures;
    for (int number = 1; number <= kShippedLevels; ++number) {
        std::ifstream file(std::string(KRUMMBOLT_LEVELS_DIR) + "/lvl" + LevelChar(number) + ".txt");
        if (!file) break;
        const Level level = ParseLevel(ReadLevelLines(file));
        figures.Add(level, RecordBot(level, kGeneratorBotRuns));
    }
    return figures;
}

// The slowest of a week of daily levels, in seconds on the wall clock.
double SlowestDaily()
{
    Date date;
    ParseDate("2026-12-18", date);
    double slowest = 0;
    for (int day = 0; day < kDailyDays; ++day, ++date.day) {
        const double start = bench::WallSeconds();
        const GeneratedLevel generated = GenerateLevel(DailySeed(date), kDailyDifficulty);
        const double seconds = bench::WallSeconds() - start;
        std::printf("daily level %s: %.2f s, %d candidates%s\n", DateText(date).c_str(), seconds, generated.candidates,
                    generated.found ? "" : ", none found");
        slowest = std::max(slowest, seconds);
    }
    return slowest;
}

}  // namespace

int main()
{
    RunOnTwoCores();
    std::vector<Figures> generated(kHardestDifficulty);
    std::printf("%-10s %7s %10s %12s %8s\n", "difficulty", "levels", "candidates", "levels/min", "kept");
    for (int difficulty = kEasiestDifficulty; difficulty <= kHardestDifficulty; ++difficulty) {
        int candidates = 0, found = 0;
        const double start = bench::WallSeconds();
        for (int seed = 1; seed <= LevelsAt(difficulty); ++seed) {
            const GeneratedLevel level = GenerateLevel(static_cast<uint64_t>(seed), difficulty);
            candidates += level.candidates;
            if (!level.found) continue;
            ++found;
            generated[difficulty - 1].Add(level.level, level.record);
        }
        const double minutes = (bench::WallSeconds() - start) / 60;
        std::printf("%-10d %7d %10d %12.1f %7.1f%%\n", difficulty, found, candidates, found / minutes,
                    100.0 * found / std::max(1, candidates));
        std::fflush(stdout);
    }
    PrintFiguresHeader();
    for (int difficulty = kEasiestDifficulty; difficulty <= kHardestDifficulty; ++difficulty)
        generated[difficulty - 1].Print("difficulty " + std::to_string(difficulty));
    ShippedFigures().Print("shipped");
    bench::ReportTarget("generator: daily level on 2 cores, slowest of a week", "s", SlowestDaily(), std::nullopt,
                        kDailyTargetSeconds);
    return 0;
}
