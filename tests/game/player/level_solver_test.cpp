// SPDX-License-Identifier: Zlib
// The board proof's verdicts on small and full-size levels, its bounds, the keys it
// plans, and the bot's record on a level with roaming enemies.
#include "bot_runs.h"
#include "level_solver.h"
#include "planner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A level whose picture (level characters, "P" for the start) stands at the top-left
// corner of a walled board.
Level PictureLevel(const std::vector<std::string>& picture)
{
    Level level{};
    for (auto& column : level.kinds) column.fill(CellKind::Wall);
    level.startX = level.startY = 0;
    for (size_t y = 0; y < picture.size(); ++y)
        for (size_t x = 0; x < picture[y].size(); ++x) {
            char c = picture[y][x];
            if (c == 'P') {
                level.startX = static_cast<int>(x);
                level.startY = static_cast<int>(y);
                c = '0';
            }
            level.kinds[x][y] = KindOfLevelChar(c);
        }
    return level;
}

// A whole board: pillars, 110 crates, brush, fences, a Mine, pick-ups, the exit in the
// far corner.
const std::vector<std::string> kFullBoard = {
    "P00607606;6640660007060666606007",
    "000605:5650505650505650505050565",
    "00006060000600000000600006706066",
    "60667505650505050505658575050565",
    "66600668700000060000776066666666",
    "65756505056565657565050505056565",
    "66066006060000676000660000006076",
    "65656505050505050575656565650505",
    "00006000006060078006660060007066",
    "05050505;50505656565650565856505",
    "70000000060660600060006066000000",
    "05050505050505050505056505050565",
    "606660006006006070006;0666060066",
    "05056505050565656505656505050565",
    "6000660:600060600600660666666606",
    "05656565656505056505056505;50509",
};

// A room with crates and two enemies that roam it, one near the exit.
const std::vector<std::string> kArena = {
    "555555555555", "5P0060600555", "505050506055", "506000600000", "506565650605",
    "500600000209", "505656565605", "520060006000", "555555555555",
};

// Plays the keys on the match through the game's turn; true when the last one steps
// into the exit.
bool ReachesTheExit(Match match, const std::vector<int>& keys)
{
    const KeysPlayed played = PlayKeys(match, keys);
    return played.exitReached && played.frames == static_cast<int>(keys.size());
}

// The level's start as the board is proven: no enemies, and no crate leaves a pick-up.
Match ProvenMatch(const Level& level)
{
    return MatchOf(StartOf(level, false), Dice::NothingByChance());
}

}  // namespace

