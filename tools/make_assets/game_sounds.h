// SPDX-License-Identifier: Zlib
// The designs of the game's sound effects, which make_assets writes as WAV files.
#ifndef KRUMMBOLT_TOOLS_GAME_SOUNDS_H
#define KRUMMBOLT_TOOLS_GAME_SOUNDS_H

#include "sound_synth.h"

#include <vector>

// The rate the effects are written at: plenty for a sound chip's voices, and half the
// bytes of CD quality for the page to download.
constexpr int kSoundRate = 22050;

// One effect: the file the game loads it from and the voices that make it.
struct SoundEffect {
    const char* file;
    std::vector<Voice> voices;
};

// Every effect of the game.
const std::vector<SoundEffect>& GameSounds();

#endif
