// SPDX-License-Identifier: Zlib
// Krummbolt: lay bombs, break crates, beat the enemies and find each level's exit.
//
//   krummbolt [--demo]
//
// With --demo the computer plays (demo.h). Other arguments are ignored, as the game
// has always done.
#include "demo.h"
#include "game_loop.h"

#include <algorithm>
#include <csignal>
#include <string>

int main(int argc, char** argv)
{
    // Past a file-size limit a write then fails (the screenshot being written is
    // removed, the log loses its lines) instead of killing the game half-way.
    std::signal(SIGXFSZ, SIG_IGN);
    const auto isDemo = [](const char* argument) { return std::string(argument) == "--demo"; };
    if (std::any_of(argv + 1, argv + argc, isDemo)) StartDemo();
    return RunGame();
}
