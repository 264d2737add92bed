// SPDX-License-Identifier: Zlib
// The level checker on any level file: the reader, the checks of its text and a
// bounded search for a win. No input may crash it or search past its bound, and every
// win it reports must reach the exit when its keys are played through the game's own
// turn, with the enemies keeping still and, for a win whatever they do, walking too.
#include "fuzz_check.h"
#include "game_data.h"
#include "level_check.h"
#include "level_solver.h"
#include "turn_rules.h"

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Few enough states that an input takes about a millisecond under the sanitizers, enough
// to find the wins of a few steps that the fuzzer's boards hold.
constexpr long kStatesPerSearch = 12;
// The checker runs a few searches per level (a proof, a lucky win, a sturdier player);
// the states of all of them together stay below this many bounds.
constexpr long kSearchesAtMost = 8;

// Rolls under which nothing happens by chance: enemies keep still, crates leave nothing.
int NothingByChance()
{
    return 2;
}

// A fixed sequence of rolls under which enemies walk, with the rolls that would give
// a crate's pick-up left out: the checker proves its wins for crates that leave nothing.
unsigned walkState = 1;
int EnemiesWalk()
{
    walkState = walkState * 1103515245u + 12345u;
    const int roll = static_cast<int>((walkState >> 16) & 0x7FFF);
    return roll % 25 < 2 ? roll + 2 : roll;
}

// Puts the level into the running game as the game's reader does: the cells, the start
// square, 3 lives, the shortest flames.
void StartLevel(const Level& level)
{
    game = GameState();
    for (int x = 0; x < kBoardWidth; ++x)
        for (int y = 0; y < kBoardHeight; ++y) game.board[x][y].kind = level.kinds[x][y];
    game.playerX = level.startX;
    game.playerY = level.startY;
}

// Plays the keys from the level's start with these dice: true when the last key steps
// into an exit, the player alive before every frame, having lost livesLost lives (a
// life pick-up on the way does not make up for one).
bool ReachesTheExit(const Level& level, const LevelVerdict& verdict, int (*dice)())
{
    SetDiceSource(dice);
    StartLevel(level);
    bool exitReached = false;
    const TurnHooks hooks{[&] { return !(exitReached = true); }, [] { SettleBoard(); }};
    bool won = false;
    int livesLost = 0;
    for (size_t frame = 0; frame < verdict.keys.size() && game.lives > 0; ++frame) {
        const int livesBefore = game.lives;
        PlayFrame(verdict.keys[frame], hooks);
        livesLost += std::max(0, livesBefore - game.lives);
        if (exitReached) {
            won = frame + 1 == verdict.keys.size() && livesLost == verdict.livesLost;
            break;
        }
    }
    SetDiceSource(nullptr);
    return won;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    const std::vector<std::string> lines = ReadLevelLines(in);
    const std::vector<LevelProblem> problems = CheckLevelText(lines);
    for (const LevelProblem& problem : problems)
        Check(problem.line >= 1 && problem.line <= kLevelLines && problem.column >= 1 && !problem.message.empty(),
              "problems point into the file");

    const Level level = ParseLevel(lines);
    SolverLimits limits;
    limits.maxStates = kStatesPerSearch;
    const LevelVerdict verdict = SolveLevel(level, limits);
    Check(verdict.statesVisited <= kSearchesAtMost * (kStatesPerSearch + 1), "the search keeps to its bound");

    const bool won = verdict.verdict == Verdict::Winnable || verdict.verdict == Verdict::OnlyWithLuck;
    if (!won) {
        Check(!verdict.why.empty(), "a verdict without a win says why");
        return 0;
    }
    // A start on the exit itself is a problem of the text, and a win there steps off and back.
    if (problems.empty()) Check(FindExit(level) == ExitReach::Reachable, "a sound level won has an exit within reach");
    Check(ReachesTheExit(level, verdict, NothingByChance), "the win replays with the enemies still");
    if (verdict.verdict == Verdict::Winnable) {
        walkState = 1;
        Check(ReachesTheExit(level, verdict, EnemiesWalk), "the win replays with the enemies walking");
    }
    return 0;
}
