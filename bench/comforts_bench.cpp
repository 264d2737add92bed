// SPDX-License-Identifier: Zlib
// The game at its 25 FPS in a window two and three times larger and fullscreen,
// against the same game in its 1x window, in each renderer: magnifying the picture may
// cost at most 1.3 times the 1x CPU. The fullscreen factor depends on the X screen
// (./run bench gives it 1920 x 1080: twice, with bars). Only this process's CPU is
// counted, not the X server's.
#include "bench_support.h"
#include "game_bench_support.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace {

constexpr double kSeconds = 2.0;
constexpr int kRounds = 5;     // each size measured this often, the sizes in turn
constexpr int kWarmUp = 25;    // frames after a change of size (new GL context: shaders)
constexpr double kBound = 1.3;

// Share of a core the game takes at 25 FPS in the window as it is now.
double GamePercent(Texture* background)
{
    bench::StartLevel();
    auto turn = [&] {
        PlayTurn(background);
        engine.Update();
    };
    for (int frame = 0; frame < kWarmUp; ++frame) turn();
    return bench::CpuPercent(turn, kSeconds);
}

// The window's size through the application's own means: the start scale is read
// again from VELTRIX_SCALE.
void SetScale(int scale)
{
    setenv("VELTRIX_SCALE", std::to_string(scale).c_str(), 1);
    engine.EnableComforts({});
}

// Alt+Enter, as the player presses it, taken by a frame once the queue is empty.
void ToggleFullscreen()
{
    SDL_Event event = {};
    for (int frame = 0; frame < 100; ++frame) {
        SDL_PumpEvents();
        if (SDL_PeepEvents(&event, 1, SDL_PEEKEVENT, SDL_ALLEVENTS) == 0) break;
        engine.Update();
    }
    event = SDL_Event();
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = SDLK_RETURN;
    event.key.keysym.mod = KMOD_LALT;
    SDL_PushEvent(&event);
    engine.Update();
}

// The window sizes measured, 0 standing for fullscreen.
const int kSizes[] = {1, 2, 3, 0};

void UseSize(int size)
{
    if (size == 0) {
        SetScale(1);
        ToggleFullscreen();
    } else {
        SetScale(size);
    }
}

void LeaveSize(int size)
{
    if (size == 0) ToggleFullscreen();
}

std::string SizeName(int size)
{
    if (size != 0) return std::to_string(size) + "x window";
    SDL_Surface* video = SDL_GetVideoSurface();
    return "fullscreen " + std::to_string(video->w) + "x" + std::to_string(video->h);
}

// The sizes in turn, kRounds times, so that a change in the machine's load falls on
// all of them; the least CPU seen for each size is its figure.
void Report(const char* name, Texture* background)
{
    std::map<int, double> least;
    std::map<int, std::string> names;
    for (int round = 0; round < kRounds; ++round)
        for (int size : kSizes) {
            UseSize(size);
            double percent = GamePercent(background);
            least[size] = round == 0 ? percent : std::min(least[size], percent);
            names[size] = SizeName(size);
            LeaveSize(size);
        }
    const std::string prefix = std::string(name) + " game at 25 FPS (CPU), ";
    for (int size : kSizes)
        if (size != 1)
            bench::ReportTarget(prefix + names[size] + " against 1x", "% of a core", least[size], least[1], kBound);
}

}  // namespace

int main()
{
    engine.EnableComforts({});
    if (!bench::OpenGameWindow()) return 1;
    engine.SetFPSLimit(25);
    Texture* background = LoadIMG("tlo.png", "");
    Report("Software", background);
    if (!engine.ChangeRenderer(Renderer::OpenGL)) {
        std::fprintf(stderr, "no OpenGL window\n");
        return 1;
    }
    Report("OpenGL", background);
    delete background;
    return 0;
}
