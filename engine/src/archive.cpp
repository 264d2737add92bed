// Resource archives. An RF archive is a plain run of entries, each
// "%VLTX%" + name + "%VLTX%" + content, with no file header, no index and no
// lengths. A member therefore ends where the next entry header begins, or at the
// end of the file.
//
// Recognising an entry header: the magic "%VLTX%", then a name, then the next
// "%VLTX%" after it. A name is a path the system could open: 1 to 4095 bytes
// (PATH_MAX), no NUL byte, and the magic appears in the header only at its two
// ends (so a name does not begin with "VLTX%" or end with "%VLTX"; content that
// ends with "%VLTX" or begins with "VLTX%" then reads back whole). Content that
// itself holds such a header is read as the start of another entry; that is the
// format's one limit. (The magics around a member count too: a member whose bytes
// are just a later member's name forms that member's header with them, and the
// reader takes the first place a header appears.) The writer refuses names that
// break these rules.
#include "internal.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string kMagic = "%VLTX%";
const size_t kMaxNameLength = PATH_MAX - 1;
const size_t kChunk = 64 * 1024;

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

//----------------------------------------------------------------------------------
// Where entry headers are
//----------------------------------------------------------------------------------

enum class Header { Yes, No, NeedMore };

// Whether data holds a whole entry header at position at. complete tells whether
// data runs to the end of the file; without it the answer may be "need more
// bytes". On Yes, *closing is the position of the header's second magic.
Header HeaderAt(const std::string& data, size_t at, bool complete, size_t* closing)
{
    if (data.compare(at, kMagic.size(), kMagic) != 0) return Header::No;
    // A magic that overlaps the opening one: "%VLTX%VLTX%" opens at its second magic.
    if (data.compare(at + kMagic.size() - 1, kMagic.size(), kMagic) == 0) return Header::No;
    size_t name = at + kMagic.size();
    size_t close = data.find(kMagic, name);
    // Only the bytes that could still be the name are searched for a NUL, so the
    // search of a block stays linear however many magics it holds.
    size_t nameEnd = std::min({close, data.size(), name + kMaxNameLength + 1});
    if (std::memchr(data.data() + name, '\0', nameEnd - name)) return Header::No;
    if (close != std::string::npos) {
        if (close == name || close - name > kMaxNameLength) return Header::No;
        *closing = close;
        return Header::Yes;
    }
    // No closing magic yet: it may still come if the name could still be short enough.
    bool roomLeft = data.size() < name + kMaxNameLength + kMagic.size();
    return roomLeft && !complete ? Header::NeedMore : Header::No;
}

struct HeaderSearch {
    size_t found;  // start of the first whole header, or npos
    size_t clear;  // with none found: no header begins before this position
};

// Searches data for the first whole entry header.
HeaderSearch FindHeader(const std::string& data, bool complete)
{
    size_t unused;
    for (size_t at = data.find(kMagic); at != std::string::npos; at = data.find(kMagic, at + 1)) {
        Header h = HeaderAt(data, at, complete, &unused);
        if (h == Header::Yes) return {at, 0};
        if (h == Header::NeedMore) return {std::string::npos, at};
    }
    // A magic may still begin in the last few bytes.
    size_t tail = complete ? 0 : std::min(data.size(), kMagic.size() - 1);
    return {std::string::npos, data.size() - tail};
}

// Reads from the stream's position up to the next whole entry header or the end of
// the file, appending the bytes passed to content when given, and leaves the stream
// at that header. Returns the number of bytes passed, or -1 on a read error.
long long ReadToNextHeader(std::FILE* in, std::string* content)
{
    std::string window;  // bytes read that may still belong to a header
    long long passed = 0;
    std::vector<char> chunk(kChunk);
    for (;;) {
        size_t got = std::fread(chunk.data(), 1, chunk.size(), in);
        if (std::ferror(in)) return -1;
        window.append(chunk.data(), got);
        bool complete = got < chunk.size();
        HeaderSearch search = FindHeader(window, complete);
        size_t before = search.found != std::string::npos ? search.found : search.clear;
        if (content) content->append(window, 0, before);
        passed += static_cast<long long>(before);
        if (search.found != std::string::npos) {
            long back = static_cast<long>(window.size() - search.found);
            return std::fseek(in, -back, SEEK_CUR) == 0 ? passed : -1;
        }
        if (complete) return passed;
        window.erase(0, before);
    }
}

