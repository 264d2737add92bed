// SPDX-License-Identifier: Zlib
// Measuring a picture before it is decoded. A picture file states its size in its first
// bytes, and a few kilobytes of a well-compressed file can stand for gigabytes of
// pixels, which a decoder would spend minutes and all memory on. The engine reads PNG,
// JPEG, GIF and BMP, each known by the signature its files start with, and measures
// them; every other format the decoders would also take (TGA, PSD, HDR and the rest,
// found by content whatever the file's name) is refused unread, as is a picture whose
// header is cut short or makes no sense. A refused picture fails as one that does not
// decode, with the loader's usual line.
#include "internal.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// How far into a file its size is looked for: JPEG files may carry large thumbnails
// and notes before the frame that states it, GIF files comments before the first image.
const size_t kProbeBytes = 1 << 20;

// What a picture's first bytes say of it.
struct Header {
    const char* format = nullptr;  // its name; null: not a format the engine reads
    long long width = -1;          // below 1: the header is cut short or damaged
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

// A PNG's size is in its first chunk, which must be the image header.
Header PngHeader(const unsigned char* bytes, size_t count)
{
    if (count < 24 || std::memcmp(bytes + 12, "IHDR", 4) != 0) return {"PNG"};
    return {"PNG", static_cast<long long>(Big32(bytes + 16)), static_cast<long long>(Big32(bytes + 20))};
}

// Whether JPEG marker m starts a frame, whose header states the picture's size.
bool IsStartOfFrame(unsigned m)
{
    return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
}

// Walks a JPEG's segments to its first frame header.
Header JpegHeader(const unsigned char* bytes, size_t count)
{
    size_t at = 2;
    while (at + 4 <= count) {
        if (bytes[at] != 0xFF) return {"JPEG"};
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
            if (at + 9 > count) return {"JPEG"};
            return {"JPEG", Big16(bytes + at + 7), Big16(bytes + at + 5)};
        }
        at += 2 + length;
    }
    return {"JPEG"};
}

// Skips the GIF extension block at `at` (its introducer and label, then data
// sub-blocks up to an empty one); count when it runs past the end.
size_t SkipGifExtension(const unsigned char* bytes, size_t count, size_t at)
{
    at += 2;
    while (at < count && bytes[at] != 0) at += 1 + bytes[at];
    return at < count ? at + 1 : count;
}

// A GIF states a screen size, and each image its own size, which is the one SDL_image
// decodes at: both are measured, the screen and the first image.
Header GifHeader(const unsigned char* bytes, size_t count)
{
    if (count < 13) return {"GIF"};
    long long width = Little16(bytes + 6), height = Little16(bytes + 8);
    unsigned flags = bytes[10];
    size_t at = 13 + ((flags & 0x80) ? 3u << ((flags & 7) + 1) : 0);  // the global colour table
    while (at < count && bytes[at] == 0x21) at = SkipGifExtension(bytes, count, at);
    if (at + 10 > count || bytes[at] != 0x2C) return {"GIF"};
    long long image_width = Little16(bytes + at + 5), image_height = Little16(bytes + at + 7);
    if (width < 1 || height < 1 || image_width < 1 || image_height < 1) return {"GIF"};
    return {"GIF", std::max(width, image_width), std::max(height, image_height)};
}

// A BMP's info header follows the 14-byte file header: OS/2's first one with 16-bit
// sides, every later one with 32-bit sides whose height is negative for rows that run
// downwards.
Header BmpHeader(const unsigned char* bytes, size_t count)
{
    if (count < 22) return {"BMP"};
    long long info_size = Little32Signed(bytes + 14);
    if (info_size == 12) return {"BMP", Little16(bytes + 18), Little16(bytes + 20)};
    if (info_size < 16 || count < 26) return {"BMP"};
    return {"BMP", Little32Signed(bytes + 18), std::llabs(Little32Signed(bytes + 22))};
}

Header ReadHeader(const unsigned char* bytes, size_t count)
{
    if (StartsWith(bytes, count, "\x89PNG\r\n\x1a\n")) return PngHeader(bytes, count);
    if (StartsWith(bytes, count, "\xFF\xD8")) return JpegHeader(bytes, count);
    if (StartsWith(bytes, count, "GIF87a") || StartsWith(bytes, count, "GIF89a")) return GifHeader(bytes, count);
    if (StartsWith(bytes, count, "BM")) return BmpHeader(bytes, count);
    return {};
}

}  // namespace

bool PictureAllowed(const void* bytes, size_t count)
{
    Header header = ReadHeader(static_cast<const unsigned char*>(bytes), std::min(count, kProbeBytes));
    return header.format && header.width >= 1 && header.height >= 1 && header.width <= kLargestPictureSide &&
           header.height <= kLargestPictureSide;
}

bool PictureFileAllowed(const std::string& file)
{
    std::vector<unsigned char> head(kProbeBytes);
    std::FILE* in = OpenRegularFile(file);
    if (!in) return false;
    head.resize(std::fread(head.data(), 1, head.size(), in));
    bool failed = std::ferror(in);
    std::fclose(in);
    return !failed && PictureAllowed(head.data(), head.size());
}
