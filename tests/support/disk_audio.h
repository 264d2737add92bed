// SPDX-License-Identifier: Zlib
// Sound read back: SDL's disk audio driver writes what the mixer plays to a file, at
// the pace of a real device, in the engine's mixer format (44.1 kHz, 16-bit stereo).
// Both SDL 1.2 libraries have it, under the same names.
#ifndef VELTRIX_DISK_AUDIO_H
#define VELTRIX_DISK_AUDIO_H

#include <veltrix/veltrix.h>

#include <functional>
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

// The fields of a PCM WAV file's header: the mixer's own format unless changed.
struct WavHeader {
    unsigned format = 1;  // PCM
    unsigned channels = 2;
    unsigned long rate = kAudioFramesPerSecond;
    unsigned bits = 16;
    long blockAlign = -1;  // -1: channels times bytes a sample
    long long dataBytes = -1;  // -1: the length of the samples given
};
// A WAV file of a "fmt " chunk with the header's fields and a "data" chunk with the
// samples (little-endian bytes), after the chunks in before (whole chunks' bytes).
std::string WavBytes(const WavHeader& header, const std::string& samples, const std::string& before = "");
// A RIFF chunk: its four-letter name, its length and body.
std::string RiffChunk(const std::string& id, const std::string& body);

// Writes a WAV file in the mixer's own format holding millis milliseconds of a
// constant level: played at full volume, it adds exactly level to every sample it
// overlaps, so the output's peak tells which sounds played together.
void WriteLevelWav(const std::string& path, int millis, int level);

// Runs the engine's frames (Update) for about millis milliseconds.
void RunFramesFor(Engine& engine, int millis);

// Runs frame() over and over until the output has grown by millis milliseconds of
// sound, and returns what it grew by. The sound is counted, not the clock: on a loaded
// machine the mixer's thread may fall behind the clock, and a stretch of time would
// then hold less sound than the test listens to. An output that stops growing ends it
// after ten times millis.
std::vector<int> ListenWhile(int millis, const std::function<void()>& frame);

}  // namespace testing_support

#endif
