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
// break these rules, and, having written an entry, walks the archive once more and
// takes the entry back off unless every member still reads back as before and the
// new one whole. That second walk starts where the new entry can first change what a
// walk finds, a header's length before the old end, and goes on from the first walk,
// which is kept while the archive stays as this writer left it: adding many files one
// by one costs what they hold, not what the archive held before each.
#include "internal.h"

#include "file_writes.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <new>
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

// A whole entry header found in an archive.
struct FoundHeader {
    long long start;    // file position of its first magic
    long long content;  // file position just behind its second magic
    std::string name;
};

// Reads the stream from its position to its end and calls found for every whole
// entry header that begins there, in order of position, overlapping ones included
// (a header's closing magic may open another). Stops early when found returns
// false. False on a read error.
bool ForEachHeader(std::FILE* in, const std::function<bool(const FoundHeader&)>& found)
{
    long long base = std::ftell(in);  // file position of window[0]
    if (base < 0) return false;
    std::string window;
    std::vector<char> chunk(kChunk);
    for (;;) {
        size_t got = std::fread(chunk.data(), 1, chunk.size(), in);
        if (std::ferror(in)) return false;
        window.append(chunk.data(), got);
        bool complete = got < chunk.size();
        // Keep what may still hold the start of a magic, or of a header needing more.
        size_t keep = complete ? window.size() : window.size() - std::min(window.size(), kMagic.size() - 1);
        for (size_t at = window.find(kMagic); at != std::string::npos; at = window.find(kMagic, at + 1)) {
            size_t closing;
            Header h = HeaderAt(window, at, complete, &closing);
            if (h == Header::NeedMore) {
                keep = at;
                break;
            }
            if (h != Header::Yes) continue;
            FoundHeader header = {base + static_cast<long long>(at),
                                  base + static_cast<long long>(closing + kMagic.size()),
                                  window.substr(at + kMagic.size(), closing - at - kMagic.size())};
            if (!found(header)) return true;
        }
        if (complete) return true;
        window.erase(0, keep);
        base += static_cast<long long>(keep);
    }
}

// Where the next whole entry header begins at or after the stream's position: that
// position, or the end of the file. -1 on a read error.
long long NextHeaderOrEnd(std::FILE* in)
{
    long long next = -1;
    if (!ForEachHeader(in, [&](const FoundHeader& h) { next = h.start; return false; })) return -1;
    return next >= 0 ? next : std::ftell(in);
}

// The layout of a whole archive.
struct Survey {
    std::vector<FoundHeader> walk;               // the entries, walked from the first byte
    std::vector<long long> sizes;                // each entry's bytes of content
    std::map<std::string, long long> firstSeen;  // where each name's header first appears
    // firstSeen's entries in the order of their positions, so that those from a
    // position on can be taken back.
    std::vector<std::map<std::string, long long>::iterator> firstSeenInOrder;
    std::map<std::string, size_t> firstInWalk;  // each name's first entry in walk
    // The entries the reader does not find where they are, because their name's header
    // appears before them (only the first entry of each name counts), in walk order.
    std::vector<size_t> hidden;
    long long end = 0;  // the file's length
    struct stat state = {};  // the file's state just before it was last walked
};

// How far before its end bytes appended to an archive can change what a walk finds:
// whether a header begins at a position depends on the bytes up to the end of the
// longest header there could be.
const long long kHeaderReach = static_cast<long long>(2 * kMagic.size() + kMaxNameLength);

// Takes back everything the survey found at or after position from.
void ForgetFrom(Survey* survey, long long from)
{
    while (!survey->walk.empty() && survey->walk.back().start >= from) {
        auto first = survey->firstInWalk.find(survey->walk.back().name);
        if (first->second + 1 == survey->walk.size()) survey->firstInWalk.erase(first);
        survey->walk.pop_back();
    }
    while (!survey->hidden.empty() && survey->hidden.back() >= survey->walk.size()) survey->hidden.pop_back();
    while (!survey->firstSeenInOrder.empty() && survey->firstSeenInOrder.back()->second >= from) {
        survey->firstSeen.erase(survey->firstSeenInOrder.back());
        survey->firstSeenInOrder.pop_back();
    }
}

