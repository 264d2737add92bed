// SPDX-License-Identifier: Zlib
// RF archives: finding and reading the last of 20 members in an archive of about
// 5 MB, with the reader's per-byte log going nowhere, into the engine's unbuffered
// "Log.txt", and into a buffered one, beside a plain read of the same file and a
// walk of its entries (also of a member made of nothing but magics). The lookup with
// the engine's log is set against the floor of writing as many bytes to the same
// folder in 64 KiB pieces. Figures go to standard error; standard output is the log.
#include "bench_support.h"

#include <veltrix/veltrix.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

const int kMembers = 20;
const size_t kMemberBytes = 256 * 1024;
const char* const kArchive = "bench.rf";

struct Timing {
    double wallMs;
    double cpuMs;
};

// Median wall and CPU time of runs calls of work.
Timing Measure(int runs, const std::function<void()>& work)
{
    std::vector<double> wall, cpu;
    for (int i = 0; i < runs; ++i) {
        double w = bench::WallSeconds(), c = bench::ProcessCpuSeconds();
        work();
        wall.push_back((bench::WallSeconds() - w) * 1000);
        cpu.push_back((bench::ProcessCpuSeconds() - c) * 1000);
    }
    return {bench::Percentile(wall, 50), bench::Percentile(cpu, 50)};
}

void Report(const char* what, Timing t)
{
    std::fprintf(stderr, "  %-52s %9.1f ms wall %9.1f ms CPU\n", what, t.wallMs, t.cpuMs);
}

// Twenty members of random bytes (NUL bytes and all, like images), stored with
// SaveToRF. Returns the last member's name and content.
std::pair<std::string, std::string> BuildArchive()
{
    std::mt19937 random(1);
    std::string name, content;
    for (int i = 0; i < kMembers; ++i) {
        name = "gfx/member" + std::to_string(i) + ".png";
        content.assign(kMemberBytes, '\0');
        for (char& c : content) c = static_cast<char>(random() & 0xFF);
        std::FILE* f = std::fopen(name.c_str(), "wb");
        std::fwrite(content.data(), 1, content.size(), f);
        std::fclose(f);
        SaveToRF(name, kArchive, i == 0);
    }
    return {name, content};
}

void ReadWholeFile()
{
    std::FILE* f = std::fopen(kArchive, "rb");
    std::vector<char> bytes(8 << 20);
    size_t got = std::fread(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    if (got == 0) std::fprintf(stderr, "archive empty?\n");
}

// Reads the member and checks it came back whole.
void LoadMember(const std::string& name, const std::string& expected)
{
    int count = 0;
    char* bytes = LoadFromRF(name, kArchive, count);
    if (!bytes || std::string(bytes, count) != expected) std::fprintf(stderr, "member read wrong!\n");
    delete[] bytes;
}

// The worst content for finding a member's end: "%VLTX%" over and over, every
// one a candidate header that must be turned down (two magics with no name).
void WalkDenseMember()
{
    static bool built = false;
    if (!built) {
        std::string dense;
        while (dense.size() < 5000000) dense += "%VLTX%";
        std::FILE* f = std::fopen("dense.bin", "wb");
        std::fwrite(dense.data(), 1, dense.size(), f);
        std::fclose(f);
        built = SaveToRF("dense.bin", "dense.rf", true);
    }
    std::vector<RFEntry> entries;
    if (!ListRF("dense.rf", entries) || entries.size() != 1) std::fprintf(stderr, "dense walk wrong!\n");
}

// Writes size bytes to a new file at path in pieces of 64 KiB: the floor for
// writing a log of that size to that folder.
void WriteInPieces(const char* path, size_t size)
{
    std::vector<char> piece(64 * 1024, 'x');
    int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    for (size_t left = size; fd >= 0 && left > 0;) {
        ssize_t wrote = write(fd, piece.data(), std::min(left, piece.size()));
        if (wrote <= 0) break;
        left -= static_cast<size_t>(wrote);
    }
    if (fd >= 0) close(fd);
}

long FileBytes(const char* path)
{
    std::FILE* f = std::fopen(path, "rb");
    if (!f) return 0;
    std::fseek(f, 0, SEEK_END);
    long size = std::ftell(f);
    std::fclose(f);
    return size;
}

}  // namespace

int main()
{
    std::system("mkdir -p gfx");
    double start = bench::WallSeconds();
    auto [name, content] = BuildArchive();
    std::fprintf(stderr, "archive: %d members of %zu bytes, %ld bytes in all; built with SaveToRF in %.1f ms\n",
                 kMembers, kMemberBytes, FileBytes(kArchive), (bench::WallSeconds() - start) * 1000);
    std::fprintf(stderr, "finding and reading the last member (median of the runs):\n");

    Report("plain read of the whole archive file", Measure(20, ReadWholeFile));
    std::vector<RFEntry> entries;
    Report("ListRF: walking all entries (no log)", Measure(20, [&] { ListRF(kArchive, entries); }));

    Report("ListRF: a 5 MB member that is nothing but magics", Measure(5, WalkDenseMember));

    std::freopen("/dev/null", "w", stdout);
    std::setvbuf(stdout, nullptr, _IOFBF, 1 << 16);
    Report("LoadFromRF, log lines discarded (/dev/null)", Measure(5, [&] { LoadMember(name, content); }));

    std::freopen("Log.txt", "w", stdout);
    std::setvbuf(stdout, nullptr, _IOFBF, 1 << 16);
    Report("LoadFromRF, log to a buffered Log.txt", Measure(5, [&] { LoadMember(name, content); }));

    {
        Engine engine;  // the engine's own log: "Log.txt", unbuffered
        const int runs = 3;
        long before = FileBytes("Log.txt");
        Timing lookup = Measure(runs, [&] { LoadMember(name, content); });
        Report("LoadFromRF, log to the engine's Log.txt (unbuffered)", lookup);
        size_t logBytes = static_cast<size_t>((FileBytes("Log.txt") - before) / runs);
        Timing floor = Measure(runs, [&] { WriteInPieces("floor.bin", logBytes); });
        Report("floor: the same log bytes written in 64 KiB pieces", floor);
        std::fprintf(stderr, "log per lookup: %.1f MB\n", logBytes / 1e6);
        bench::ReportTarget("archive: find and read the last of 20 members, log to Log.txt", "ms", lookup.wallMs,
                            floor.wallMs, 3);
    }
    // What SaveToRF's check that every member still reads back costs: appending to the
    // archive walks it before and after.
    std::system("cp bench.rf append.rf && head -c 1000 /dev/urandom > small.bin");
    int appended = 0;
    Report("SaveToRF: append 1000 bytes to the 5 MB archive, checked",
           Measure(5, [&] { appended += SaveToRF("small.bin", "append.rf", false); }));
    if (appended != 5) std::fprintf(stderr, "append refused!\n");
    // Leave no hundreds of megabytes of log behind in the benchmark's folder.
    std::system("rm -rf gfx bench.rf append.rf small.bin floor.bin dense.bin dense.rf Log.txt");
    return 0;
}
