// SPDX-License-Identifier: Zlib
// The archive reader: the scan for a member's entry header, with the per-byte log that
// old programs' logs have always had, and the member's bytes up to the next header.
#include "internal.h"

#include <cstring>
#include <new>

namespace rf {

namespace {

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

}  // namespace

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

}  // namespace rf

namespace {

using namespace rf;

// LoadFromRF's work, which may run out of memory: a member may be as large as an int
// counts. A member over largest bytes is not read.
char* ReadMember(const std::string& name, const std::string& archive, long long largest, int& count)
{
    File in(OpenRegularFile(archive));
    if (!in) {
        // Log contract: the reader's Polish lines, in code page 1250, and its per-byte
        // scan are what old programs' logs have always had; tests read them byte for byte.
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
    if (count == 0 || count > largest) return nullptr;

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

namespace rf {

char* LoadMemberUpTo(const std::string& name, const std::string& archive, long long largest, int& count)
{
    try {
        return ReadMember(name, archive, largest, count);
    } catch (const std::bad_alloc&) {
        LogLine("Error reading %s from RF %s: out of memory!\n", name.c_str(), archive.c_str());
        count = 0;
        return nullptr;
    }
}

}  // namespace rf

// Finds the first occurrence of the member's entry header anywhere in the archive
// and returns its content, up to the next entry header or the end of the file.
char* LoadFromRF(std::string name, std::string archive, int& count)
{
    return LoadMemberUpTo(name, archive, INT_MAX, count);
}
