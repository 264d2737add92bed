// SPDX-License-Identifier: Zlib
// The real krummbolt program played with a gamepad: a virtual pad that SDL2 attaches
// under sdl12-compat (tests/support/virtual_pad.cpp, preloaded into the game), moved
// by a script the test writes into a pipe, and the screen photographed as the other
// end-to-end tests do. The game always runs on sdl12-compat here, whichever SDL 1.2
// the suite runs with: the classic library cannot be given a pad this way.
#include "game_harness.h"
#include "test_support.h"

#include <fcntl.h>
#include <signal.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

using namespace e2e;

namespace {

constexpr double kPrompt = 3.0;
// A pad's value is read once a frame: a pause of several frames (25 a second) lets the
// game take each value before the next on a machine that is not overloaded (on one that
// is, values run together, which can hide a fault but not invent one).
constexpr double kFrames = 0.2;
constexpr int kHatUp = 1, kHatRight = 2, kHatDown = 4, kHatLeft = 8;
constexpr int kButtonA = 0, kButtonBack = 6, kButtonStart = 7;

// The script's pipe, opened for writing once the game (the reader) has it open.
class PadScript {
public:
    // A game that ended closes the pipe: writing on then fails instead of ending the test.
    PadScript() : path_(std::filesystem::absolute("pad-script").string())
    {
        mkfifo(path_.c_str(), 0600);
        signal(SIGPIPE, SIG_IGN);
    }
    ~PadScript()
    {
        if (fd_ >= 0) close(fd_);
    }
    PadScript(const PadScript&) = delete;
    PadScript& operator=(const PadScript&) = delete;

    const std::string& Path() const { return path_; }

    // Sends one line (see virtual_pad.cpp), then gives the game a few frames to take it.
    // False when the game never opened the pipe.
    bool Send(const std::string& line)
    {
        if (!Connect()) return false;
        const std::string text = line + "\n";
        const bool written = write(fd_, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        Game::Pause(kFrames);
        return written;
    }
    bool Hat(int value) { return Send("hat 0 " + std::to_string(value)); }
    bool Axis(int axis, int value) { return Send("axis " + std::to_string(axis) + " " + std::to_string(value)); }
    bool Button(int button, bool held) { return Send("button " + std::to_string(button) + (held ? " 1" : " 0")); }

private:
    // Waits (up to 20 seconds) until the game reads the pipe.
    bool Connect()
    {
        for (int tries = 0; fd_ < 0 && tries < 400; ++tries) {
            fd_ = open(path_.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd_ < 0 && errno == ENXIO) Game::Pause(0.05);
        }
        if (fd_ >= 0) fcntl(fd_, F_SETFL, 0);
        return fd_ >= 0;
    }

    std::string path_;
    int fd_ = -1;
};

// The game on sdl12-compat with the virtual pad, plugged in at start or not.
std::vector<std::string> GameWithPad(const PadScript& script, bool pluggedAtStart)
{
    // A game built with AddressSanitizer wants its runtime first among the libraries.
    const char* asanOptions = std::getenv("ASAN_OPTIONS");
    return {"env",
            std::string("ASAN_OPTIONS=") + (asanOptions ? asanOptions : "") + ":verify_asan_link_order=0",
            "LD_LIBRARY_PATH=" SDL12_COMPAT_DIR,
            "LD_PRELOAD=" VIRTUAL_PAD_LIBRARY,
            "VIRTUAL_PAD_PIPE=" + script.Path(),
            std::string("VIRTUAL_PAD_PLUGGED=") + (pluggedAtStart ? "1" : "0"),
            "SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS=1",
            KRUMMBOLT_PROGRAM};
}

class GamePad : public testing::Test {
protected:
    void SetUp() override
    {
        StageFont();
        StageBackground();
        level.Write("lvl1.txt");
    }
    // Whether the screen shows the player at (x, 1), with changes.
    double PlayerAt(Game& game, int x, const std::string& name, int lives = 3)
    {
        return ScreenMismatch(game, ComposeScreen(BoardText(level.Drawn(x, 1), lives, 0)), name);
    }

