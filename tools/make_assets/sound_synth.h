// SPDX-License-Identifier: Zlib
// A small sound-chip synthesizer: square, triangle and noise voices with pitch slides and
// envelopes, mixed into 16-bit mono samples and written as WAV files. Everything is
// integer arithmetic and the noise is a fixed-seed shift register, so the same voices
// give the same bytes on every build and machine.
#ifndef KRUMMBOLT_TOOLS_SOUND_SYNTH_H
#define KRUMMBOLT_TOOLS_SOUND_SYNTH_H

#include <cstdint>
#include <string>
#include <vector>

// What a voice sounds like.
enum class Wave {
    Square,     // a pulse wave; its duty sets how hollow or thin it sounds
    Triangle,   // a soft, flute-like ramp up and down, for bass lines
    Noise,      // hiss from a 15-bit shift register clocked at the voice's pitch
    MetalNoise  // the same register cut short to a 93-step loop: a ringing, metallic buzz
};

// One voice of an effect. Its pitch slides in a straight line from fromHz to toHz over
// its length (for noise the pitch is the register's clock rate: higher is brighter).
// Its loudness rises over attackMs to volume and falls away over the last releaseMs.
struct Voice {
    Wave wave;
    int startMs;      // from the start of the effect
    int lengthMs;
    int fromHz;
    int toHz;
    int volume;       // peak, in percent of full scale
    int attackMs;
    int releaseMs;
    int dutyPercent;  // the square's high part; ignored by the others
};

// The voices mixed into samples at rate per second, as long as the last voice lasts;
// sums beyond 16 bits are held at full scale.
std::vector<std::int16_t> Synthesize(const std::vector<Voice>& voices, int rate);

// Writes bytes as the file at path; whole or not at all.
bool WriteWholeFile(const std::string& path, const std::string& bytes);

// Writes samples as a 16-bit PCM mono WAV file at rate; whole or not at all.
bool WriteWav(const std::string& path, const std::vector<std::int16_t>& samples, int rate);

#endif
