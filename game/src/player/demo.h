// SPDX-License-Identifier: Zlib
// The demo (krummbolt --demo): the bot plays from level 1 on in the real frame loop,
// its keys reaching the turn as a player's do; the screens that wait for a key go on by
// themselves after about two seconds, and any key of a person's ends the demo. Outside
// a demo every function here leaves the game as it is.
#ifndef KRUMMBOLT_DEMO_H
#define KRUMMBOLT_DEMO_H

#include <string>

// Makes this run a demo; called before the game starts.
void StartDemo();

// The window's caption, which says when the run is a demo.
std::string GameCaption();

// Whether a person's key (a code of Engine::KeyPressed) ends the demo: any key does
// while a demo runs, none outside one.
bool EndsDemo(int pressed);

// The key this turn acts on: the person's outside a demo, the bot's in one.
int TurnKey(int pressed);

// Whether a screen that waits for a key is over in this frame of its wait (counted
// from 0): a key ends it, and in a demo so does the time the watcher is given to read it.
bool PauseOver(int pressed, int framesWaited);

#endif
