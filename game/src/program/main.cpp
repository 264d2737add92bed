// SPDX-License-Identifier: Zlib
// Krummbolt: lay bombs, break crates, beat the enemies and find each level's exit.
//
//   krummbolt [--demo] [--level N]
//
// With --demo the computer plays (demo.h); with --level the game starts at a level
// reached before (player_progress.h). Other arguments are ignored, as the game has
// always done.
#include "demo.h"
#include "game_loop.h"
#include "game_options.h"
#include "player_progress.h"

#include <csignal>
#include <cstdio>

namespace {

// A command line the game cannot follow: said on standard error (the log takes
// standard output) and in the log.
int RefuseCommandLine(const std::string& why)
{
    std::fprintf(stderr, "krummbolt: %s\n", why.c_str());
    std::printf("Error in the command line: %s!\n", why.c_str());
    return kExitBadCommandLine;
}

}  // namespace

int main(int argc, char** argv)
{
    // Past a file-size limit a write then fails (the screenshot being written is
    // removed, the log loses its lines) instead of killing the game half-way.
    std::signal(SIGXFSZ, SIG_IGN);
    const GameOptions options = ParseGameOptions(argc, argv);
    if (!options.error.empty()) return RefuseCommandLine(options.error);
    if (options.demo) StartDemo();
    OpenPlayerProgress();
    const int highest = PlayerProgress().highestLevel;
    if (options.level > highest)
        return RefuseCommandLine("level " + std::to_string(options.level) + " has not been reached yet; the highest " +
                                 "reached is " + std::to_string(highest));
    return RunGame(options.level);
}
