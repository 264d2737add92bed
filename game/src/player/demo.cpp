// SPDX-License-Identifier: Zlib
#include "demo.h"

#include "bot.h"

#include <veltrix/veltrix.h>

namespace {

// How long a demo shows a screen that waits for a key: two seconds at 25 frames a second.
constexpr int kDemoPauseFrames = 50;

// How long the board of a level the bot sees no way through is shown before the demo
// says so.
constexpr int kNoWayShownFrames = kDemoPauseFrames;

bool demoRunning = false;
int watchedLevel = -1;  // the level whose turns turnsOnLevel counts
int turnsOnLevel = 0;

// The demo's player. It keeps its plan between frames, so there is one for the run.
Bot& DemoBot()
{
    static Bot bot;
    return bot;
}

// Whether an event is a key pressed. The classic SDL 1.2 gives a press of Caps Lock or
// Num Lock that turns the lock off as a release, and drops the real releases of those
// two keys.
bool KeyWasPressed(const SDL_Event& event)
{
    if (event.type == SDL_KEYDOWN) return true;
    if (event.type != SDL_KEYUP) return false;  // the event's key fields hold nothing then
    const SDLKey sym = event.key.keysym.sym;
    return sym == SDLK_CAPSLOCK || sym == SDLK_NUMLOCK;
}

}  // namespace

void StartDemo() { demoRunning = true; }

bool DemoRuns() { return demoRunning; }

std::string GameCaption()
{
    const std::string caption = "Krummbolt v1,41";
    return demoRunning ? caption + " (demo)" : caption;
}

bool EndsDemo(const SDL_Event& event) { return demoRunning && KeyWasPressed(event); }

int TurnKey(int pressed) { return demoRunning ? DemoBot().NextKey() : pressed; }

bool PauseOver(int pressed, const SDL_Event& event, int framesWaited)
{
    return pressed != KeyNone || EndsDemo(event) || (demoRunning && framesWaited >= kDemoPauseFrames);
}

bool DemoGivesUp(int level)
{
    if (!demoRunning) return false;
    if (level != watchedLevel) {
        watchedLevel = level;
        turnsOnLevel = 0;
    }
    ++turnsOnLevel;
    return turnsOnLevel >= kDemoLevelFrames || (turnsOnLevel > kNoWayShownFrames && DemoBot().SeesNoWay(game));
}