// Walks the archive from position from to its end and adds what it finds to the
// survey, which holds what lies before from: its entries, each running up to the next
// whole header behind its own, and the first place each name's header appears (where
// the reader, which searches the raw bytes, finds it). False when the archive cannot
// be read.
bool ContinueSurvey(const std::string& archive, long long from, Survey* survey)
{
    File in(OpenRegularFile(archive));
    if (!in || fstat(fileno(in.get()), &survey->state) != 0 ||
        std::fseek(in.get(), static_cast<long>(from), SEEK_SET) != 0)
        return false;
    const size_t firstNew = survey->walk.size();
    bool read = ForEachHeader(in.get(), [&](const FoundHeader& h) {
        auto seen = survey->firstSeen.emplace(h.name, h.start);
        if (seen.second) survey->firstSeenInOrder.push_back(seen.first);
        long long walkedTo = survey->walk.empty() ? 0 : survey->walk.back().content;
        if (h.start >= walkedTo) survey->walk.push_back(h);
        return true;
    });
    survey->end = std::ftell(in.get());
    if (!read || survey->end < 0) return false;
    const std::vector<FoundHeader>& walk = survey->walk;
    // The entry before the first new one now ends where that one begins.
    survey->sizes.resize(std::min(survey->sizes.size(), firstNew > 0 ? firstNew - 1 : 0));
    for (size_t i = survey->sizes.size(); i < walk.size(); ++i) {
        long long until = i + 1 < walk.size() ? walk[i + 1].start : survey->end;
        survey->sizes.push_back(until - walk[i].content);
    }
    for (size_t i = firstNew; i < walk.size(); ++i) {
        bool firstOfName = survey->firstInWalk.emplace(walk[i].name, i).second;
        if (firstOfName && survey->firstSeen.at(walk[i].name) != walk[i].start) survey->hidden.push_back(i);
    }
    return true;
}

// Walks the whole archive once. False when the archive cannot be read or does not
// begin with an entry header.
bool SurveyArchive(const std::string& archive, Survey* survey)
{
    *survey = Survey();
    if (!ContinueSurvey(archive, 0, survey)) return false;
    return survey->walk.empty() ? survey->end == 0 : survey->walk.front().start == 0;
}

// The survey of the archive the last append went to, taken just after that append:
// while the file is still in the state it had then, the next append to it need not
// walk it again.
struct KnownArchive {
    bool valid = false;
    Survey survey;
};
KnownArchive known;