// Reads the entry header at the stream's position and leaves the stream at its
// content. False when no whole header begins there.
bool ReadHeader(std::FILE* in, std::string* name)
{
    std::string head(kMagic.size() * 2 + kMaxNameLength, '\0');
    long start = std::ftell(in);
    size_t got = std::fread(&head[0], 1, head.size(), in);
    head.resize(got);
    size_t closing;
    if (start < 0 || HeaderAt(head, 0, true, &closing) != Header::Yes) return false;
    *name = head.substr(kMagic.size(), closing - kMagic.size());
    return std::fseek(in, start + static_cast<long>(closing + kMagic.size()), SEEK_SET) == 0;
}

// Whether the reader would recognise an entry header with this name as exactly that.
bool ReadsBackAsName(const std::string& name)
{
    size_t closing;
    std::string header = kMagic + name + kMagic;
    return HeaderAt(header, 0, true, &closing) == Header::Yes && closing == kMagic.size() + name.size();
}

//----------------------------------------------------------------------------------
// The scan for a member's header, with its per-byte log
//----------------------------------------------------------------------------------

// For each k, the length of the longest proper prefix of pattern[0, k) that is
// also its suffix: where a partial match falls back to on a mismatch.
std::vector<size_t> FallBacks(const std::string& pattern)
{
    std::vector<size_t> back(pattern.size() + 1, 0);
    for (size_t k = 2; k <= pattern.size(); ++k) {
        size_t b = back[k - 1];
        while (b > 0 && pattern[k - 1] != pattern[b]) b = back[b];
        back[k] = pattern[k - 1] == pattern[b] ? b + 1 : 0;
    }
    return back;
}

// Reads the archive byte by byte until the first occurrence of pattern ends,
// logging every comparison: a byte that extends the match, or that breaks it at
// k bytes matched (a broken match falls back and the byte is compared again, so
// no occurrence is passed over). The end of the file counts as a mismatch, -1.
// Returns the number of pattern bytes matched when the scan stopped.
size_t ScanFor(std::FILE* in, const std::string& pattern)
{
    std::vector<size_t> back = FallBacks(pattern);
    size_t k = 0;
    while (k < pattern.size()) {
        int read = std::getc(in);
        if (read == EOF) {
            std::printf("LIPA: %d != %d\n", -1, static_cast<signed char>(pattern[k]));
            return 0;
        }
        char c = static_cast<char>(read);
        for (;;) {
            if (c == pattern[k]) {
                ++k;
                std::printf("JEDEN JEST: %d\n", static_cast<signed char>(c));
                break;
            }
            std::printf("LIPA: %d != %d\n", static_cast<signed char>(c),
                        static_cast<signed char>(pattern[k]));
            if (k == 0) break;
            k = back[k];
        }
    }
    std::puts("CZY\xAF" "BY KONIEC? :o");
    return k;
}

//----------------------------------------------------------------------------------
// Writing entries
//----------------------------------------------------------------------------------

// Writes one whole entry: header, then exactly size bytes of source. False when the
// source ends early or a write fails.
bool WriteEntry(std::FILE* out, const std::string& name, std::FILE* source, long long size)
{
    std::string header = kMagic + name + kMagic;
    if (std::fwrite(header.data(), 1, header.size(), out) != header.size()) return false;
    std::vector<char> chunk(kChunk);
    while (size > 0) {
        size_t want = static_cast<size_t>(std::min<long long>(size, chunk.size()));
        if (std::fread(chunk.data(), 1, want, source) != want) return false;
        if (std::fwrite(chunk.data(), 1, want, out) != want) return false;
        size -= static_cast<long long>(want);
    }
    return true;
}

