// SPDX-License-Identifier: Zlib
// The game's sound effects: one for each event of a turn a player should hear, and
// for the exit and the end of the game. The player mutes and unmutes with "m".
#ifndef KRUMMBOLT_GAME_SOUNDS_H
#define KRUMMBOLT_GAME_SOUNDS_H

// The key that mutes and unmutes the game's sound.
constexpr int kKeyMute = 'm';

// Opens audio and loads the effects, and the music (game_music.h), from the working
// folder. A game without a sound device, or with a sound file missing, plays on without
// that sound.
void OpenGameSounds();

// Plays the sound of each kind of event the turn's rules noted, once each.
void PlayTurnSounds();

// The exit reached, and the game over.
void PlayExitSound();
void PlayGameOverSound();

#endif