// Whether two states of a file show the same file with the same content, as far as a
// change of it would show: its identity, length and times of change.
bool Unchanged(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
           a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

// The survey of the archive as it is now (empty for one that does not exist): the kept
// one while the archive is unchanged since the last append, else a fresh walk. Null
// when the archive is no RF archive or cannot be read.
Survey* CurrentSurvey(const std::string& archive)
{
    struct stat now;
    if (stat(archive.c_str(), &now) != 0) {
        known = KnownArchive();
        return &known.survey;
    }
    if (known.valid && Unchanged(known.survey.state, now)) return &known.survey;
    known.valid = SurveyArchive(archive, &known.survey);
    return known.valid ? &known.survey : nullptr;
}

// Whether the archive's last member ends in what may be the beginning of an entry
// header: "%VLTX%" and then no more than a name could be, to the end of the file.
// Such an archive may have been cut short inside a header, and its last member
// cannot be told apart from one that was.
bool EndsInsideAHeader(const std::string& archive, const Survey& survey)
{
    if (survey.walk.empty()) return false;
    long long from = std::max(survey.walk.back().content,
                              survey.end - static_cast<long long>(2 * kMagic.size() + kMaxNameLength));
    File in(OpenRegularFile(archive));
    if (!in || std::fseek(in.get(), static_cast<long>(from), SEEK_SET) != 0) return false;
    std::string tail(static_cast<size_t>(survey.end - from), '\0');
    tail.resize(std::fread(&tail[0], 1, tail.size(), in.get()));
    size_t unused;
    for (size_t at = tail.find(kMagic); at != std::string::npos; at = tail.find(kMagic, at + 1)) {
        if (HeaderAt(tail, at, false, &unused) == Header::NeedMore) return true;
    }
    return false;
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

// The scan's log: a line for every comparison, tens of megabytes for an archive of
// a few. The lines are put together from pieces made ahead (no printf per line) and
// written in large blocks; Finish writes the rest, so every line is in the log
// before the caller writes its next one.
class ScanLog {
public:
    explicit ScanLog(const std::string& pattern)
        : on_(LogWritten()), buffer_(on_ ? kBlock + sizeof(Piece::text) : 0), tails_(pattern.size())
    {
        if (!on_) return;  // a discarded log needs neither the block nor the pieces
        for (int c = 0; c < 256; ++c) {
            std::string value = std::to_string(static_cast<signed char>(c));
            extended_[c] = MakePiece("JEDEN JEST: " + value + "\n");
            brokenHead_[c] = MakePiece("LIPA: " + value);
            brokenAtStart_[c] = MakePiece("LIPA: " + value + " != " +
                                          std::to_string(static_cast<signed char>(pattern[0])) + "\n");
        }
        for (size_t k = 0; k < pattern.size(); ++k)
            tails_[k] = MakePiece(" != " + std::to_string(static_cast<signed char>(pattern[k])) + "\n");
    }

    // c extended the match.
    void Extended(char c) { Put(extended_[static_cast<unsigned char>(c)]); }
    // c broke the match after k bytes; the end of the file is logged as the byte -1.
    void Broken(char c, size_t k)
    {
        if (k == 0) {
            Put(brokenAtStart_[static_cast<unsigned char>(c)]);
        } else {
            Put(brokenHead_[static_cast<unsigned char>(c)]);
            Put(tails_[k]);
        }
    }
    void Found() { Put(MakePiece("CZY\xAF" "BY KONIEC? :o\n")); }
    void Finish()
    {
        if (used_ > 0) LogBlock(buffer_.data(), used_);
        used_ = 0;
    }

private:
    static const size_t kBlock = 1 << 20;
    struct Piece {
        char text[24];  // the longest piece, "LIPA: -128 != -128\n", fits
        size_t size;
    };

    static Piece MakePiece(const std::string& text)
    {
        Piece piece = {};
        piece.size = text.copy(piece.text, sizeof piece.text);
        return piece;
    }
    // Copies the whole fixed-size piece, which is faster than copying its length,
    // and counts only its text.
    void Put(const Piece& piece)
    {
        if (!on_) return;
        std::memcpy(&buffer_[used_], piece.text, sizeof piece.text);
        used_ += piece.size;
        if (used_ >= kBlock) Finish();
    }

    bool on_;
    std::vector<char> buffer_;
    size_t used_ = 0;
    Piece extended_[256], brokenHead_[256], brokenAtStart_[256];
    std::vector<Piece> tails_;
};

// Reads the archive until the first occurrence of pattern ends, and leaves the
// stream behind it, logging every comparison: a byte that extends the match, or
// that breaks it at k bytes matched (a broken match falls back and the byte is
// compared again, so no occurrence is passed over). The end of the file counts as a
// mismatch, -1. Returns the number of pattern bytes matched when the scan stopped.
size_t ScanFor(std::FILE* in, const std::string& pattern)
{
    std::vector<size_t> back = FallBacks(pattern);
    ScanLog log(pattern);
    std::vector<char> chunk(kChunk);
    size_t k = 0;
    for (;;) {
        long base = std::ftell(in);
        size_t got = std::fread(chunk.data(), 1, chunk.size(), in);
        for (size_t i = 0; i < got; ++i) {
            char c = chunk[i];
            for (;;) {
                if (c == pattern[k]) {
                    ++k;
                    log.Extended(c);
                    break;
                }
                log.Broken(c, k);
                if (k == 0) break;
                k = back[k];
            }
            if (k == pattern.size()) {
                log.Found();
                log.Finish();
                std::fseek(in, base + static_cast<long>(i) + 1, SEEK_SET);
                return k;
            }
        }
        if (got < chunk.size()) break;
    }
    log.Broken('\xFF', k);
    log.Finish();
    return 0;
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

// Adds the entry name of size bytes, just appended at the archive's end, to the survey
// of what the archive held before, and says why the archive would no longer give every
// member back as it did and the new one whole; empty when it would. Only what the new
// bytes can change is walked again.
std::string WhyNotReadBack(const std::string& archive, Survey* survey, const std::string& name, long long size)
{
    const long long oldEnd = survey->end;
    const long long from = std::max(0LL, oldEnd - kHeaderReach);
    const size_t kept = survey->walk.size();
    // The entries from touched on may change: those behind from, and the one before
    // them, which ends where they begin.
    size_t touched = kept;
    while (touched > 0 && survey->walk[touched - 1].start >= from) --touched;
    if (touched > 0) --touched;
    const std::vector<FoundHeader> walkBefore(survey->walk.begin() + touched, survey->walk.end());
    const std::vector<long long> sizesBefore(survey->sizes.begin() + touched, survey->sizes.end());
    ForgetFrom(survey, from);
    if (!ContinueSurvey(archive, from, survey)) return "the archive cannot be read back";
    const std::vector<FoundHeader>& walk = survey->walk;
    bool sameLayout = walk.size() == kept + 1;
    for (size_t i = touched; sameLayout && i < kept; ++i) {
        const FoundHeader& was = walkBefore[i - touched];
        sameLayout = walk[i].start == was.start && walk[i].name == was.name &&
                     survey->sizes[i] == sizesBefore[i - touched];
    }
    if (!sameLayout || walk[kept].start != oldEnd || walk[kept].name != name || survey->sizes[kept] != size) {
        return "the entries would no longer end where they do: its content holds an entry header, or the "
               "member before it ends in \"%VLTX%\" and text that would run into its header";
    }
    // The reader takes the first place a name's header appears, overlaps included.
    if (!survey->hidden.empty())
        return "the reader would find the header of " + walk[survey->hidden.front()].name +
               " before its entry (a member's bytes are just that name)";
    return "";
}

// The text of the last system error.
std::string SystemError()
{
    return std::strerror(errno);
}

// Writes the entry to the end of the open archive file and closes it; then checks that
// the archive reads back, adding the entry to survey, which holds what it held before.
// Returns why it failed, or nothing.
std::string WriteAndReadBack(std::FILE* out, const std::string& name, std::FILE* source, long long size,
                             const std::string& archive, Survey* survey)
{
    File closing(out);  // closed also when memory runs out on the way
    bool ok = WriteEntry(out, name, source, size);
    ok = std::fclose(closing.release()) == 0 && ok;
    if (!ok) return "writing failed: " + SystemError();
    return WhyNotReadBack(archive, survey, name, size);
}

// Writes the entry into a new archive. It is written beside the archive under a
// temporary name and renamed over it only once whole and checked, so a failure
// leaves any earlier archive of that name as it was and no broken one behind.
// Returns why it failed, or nothing.
std::string WriteNewArchive(const std::string& name, std::FILE* source, long long size, const std::string& archive)
{
    std::string why;
    WriteStep step = WriteBesideAndRename(archive, [&](const std::string& temporary) {
        std::FILE* out = std::fopen(temporary.c_str(), "wb");
        Survey empty;
        why = out ? WriteAndReadBack(out, name, source, size, temporary, &empty) : "writing failed: " + SystemError();
        return why.empty();
    });
    switch (step) {
    case WriteStep::Done:
    case WriteStep::Fill: break;
    case WriteStep::Resolve: why = "the archive's path cannot be resolved: " + SystemError(); break;
    case WriteStep::Beside: why = "cannot write beside the archive: " + SystemError(); break;
    case WriteStep::Place: why = "renaming failed: " + SystemError(); break;
    }
    return why;
}

// Appends the entry to the archive (made if missing), whose survey the kept one is.
// On failure the archive is cut back to its former length, or removed if this call
// made it. The kept survey then holds the archive with the entry, or nothing. Returns
// why it failed, or nothing.
std::string AppendEntry(const std::string& name, std::FILE* source, long long size, const std::string& archive)
{
    std::string why;
    known.valid = AppendOrCutBack(archive, [&] {
        std::FILE* out = std::fopen(archive.c_str(), "ab");
        if (!out) {
            why = "cannot write the archive: " + SystemError();
            return false;
        }
        why = WriteAndReadBack(out, name, source, size, archive, &known.survey);
        return why.empty();
    });
    return why;
}

// Stores the file in the archive, or says why it cannot.
std::string Store(const std::string& file, const std::string& archive, bool create)
{
    std::error_code error;
    fs::file_status sourceStatus = fs::status(file, error);
    if (!fs::exists(sourceStatus)) return "no such file";
    if (!fs::is_regular_file(sourceStatus)) return "not a regular file";
    if (!ReadsBackAsName(file))
        return "its name cannot be stored: a name is 1 to 4095 bytes and holds no \"%VLTX%\", "
               "nor begins with \"VLTX%\" or ends with \"%VLTX\"";
    fs::file_status archiveStatus = fs::status(archive, error);
    if (fs::exists(archiveStatus) && !fs::is_regular_file(archiveStatus)) return "the archive is not a regular file";
    if (fs::equivalent(file, archive, error)) return "it is the archive itself";

    File source(OpenRegularFile(file));
    if (!source || std::fseek(source.get(), 0, SEEK_END) != 0) return "cannot read it: " + SystemError();
    long size = std::ftell(source.get());
    if (size < 0 || std::fseek(source.get(), 0, SEEK_SET) != 0) return "cannot read it: " + SystemError();
    if (size > INT_MAX) return "over 2 GiB, more than a member can hold";

    if (create) return WriteNewArchive(file, source.get(), size, archive);
    if (!CurrentSurvey(archive)) return "the archive is not an RF archive";
    return AppendEntry(file, source.get(), size, archive);
}

// LoadFromRF's work, which may run out of memory: a member may be as large as an int
// counts.
char* ReadMember(const std::string& name, const std::string& archive, int& count)
{
    File in(OpenRegularFile(archive));
    if (!in) {
        LogLine("Nie ma takiego RF pliku!\n");
        return nullptr;
    }
    std::string pattern = kMagic + name + kMagic;
    LogLine("NAZWA: %s\n", pattern.c_str());
    size_t matched = ScanFor(in.get(), pattern);

    count = 0;
    long start = std::ftell(in.get());
    long long end = matched == pattern.size() ? NextHeaderOrEnd(in.get()) : -1;
    if (start >= 0 && end - start > 0 && end - start <= INT_MAX) count = static_cast<int>(end - start);
    LogLine("Size: %d TEST: %d\n", count, static_cast<int>(matched));
    if (count == 0) return nullptr;

    char* bytes = new char[static_cast<size_t>(count) + 1];
    bool read = std::fseek(in.get(), start, SEEK_SET) == 0 &&
                std::fread(bytes, 1, static_cast<size_t>(count), in.get()) == static_cast<size_t>(count);
    if (!read) {
        delete[] bytes;
        count = 0;
        return nullptr;
    }
    bytes[count] = '\0';
    return bytes;
}

}  // namespace

//----------------------------------------------------------------------------------
// Exported
//----------------------------------------------------------------------------------

// Stores the file as a new entry named by its path exactly as given. Refuses
// (false, archive untouched, the reason logged) a source that is not a regular
// file, is the archive itself, is larger than an int can count, or whose name would
// not read back as one (see the top of this file); an archive path that names
// something other than a regular file or an RF archive; and an entry with which the
// archive would no longer give every member back whole.
bool SaveToRF(std::string file, std::string archive, bool create)
{
    std::string& why = Internals().archive.lastError;
    try {
        why = Store(file, archive, create);
    } catch (const std::bad_alloc&) {
        known.valid = false;  // its survey may be half updated
        why = "out of memory";
    }
    if (!why.empty()) LogLine("Error storing %s in RF %s: %s!\n", file.c_str(), archive.c_str(), why.c_str());
    return why.empty();
}

std::string LastRFError()
{
    return Internals().archive.lastError;
}

// Finds the first occurrence of the member's entry header anywhere in the archive
// and returns its content, up to the next entry header or the end of the file.
char* LoadFromRF(std::string name, std::string archive, int& count)
{
    try {
        return ReadMember(name, archive, count);
    } catch (const std::bad_alloc&) {
        LogLine("Error reading %s from RF %s: out of memory!\n", name.c_str(), archive.c_str());
        count = 0;
        return nullptr;
    }
}

bool ListRF(std::string archive, std::vector<RFEntry>& entries)
{
    entries.clear();
    try {
        Survey survey;
        if (!SurveyArchive(archive, &survey)) return false;
        for (size_t i = 0; i < survey.walk.size(); ++i) entries.push_back({survey.walk[i].name, survey.sizes[i]});
        return true;
    } catch (const std::bad_alloc&) {
        entries.clear();
        return false;
    }
}

bool RFEndsInsideHeader(std::string archive)
{
    try {
        Survey survey;
        return SurveyArchive(archive, &survey) && EndsInsideAHeader(archive, survey);
    } catch (const std::bad_alloc&) {
        return false;
    }
}
