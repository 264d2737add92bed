// SPDX-License-Identifier: Zlib
// Music for the tests: short Ogg Vorbis tracks made with the game's own synthesizer and
// encoder, a track's samples decoded as a player's decoder gives them, and a measure
// of how well the mixer's output follows them.
#ifndef VELTRIX_MUSIC_TRACKS_H
#define VELTRIX_MUSIC_TRACKS_H

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

// The rate the test tracks, and the game's on the desktop, are encoded at: the mixer's.
constexpr int kTrackRate = 44100;

// Writes an Ogg Vorbis file of millis milliseconds of a steady triangle tone of hz at
// volume percent of full scale: without an envelope, so that a tone whose period fits
// the length a whole number of times runs on over its loop point unbroken.
void WriteToneTrack(const std::string& path, int millis, int hz, int volume);

// The mono samples of an Ogg Vorbis file, as libvorbisfile decodes them; empty when
// it cannot.
std::vector<std::int16_t> DecodeTrack(const std::string& path);

// How well output (left-channel samples at the mixer's rate) follows the track (begun
// somewhere in its first `within` samples): the best normalised correlation, from -1
// to 1, of a stretch of the output with the track at each start. Near 1 when the
// output is the track, at any volume.
double TrackMatch(const std::vector<int>& output, const std::vector<std::int16_t>& track, long within);

// The root mean square of samples[from, from + count).
double Rms(const std::vector<int>& samples, long from, long count);

}  // namespace testing_support

#endif
