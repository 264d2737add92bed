// SPDX-License-Identifier: Zlib
// What the game remembers of a player between runs: the highest level reached and,
// for each level finished, the best time to its exit and the most points won on it;
// the same bests for each day's daily level, and the longest endless run.
// Kept in one small text file in the player's folder, written whole or not at all.
#ifndef KRUMMBOLT_PROGRESS_FILE_H
#define KRUMMBOLT_PROGRESS_FILE_H

#include <map>
#include <string>

// The file, next to the log in the folder the game runs in.
extern const char* const kProgressFile;

// The best of one level: the fewest frames from its start to its exit, and the most
// points won on it (each counted on its own, over every run that reached the exit).
struct LevelBest {
    int frames = 0;
    int points = 0;
};

struct Progress {
    int highestLevel = 1;                        // 1: nothing reached beyond the first level
    std::map<int, LevelBest> best;               // by level number, levels finished only
    std::map<std::string, LevelBest> dailyBest;  // by day ("YYYY-MM-DD"), days finished only
    int longestRun = 0;                          // the most levels one endless run finished

    bool operator==(const Progress& other) const;
};

// How a progress text read.
enum class ProgressText {
    Read,     // understood whole
    Damaged,  // not a progress file of any version, or cut short
    Newer,    // written by a later version of the game, whose lines this one cannot know
};

// The text of a progress file.
std::string FormatProgress(const Progress& progress);
// Reads a progress text into progress, which is left empty unless it is Read; line
// (when given) gets the number of the first line not understood.
ProgressText ParseProgress(const std::string& text, Progress& progress, int* line = nullptr);

// A progress file opened at start: what it held, and whether the game may write its
// own over it (not over a newer version's file, nor over something that is no file).
struct LoadedProgress {
    Progress progress;
    bool mayWrite = true;
};

// Reads the progress file at path. A missing file is a new player's empty progress; a
// damaged one is logged and renamed aside (path + ".damaged", or ".damaged-2" ... when
// that is taken) so that nothing of it is lost; a newer version's is logged and left
// as it is. Never fails: the worst is empty progress.
LoadedProgress LoadProgress(const std::string& path);

// Writes progress to path whole (beside it, then renamed over it). False, logged, when
// it cannot be written; the old file is then as it was.
bool SaveProgress(const std::string& path, const Progress& progress);

// Notes a run that reached the exit of level in frames, winning points: a best time or
// a best score of the level is kept. True when the time is the level's best (a first
// time included).
bool NoteLevelFinished(Progress& progress, int level, int frames, int points);
// The same for the daily level of day ("YYYY-MM-DD").
bool NoteDayFinished(Progress& progress, const std::string& day, int frames, int points);
// Notes that level has been reached.
void NoteLevelReached(Progress& progress, int level);
// Notes that an endless run has finished `levels` levels; the longest run is kept.
void NoteRunLength(Progress& progress, int levels);

#endif