    Fixture level = Fixture::Corridor();
    PadScript pad;
};

// Each value that should give a step is held until the screen shows it. Those that
// should not are checked by where the player stands after the next real step: a value
// that wrongly gave a step would leave him a square further on.
TEST_F(GamePad, TheDpadAndTheStickWalkWithTheStickDeadZoneAndHysteresis)
{
    Game game(GameWithPad(pad, true));
    ASSERT_TRUE(game.WaitForWindow());
    ASSERT_TRUE(pad.Hat(kHatRight));
    EXPECT_LT(PlayerAt(game, 2, "dpad_right"), kSameCell);
    pad.Hat(kHatRight | kHatDown);  // down, newly taken, is a wall: no step
    pad.Hat(0);

    pad.Axis(0, 3000);    // resting
    pad.Axis(0, 12000);   // between the zones from rest: not yet pushed
    pad.Axis(0, 0);
    pad.Axis(0, 20000);   // pushed: one step
    EXPECT_LT(PlayerAt(game, 3, "stick_pushed"), kSameCell);
    pad.Axis(0, 12000);   // trembling back, still pushed
    pad.Axis(0, 19000);   // no new step
    pad.Axis(0, 4000);    // back at rest
    pad.Axis(0, 17000);   // pushed again
    EXPECT_LT(PlayerAt(game, 4, "stick_pushed_again"), kSameCell);
    pad.Axis(0, 0);
    pad.Axis(1, 30000);   // down into the wall
    pad.Axis(1, 0);
    pad.Axis(0, -20000);  // to the left
    EXPECT_LT(PlayerAt(game, 3, "stick_left"), kSameCell);
    pad.Axis(0, 0);

    pad.Hat(kHatLeft);
    EXPECT_LT(PlayerAt(game, 2, "dpad_left"), kSameCell);
    pad.Hat(0);
    EXPECT_TRUE(testing_support::Contains(testing_support::ReadLog(), "Gamepad Virtual test pad OK"))
        << testing_support::ReadLog();
    EXPECT_EQ(game.CloseWithAltF4(kPrompt), 0);
}

// A lays a bomb under the player, who stays on it and loses a life; Back leaves the
// game (the game-over screen follows), and Start goes on from there as Return does,
// which ends the program. Each button is held until the game has answered it.
TEST_F(GamePad, ALaysABombBackLeavesAndStartGoesOn)
{
    Game game(GameWithPad(pad, true));
    ASSERT_TRUE(game.WaitForWindow());
    ASSERT_TRUE(pad.Button(kButtonA, true));
    EXPECT_LT(PlayerAt(game, 1, "bomb", 2), kSameCell);
    pad.Button(kButtonA, false);

    pad.Button(kButtonBack, true);
    EXPECT_LT(ScreenMismatch(game, WaitingScreens(GameOverWords()), "back", kFirstWordsRow, kLastWordsRow), kSameCell);
    pad.Button(kButtonBack, false);
    EXPECT_EQ(game.WaitForExit(0.5), -1) << "the game-over screen waits for a key";
    pad.Button(kButtonStart, true);
    EXPECT_EQ(game.WaitForExit(kPrompt), 0);
}

// A pad plugged in while the game runs is picked up at the next start: until then
// it moves nothing, and the keyboard plays on.
TEST_F(GamePad, APadPluggedInWhileTheGameRunsWaitsForTheNextStart)
{
    for (bool restarted : {false, true}) {
        SCOPED_TRACE(restarted ? "next start" : "plugged in while running");
        std::remove("Log.txt");
        Game game(GameWithPad(pad, restarted));
        ASSERT_TRUE(game.WaitForWindow());
        ASSERT_TRUE(pad.Send("plug"));
        pad.Hat(kHatRight);  // held: a pad the game uses steps once
        game.Type("Right");
        EXPECT_LT(PlayerAt(game, restarted ? 3 : 2, "plugged_later"), kSameCell);
        pad.Hat(0);
        EXPECT_EQ(testing_support::Contains(testing_support::ReadLog(), "Gamepad"), restarted)
            << testing_support::ReadLog();
        EXPECT_EQ(game.CloseWithAltF4(kPrompt), 0);
    }
}

}  // namespace
