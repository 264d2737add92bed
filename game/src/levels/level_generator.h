// SPDX-License-Identifier: Zlib
// New levels from a seed: boards built with shape (halls, rooms, corridors, pillars),
// filled with crates, enemies, mines, brush, fences and pick-ups by difficulty, and
// kept only when the board is proven winnable (level_solver.h) and the bot (bot_runs.h)
// wins it as often as the difficulty asks. The same seed and difficulty give the same
// level on every machine and in every build: the generator draws its numbers from a
// splitmix64 of its own and maps them to ranges itself.
#ifndef KRUMMBOLT_LEVEL_GENERATOR_H
#define KRUMMBOLT_LEVEL_GENERATOR_H

#include "bot_runs.h"
#include "level_file.h"

#include <cstdint>
#include <string>
#include <vector>

constexpr int kEasiestDifficulty = 1;
constexpr int kHardestDifficulty = 5;
constexpr int kDailyDifficulty = 2;  // the daily level's: ready within seconds

// The bot's runs that judge a candidate.
constexpr int kGeneratorBotRuns = 50;

// A generated level and what it took.
struct GeneratedLevel {
    bool found = false;   // false when no candidate passed within the generator's bound
    Level level{};
    int candidates = 0;   // boards built, the kept one included
    BotRecord record;     // the bot's runs on the kept level
};

// The level of this seed and difficulty (1 to 5).
GeneratedLevel GenerateLevel(uint64_t seed, int difficulty);

// The FNV-1a hash of the level's file (LevelFileText): the same level on every machine
// and in the browser has the same one.
uint64_t LevelFileHash(const Level& level);

// How many cells of the level are of this kind.
int CountKind(const Level& level, int kind);

// A day of the calendar, as the daily level is named.
struct Date {
    int year = 0, month = 0, day = 0;
};

// Reads "YYYY-MM-DD"; false unless it is a day of the Gregorian calendar from 1970 to 9999.
bool ParseDate(const std::string& text, Date& date);
std::string DateText(const Date& date);

// Today in UTC.
Date TodayUtc();

// The seed of the daily level of a day: its number of days since 1970-01-01.
uint64_t DailySeed(const Date& date);

// The difficulty of level `number` (from 1) of an endless run: one step up every few levels.
int EndlessDifficulty(int number);

// The seed of level `number` of the endless run started with `runSeed`.
uint64_t EndlessLevelSeed(uint64_t runSeed, int number);

#endif
