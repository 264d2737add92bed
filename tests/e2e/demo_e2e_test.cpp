// SPDX-License-Identifier: Zlib
// The real krummbolt program with --demo under X: the bot plays level 1 to its
// next-level screen without a key pressed, the screens go on by themselves, a level
// with no way to its exit is given up with a screen of its own, and any key of a
// person's, or closing the window, ends the demo with exit code 0. The levels are the
// tests' own, so that any level the bot can win will do.
#include "game_harness.h"
#include "test_support.h"

#include <X11/XKBlib.h>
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
    return Fixture::Corridor().Put(crateX, 1, '6').Put(exitX, 1, '9');
}

// The demo in the current folder, found by its caption.
std::vector<std::string> DemoCommand() { return {KRUMMBOLT_PROGRAM, "--demo"}; }

double WaitingMismatch(Game& game, const std::string& words, const std::string& name, double seconds)
{
    return ScreenMismatch(game, WaitingScreens(words), name, kFirstWordsRow, kLastWordsRow, seconds);
}

// What the demo's screen for a level given up appends to the text buffer.
std::string NoWayWords() { return Label("BRAK") + Label("DROGI"); }

// Whether Caps Lock is on in the X server, which the later tests share.
bool CapsLockOn()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    XkbStateRec state{};
    const bool on = XkbGetState(display, XkbUseCoreKbd, &state) == Success && (state.locked_mods & LockMask);
    XCloseDisplay(display);
    return on;
}

// Turns Caps Lock off again when it goes, however the test ended: typed keys of the
// tests after it would be capitals.
struct CapsLockOffAfterwards {
    ~CapsLockOffAfterwards()
    {
        if (CapsLockOn()) testing_support::Xdotool("key Caps_Lock");
    }
};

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

// A first level whose exit is walled in: the bot sees no way, the demo shows the board
// for a while, says so, and goes on to level 2 after the wait of its other screens.
TEST(Demo, GivesUpALevelWithNoWayToItsExitAndGoesOnToTheNext)
{
    StageFont();
    StageBackground();
    Corridor(6, 12).Put(11, 1, '5').Write("lvl1.txt");
    Corridor(6, 12).Write("lvl2.txt");  // no lvl3.txt: the game is over after level 2
    Game game(DemoCommand(), kDemoCaption);
    ASSERT_TRUE(game.WaitForWindow()) << "no window captioned " << kDemoCaption;

    ASSERT_LT(WaitingMismatch(game, NoWayWords(), "demo_no_way", 10), kSameCell);
    const double noWayShown = game.Age();
    ASSERT_LT(WaitingMismatch(game, NextLevelWords(), "demo_next_level_after_no_way", kLevelSeconds), kSameCell)
        << "level 2 was not played to its exit";
    EXPECT_GT(game.Age() - noWayShown, 1.0) << "the screen of the level given up was not shown for long";
    EXPECT_LT(WaitingMismatch(game, GameOverWords(), "demo_game_over_after_no_way", 10), kSameCell);
    EXPECT_EQ(game.WaitForExit(10), 0);
}

TEST(Demo, AnyKeyOrClosingTheWindowEndsItWithExitCode0)
{
    struct Case {
        const char* when;
        const char* key;   // xdotool's name of the key pressed; none: left Alt+F4
        bool atNextLevel;  // on the next-level screen, else in play
        bool capsLockOn;   // Caps Lock on before the demo starts
    };
    // Modifiers and function keys give the game no key code, yet end the demo too; so
    // does the press of Caps Lock that turns it off, which SDL 1.2 gives as a release.
    for (const Case& c :
         {Case{"a letter in play", "x", false, false}, Case{"a letter on the next-level screen", "x", true, false},
          Case{"Shift in play", "Shift_L", false, false}, Case{"Caps Lock in play", "Caps_Lock", false, false},
          Case{"Caps Lock, on before, in play", "Caps_Lock", false, true},
          Case{"F1 on the next-level screen", "F1", true, false}, Case{"left Alt+F4 in play", nullptr, false, false}}) {
        SCOPED_TRACE(c.when);
        const CapsLockOffAfterwards capsLockOff;
        if (c.capsLockOn) testing_support::Xdotool("key Caps_Lock");
        ASSERT_EQ(CapsLockOn(), c.capsLockOn);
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
        } else {
            Game::Pause(1);  // SDL has taken the focus and the keyboard's state by then
        }
        if (!c.key) {
            EXPECT_EQ(game.CloseWithAltF4(kPrompt), 0);
        } else {
            game.Type(c.key);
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
