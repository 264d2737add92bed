// SPDX-License-Identifier: Zlib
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

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>
#include <set>

namespace fs = std::filesystem;
using namespace rf;

namespace {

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
    Internals().archive.kept.valid = AppendOrCutBack(archive, [&] {
        std::FILE* out = std::fopen(archive.c_str(), "ab");
        if (!out) {
            why = "cannot write the archive: " + SystemError();
            return false;
        }
        why = WriteAndReadBack(out, name, source, size, archive, &Internals().archive.kept.survey);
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
        ForgetKeptSurvey();  // its survey may be half updated
        why = "out of memory";
    }
    // Log contract: the reason, in this line, is what old programs' logs and the tests read.
    if (!why.empty()) LogLine("Error storing %s in RF %s: %s!\n", file.c_str(), archive.c_str(), why.c_str());
    return why.empty();
}

std::string LastRFError()
{
    return Internals().archive.lastError;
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