// Writes the entry into a new archive. It is written beside the archive under a
// temporary name and renamed over it only once whole, so a failure leaves any
// earlier archive of that name as it was and no broken one behind.
bool WriteNewArchive(const std::string& name, std::FILE* source, long long size,
                     const fs::path& archive)
{
    std::error_code error;
    fs::path target = fs::exists(archive, error) ? fs::canonical(archive, error) : archive;
    if (error) return false;
    fs::path temporary = target;
    temporary += ".tmp" + std::to_string(getpid());
    std::FILE* out = std::fopen(temporary.c_str(), "wbx");
    if (!out) return false;
    bool ok = WriteEntry(out, name, source, size);
    ok = std::fclose(out) == 0 && ok;
    if (ok && fs::exists(target, error)) {
        fs::permissions(temporary, fs::status(target, error).permissions(), error);
    }
    ok = ok && std::rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok) fs::remove(temporary, error);
    return ok;
}

// Appends the entry to the archive (made if missing). On failure the archive is
// cut back to its former length, or removed if this call made it.
bool AppendEntry(const std::string& name, std::FILE* source, long long size, const fs::path& archive)
{
    std::error_code error;
    bool existed = fs::exists(archive, error);
    uintmax_t before = existed ? fs::file_size(archive, error) : 0;
    if (error) return false;
    std::FILE* out = std::fopen(archive.c_str(), "ab");
    if (!out) return false;
    bool ok = WriteEntry(out, name, source, size);
    ok = std::fclose(out) == 0 && ok;
    if (!ok) {
        if (existed) fs::resize_file(archive, before, error);
        else fs::remove(archive, error);
    }
    return ok;
}

}  // namespace

//----------------------------------------------------------------------------------
// Exported
//----------------------------------------------------------------------------------

// Stores the file as a new entry named by its path exactly as given. Refuses
// (false, archive untouched) a source that is not a regular file, is the archive
// itself, is larger than an int can count, or whose name would not read back as
// one (see the top of this file); also an archive path that names something other
// than a regular file.
bool SaveToRF(std::string file, std::string archive, bool create)
{
    std::error_code error;
    if (!fs::is_regular_file(file, error) || !ReadsBackAsName(file)) return false;
    fs::file_status archiveStatus = fs::status(archive, error);
    if (fs::exists(archiveStatus) && !fs::is_regular_file(archiveStatus)) return false;
    if (fs::equivalent(file, archive, error)) return false;

    File source(std::fopen(file.c_str(), "rb"));
    if (!source || std::fseek(source.get(), 0, SEEK_END) != 0) return false;
    long size = std::ftell(source.get());
    if (size < 0 || size > INT_MAX || std::fseek(source.get(), 0, SEEK_SET) != 0) return false;

    if (create) return WriteNewArchive(file, source.get(), size, archive);
    return AppendEntry(file, source.get(), size, archive);
}

// Finds the first occurrence of the member's entry header anywhere in the archive
// and returns its content, up to the next entry header or the end of the file.
char* LoadFromRF(std::string name, std::string archive, int& count)
{
    File in(std::fopen(archive.c_str(), "rb"));
    if (!in) {
        std::puts("Nie ma takiego RF pliku!");
        return nullptr;
    }
    std::string pattern = kMagic + name + kMagic;
    std::printf("NAZWA: %s\n", pattern.c_str());
    size_t matched = ScanFor(in.get(), pattern);

    count = 0;
    std::string content;
    if (matched == pattern.size() && ReadToNextHeader(in.get(), &content) > 0) {
        count = content.size() > INT_MAX ? 0 : static_cast<int>(content.size());
    }
    std::printf("Size: %d TEST: %d\n", count, static_cast<int>(matched));
    if (count == 0) return nullptr;

    char* bytes = new char[content.size() + 1];
    content.copy(bytes, content.size());
    bytes[content.size()] = '\0';
    return bytes;
}

// Walks the archive entry by entry from its first byte.
bool ListRF(std::string archive, std::vector<RFEntry>& entries)
{
    entries.clear();
    File in(std::fopen(archive.c_str(), "rb"));
    if (!in) return false;
    for (;;) {
        int next = std::getc(in.get());
        if (next == EOF) return !std::ferror(in.get());
        std::ungetc(next, in.get());
        RFEntry entry;
        if (!ReadHeader(in.get(), &entry.name)) return false;
        entry.size = ReadToNextHeader(in.get(), nullptr);
        if (entry.size < 0) return false;
        entries.push_back(entry);
    }
}
