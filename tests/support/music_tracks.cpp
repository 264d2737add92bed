// SPDX-License-Identifier: Zlib
#include "music_tracks.h"

#include "ogg_vorbis.h"
#include "sound_synth.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <fstream>

namespace testing_support {

// Makes a tone track, decodes a track back to samples, and measures mixer output against them.
// TrackMatch compares shape whatever the volume, while Rms gives the loudness that it ignores.
void WriteToneTrack(const std::string& path, int millis, int hz, int volume)
{
    const Voice tone{Wave::Triangle, 0, millis, hz, hz, volume, 0, 0, 50};
    std::ofstream(path, std::ios::binary) << OggVorbisBytes(Synthesize({tone}, kTrackRate), kTrackRate, 32000, "tone");
}

std::vector<std::int16_t> DecodeTrack(const std::string& path)
{
    OggVorbis_File file;
    std::vector<std::int16_t> samples;
    if (ov_fopen(path.c_str(), &file) != 0) return samples;
    char buffer[8192];
    int section = 0;
    // ov_read returns bytes, hence got / 2 samples. Zero at the end or a negative error stops the
    // loop, keeping what was decoded so far.
    for (long got; (got = ov_read(&file, buffer, sizeof buffer, 0, 2, 1, &section)) > 0;) {
        const auto* read = reinterpret_cast<const std::int16_t*>(buffer);
        samples.insert(samples.end(), read, read + got / 2);
    }
    ov_clear(&file);
    return samples;
}

double TrackMatch(const std::vector<int>& output, const std::vector<std::int16_t>& track, long within)
{
    // At most a quarter of a second, 11025 samples, is compared at each start.
    const long stretch = std::min<long>(static_cast<long>(output.size()), kTrackRate / 4);
    double best = -1;
    for (long start = 0; start < within && start + stretch <= static_cast<long>(track.size()); ++start) {
        double both = 0, outs = 0, tracks = 0;
        for (long i = 0; i < stretch; ++i) {
            const double out = output[i], in = track[start + i];
            both += out * in;
            outs += out * out;
            tracks += in * in;
        }
        // Silence on either side would divide by zero, so such a start is skipped; with none left
        // the result stays -1. Output at half the track's volume gives 0.5 / sqrt(0.25) = 1.
        if (outs > 0 && tracks > 0) best = std::max(best, both / std::sqrt(outs * tracks));
    }
    return best;
}

double Rms(const std::vector<int>& samples, long from, long count)
{
    const long end = std::min<long>(static_cast<long>(samples.size()), from + count);
    double sum = 0;
    long n = 0;
    for (long i = std::max(0L, from); i < end; ++i, ++n) sum += double(samples[i]) * samples[i];
    return n ? std::sqrt(sum / n) : 0;
}

}  // namespace testing_support
