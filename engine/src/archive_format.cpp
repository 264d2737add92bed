// SPDX-License-Identifier: Zlib
// Where the entry headers of an RF archive are, and the survey of a whole archive
// that the writer checks its work against and the listing reads.
#include "internal.h"

#include <algorithm>
#include <cstring>

namespace rf {

namespace {

// Whether two states of a file show the same file with the same content, as far as a
// change of it would show: its identity, length and times of change.
bool Unchanged(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
           a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

}  // namespace

//----------------------------------------------------------------------------------
// Where entry headers are
//----------------------------------------------------------------------------------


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



// The survey of the archive as it is now (empty for one that does not exist): the kept
// one while the archive is unchanged since the last append, else a fresh walk. Null
// when the archive is no RF archive or cannot be read.
Survey* CurrentSurvey(const std::string& archive)
{
    KeptSurvey& known = Internals().archive.kept;
    struct stat now;
    if (stat(archive.c_str(), &now) != 0) {
        known = KeptSurvey();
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

void ForgetKeptSurvey()
{
    Internals().archive.kept.valid = false;
}

}  // namespace rf
