// SPDX-License-Identifier: Zlib
// Running the real krummbolt program under X for end-to-end tests: staging its files,
// typing keys with xdotool (through the XTEST extension), taking screenshots of its
// window and comparing them with the pictures screen_compose.h composes.
#ifndef KRUMMBOLT_TESTS_GAME_HARNESS_H
#define KRUMMBOLT_TESTS_GAME_HARNESS_H

#include "screen_compose.h"

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace e2e {

// Copies the built font.png and tlo.png into the current folder (the test's own).
void StageFont();
void StageBackground();
// Copies the built game sounds (bomb.wav, burst.wav, ...) into the current folder.
void StageSounds();

// The captions of the game's window, in play and in a demo.
extern const char* const kGameCaption;
extern const char* const kDemoCaption;

// The krummbolt program started in the current folder, in a process group of its own;
// or another command (a program on the PATH and its arguments), such as the installed
// game's launcher or valgrind running the game, whose window has that caption. Under
// an emulator every wait for the program (its window, its exit, a screen) is four
// times as long.
class Game {
public:
    // The built krummbolt.
    Game();
    explicit Game(const std::vector<std::string>& command, std::string caption = kGameCaption);
    ~Game();  // kills whatever the command started if it is still running
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Waits (up to seconds) for the game's 640 x 480 window, found by its caption and
    // size wherever it stands, and gives it the keyboard focus and the pointer, so that
    // typed keys reach it. False when no window appeared.
    bool WaitForWindow(double seconds = 20);
    // Takes the keyboard focus away from the window, and gives it back.
    bool LoseFocus();
    bool RegainFocus();
    // Types keys, xdotool names separated by spaces ("Right space q"), one at a time
    // with a pause longer than a frame between them.
    void Type(const std::string& keys);
    // Clicks the left mouse button at pixel (x, y) of the window. Drag presses it at
    // the first pixel, moves to the second in a few steps a frame or more apart, and
    // lets it go there.
    void Click(int x, int y);
    void Drag(int fromX, int fromY, int toX, int toY);
    // Holds left Alt and F4 until the program ends (up to seconds: the engine reads
    // held keys once a frame, and frames may be slow), then lets both go. The exit
    // code, or -1 when the program is still running.
    int CloseWithAltF4(double seconds);
    // Sleeps for the given seconds.
    static void Pause(double seconds);
    // The window's 640 x 480 pixels as they are on the screen now.
    RgbaImage Screenshot();
    // Waits up to seconds for the program to end: its exit code, or -1 when it is
    // still running (or was ended by a signal).
    int WaitForExit(double seconds);
    // Seconds since the program was started.
    double Age() const;

private:
    std::string caption_;
    pid_t pid_ = -1;
    unsigned long window_ = 0;
    double startedAt_ = 0;
};

// Takes screenshots until one matches any of the expected pictures in rows
// first..last of the text grid, or until the program has had seconds to get there
// (a loaded machine may draw a frame late). Returns how much the last screenshot's
// worst cell differs from the nearest expected picture; the screenshot and that
// picture are kept for a look when the test fails.
double ScreenMismatch(Game& game, const std::vector<RgbaImage>& expected, const std::string& name, int firstRow = 0,
                      int lastRow = 29, double seconds = 5);
double ScreenMismatch(Game& game, const RgbaImage& expected, const std::string& name);
// The same with screenshots taken some other way (from a Wayland compositor, say).
double ScreenMismatch(Game& game, const std::function<RgbaImage()>& screenshot, const std::vector<RgbaImage>& expected,
                      const std::string& name, int firstRow = 0, int lastRow = 29, double seconds = 5);

}  // namespace e2e

#endif
