// SPDX-License-Identifier: Zlib
// The level editor's frame rate (krummbolt --edit) on level 1: the real editor at the
// game's 25 frames a second, while it is painted on (its left button held and the
// pointer moved across the board every frame, SDL's own pointer, warped, a new stroke
// every second, so that every frame paints and lays an undo step now and then), and
// while the bot's run of the check is watched in it. Figures: the time from one frame
// to the next, its 99th percentile over 10 s of each, against the floor of the same
// editor for 10 s with nobody at the mouse. Run on an X display (./run bench starts Xvfb).
#include "bench_support.h"
#include "board.h"
#include "editor_screen.h"

#include <SDL/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr double kSeconds = 10;
constexpr int kStrokeFrames = 25;

void PushKey(SDLKey sym, SDLMod mod, Uint16 unicode)
{
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = sym;
    event.key.keysym.mod = mod;
    event.key.keysym.unicode = unicode;
    SDL_PushEvent(&event);
}

void PushButton(Uint8 type, int x, int y)
{
    SDL_Event event{};
    event.type = type;
    event.button.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = static_cast<Uint16>(x);
    event.button.y = static_cast<Uint16>(y);
    SDL_PushEvent(&event);
}

// The window pixel of board square (x, y), at the middle of its cell.
int PixelOf(int square, int first)
{
    return (first + square) * kEditorCellPixels + kEditorCellPixels / 2;
}

// The milliseconds from each frame to the next over kSeconds, painting or not.
std::vector<double> FrameIntervals(EditorSession& session, bool painting)
{
    std::vector<double> intervals;
    const double start = bench::WallSeconds();
    double last = start;
    for (int frame = 0; last - start < kSeconds; ++frame) {
        if (painting) {
            const int x = PixelOf(frame % kBoardWidth, kBoardColumn);
            const int y = PixelOf((frame / kBoardWidth) % kBoardHeight, kBoardRow);
            if (frame % kStrokeFrames == 0) PushButton(SDL_MOUSEBUTTONDOWN, x, y);
            SDL_WarpMouse(static_cast<Uint16>(x), static_cast<Uint16>(y));
            if (frame % kStrokeFrames == kStrokeFrames - 1) PushButton(SDL_MOUSEBUTTONUP, x, y);
        }
        session.Frame();
        const double now = bench::WallSeconds();
        intervals.push_back((now - last) * 1000);
        last = now;
    }
    return intervals;
}

// Checks the level (Return), starts watching the bot's run of it (Ctrl+W, asked again
// each second until the check has its verdict), and gives the milliseconds from each
// frame of the watch to the next over kSeconds; a key then ends the watch. Empty when
// no watch started within a minute.
std::vector<double> WatchIntervals(EditorSession& session)
{
    PushKey(SDLK_RETURN, KMOD_NONE, '\r');
    for (int frame = 0; !session.Watching(); ++frame) {
        if (frame == 60 * 25) return {};
        if (frame % 25 == 24) PushKey(SDLK_w, KMOD_LCTRL, 'w');
        session.Frame();
    }
    std::vector<double> intervals;
    const double start = bench::WallSeconds();
    double last = start;
    while (session.Watching() && last - start < kSeconds) {
        session.Frame();
        const double now = bench::WallSeconds();
        intervals.push_back((now - last) * 1000);
        last = now;
    }
    PushKey(SDLK_SPACE, KMOD_NONE, ' ');
    while (session.Watching()) session.Frame();
    return intervals;
}

void Print(const char* name, const std::vector<double>& intervals)
{
    std::fprintf(stderr, "%s: %zu frames, from frame to frame: mean %.2f ms, 99th percentile %.2f ms, most %.2f ms\n",
                 name, intervals.size(), bench::Mean(intervals), bench::Percentile(intervals, 99),
                 bench::Percentile(intervals, 100));
}

}  // namespace

int main()
{
    setenv("SDL_VIDEODRIVER", "x11", 1);
    for (const char* file : {"font.png", "tlo.png"})
        std::filesystem::copy_file(std::string(KRUMMBOLT_STAGE_DIR) + "/" + file, file,
                                   std::filesystem::copy_options::overwrite_existing);
    EditorSession session(std::string(KRUMMBOLT_STAGE_DIR) + "/lvl1.txt");
    if (session.Open() != 0) {
        std::fprintf(stderr, "no window or font\n");
        return 1;
    }
    const std::vector<double> idle = FrameIntervals(session, false);
    const std::vector<double> watching = WatchIntervals(session);
    const std::vector<double> painting = FrameIntervals(session, true);
    if (watching.empty()) {
        std::fprintf(stderr, "the check of level 1 gave no run to watch\n");
        return 1;
    }
    Print("nobody at the mouse", idle);
    Print("watching the bot's run", watching);
    Print("painting", painting);
    bench::ReportTarget("Editor: time from frame to frame while the bot's run is watched, 99th percentile", "ms",
                        bench::Percentile(watching, 99), bench::Percentile(idle, 99), 1.1);
    bench::ReportTarget("Editor: time from frame to frame while painting, 99th percentile", "ms",
                        bench::Percentile(painting, 99), bench::Percentile(idle, 99), 1.1);
    return 0;
}
