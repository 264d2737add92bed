// SPDX-License-Identifier: Zlib
// vltx-rf add of many small files in one command: the time per file for 6,000 files
// against 1,000, which stays the same when the time grows with the number of files
// alone (each file's check walks only the end of the archive it can change). Best of
// three runs of each, the files in a fresh folder; figures on standard error.
#include "bench_support.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

const int kFew = 1000;
const int kMany = 6000;
const int kRuns = 3;
const size_t kFileBytes = 1024;  // a small icon
const double kBound = 1.5;       // the ratio of the times per file

// Makes count files of kFileBytes in the folder; returns their names as shell words.
std::string MakeFiles(const std::string& folder, int count)
{
    std::filesystem::create_directories(folder);
    std::string words;
    for (int i = 0; i < count; ++i) {
        std::string name = folder + "/" + std::to_string(100000 + i) + ".png";
        std::ofstream(name, std::ios::binary) << std::string(kFileBytes, static_cast<char>('a' + i % 26));
        words += " " + name;
    }
    return words;
}

// The best wall time in seconds of adding count files to a new archive.
double SecondsToAdd(int count)
{
    const std::string files = MakeFiles("files" + std::to_string(count), count);
    const std::string command = std::string(VLTX_RF) + " add --new added.rf" + files;
    double best = 1e9;
    for (int run = 0; run < kRuns; ++run) {
        double start = bench::WallSeconds();
        if (std::system(command.c_str()) != 0) std::fprintf(stderr, "vltx-rf add failed\n");
        best = std::min(best, bench::WallSeconds() - start);
    }
    return best;
}

}  // namespace

int main()
{
    const double few = SecondsToAdd(kFew), many = SecondsToAdd(kMany);
    std::fprintf(stderr, "  vltx-rf add of %d files: %.3f s, of %d files: %.3f s\n", kFew, few, kMany, many);
    bench::ReportTarget("vltx-rf add: time per file, " + std::to_string(kMany) + " files against " +
                            std::to_string(kFew),
                        "ms", many / kMany * 1000, few / kFew * 1000, kBound);
    return 0;
}
