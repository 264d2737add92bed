// SPDX-License-Identifier: Zlib
// proof-figures: the editor's check timed piece by piece on the shipped levels, built
// for the desktop and for the browser (a page of its own, which the browser build's
// test opens), so that the browser's figures can be set against the desktop's.
//
//   proof-figures [LEVELS_DIR]
//
// Prints a line for each shipped level's board proof, "proof lvlN.txt SECONDS", then
// "bot-runs 50 lvl1.txt SECONDS" for 50 bot runs of level 1 played one after another,
// as a page without threads plays them, and "done". LEVELS_DIR defaults to the
// shipped levels of the source tree (the page's program has them in /levels).
#include "bot_runs.h"
#include "level_solver.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

constexpr int kFirstUnnamedLevel = 208;  // its level character is the byte 0
constexpr int kBotRuns = 50;

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string folder = argc > 1 ? argv[1] : KRUMMBOLT_LEVELS_DIR;
    Level first{};
    for (int number = 1; number < kFirstUnnamedLevel; ++number) {
        const std::string name = std::string("lvl") + LevelChar(number) + ".txt";
        std::ifstream file(folder + "/" + name);
        if (!file) break;
        const Level level = ParseLevel(ReadLevelLines(file));
        if (number == 1) first = level;
        const auto start = std::chrono::steady_clock::now();
        const LevelVerdict verdict = SolveLevel(level);
        std::printf("proof %s %.4f %s\n", name.c_str(), SecondsSince(start),
                    verdict.verdict == Verdict::Winnable ? "winnable" : "not-proven");
        std::fflush(stdout);
    }
    const auto start = std::chrono::steady_clock::now();
    int wins = 0;
    for (int seed = 1; seed <= kBotRuns; ++seed) wins += PlayBotRun(first, static_cast<unsigned>(seed)).won;
    std::printf("bot-runs %d lvl1.txt %.3f %d-won\n", kBotRuns, SecondsSince(start), wins);
    std::printf("done\n");
    return 0;
}
