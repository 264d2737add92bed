// SPDX-License-Identifier: Zlib
// The running game's progress (progress_file.h): loaded at start, kept up to date as
// levels are finished and reached, and written at once each time, so that closing the
// window or a crash loses nothing of it. Beside it, the clock of the level being
// played, which counts its turns, pauses not included.
#ifndef KRUMMBOLT_PLAYER_PROGRESS_H
#define KRUMMBOLT_PLAYER_PROGRESS_H

#include "progress_file.h"

// What the levels being played count towards: the shipped levels' bests and highest
// level, one day's daily level, or the length of an endless run.
struct ProgressCount {
    enum class Kind { Levels, Day, Run };
    Kind kind = Kind::Levels;
    std::string day;  // the daily level's, "YYYY-MM-DD"
};

// Loads the progress file from the working folder, when keep; the levels played count
// as counts says. A game that does not keep it (the demo, a level played from a code
// or a file) starts with empty progress and never writes.
void OpenPlayerProgress(bool keep, const ProgressCount& counts = {});

// The progress as it stands.
const Progress& PlayerProgress();

// Starts the clock of a level just loaded (or loaded again after a death), with the
// score it starts from.
void StartLevelClock(int score);
// Counts one turn played on the level.
void CountLevelTurn();

// A run that reached a level's exit, as the next-level screen shows it.
struct FinishedLevel {
    int frames = 0;          // this run's time
    bool hadBest = false;    // the level (or the day) had been finished before
    LevelBest best;          // its best, this run counted
    bool newBest = false;    // this run's time is better than the earlier best
};

// Notes that the exit of level was reached with score now, and saves. In an endless
// run it is the run's length that counts, and no level has a best.
FinishedLevel FinishLevel(int level, int score);
// Notes that a shipped level has been loaded to be played, and saves when it is a new
// highest; generated levels reach nothing.
void ReachLevel(int level);

#endif
