// SPDX-License-Identifier: Zlib
// The real krummbolt program with --demo under X: the bot plays level 1 to its
// next-level screen without a key pressed, the screens go on by themselves, and a key
// of a person's, or closing the window, ends the demo with exit code 0. The levels are
// the tests' own, so that any level the bot can win will do.
#include "game_harness.h"
#include "test_support.h"

#include <gtest/gtest.h>

using namespace e2e;

namespace {

// Generous bounds for a program that answers within a frame or two.
constexpr double kPrompt = 3.0;
// How long the bot may take over a short level on a loaded machine.
constexpr double kLevelSeconds = 30.0;

// A corridor along row 1 from the start at (1, 1) to the exit at (exitX, 1), with a
// crate on the way at (crateX, 1) that the bot must bomb: from crateX - 1, with room
// behind it to get out of the flames' reach (crateX 4 or more).
Fixture Corridor(int crateX, int exitX)
{
    Fixture f;
    for (int x = 0; x < 32; ++x) f.Put(x, 0, '5').Put(x, 2, '5');
    f.Put(0, 1, '5').Put(31, 1, '5').Put(crateX, 1, '6').Put(exitX, 1, '9');
    return f;
}

// The demo in the current folder, found by its caption.
std::vector<std::string> DemoCommand() { return {KRUMMBOLT_PROGRAM, "--demo"}; }

double WaitingMismatch(Game& game, const std::string& words, const std::string& name, double seconds)
{
    return ScreenMismatch(game, WaitingScreens(words), name, kFirstWordsRow, kLastWordsRow, seconds);
}

TEST(Demo, PlaysLevelOneToTheNextLevelScreenAndItsScreensGoOnByThemselves)
{
    StageFont();
    StageBackground();
    Corridor(6, 12).Write("lvl1.txt");  // no lvl2.txt: the game is over after level 1
    Game game(DemoCommand(), kDemoCaption);
    ASSERT_TRUE(game.WaitForWindow()) << "no window captioned " << kDemoCaption;

    ASSERT_LT(WaitingMismatch(game, NextLevelWords(), "demo_next_level", kLevelSeconds), kSameCell);
    const double nextLevelShown = game.Age();
    EXPECT_LT(WaitingMismatch(game, GameOverWords(), "demo_game_over", 10), kSameCell);
    const double gameOverShown = game.Age();
    EXPECT_EQ(game.WaitForExit(10), 0) << "the game-over screen of a demo ends the program";
    // About two seconds each at 25 frames a second.
    EXPECT_GT(gameOverShown - nextLevelShown, 1.0) << "the next-level screen was not shown for long";
    EXPECT_GT(game.Age() - gameOverShown, 1.0) << "the game-over screen was not shown for long";
}

TEST(Demo, AKeyOrClosingTheWindowEndsItWithExitCode0)
{
    struct Case {
        const char* when;
        bool atNextLevel;  // on the next-level screen, else in play
        bool closing;      // left Alt+F4, else a key
    };
    for (const Case& c : {Case{"a key in play", false, false}, Case{"a key on the next-level screen", true, false},
                          Case{"left Alt+F4 in play", false, true}}) {
        SCOPED_TRACE(c.when);
        StageFont();
        StageBackground();
        // The far exit keeps the bot at it for seconds, and it plays on after level 1.
        const Fixture level = Corridor(c.atNextLevel ? 4 : 20, c.atNextLevel ? 7 : 30);
        level.Write("lvl1.txt");
        level.Write("lvl2.txt");
        Game game(DemoCommand(), kDemoCaption);
        ASSERT_TRUE(game.WaitForWindow());
        if (c.atNextLevel) {
            ASSERT_LT(WaitingMismatch(game, NextLevelWords(), "demo_waits", kLevelSeconds), kSameCell);
        }
        if (c.closing) {
            EXPECT_EQ(game.CloseWithAltF4(kPrompt), 0);
        } else {
            game.Type("x");
            EXPECT_EQ(game.WaitForExit(kPrompt), 0);
        }
        EXPECT_NE(testing_support::ReadLog().find("Engine shutdown!"), std::string::npos);
    }
}

// Any other argument leaves the game as it was: the player's, with the plain caption.
TEST(Demo, AnotherArgumentStartsTheGameAsItWas)
{
    StageFont();
    StageBackground();
    const Fixture level = Corridor(6, 12);
    level.Write("lvl1.txt");
    Game game({KRUMMBOLT_PROGRAM, "--demonstration"});
    ASSERT_TRUE(game.WaitForWindow()) << "no window captioned " << kGameCaption;
    Game::Pause(1);
    EXPECT_LT(ScreenMismatch(game, ComposeScreen(BoardText(level.Drawn(1, 1), 3, 0)), "not_a_demo"), kSameCell);
    game.Type("q space");
    EXPECT_EQ(game.WaitForExit(kPrompt), 0);
}

}  // namespace
