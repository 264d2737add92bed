// SPDX-License-Identifier: Zlib
#include "game_harness.h"

#include "test_support.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>

namespace e2e {

using testing_support::Xdotool;

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// How many times longer every wait for the program is: under an emulator (an arm64
// build under qemu-user) the game and its OpenGL run several times slower, and a wait
// that is generous on the machine's own code is not there.
#ifdef E2E_WAIT_SCALE
constexpr double kWaitScale = E2E_WAIT_SCALE;
#else
constexpr double kWaitScale = 1;
#endif

// Read from a clock that never runs backwards, so a change of the system time cannot stretch or
// cut a wait; only differences between two readings mean anything.
double Now()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}


void Copy(const std::string& name)
{
    // Tests stage the same file again for each of their cases, and without overwriting, copy_file
    // would throw on the second.
    std::filesystem::copy_file(std::string(KRUMMBOLT_STAGE_DIR) + "/" + name, name,
                               std::filesystem::copy_options::overwrite_existing);
}

// The channel shift of a colour mask (0xff0000 gives 16).
int ShiftOf(unsigned long mask)
{
    // Testing mask first ends the loop for a mask of 0, which has no set bit to stop at and gives
    // 0; 0xff00 gives 8.
    int shift = 0;
    while (mask && !(mask & 1)) mask >>= 1, ++shift;
    return shift;
}

}  // namespace

const char* const kGameCaption = "Krummbolt v1,41";
const char* const kDemoCaption = "Krummbolt v1,41 (demo)";

void StageFont() { Copy("font.png"); }
void StageBackground() { Copy("tlo.png"); }

void StageSounds()
{
    for (const auto& entry : std::filesystem::directory_iterator(KRUMMBOLT_STAGE_DIR))
        if (entry.path().extension() == ".wav") Copy(entry.path().filename());
}

Game::Game() : Game(std::vector<std::string>{KRUMMBOLT_PROGRAM}) {}

Game::Game(const std::vector<std::string>& command, std::string caption) : caption_(std::move(caption))
{
    std::vector<char*> argv;
    // The pointers lead into command's own strings, which stay alive until the child has called
    // execvp.
    for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    startedAt_ = Now();
    pid_ = fork();
    if (pid_ == 0) {
        setpgid(0, 0);  // a launcher's children go with it when the test ends
        execvp(argv[0], argv.data());
        // Reached only when execvp failed. _exit skips the exit handlers and buffered output the
        // child inherited from the test process, and WaitForExit then reports 127.
        _exit(127);
    }
    if (pid_ > 0) setpgid(pid_, pid_);  // whichever of the two runs first
}

