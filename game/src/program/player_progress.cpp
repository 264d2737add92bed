// SPDX-License-Identifier: Zlib
#include "player_progress.h"

namespace {

LoadedProgress loaded{Progress(), false};

// The clock of the level being played.
int levelTurns = 0;
int scoreAtLevelStart = 0;

void Save()
{
    if (loaded.mayWrite) SaveProgress(kProgressFile, loaded.progress);
}

}  // namespace

void OpenPlayerProgress(bool keep)
{
    loaded = keep ? LoadProgress(kProgressFile) : LoadedProgress{Progress(), false};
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
    FinishedLevel finished;
    finished.frames = levelTurns;
    const auto earlier = loaded.progress.best.find(level);
    finished.hadBest = earlier != loaded.progress.best.end();
    const int earlierFrames = finished.hadBest ? earlier->second.frames : 0;
    NoteLevelFinished(loaded.progress, level, levelTurns, score - scoreAtLevelStart);
    finished.best = loaded.progress.best[level];
    finished.newBest = finished.hadBest && levelTurns < earlierFrames;
    Save();
    return finished;
}

void ReachLevel(int level)
{
    if (level <= loaded.progress.highestLevel) return;
    NoteLevelReached(loaded.progress, level);
    Save();
}
