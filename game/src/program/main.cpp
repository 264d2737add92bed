// SPDX-License-Identifier: Zlib
// Krummbolt: lay bombs, break crates, beat the enemies and find each level's exit.
//
//   krummbolt [--demo] [--play LEVEL] [--edit [LEVEL]]
//
// With --demo the computer plays (demo.h). With --play the game is the one level
// LEVEL: a level file, a level code or a link with one (level_code.h); one that cannot
// be played is said on standard error and in the log, and the game starts at level 1
// as without it. With --edit the level editor (editor_screen.h) runs instead of the
// game, on LEVEL (a level file or a code) or an empty board. Other arguments are ignored, as the game has always done.
#include "demo.h"
#include "editor_screen.h"
#include "game_loop.h"
#include "level_reader.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <optional>
#include <string>

namespace {

// What follows --play on the command line, or "" when nothing does (an empty code);
// nothing without --play.
std::optional<std::string> PlayArgument(int argc, char** argv)
{
    for (int at = 1; at < argc; ++at)
        if (std::string(argv[at]) == "--play") return at + 1 < argc ? argv[at + 1] : "";
    return std::nullopt;
}

// With --edit: what follows it, unless it is another option or there is nothing.
std::optional<std::optional<std::string>> EditArgument(int argc, char** argv)
{
    for (int at = 1; at < argc; ++at) {
        if (std::string(argv[at]) != "--edit") continue;
        if (at + 1 < argc && std::string(argv[at + 1]).rfind("--", 0) != 0) return std::optional<std::string>(argv[at + 1]);
        return std::optional<std::string>();
    }
    return std::nullopt;
}

// Chooses the level of --play, or says why it cannot be played.
void ChooseLevelToPlay(const std::string& source)
{
    std::string error;
    if (ChoosePlayedLevel(source, error)) return;
    std::fprintf(stderr, "krummbolt: the level cannot be played: %s. The game starts at level 1.\n", error.c_str());
    std::printf("Error playing the level of --play: %s!\n", error.c_str());
}

}  // namespace

int main(int argc, char** argv)
{
    // Past a file-size limit a write then fails (the screenshot being written is
    // removed, the log loses its lines) instead of killing the game half-way.
    std::signal(SIGXFSZ, SIG_IGN);
    if (const auto edited = EditArgument(argc, argv)) return RunEditor(*edited);
    const auto isDemo = [](const char* argument) { return std::string(argument) == "--demo"; };
    if (std::any_of(argv + 1, argv + argc, isDemo)) StartDemo();
    if (const std::optional<std::string> level = PlayArgument(argc, argv)) ChooseLevelToPlay(*level);
    return RunGame();
}
