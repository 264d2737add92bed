// SPDX-License-Identifier: Zlib
// The engine's frame loop against the floor of a bare SDL loop, per renderer:
// the CPU time of an empty frame, and at the 25 FPS limit the frame intervals and
// the CPU use. Run on an X display (./run bench starts Xvfb when there is none).
#include "bench_support.h"

#include <veltrix/veltrix.h>

#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

const int kPeriodMs = 40;
const double kMeasureSeconds = 4.0;

struct LoopFigures {
    double meanIntervalMs;
    double p99DeviationMs;
    double cpuPercent;
};

// Runs frame() until kMeasureSeconds have passed, timing the intervals between
// the ends of successive frames and the CPU used meanwhile.
template <typename Frame>
LoopFigures MeasureLoop(Frame frame)
{
    frame();  // settle the first period
    std::vector<double> intervals, deviations;
    double cpuStart = bench::ProcessCpuSeconds();
    double wallStart = bench::WallSeconds();
    double last = wallStart;
    while (last - wallStart < kMeasureSeconds) {
        frame();
        double now = bench::WallSeconds();
        intervals.push_back((now - last) * 1000);
        deviations.push_back(std::fabs((now - last) * 1000 - kPeriodMs));
        last = now;
    }
    double cpu = bench::ProcessCpuSeconds() - cpuStart;
    return {bench::Mean(intervals), bench::Percentile(deviations, 99), 100 * cpu / (last - wallStart)};
}

// The floor: present, clear, sleep to the end of the period, poll one event.
void BareFrame(Renderer renderer, SDL_Surface* screen)
{
    static Uint32 frameEnd = 0;
    if (renderer == Renderer::Software) {
        SDL_Flip(screen);
        SDL_FillRect(screen, nullptr, 0);
    } else {
        SDL_GL_SwapBuffers();
        glClear(GL_COLOR_BUFFER_BIT);
    }
    int wait = kPeriodMs - static_cast<int>(SDL_GetTicks() - frameEnd);
    if (wait > 0) SDL_Delay(wait);
    frameEnd = SDL_GetTicks();
    SDL_Event event;
    SDL_PollEvent(&event);
}

double EmptyFrameCpuMicros(Engine& engine)
{
    const int frames = 300;
    double start = bench::ProcessCpuSeconds();
    for (int i = 0; i < frames; ++i) engine.Update();
    return (bench::ProcessCpuSeconds() - start) / frames * 1e6;
}

void Report(Engine& engine, Renderer renderer, const char* name)
{
    if (!engine.Init(640, 480, 32, SDL_DOUBLEBUF, renderer) || !engine.VideoMode(640, 480)) {
        std::fprintf(stderr, "%s: no window\n", name);
        return;
    }
    engine.SetFPSLimit(0);
    double emptyFrame = EmptyFrameCpuMicros(engine);

    engine.SetFPSLimit(1000 / kPeriodMs);
    LoopFigures figures = MeasureLoop([&] { engine.Update(); });
    SDL_Surface* screen = SDL_GetVideoSurface();
    LoopFigures floor = MeasureLoop([&] { BareFrame(renderer, screen); });

    std::fprintf(stderr,
                 "%-8s empty frame (no limit): %.1f us CPU\n"
                 "%-8s at 25 FPS: engine mean interval %.2f ms, p99 deviation from 40 ms %.2f ms, "
                 "CPU %.2f%% of a core\n"
                 "%-8s at 25 FPS: floor  mean interval %.2f ms, p99 deviation from 40 ms %.2f ms, "
                 "CPU %.2f%% of a core\n",
                 name, emptyFrame, name, figures.meanIntervalMs, figures.p99DeviationMs,
                 figures.cpuPercent, name, floor.meanIntervalMs, floor.p99DeviationMs,
                 floor.cpuPercent);
    bench::ReportTarget(std::string(name) + " frame loop: CPU at 25 FPS", "% of a core", figures.cpuPercent,
                        floor.cpuPercent, 1.2);
}

}  // namespace

int main()
{
    setenv("SDL_VIDEODRIVER", "x11", 1);
    Engine engine;  // its log goes to Log.txt in the working directory; figures to stderr
    Report(engine, Renderer::Software, "Software");
    Report(engine, Renderer::OpenGL, "OpenGL");
    return 0;
}
