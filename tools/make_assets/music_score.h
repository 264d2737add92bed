// SPDX-License-Identifier: Zlib
// The game's music, written as text: a score names its voices (a wave with the effects'
// envelope and duty), fills patterns with their notes, and plays the patterns in order.
// The sequencer turns every note into a voice of the synthesizer, so a track is mixed
// as the effects are, the same byte for byte at every build.
//
//     # comment (also after a line's words; a "#" within a word is a sharp)
//     title First levels
//     tempo 125                  beats (quarter notes) a minute
//     voice lead square 9 2 40 25     name, wave, volume %, attack ms, release ms, duty %
//     pattern verse
//     lead e5/8 g5/8 c6/4 r/2 |  a note (or r, a rest), / and its length: 1, 2, 4, 8
//     lead c6>c5/4. ...          or 16, a dot for half as long again; from>to slides
//     end
//     song verse verse           the patterns in the order played
//
// A "|" between notes marks a bar for the reader and means nothing. Waves: square,
// triangle, noise, metal. Notes: a letter, # or b, an octave (c4 is
// middle C; for noise the pitch is the hiss's clock, higher brighter). Within a pattern
// every voice lasts as long (a voice not named is silent); a voice's notes may take
// several lines. The track lasts the song's notes exactly, so that it loops in time.
#ifndef KRUMMBOLT_TOOLS_MUSIC_SCORE_H
#define KRUMMBOLT_TOOLS_MUSIC_SCORE_H

#include "sound_synth.h"

#include <cstdint>
#include <string>
#include <vector>

// A score read: its title, every note as a synthesizer voice, and its length.
struct Score {
    std::string title;
    std::vector<Voice> notes;
    int lengthMs = 0;
};

// Reads the score file at path; false, with a message naming the file and line, when
// it is malformed.
bool ReadScore(const std::string& path, Score& score, std::string& error);

// The score's samples at rate per second: exactly its length, the last notes' release
// included, so that its end runs into its start.
std::vector<std::int16_t> PlayScore(const Score& score, int rate);

#endif
