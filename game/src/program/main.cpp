// SPDX-License-Identifier: Zlib
// Krummbolt: lay bombs, break crates, beat the enemies and find each level's exit.
//
//   krummbolt [--demo] [--level N] [--play LEVEL] [--edit [LEVEL]]
//             [--daily [--date YYYY-MM-DD] | --endless [--seed S]]
//
// With --demo the computer plays (demo.h); with --level the game starts at a level
// reached before (player_progress.h); with --play the game is the one level LEVEL: a
// level file, a level code or a link with one (level_code.h), and one that cannot be
// played is said on standard error and in the log, and the game starts at level 1 as
// without it. With --edit the level editor (editor_screen.h) runs instead of the game,
// on LEVEL (a level file or a code) or an empty board. --daily plays the day's
// generated level, --endless one generated level after another (generated_levels.h).
// Other arguments are ignored, as the game has always done.
#include "demo.h"
#include "editor_screen.h"
#include "game_loop.h"
#include "game_options.h"
#include "generated_levels.h"
#include "level_reader.h"
#include "player_progress.h"

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// A command line the game cannot follow: said on standard error (the log takes
// standard output) and in the log.
int RefuseCommandLine(const std::string& why)
{
    std::fprintf(stderr, "krummbolt: %s\n", why.c_str());
    std::printf("Error in the command line: %s!\n", why.c_str());
    return kExitBadCommandLine;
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
    const GameOptions options = ParseGameOptions(argc, argv);
    if (!options.error.empty()) return RefuseCommandLine(options.error);
    if (options.edit) return RunEditor(*options.edit);
    LevelPlan plan;
    std::string planError;
    if (!ReadLevelPlan(std::vector<std::string>(argv + 1, argv + argc), plan, planError))
        return RefuseCommandLine(planError);
    if (options.demo) StartDemo();
    UseLevelPlan(plan);
    if (options.play && !PlaysGeneratedLevels()) ChooseLevelToPlay(*options.play);
    // Progress is kept of the levels the player plays: the shipped ones, the day's, an
    // endless run.
    OpenPlayerProgress(!options.demo && !PlaysChosenLevel(), PlanProgressCount());
    if (PlaysGeneratedLevels()) return RunGame(1);  // --level numbers the shipped levels
    const int highest = PlayerProgress().highestLevel;
    if (options.level > highest)
        return RefuseCommandLine("level " + std::to_string(options.level) + " has not been reached yet; the highest " +
                                 "reached is " + std::to_string(highest));
    return RunGame(options.level);
}
