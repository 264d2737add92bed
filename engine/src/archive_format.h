// SPDX-License-Identifier: Zlib
// The RF archive format, shared by the engine's archive files: where entry headers
// are (archive_format.cpp), the reader's scan with its per-byte log (archive_read.cpp)
// and the writer (archive.cpp). An RF archive is a plain run of entries, each
// "%VLTX%" + name + "%VLTX%" + content, with no file header, no index and no
// lengths; archive.cpp tells the whole format.
#ifndef VELTRIX_ARCHIVE_FORMAT_H
#define VELTRIX_ARCHIVE_FORMAT_H

#include <sys/stat.h>

#include <climits>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace rf {

const std::string kMagic = "%VLTX%";
const size_t kMaxNameLength = PATH_MAX - 1;
const size_t kChunk = 64 * 1024;

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

enum class Header { Yes, No, NeedMore };

// Whether data holds a whole entry header at position at. complete tells whether
// data runs to the end of the file; without it the answer may be "need more
// bytes". On Yes, *closing is the position of the header's second magic.
Header HeaderAt(const std::string& data, size_t at, bool complete, size_t* closing);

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
bool ForEachHeader(std::FILE* in, const std::function<bool(const FoundHeader&)>& found);
// Where the next whole entry header begins at or after the stream's position: that
// position, or the end of the file. -1 on a read error.
long long NextHeaderOrEnd(std::FILE* in);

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
void ForgetFrom(Survey* survey, long long from);
// Walks the archive from position from to its end and adds what it finds to the
// survey, which holds what lies before from. False when the archive cannot be read.
bool ContinueSurvey(const std::string& archive, long long from, Survey* survey);
// Walks the whole archive once. False when the archive cannot be read or does not
// begin with an entry header.
bool SurveyArchive(const std::string& archive, Survey* survey);
// The survey of the archive as it is now (empty for one that does not exist): the kept
// one while the archive is unchanged since the writer's last append, else a fresh
// walk. Null when the archive is no RF archive or cannot be read.
Survey* CurrentSurvey(const std::string& archive);
// Forgets the kept survey, which may be half updated.
void ForgetKeptSurvey();
// Whether the archive's last member ends in what may be the beginning of an entry
// header: "%VLTX%" and then no more than a name could be, to the end of the file.
bool EndsInsideAHeader(const std::string& archive, const Survey& survey);
// Whether the reader would recognise an entry header with this name as exactly that.
bool ReadsBackAsName(const std::string& name);

// The survey of the archive the writer last appended to, taken just after that
// append: while the file is still in the state it had then, the next append to it
// need not walk it again.
struct KeptSurvey {
    bool valid = false;
    Survey survey;
};

// Reads the archive until the first occurrence of pattern ends, and leaves the stream
// behind it, logging every comparison. Returns the number of pattern bytes matched
// when the scan stopped.
size_t ScanFor(std::FILE* in, const std::string& pattern);
// LoadFromRF for a member of at most largest bytes, with the same log: a larger member
// is not read, and comes back as null with count its size.
char* LoadMemberUpTo(const std::string& name, const std::string& archive, long long largest, int& count);

}  // namespace rf

#endif
