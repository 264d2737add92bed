// SPDX-License-Identifier: Zlib
// RF archives on any bytes. The input, taken as an archive, must be walked without
// harm, and a walk that succeeds must account for every byte. The input, cut into
// three members and stored with SaveToRF, must read back byte for byte whenever
// SaveToRF takes them; a member it refuses leaves the archive as it was.
#include "fuzz_check.h"

#include <veltrix/veltrix.h>

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

const std::string kMagic = "%VLTX%";

void WriteFile(const char* path, const std::string& bytes)
{
    std::FILE* f = std::fopen(path, "wb");
    Check(f != nullptr, "a scratch file can be written");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// The member's bytes as LoadFromRF gives them ("" for none).
std::string Load(const std::string& name, const char* archive)
{
    int count = 0;
    char* bytes = LoadFromRF(name, archive, count);
    Check(count >= 0, "a count is never negative");
    Check((bytes == nullptr) == (count == 0), "a buffer comes with a count");
    std::string content;
    if (bytes) {
        Check(bytes[count] == '\0', "the buffer ends in a terminator");
        content.assign(bytes, count);
    }
    delete[] bytes;
    return content;
}

void WalkRawArchive(const std::string& data)
{
    WriteFile("raw.rf", data);
    std::vector<RFEntry> entries;
    if (!ListRF("raw.rf", entries)) return;
    size_t total = 0;
    for (const RFEntry& entry : entries) {
        Check(!entry.name.empty() && entry.name.size() < 4096, "a name is 1 to 4095 bytes");
        Check(entry.name.find('\0') == std::string::npos, "a name holds no NUL");
        Check(entry.name.find(kMagic) == std::string::npos, "a name holds no magic");
        total += 2 * kMagic.size() + entry.name.size() + static_cast<size_t>(entry.size);
    }
    Check(total == data.size(), "the entries cover the archive exactly");
    for (size_t i = 0; i < entries.size() && i < 3; ++i) {
        Check(Load(entries[i].name, "raw.rf").size() <= data.size(), "a member lies within the archive");
    }
}

std::string ReadFile(const char* path)
{
    std::string bytes;
    std::FILE* f = std::fopen(path, "rb");
    if (!f) return bytes;
    char chunk[4096];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.append(chunk, got);
    std::fclose(f);
    return bytes;
}

void RoundTrip(const std::string& data)
{
    if (data.size() < 2) return;
    size_t first = static_cast<unsigned char>(data[0]) % data.size();
    size_t second = first + static_cast<unsigned char>(data[1]) % (data.size() - first + 1);
    const std::string contents[] = {data.substr(0, first), data.substr(first, second - first),
                                    data.substr(second)};
    const char* names[] = {"m0", "m1", "m2"};
    std::string archive;
    for (int i = 0; i < 3; ++i) {
        WriteFile(names[i], contents[i]);
        if (!SaveToRF(names[i], "trip.rf", i == 0)) {
            // Refused: with it the archive would not give every member back whole.
            if (i > 0) Check(ReadFile("trip.rf") == archive, "a refused member leaves the archive as it was");
            return;
        }
        archive += kMagic + names[i] + kMagic + contents[i];
        Check(ReadFile("trip.rf") == archive, "a stored member is one more entry");
    }
    std::vector<RFEntry> entries;
    Check(ListRF("trip.rf", entries) && entries.size() == 3, "the walk finds the three members");
    for (int i = 0; i < 3; ++i) {
        Check(entries[i].name == names[i], "the walk reads each name");
        Check(entries[i].size == static_cast<long long>(contents[i].size()), "the walk finds each size");
        Check(Load(names[i], "trip.rf") == contents[i], "each member reads back whole");
    }
}

}  // namespace

// The reader logs a line for every byte it scans, which would cost more than the rest
// of an input together; nobody reads that log here. An engine whose "Log.txt" cannot
// be written (a folder stands in its place) discards its lines, and the reader then
// scans as before without writing them.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    mkdir("Log.txt", 0700);
    struct stat log;
    Check(stat("Log.txt", &log) == 0 && S_ISDIR(log.st_mode), "a folder stands in the place of Log.txt");
    static Engine engine;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    std::string bytes(reinterpret_cast<const char*>(data), size);
    WalkRawArchive(bytes);
    RoundTrip(bytes);
    return 0;
}
