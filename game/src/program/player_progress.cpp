// SPDX-License-Identifier: Zlib
#include "player_progress.h"

namespace {

LoadedProgress loaded{Progress(), false};
ProgressCount counted;

// The clock of the level being played.
int levelTurns = 0;
int scoreAtLevelStart = 0;

void Save()
{
    // Without keep, mayWrite is false: the progress still changes in memory, but the file is left
    // alone.
    if (loaded.mayWrite) SaveProgress(kProgressFile, loaded.progress);
}

}  // namespace

void OpenPlayerProgress(bool keep, const ProgressCount& counts)
{
    loaded = keep ? LoadProgress(kProgressFile) : LoadedProgress{Progress(), false};
    counted = counts;
}

const Progress& PlayerProgress()
{
    return loaded.progress;
}

void StartLevelClock(int score)
{
    levelTurns = 0;
    scoreAtLevelStart = score;
}

void CountLevelTurn()
{
    ++levelTurns;
}

FinishedLevel FinishLevel(int level, int score)
{
    Progress& progress = loaded.progress;
    // The level's own gain: a start at 250 and an exit at 400 count as 150 points.
    const int points = score - scoreAtLevelStart;
    FinishedLevel finished;
    finished.frames = levelTurns;
    switch (counted.kind) {
    case ProgressCount::Kind::Levels:
        // Asked before the run is noted, and before best[level] below, which would add a missing
        // entry.
        finished.hadBest = progress.best.count(level) > 0;
        // The noting stands left of && so that it runs for a first finish too, though that one is
        // not reported as a new best.
        finished.newBest = NoteLevelFinished(progress, level, levelTurns, points) && finished.hadBest;
        finished.best = progress.best[level];
        break;
    case ProgressCount::Kind::Day:
        finished.hadBest = progress.dailyBest.count(counted.day) > 0;
        finished.newBest = NoteDayFinished(progress, counted.day, levelTurns, points) && finished.hadBest;
        finished.best = progress.dailyBest[counted.day];
        break;
    case ProgressCount::Kind::Run: NoteRunLength(progress, level); break;
    }
    Save();
    return finished;
}

void ReachLevel(int level)
{
    // With 7 as the highest, loading level 7 or 5 again returns here and writes nothing.
    if (counted.kind != ProgressCount::Kind::Levels || level <= loaded.progress.highestLevel) return;
    NoteLevelReached(loaded.progress, level);
    Save();
}
