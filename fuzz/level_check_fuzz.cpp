// SPDX-License-Identifier: Zlib
// The level checker on any level file: the reader, the checks of its text and a
// bounded search for a win. No input may crash it or search past its bound, and every
// win it reports must reach the exit when its keys are played through the game's own
// turn on the board it proves: the level with its enemies taken off.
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

// A state of a full board takes milliseconds to plan under the sanitizers, in the bombs
// it weighs and the frames it looks ahead. Two states, one bomb a state and walks of one
// step keep an input under a millisecond, while a search still lays a bomb, retreats,
// steps on from the state it reached and finds the wins of a few moves that the
// fuzzer's boards hold.
constexpr long kStatesPerSearch = 2;
constexpr int kBombsPerState = 1;
constexpr int kPlanFrames = 2;

// Plays the keys from the level's start, its enemies taken off: true when the last key
// steps into an exit, the player alive before every frame, having lost livesLost lives
// (a life pick-up on the way does not make up for one).
bool ReachesTheExit(const Level& level, const LevelVerdict& verdict)
{
    // Crates leave nothing, as the proof has them.
    Match match = MatchOf(StartOf(level, false), Dice::NothingByChance());
    bool exitReached = false;
    const TurnHooks hooks{[&] { return !(exitReached = true); }, [&] { SettleBoard(match.board); }};
    bool won = false;
    int livesLost = 0;
    for (size_t frame = 0; frame < verdict.keys.size() && match.lives > 0; ++frame) {
        const int livesBefore = match.lives;
        PlayFrame(match, verdict.keys[frame], hooks);
        livesLost += std::max(0, livesBefore - match.lives);
        if (exitReached) {
            won = frame + 1 == verdict.keys.size() && livesLost == verdict.livesLost;
            break;
        }
    }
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
    limits.bombsPerState = kBombsPerState;
    limits.planFrames = kPlanFrames;
    const LevelVerdict verdict = SolveLevel(level, limits);
    // The state that meets the bound is counted too.
    Check(verdict.statesVisited <= kStatesPerSearch + 1, "the search keeps to its bound");

    if (verdict.verdict != Verdict::Winnable) {
        Check(!verdict.why.empty(), "a verdict without a win says why");
        return 0;
    }
    // A start on the exit itself is a problem of the text, and a win there steps off and back.
    if (problems.empty()) Check(FindExit(level) == ExitReach::Reachable, "a sound level won has an exit within reach");
    Check(ReachesTheExit(level, verdict), "the win replays through the game's turn");
    return 0;
}
