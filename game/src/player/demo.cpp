// SPDX-License-Identifier: Zlib
#include "demo.h"

#include "bot.h"

#include <veltrix/veltrix.h>

namespace {

// How long a demo shows a screen that waits for a key: two seconds at 25 frames a second.
constexpr int kDemoPauseFrames = 50;

bool demoRunning = false;

// The demo's player. It keeps its plan between frames, so there is one for the run.
Bot& DemoBot()
{
    static Bot bot;
    return bot;
}

}  // namespace

void StartDemo() { demoRunning = true; }

std::string GameCaption()
{
    const std::string caption = "Krummbolt v1,41";
    return demoRunning ? caption + " (demo)" : caption;
}

bool EndsDemo(int pressed) { return demoRunning && pressed != KeyNone; }

int TurnKey(int pressed) { return demoRunning ? DemoBot().NextKey() : pressed; }

bool PauseOver(int pressed, int framesWaited)
{
    return pressed != KeyNone || (demoRunning && framesWaited >= kDemoPauseFrames);
}
