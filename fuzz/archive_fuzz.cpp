// RF archives on any bytes. The input, taken as an archive, must be walked without
// harm, and a walk that succeeds must account for every byte. The input, cut into
// three members and stored with SaveToRF, must read back byte for byte whenever no
// member holds the magic "%VLTX%" and no earlier bytes form its header (the
// format's one limit).
#include "fuzz_check.h"

#include <veltrix/veltrix.h>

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

void RoundTrip(const std::string& data)
{
    if (data.size() < 2) return;
    size_t first = static_cast<unsigned char>(data[0]) % data.size();
    size_t second = first + static_cast<unsigned char>(data[1]) % (data.size() - first + 1);
    const std::string contents[] = {data.substr(0, first), data.substr(first, second - first),
                                    data.substr(second)};
    const char* names[] = {"m0", "m1", "m2"};
    for (int i = 0; i < 3; ++i) {
        WriteFile(names[i], contents[i]);
        Check(SaveToRF(names[i], "trip.rf", i == 0), "a member is stored");
    }
    for (const std::string& content : contents) {
        if (content.find(kMagic) != std::string::npos) return;
    }
    std::vector<RFEntry> entries;
    Check(ListRF("trip.rf", entries) && entries.size() == 3, "the walk finds the three members");
    std::string archive;
    for (int i = 0; i < 3; ++i) archive += kMagic + names[i] + kMagic + contents[i];
    size_t offset = 0;
    for (int i = 0; i < 3; ++i) {
        Check(entries[i].name == names[i], "the walk reads each name");
        Check(entries[i].size == static_cast<long long>(contents[i].size()), "the walk finds each size");
        // The reader takes the first place the header appears, which may straddle the
        // magics around an earlier member whose bytes are just this member's name.
        std::string header = kMagic + names[i] + kMagic;
        if (archive.find(header) == offset) {
            Check(Load(names[i], "trip.rf") == contents[i], "each member reads back whole");
        }
        offset += header.size() + contents[i].size();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    // The reader logs a line per byte to standard output; nobody reads it here.
    static bool silenced = std::freopen("/dev/null", "w", stdout) != nullptr;
    (void)silenced;
    std::string bytes(reinterpret_cast<const char*>(data), size);
    WalkRawArchive(bytes);
    RoundTrip(bytes);
    return 0;
}
