// SPDX-License-Identifier: Zlib
// The level editor's frame rate while it is painted on (krummbolt --edit): the real
// editor at the game's 25 frames a second, its left button held and the pointer moved
// across the board every frame (SDL's own pointer, warped), a new stroke every second,
// so that every frame paints and lays an undo step now and then. Figure: the time from
// one frame to the next, its 99th percentile over 10 s, against the floor of the same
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
    EditorSession session(std::nullopt);
    if (session.Open() != 0) {
        std::fprintf(stderr, "no window or font\n");
        return 1;
    }
    const std::vector<double> idle = FrameIntervals(session, false);
    const std::vector<double> painting = FrameIntervals(session, true);
    Print("nobody at the mouse", idle);
    Print("painting", painting);
    bench::ReportTarget("Editor: time from frame to frame while painting, 99th percentile", "ms",
                        bench::Percentile(painting, 99), bench::Percentile(idle, 99), 1.1);
    return 0;
}
