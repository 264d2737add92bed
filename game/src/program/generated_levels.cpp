// SPDX-License-Identifier: Zlib
#include "generated_levels.h"

#include "board_display.h"
#include "game_data.h"
#include "game_engine.h"
#include "progress_screens.h"

#include <cstdio>
#include <ctime>
#include <future>
#include <optional>
#include <system_error>

namespace {

// The most an endless run's seed may be: the screen shows it as a number.
constexpr uint64_t kMostSeed = 999999999;

// Whether the build has threads: the browser build has none, and starting one aborts it.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kHasThreads = false;
#else
constexpr bool kHasThreads = true;
#endif

LevelPlan plan;

// The level on the board, kept for the death screen's start again.
std::optional<std::pair<int, Level>> current;
// The endless run's next level, being made while this one is played. Never destroyed:
// a future's destructor would wait for the making, which may take seconds, where the
// game ends at once (the thread touches nothing of the game's).
std::future<GeneratedLevel>& upcoming = *new std::future<GeneratedLevel>;
int upcomingNumber = 0;

// The seed and difficulty of a level of the plan.
uint64_t SeedOf(int number)
{
    return plan.source == LevelPlan::Source::Daily ? DailySeed(plan.date) : EndlessLevelSeed(plan.seed, number);
}

int DifficultyOf(int number)
{
    return plan.source == LevelPlan::Source::Daily ? kDailyDifficulty : EndlessDifficulty(number);
}

GeneratedLevel Generate(int number)
{
    return GenerateLevel(SeedOf(number), DifficultyOf(number));
}

// Level `number`: the one on the board, the one made meanwhile, or one made now.
GeneratedLevel LevelNumber(int number)
{
    if (current && current->first == number) {
        GeneratedLevel kept;
        kept.found = true;
        kept.level = current->second;
        return kept;
    }
    if (upcoming.valid() && upcomingNumber == number) return upcoming.get();
    return Generate(number);
}

// Starts making the level after `number` of an endless run.
void MakeNextMeanwhile(int number)
{
    if (plan.source != LevelPlan::Source::Endless || (upcoming.valid() && upcomingNumber == number + 1)) return;
    if (upcoming.valid()) upcoming.wait();
    if (!kHasThreads) return;  // the level is made when it is due
    upcomingNumber = number + 1;
    try {
        upcoming = std::async(std::launch::async, Generate, number + 1);
    } catch (const std::system_error&) {
        // No thread to be had just now: the level is made when it is due.
    }
}

void PutOnBoard(GameState& state, const Level& level)
{
    for (int x = 0; x < kBoardWidth; ++x)
        for (int y = 0; y < kBoardHeight; ++y) {
            state.board[x][y].kind = level.kinds[x][y];
            state.board[x][y].timer = 0;
        }
    state.playerX = level.startX;
    state.playerY = level.startY;
}

}  // namespace

bool ReadLevelPlan(const std::vector<std::string>& args, LevelPlan& read, std::string& error)
{
    LevelPlan found;
    std::optional<std::string> date, seed;
    for (size_t at = 0; at < args.size(); ++at) {
        if (args[at] == "--daily") found.source = LevelPlan::Source::Daily;
        if (args[at] == "--endless") found.source = LevelPlan::Source::Endless;
        const std::string value = at + 1 < args.size() ? args[at + 1] : "";
        if (args[at] == "--date") date = value;
        if (args[at] == "--seed") seed = value;
    }
    found.date = TodayUtc();
    if (found.source == LevelPlan::Source::Daily && date && !ParseDate(*date, found.date)) {
        error = "--date needs a day as YYYY-MM-DD";
        return false;
    }
    found.seed = static_cast<uint64_t>(std::time(nullptr)) % (kMostSeed + 1);
    if (found.source == LevelPlan::Source::Endless && seed) {
        const bool digits =
            !seed->empty() && seed->size() <= 9 && seed->find_first_not_of("0123456789") == std::string::npos;
        if (!digits) {
            error = "--seed needs a whole number from 0 to " + std::to_string(kMostSeed);
            return false;
        }
        found.seed = std::stoull(*seed);
    }
    read = found;
    return true;
}

void UseLevelPlan(const LevelPlan& chosen)
{
    plan = chosen;
    current.reset();
}

bool PlaysGeneratedLevels()
{
    return plan.source != LevelPlan::Source::Files;
}

ProgressCount PlanProgressCount()
{
    switch (plan.source) {
    case LevelPlan::Source::Files: break;
    case LevelPlan::Source::Daily: return {ProgressCount::Kind::Day, DateText(plan.date)};
    case LevelPlan::Source::Endless: return {ProgressCount::Kind::Run, ""};
    }
    return {};
}

void LoadGeneratedLevel(GameState& state, int number)
{
    if (plan.source == LevelPlan::Source::Daily && number > 1) {
        state.gameOver = true;
        return;
    }
    const GeneratedLevel generated = LevelNumber(number);
    if (!generated.found) {
        std::printf("Generated level %d: seed %llu, difficulty %d, none found\n", number,
                    static_cast<unsigned long long>(SeedOf(number)), DifficultyOf(number));
        state.gameOver = true;
        return;
    }
    std::printf("Generated level %d: seed %llu, difficulty %d, file hash %016llx\n", number,
                static_cast<unsigned long long>(SeedOf(number)), DifficultyOf(number),
                static_cast<unsigned long long>(LevelFileHash(generated.level)));
    current.emplace(number, generated.level);
    PutOnBoard(state, generated.level);
    MakeNextMeanwhile(number);
}

void DrawPlanLine(int number)
{
    if (plan.source == LevelPlan::Source::Files) return;
    engine << std::string("\t");
    switch (plan.source) {
    case LevelPlan::Source::Files: break;
    case LevelPlan::Source::Daily:
        PrintLabel("DZIEN");
        PrintNumber(plan.date.day);
        PrintNumber(plan.date.month);
        PrintNumber(plan.date.year);
        PrintDayRecord(DateText(plan.date));
        break;
    case LevelPlan::Source::Endless:
        PrintLabel("ZIARNO");
        PrintNumber(static_cast<int>(plan.seed));
        PrintLabel("POZIOM");
        PrintNumber(number);
        PrintRunRecord();
        break;
    }
}
