// SPDX-License-Identifier: Zlib
// Measuring a picture before it is decoded. A picture file states its size in its first
// bytes, and a few kilobytes of a well-compressed file can stand for gigabytes of
// pixels, which a decoder would spend minutes and all memory on. PNG, JPEG, GIF and BMP
// are measured; a picture in another format is left to its decoder.
#include "internal.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// How far into a file its size is looked for: JPEG files may carry large thumbnails
// and notes before the frame that states it.
const size_t kProbeBytes = 1 << 20;

struct Size {
    long long width = -1;  // -1: not known
    long long height = -1;
};

unsigned Big16(const unsigned char* p)
{
    return p[0] << 8 | p[1];
}

unsigned long Big32(const unsigned char* p)
{
    return static_cast<unsigned long>(Big16(p)) << 16 | Big16(p + 2);
}

unsigned Little16(const unsigned char* p)
{
    return p[0] | p[1] << 8;
}

long long Little32Signed(const unsigned char* p)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(Little16(p)) |
                                     static_cast<std::uint32_t>(Little16(p + 2)) << 16);
}

bool StartsWith(const unsigned char* bytes, size_t count, const char* magic)
{
    size_t length = std::strlen(magic);
    return count >= length && std::memcmp(bytes, magic, length) == 0;
}

// Whether JPEG marker m starts a frame, whose header states the picture's size.
bool IsStartOfFrame(unsigned m)
{
    return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
}

// Walks a JPEG's segments to its first frame header.
Size JpegSize(const unsigned char* bytes, size_t count)
{
    size_t at = 2;
    while (at + 4 <= count) {
        if (bytes[at] != 0xFF) return {};
        unsigned marker = bytes[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length follows
            at += 2;
            continue;
        }
        size_t length = Big16(bytes + at + 2);
        if (IsStartOfFrame(marker)) {
            if (at + 9 > count) return {};
            return {Big16(bytes + at + 7), Big16(bytes + at + 5)};
        }
        at += 2 + length;
    }
    return {};
}

Size PictureSize(const unsigned char* bytes, size_t count)
{
    if (StartsWith(bytes, count, "\x89PNG\r\n\x1a\n") && count >= 24)
        return {static_cast<long long>(Big32(bytes + 16)), static_cast<long long>(Big32(bytes + 20))};
    if ((StartsWith(bytes, count, "GIF87a") || StartsWith(bytes, count, "GIF89a")) && count >= 10)
        return {Little16(bytes + 6), Little16(bytes + 8)};
    if (StartsWith(bytes, count, "BM") && count >= 26) {
        if (Little32Signed(bytes + 14) == 12) return {Little16(bytes + 18), Little16(bytes + 20)};  // OS/2's
        return {std::llabs(Little32Signed(bytes + 18)), std::llabs(Little32Signed(bytes + 22))};  // rows may run up
    }
    if (StartsWith(bytes, count, "\xFF\xD8")) return JpegSize(bytes, count);
    return {};
}

}  // namespace

bool PictureSizeAllowed(const void* bytes, size_t count)
{
    Size size = PictureSize(static_cast<const unsigned char*>(bytes), std::min(count, kProbeBytes));
    return size.width <= kLargestPictureSide && size.height <= kLargestPictureSide;
}

bool PictureFileSizeAllowed(const std::string& file)
{
    std::FILE* in = OpenRegularFile(file);
    if (!in) return true;  // the decoder says what is wrong with it
    std::vector<unsigned char> head(kProbeBytes);
    head.resize(std::fread(head.data(), 1, head.size(), in));
    std::fclose(in);
    return PictureSizeAllowed(head.data(), head.size());
}