TEST(LevelSolver, BoardsGetTheirVerdicts)
{
    struct Case {
        const char* what;
        std::vector<std::string> picture;
        Verdict verdict;
        std::string why;  // its beginning
        int livesLost;
    };
    const Case cases[] = {
        {"the exit in reach", {"P009"}, Verdict::Winnable, "", 0},
        {"a crate that one bomb breaks from beside a safe corner", {"0P69", "0555"}, Verdict::Winnable, "", 0},
        {"a corridor of crates from the board's edge: two bombs cost a life each", {"P666669"}, Verdict::Winnable,
         "", 2},
        {"a Mine across the corridor, broken while it rests", {"P004009"}, Verdict::Winnable, "", 0},
        {"a Mine whose own bursts break the crate before the exit", {"P0000", "55545", "55565", "55595"},
         Verdict::Winnable, "", 0},
        {"an enemy in the corridor, taken off", {"P0000029"}, Verdict::Winnable, "", 0},
        {"a whole board", kFullBoard, Verdict::Winnable, "", 0},
        {"no exit", {"P000"}, Verdict::NotWinnable, "the level has no exit", 0},
        {"a fence across the corridor", {"P08009"}, Verdict::NotWinnable,
         "no way to the exit: walls, fences or standing figures close it off", 0},
        {"a start closed in", {"P59"}, Verdict::NotWinnable, "no way to the exit", 0},
        {"a pocket beside a Mine: its bursts, the bomb and the wreck cost every life", {"P49"},
         Verdict::NotWinnable, "the search tried every plan of walks and bombs from ", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Level level = PictureLevel(c.picture);
        const LevelVerdict verdict = SolveLevel(level);
        EXPECT_EQ(verdict.verdict, c.verdict) << verdict.why;
        EXPECT_EQ(verdict.why.substr(0, c.why.size()), c.why);
        if (c.verdict != Verdict::Winnable) continue;
        EXPECT_EQ(verdict.livesLost, c.livesLost);
        EXPECT_TRUE(Keyable(verdict.keys));
        EXPECT_TRUE(ReachesTheExit(ProvenMatch(level), verdict.keys));
    }
}

TEST(LevelSolver, ASearchCutShortByABoundIsUnknown)
{
    const Level level = PictureLevel(kFullBoard);
    const LevelVerdict states = SolveLevel(level, SolverLimits{3, SolverLimits().maxBytes});
    EXPECT_EQ(states.verdict, Verdict::Unknown);
    EXPECT_EQ(states.why, "the search stopped at its bound of 3 states");
    EXPECT_TRUE(states.keys.empty());

    const LevelVerdict memory = SolveLevel(level, SolverLimits{SolverLimits().maxStates, 1000});
    EXPECT_EQ(memory.verdict, Verdict::Unknown);
    EXPECT_EQ(memory.why, "the search stopped at its memory bound of 1000 bytes");

    // A crate only a bomb breaks, with no bomb weighed: every plan tried is no proof.
    SolverLimits noBombs;
    noBombs.bombsPerState = 0;
    const LevelVerdict plans = SolveLevel(PictureLevel({"0P69", "0555"}), noBombs);
    EXPECT_EQ(plans.verdict, Verdict::Unknown);
    const std::string bounded = "the search tried every plan its bounds on bombs and frames allow";
    EXPECT_EQ(plans.why.substr(0, bounded.size()), bounded);
}

// Keys a person can press: one event a frame, a key pressed again only after its
// release, which is a frame of 0 of its own.
TEST(LevelSolver, KeysArePressedAndReleased)
{
    EXPECT_TRUE(Keyable({4, 0, 4, 0, 32, 0, 0, 3}));
    EXPECT_TRUE(Keyable({1, 2, 0, 0, 1}));  // up held while down is pressed, both let go
    EXPECT_TRUE(Keyable({1, 2, 0, 1}));     // up let go first, then pressed again
    EXPECT_FALSE(Keyable({4, 4}));
    EXPECT_FALSE(Keyable({1, 2, 1}));
    EXPECT_FALSE(Keyable({1, 2, 0, 2, 1}));  // one release, two keys pressed again
}

TEST(Bot, WinsAmongRoamingEnemiesWithKeysAPersonCouldPress)
{
    const Level level = PictureLevel(kArena);
    const BotRecord record = RecordBot(level, 20);
    EXPECT_GE(record.wins, 16);  // the game's dice differ between C libraries; 20 of 20 here
    EXPECT_LE(record.lowWinRate, static_cast<double>(record.wins) / record.runs);
    EXPECT_GE(record.highWinRate, static_cast<double>(record.wins) / record.runs);
    EXPECT_GT(record.medianFrames, 0);

    // The runs are shared out among processes: the record is that of every seed once.
    int wins = 0, livesLost = 0;
    for (unsigned seed = 1; seed <= 20; ++seed) {
        const BotRun run = PlayBotRun(level, seed);
        wins += run.won;
        livesLost += run.livesLost;
    }
    EXPECT_EQ(record.runs, 20);
    EXPECT_EQ(record.wins, wins);
    EXPECT_DOUBLE_EQ(record.livesLostPerRun, livesLost / 20.0);

    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const BotRun run = PlayBotRun(level, seed);
        EXPECT_TRUE(Keyable(run.keys));
        if (!run.won) continue;
        EXPECT_TRUE(ReachesTheExit(BotRunMatch(level, seed), run.keys)) << "the run's keys, replayed with its dice";
    }
}
