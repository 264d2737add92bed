// SPDX-License-Identifier: Zlib
// The game's generated levels (level_generator.h) in place of the level files: the
// daily level (--daily, the day's level at a fixed difficulty) and the endless run
// (--endless, one generated level after another from a seed, harder every few levels).
#ifndef KRUMMBOLT_GENERATED_LEVELS_H
#define KRUMMBOLT_GENERATED_LEVELS_H

#include "level_generator.h"
#include "player_progress.h"

#include <string>
#include <vector>

struct GameState;

// Where the running game's levels come from.
struct LevelPlan {
    enum class Source { Files, Daily, Endless };
    Source source = Source::Files;
    Date date;          // the daily level's day
    uint64_t seed = 0;  // the endless run's
};

// The plan of the command line's --daily [--date YYYY-MM-DD] or --endless [--seed S]:
// today (UTC) by default, a seed from the clock without --seed. Other arguments, and
// --date or --seed without the option they go with, are left alone. False, with a
// message in `error`, for a wrong date of --daily or seed of --endless.
bool ReadLevelPlan(const std::vector<std::string>& args, LevelPlan& plan, std::string& error);

// Plays the plan's levels from now on.
void UseLevelPlan(const LevelPlan& plan);

// Whether the levels are generated rather than read from files.
bool PlaysGeneratedLevels();

// What the plan's levels count towards in the player's progress.
ProgressCount PlanProgressCount();

// Puts generated level `number` on the state's board, the player on its start square;
// sets gameOver after the daily level, or when no level could be made. The next
// level of an endless run is made meanwhile, on threads of its own.
void LoadGeneratedLevel(GameState& state, int number);

// Streams the line under the status line: the daily level's day, or the endless run's
// seed and level, each with the player's record when there is one. Nothing when the
// levels come from files.
void DrawPlanLine(int number);

#endif
