// SPDX-License-Identifier: Zlib
// The demo (krummbolt --demo): the bot plays from level 1 on in the real frame loop,
// its keys reaching the turn as a player's do; the screens that wait for a key go on by
// themselves after about two seconds, a level the bot finds no way through is given up
// with a screen of its own, and any key of a person's ends the demo. Outside a demo
// every function here leaves the game as it is.
#ifndef KRUMMBOLT_DEMO_H
#define KRUMMBOLT_DEMO_H

#include <veltrix/veltrix.h>

#include <string>

// Makes this run a demo; called before the game starts.
void StartDemo();

// Whether this run is a demo.
bool DemoRuns();

// The window's caption, which says when the run is a demo.
std::string GameCaption();

// Whether the event of this frame (Engine::event) is a person's key that ends the demo:
// any key does while a demo runs, a modifier or a function key too, which give no key
// code; none outside a demo.
bool EndsDemo(const SDL_Event& event);

// The key this turn acts on: the person's outside a demo, the bot's in one.
int TurnKey(int pressed);

// Whether a screen that waits for a key is over in this frame of its wait (counted
// from 0): a key ends it (in a demo any key, as EndsDemo says), and in a demo so does the
// time the watcher is given to read it.
bool PauseOver(int pressed, const SDL_Event& event, int framesWaited);

// The most turns the demo plays one level before it gives the level up: ten minutes at
// 25 frames a second, the level checker's limit for one run of the bot. The bot's
// slowest of 1000 runs on each of the slowest shipped levels took 4123 frames, deaths
// and fresh starts of the level included.
constexpr int kDemoLevelFrames = 15000;

// Whether the demo gives level `level` up in this turn, which it counts (the turns of a
// level go on across its fresh starts after a death): when its bot sees no way to the
// exit, once the board has been shown for a while, or after kDemoLevelFrames turns on
// the level. Never outside a demo.
bool DemoGivesUp(int level);

#endif