Game::~Game()
{
    // A wait of 0 still polls once. It also gives -1 for a program ended by a signal, but by then
    // pid_ is -1, so the second test keeps kill away from a process already reaped.
    if (WaitForExit(0) == -1 && pid_ > 0) {
        // The negative number signals the whole process group, so a launcher's children die too;
        // waitpid then collects the direct child.
        kill(-pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

bool Game::WaitForWindow(double seconds)
{
    // With a scale of 4 the default 20 seconds become 80. The search runs at least once, and
    // window_ keeps what it found for clicks and screenshots.
    const double deadline = Now() + seconds * kWaitScale;
    while (!(window_ = testing_support::FindTopLevelWindow(caption_, kWidth, kHeight)) && Now() < deadline) Pause(0.1);
    return window_ && testing_support::GiveKeyboard(window_);
}

bool Game::LoseFocus()
{
    return testing_support::TakeKeyboardAway();
}

bool Game::RegainFocus()
{
    return window_ && testing_support::GiveKeyboard(window_);
}

void Game::Type(const std::string& keys)
{
    // xdotool spaces the keys by 150 ms, over three frames at 25 a second; the pause below gives
    // the last key the same time.
    Xdotool("key --delay 150 " + keys);
    Pause(0.15);
}

void Game::Click(int x, int y)
{
    Xdotool("mousemove --window " + std::to_string(window_) + " " + std::to_string(x) + " " + std::to_string(y) +
            " click 1");
    Pause(0.15);
}

void Game::Drag(int fromX, int fromY, int toX, int toY)
{
    const auto moveTo = [this](int x, int y) {
        Xdotool("mousemove --window " + std::to_string(window_) + " " + std::to_string(x) + " " + std::to_string(y));
        Pause(0.1);
    };
    moveTo(fromX, fromY);
    Xdotool("mousedown 1");
    constexpr int kSteps = 3;
    // Multiplying before dividing makes the last step land exactly on the target: a distance of
    // 100 goes 33, 66, 100.
    for (int step = 1; step <= kSteps; ++step)
        moveTo(fromX + (toX - fromX) * step / kSteps, fromY + (toY - fromY) * step / kSteps);
    Xdotool("mouseup 1");
    Pause(0.15);
}

int Game::CloseWithAltF4(double seconds)
{
    Xdotool("keydown Alt_L keydown F4");
    const int exitCode = WaitForExit(seconds);
    // Released even when the program is gone or the wait ran out, since the X server would
    // otherwise hold both keys down for whatever runs next.
    Xdotool("keyup F4 keyup Alt_L");
    return exitCode;
}

void Game::Pause(double seconds)
{
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

RgbaImage Game::Screenshot()
{
    RgbaImage picture(kWidth, kHeight);
    Display* display = XOpenDisplay(nullptr);
    if (!display) return picture;
    XImage* image = XGetImage(display, window_, 0, 0, kWidth, kHeight, AllPlanes, ZPixmap);
    if (image) {
        // With masks 0xff0000, 0xff00 and 0xff, the pixel 0x123456 splits into 0x12, 0x34 and
        // 0x56.
        const int rs = ShiftOf(image->red_mask), gs = ShiftOf(image->green_mask), bs = ShiftOf(image->blue_mask);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                unsigned long p = XGetPixel(image, x, y);
                picture.Set(x, y, (p & image->red_mask) >> rs, (p & image->green_mask) >> gs,
                            (p & image->blue_mask) >> bs);
            }
        }
        XDestroyImage(image);
    }
    XCloseDisplay(display);
    return picture;
}

int Game::WaitForExit(double seconds)
{
    if (pid_ <= 0) return -1;
    const double deadline = Now() + seconds * kWaitScale;
    do {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            // A reaped process number may be reused by the system, so it is forgotten here; the
            // exit code is therefore given once, and later calls return -1 at once.
            pid_ = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        Pause(0.02);
    } while (Now() < deadline);
    return -1;
}

double Game::Age() const { return Now() - startedAt_; }

double ScreenMismatch(Game& game, const std::vector<RgbaImage>& expected, const std::string& name, int firstRow,
                      int lastRow, double seconds)
{
    return ScreenMismatch(game, [&game] { return game.Screenshot(); }, expected, name, firstRow, lastRow, seconds);
}

double ScreenMismatch(Game& game, const std::function<RgbaImage()>& screenshot, const std::vector<RgbaImage>& expected,
                      const std::string& name, int firstRow, int lastRow, double seconds)
{
    // Counted from this call, not from the program's start: at age 12 with 5 seconds and a scale
    // of 1, it gives up after 17.
    const double deadline = game.Age() + seconds * kWaitScale;
    for (;;) {
        const RgbaImage shot = screenshot();
        // Larger than any real difference, so the first picture becomes the nearest; expected must
        // hold at least one.
        double best = 1e9;
        size_t nearest = 0;
        for (size_t i = 0; i < expected.size(); ++i) {
            const double worst = WorstCellDifference(shot, expected[i], firstRow, lastRow);
            if (worst < best) best = worst, nearest = i;
        }
        // Tested after the comparison, so even a late call judges one screenshot. The pictures are
        // kept on a match as well.
        if (best < kSameCell || game.Age() > deadline) {
            Keep(shot, name + "_screen.png");
            Keep(expected[nearest], name + "_expected.png");
            std::fprintf(stderr, "%s: worst cell differs by %.1f\n", name.c_str(), best);
            return best;
        }
        Game::Pause(0.05);
    }
}

double ScreenMismatch(Game& game, const RgbaImage& expected, const std::string& name)
{
    return ScreenMismatch(game, std::vector<RgbaImage>{expected}, name);
}

}  // namespace e2e
