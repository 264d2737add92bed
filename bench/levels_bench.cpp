// The level solver on every shipped level: the time each takes and the states it visits,
// and the whole check against its target of a few seconds.
#include "bench_support.h"
#include "level_solver.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace {

constexpr int kFirstUnnamedLevel = 208;   // its level character is the byte 0
constexpr double kTargetSeconds = 3.0;    // the whole check, run by the tests every time

}  // namespace

int main()
{
    std::printf("%-10s %-14s %8s %10s %10s\n", "level", "verdict", "frames", "states", "seconds");
    double total = 0;
    for (int number = 1; number < kFirstUnnamedLevel; ++number) {
        const std::string name = std::string("lvl") + LevelChar(number) + ".txt";
        std::ifstream file(std::string(KRUMMBOLT_LEVELS_DIR) + "/" + name);
        if (!file) break;
        const Level level = ParseLevel(ReadLevelLines(file));
        const double start = bench::WallSeconds();
        const LevelVerdict verdict = SolveLevel(level);
        const double seconds = bench::WallSeconds() - start;
        total += seconds;
        const char* words[] = {"winnable", "only with luck", "not winnable", "unknown"};
        std::printf("%-10s %-14s %8zu %10ld %10.3f\n", name.c_str(), words[static_cast<int>(verdict.verdict)],
                    verdict.keys.size(), verdict.statesVisited, seconds);
    }
    bench::ReportTarget("level solver, every shipped level", "s", total, std::nullopt, kTargetSeconds);
    return 0;
}
