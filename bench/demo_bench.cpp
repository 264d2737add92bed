// SPDX-License-Identifier: Zlib
// The demo's frame rate: the game played by its bot (krummbolt --demo) in the real loop,
// at the game's 25 frames a second, on the busiest shipped level, started again whenever
// it ends. The bot thinks inside the turn, so its thinking must fit in the frame beside
// the drawing. Figure: the time from one turn to the next, its 99th percentile over
// 20 s, against the floor of the same loop for 20 s with nobody at the keys (the frame
// limit's 40 ms and whatever the machine adds to it); the screens that wait are left out.
// Run on an X display (./run bench starts Xvfb).
#include "bench_support.h"
#include "demo.h"
#include "game_bench_support.h"

#include <cstdio>
#include <vector>

namespace {

constexpr double kSeconds = 20;

// The milliseconds from each turn to the next over kSeconds of the game loop, from a
// fresh start of the level; the turns that a screen waited in are left out.
std::vector<double> TurnIntervals(Texture* background)
{
    bench::StartLevel();
    std::vector<double> intervals;
    const double start = bench::WallSeconds();
    double last = start;
    while (last - start < kSeconds) {
        if (game.gameOver) bench::StartLevel();
        const int level = game.level;
        const bool playing = game.lives > 0;  // else the death screen waits
        PlayTurn(background);
        engine.Update();
        const double now = bench::WallSeconds();
        if (playing && game.level == level) intervals.push_back((now - last) * 1000);
        last = now;
    }
    return intervals;
}

void Print(const char* name, const std::vector<double>& intervals)
{
    std::fprintf(stderr, "%s: %zu turns, from turn to turn: mean %.2f ms, 99th percentile %.2f ms, most %.2f ms\n",
                 name, intervals.size(), bench::Mean(intervals), bench::Percentile(intervals, 99),
                 bench::Percentile(intervals, 100));
}

}  // namespace

int main()
{
    if (!bench::OpenGameWindow()) return 1;
    Texture* background = LoadIMG("tlo.png", "");
    engine.SetFPSLimit(25);
    const std::vector<double> idle = TurnIntervals(background);
    StartDemo();
    const std::vector<double> demo = TurnIntervals(background);
    Print("nobody at the keys", idle);
    Print("the demo", demo);
    bench::ReportTarget("Demo: time from turn to turn, 99th percentile", "ms", bench::Percentile(demo, 99),
                        bench::Percentile(idle, 99), 1.1);
    delete background;
    return 0;
}
