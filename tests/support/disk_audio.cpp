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

// Turns what the mixer plays into numbers a test can check. UseDiskAudio points SDL at a raw file
// through the environment; ListenWhile then runs frames until that file has grown enough and has
// AudioFrom read the new stretch, which FirstSound and PeakOf can measure. The file's length is
// the state they share, and it stands in for a clock. The WAV writers build sounds to play, from
// RiffChunk up through WavBytes to WriteLevelWav.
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
    // A missing file counts as 0 frames, and the division drops a frame only partly written.
    return stat(kOutputFile, &status) == 0 ? static_cast<long>(status.st_size / kBytesPerFrame) : 0;
}

std::vector<int> AudioFrom(long from)
{
    std::ifstream file(kOutputFile, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<int> samples;
    // Each step takes a whole frame's first two bytes, the left sample; an incomplete last frame
    // is left out. Bytes E8 03 give 1000, and FF FF give -1 through the int16_t cast.
    for (size_t at = static_cast<size_t>(from) * kBytesPerFrame; at + kBytesPerFrame <= bytes.size();
         at += kBytesPerFrame) {
        const auto low = static_cast<uint8_t>(bytes[at]), high = static_cast<uint8_t>(bytes[at + 1]);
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
    // Starting from 0 makes an empty or wholly negative range give 0.
    int peak = 0;
    for (long i = std::max(0L, from); i < end; ++i) peak = std::max(peak, samples[i]);
    return peak;
}

std::string RiffChunk(const std::string& id, const std::string& body)
{
    std::string chunk = id;
    PutLittleEndian(chunk, static_cast<uint32_t>(body.size()), 4);
    return chunk + body;
}

std::string WavBytes(const WavHeader& header, const std::string& samples, const std::string& before)
{
    const uint32_t align = header.blockAlign >= 0 ? static_cast<uint32_t>(header.blockAlign)
                                                  : header.channels * (header.bits / 8);
    std::string format;
    PutLittleEndian(format, header.format, 2);
    PutLittleEndian(format, header.channels, 2);
    PutLittleEndian(format, static_cast<uint32_t>(header.rate), 4);
    PutLittleEndian(format, static_cast<uint32_t>(header.rate * align), 4);
    PutLittleEndian(format, align, 2);
    PutLittleEndian(format, header.bits, 2);
    std::string data = "data";
    // The data chunk is joined by hand, not by RiffChunk, so that its stated length can differ
    // from the samples' real one. The RIFF length below still counts the real bytes.
    PutLittleEndian(data, static_cast<uint32_t>(header.dataBytes >= 0 ? header.dataBytes : samples.size()), 4);
    const std::string body = "WAVE" + before + RiffChunk("fmt ", format) + data + samples;
    std::string bytes = "RIFF";
    PutLittleEndian(bytes, static_cast<uint32_t>(body.size()), 4);
    return bytes + body;
}

void WriteLevelWav(const std::string& path, int millis, int level)
{
    const uint32_t frames = static_cast<uint32_t>(millis * kAudioFramesPerMilli);
    std::string samples;
    for (uint32_t i = 0; i < frames * kChannels; ++i) PutLittleEndian(samples, static_cast<uint16_t>(level), 2);
    std::ofstream(path, std::ios::binary) << WavBytes(WavHeader(), samples);
}

void RunFramesFor(Engine& engine, int millis)
{
    const Uint32 end = SDL_GetTicks() + static_cast<Uint32>(millis);
    // The signed difference keeps the comparison right when the tick counter wraps past zero.
    while (static_cast<Sint32>(end - SDL_GetTicks()) > 0) {
        engine.Update();
        SDL_Delay(5);
    }
}

std::vector<int> ListenWhile(int millis, const std::function<void()>& frame)
{
    const long before = AudioFramesWritten();
    const long wanted = before + static_cast<long>(millis * kAudioFramesPerMilli);
    const Uint32 end = SDL_GetTicks() + 10 * static_cast<Uint32>(millis);
    while (AudioFramesWritten() < wanted && static_cast<Sint32>(end - SDL_GetTicks()) > 0) frame();
    // Reads to the end of the file, so the result may run past the wanted length, or fall short of
    // it after the time limit.
    return AudioFrom(before);
}

}  // namespace testing_support
