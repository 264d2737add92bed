// RF archives: finding and reading the last of 20 members in an archive of about
// 5 MB, with the reader's per-byte log going nowhere, into the engine's unbuffered
// "Log.txt", and into a buffered one, beside a plain read of the same file and a
// walk of its entries (also of a member made of nothing but magics). Figures go to
// standard error; standard output is the log.
#include "bench_support.h"

#include <veltrix/veltrix.h>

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
        Report("LoadFromRF, log to the engine's Log.txt (unbuffered)",
               Measure(3, [&] { LoadMember(name, content); }));
        long logBytes = FileBytes("Log.txt");
        std::fprintf(stderr, "log written by the 3 engine-log runs: %ld bytes, %.1f MB per lookup\n", logBytes,
                     logBytes / 3.0 / 1e6);
    }
    // Leave no hundreds of megabytes of log behind in the benchmark's folder.
    std::system("rm -rf gfx bench.rf dense.bin dense.rf Log.txt");
    return 0;
}
