// SPDX-License-Identifier: Zlib
// Checking a sound file before SDL_mixer converts it. The mixer takes the rate,
// channels and sample size from the file's header and builds its converter from them;
// a rate of 0 or of a few hertz sends the classic SDL 1.2's converter past the end of
// its table of steps (a crash at start), and a header may claim gigabytes. The engine
// plays PCM WAV files of the kinds every SDL reads alike; anything else is refused with
// the reason, before the mixer sees a byte of it.
#include "internal.h"

#include <cstdint>
#include <cstring>

namespace {

// The rates a sound may have: from the telephone's 8 kHz to studio recordings' 96 kHz,
// both within a few halvings or doublings of the mixer's own.
const unsigned long kLowestRate = 8000;
const unsigned long kHighestRate = 96000;
// The longest sound: a minute, 10 MiB of samples once the mixer has converted it.
const unsigned long kLongestSeconds = 60;

const unsigned kPcm = 1;

unsigned Little16(const unsigned char* p)
{
    return p[0] | p[1] << 8;
}

unsigned long Little32(const unsigned char* p)
{
    return static_cast<unsigned long>(Little16(p)) | static_cast<unsigned long>(Little16(p + 2)) << 16;
}

// One chunk of a RIFF file: its four-letter name and where its bytes lie.
struct Chunk {
    std::string id;
    size_t body = 0;  // the position of its first byte
    unsigned long size = 0;
};

// The chunk whose header begins at position at; false when the file ends inside it.
bool ChunkAt(const unsigned char* bytes, size_t count, size_t at, Chunk* chunk)
{
    if (count < 8 || at > count - 8) return false;
    chunk->id.assign(reinterpret_cast<const char*>(bytes + at), 4);
    chunk->body = at + 8;
    chunk->size = Little32(bytes + at + 4);
    return chunk->size <= count - chunk->body;
}

// What is wrong with a format chunk's sound, or nothing.
std::string WhyNotPlayableFormat(const unsigned char* format, unsigned long size)
{
    if (size < 16) return "its format chunk is too short";
    const unsigned tag = Little16(format), channels = Little16(format + 2), align = Little16(format + 12),
                   bits = Little16(format + 14);
    const unsigned long rate = Little32(format + 4);
    if (tag != kPcm) return "not PCM (format " + std::to_string(tag) + ")";
    if (channels != 1 && channels != 2) return std::to_string(channels) + " channels, not 1 or 2";
    if (bits != 8 && bits != 16) return std::to_string(bits) + " bits a sample, not 8 or 16";
    if (rate < kLowestRate || rate > kHighestRate)
        return "a rate of " + std::to_string(rate) + " Hz, not 8000 to 96000";
    if (align != channels * bits / 8) return "a frame of " + std::to_string(align) + " bytes, not " +
                                             std::to_string(channels * bits / 8);
    return "";
}

}  // namespace

std::string WhyNotPlayableWav(const void* data, size_t count)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    if (count < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0)
        return "not a WAV file";
    // The classic SDL reads only "LIST" and "fact" chunks before the format, and every
    // chunk without the pad byte that follows an odd one; the other SDL reads more.
    // Files outside what both read alike are refused.
    Chunk chunk;
    size_t at = 12;
    for (;;) {
        if (!ChunkAt(bytes, count, at, &chunk)) return "cut short before its format chunk";
        if (chunk.id == "fmt ") break;
        if (chunk.id != "LIST" && chunk.id != "fact") return "a \"" + chunk.id + "\" chunk before its format chunk";
        if (chunk.size % 2) return "a chunk of odd length before its samples";
        at = chunk.body + chunk.size;
    }
    std::string why = WhyNotPlayableFormat(bytes + chunk.body, chunk.size);
    if (!why.empty()) return why;
    const unsigned long rate = Little32(bytes + chunk.body + 4);
    const unsigned frameBytes = Little16(bytes + chunk.body + 12);
    for (;;) {
        if (chunk.size % 2) return "a chunk of odd length before its samples";
        at = chunk.body + chunk.size;
        if (!ChunkAt(bytes, count, at, &chunk)) return "its samples are missing or cut short";
        if (chunk.id == "data") break;
    }
    if (chunk.size == 0) return "no samples";
    if (chunk.size % frameBytes) return "its samples end inside a frame";
    if (chunk.size / frameBytes > kLongestSeconds * rate) return "longer than a minute";
    return "";
}
