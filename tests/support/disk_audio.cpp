// SPDX-License-Identifier: Zlib
#include "disk_audio.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace testing_support {

namespace {

// Points SDL's disk audio driver at a file through environment variables, then measures what the
// mixer wrote there. A test sets the driver up first, makes its input with WriteLevelWav, lets the
// engine play under RunFramesFor and takes samples by frame number with AudioFrom. FirstSound and
// PeakOf work on such a slice, so their positions count from its start. Reading and writing share
// one layout, frames of 4 bytes.
constexpr int kChannels = 2;
constexpr int kBytesPerFrame = kChannels * 2;
const char* const kOutputFile = "audio.raw";

// Appends value to bytes as count little-endian bytes.
void PutLittleEndian(std::string& bytes, uint32_t value, int count)
{
    for (int i = 0; i < count; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

}  // namespace

void UseDiskAudio()
{
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", kOutputFile, 1);
    // The classic library writes a buffer every 150 ms unless told; a buffer of the
    // engine's mixer lasts 23 ms, and the output keeps the pace of a device so.
    setenv("SDL_DISKAUDIODELAY", "23", 1);
}

long AudioFramesWritten()
{
    struct stat status {};
    // No file yet counts as no frames. The division drops a frame written in part: 4098 bytes give
    // 1024.
    return stat(kOutputFile, &status) == 0 ? static_cast<long>(status.st_size / kBytesPerFrame) : 0;
}

std::vector<int> AudioFrom(long from)
{
    std::ifstream file(kOutputFile, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<int> samples;
    // Steps over the right channel, and leaves out an unfinished frame at the end of the file.
    for (size_t at = static_cast<size_t>(from) * kBytesPerFrame; at + kBytesPerFrame <= bytes.size();
         at += kBytesPerFrame) {
        const auto low = static_cast<uint8_t>(bytes[at]), high = static_cast<uint8_t>(bytes[at + 1]);
        // The cast restores the sign: bytes ff ff join to 65535, which becomes -1.
        samples.push_back(static_cast<int16_t>(low | high << 8));
    }
    return samples;
}

long FirstSound(const std::vector<int>& samples)
{
    auto loud = std::find_if(samples.begin(), samples.end(), [](int sample) { return sample != 0; });
    return loud == samples.end() ? -1 : static_cast<long>(loud - samples.begin());
}

int PeakOf(const std::vector<int>& samples, long from, long count)
{
    const long end = std::min<long>(static_cast<long>(samples.size()), from + count);
    int peak = 0;
    // Both ends are clamped, so from -5 with count 10 covers samples 0 to 4.
    for (long i = std::max(0L, from); i < end; ++i) peak = std::max(peak, samples[i]);
    return peak;
}

void WriteLevelWav(const std::string& path, int millis, int level)
{
    const uint32_t frames = static_cast<uint32_t>(millis * kAudioFramesPerMilli);
    const uint32_t dataSize = frames * kBytesPerFrame;
    std::string bytes = "RIFF";
    // This size leaves out the file's first 8 bytes: 100 ms make 4410 frames, 17640 data bytes and
    // 17676 here.
    PutLittleEndian(bytes, 36 + dataSize, 4);
    bytes += "WAVEfmt ";
    PutLittleEndian(bytes, 16, 4);
    PutLittleEndian(bytes, 1, 2);  // PCM
    PutLittleEndian(bytes, kChannels, 2);
    PutLittleEndian(bytes, kAudioFramesPerSecond, 4);
    PutLittleEndian(bytes, kAudioFramesPerSecond * kBytesPerFrame, 4);
    PutLittleEndian(bytes, kBytesPerFrame, 2);
    PutLittleEndian(bytes, 16, 2);
    bytes += "data";
    PutLittleEndian(bytes, dataSize, 4);
    for (uint32_t i = 0; i < frames * kChannels; ++i) PutLittleEndian(bytes, static_cast<uint16_t>(level), 2);
    std::ofstream(path, std::ios::binary) << bytes;
}

void RunFramesFor(Engine& engine, int millis)
{
    const Uint32 end = SDL_GetTicks() + static_cast<Uint32>(millis);
    // The signed difference stays right when the tick counter wraps past zero.
    while (static_cast<Sint32>(end - SDL_GetTicks()) > 0) {
        engine.Update();
        SDL_Delay(5);
    }
}

}  // namespace testing_support
