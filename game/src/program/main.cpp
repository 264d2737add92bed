// SPDX-License-Identifier: Zlib
// Krummbolt: lay bombs, break crates, beat the enemies and find each level's exit.
//
//   krummbolt [--demo] [--daily [--date YYYY-MM-DD] | --endless [--seed S]]
//
// With --demo the computer plays (demo.h). --daily plays the day's generated level,
// --endless one generated level after another (generated_levels.h). Other arguments
// are ignored, as the game has always done.
#include "demo.h"
#include "game_loop.h"
#include "generated_levels.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// The levels the command line asks for: the files, the daily level or an endless run.
// False, with a message, when its date or seed is wrong.
bool ChooseLevels(int argc, char** argv)
{
    LevelPlan plan;
    std::string error;
    if (!ReadLevelPlan(std::vector<std::string>(argv + 1, argv + argc), plan, error)) {
        std::fprintf(stderr, "krummbolt: %s\n", error.c_str());
        return false;
    }
    UseLevelPlan(plan);
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    // Past a file-size limit a write then fails (the screenshot being written is
    // removed, the log loses its lines) instead of killing the game half-way.
    std::signal(SIGXFSZ, SIG_IGN);
    const auto isDemo = [](const char* argument) { return std::string(argument) == "--demo"; };
    if (std::any_of(argv + 1, argv + argc, isDemo)) StartDemo();
    if (!ChooseLevels(argc, argv)) return kExitWrongCommandLine;
    return RunGame();
}
