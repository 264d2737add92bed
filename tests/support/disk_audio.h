// SPDX-License-Identifier: Zlib
// Sound read back: SDL's disk audio driver writes what the mixer plays to a file, at
// the pace of a real device, in the engine's mixer format (44.1 kHz, 16-bit stereo).
// Both SDL 1.2 libraries have it, under the same names.
#ifndef VELTRIX_DISK_AUDIO_H
#define VELTRIX_DISK_AUDIO_H

#include <veltrix/veltrix.h>

#include <string>
#include <vector>

namespace testing_support {

// Audio frames (one sample a channel) a second, and in a millisecond, of the output.
constexpr int kAudioFramesPerSecond = 44100;
constexpr double kAudioFramesPerMilli = kAudioFramesPerSecond / 1000.0;

// Makes SDL play into "audio.raw" in the current folder. Call before audio opens.
void UseDiskAudio();
// Audio frames written to "audio.raw" so far.
long AudioFramesWritten();
// The left channel's samples of "audio.raw" from frame `from` on.
std::vector<int> AudioFrom(long from);
// The first frame of samples that is not silent, counted from the start of samples;
// -1 when all are.
long FirstSound(const std::vector<int>& samples);
// The largest sample of samples[from, from + count).
int PeakOf(const std::vector<int>& samples, long from, long count);

// Writes a WAV file in the mixer's own format holding millis milliseconds of a
// constant level: played at full volume, it adds exactly level to every sample it
// overlaps, so the output's peak tells which sounds played together.
void WriteLevelWav(const std::string& path, int millis, int level);

// Runs the engine's frames (Update) for about millis milliseconds.
void RunFramesFor(Engine& engine, int millis);

}  // namespace testing_support

#endif
