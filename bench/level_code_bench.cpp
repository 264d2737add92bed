// SPDX-License-Identifier: Zlib
// The length of the level codes of links: each shipped level's code, then the longest
// and the median against the 200 characters a link's code may take; and, for scale, the
// codes of boards of random noise, whose cells no coder can squeeze.
#include "bench_support.h"
#include "level_code.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kFirstUnnamedLevel = 208;  // its level character is the byte 0
constexpr double kTargetCharacters = 200;
constexpr unsigned kNoiseBoards = 100;

// The longest code of boards whose every cell is one of the kinds (chosen evenly).
size_t LongestNoiseCode(const std::vector<int>& kinds)
{
    std::mt19937 dice(1);
    size_t longest = 0;
    for (unsigned board = 0; board < kNoiseBoards; ++board) {
        Level level;
        for (auto& column : level.kinds)
            for (int& kind : column) kind = kinds[dice() % kinds.size()];
        level.startX = 0;
        level.startY = 0;
        longest = std::max(longest, EncodeLevel(level).size());
    }
    return longest;
}

}  // namespace

int main()
{
    std::vector<double> lengths;
    for (int number = 1; number < kFirstUnnamedLevel; ++number) {
        const std::string name = std::string("lvl") + LevelChar(number) + ".txt";
        std::ifstream file(std::string(KRUMMBOLT_LEVELS_DIR) + "/" + name);
        if (!file) break;
        const std::string code = EncodeLevel(ParseLevel(ReadLevelLines(file)));
        std::printf("%-9s %3zu characters  %s\n", name.c_str(), code.size(), code.c_str());
        lengths.push_back(static_cast<double>(code.size()));
    }
    std::printf("boards of random noise, longest of %u: %zu characters with floor, walls and crates; %zu with "
                "the ten kinds an editor paints\n",
                kNoiseBoards, LongestNoiseCode({0, 5, 6}), LongestNoiseCode({0, 2, 4, 5, 6, 7, 8, 9, 10, 11}));
    std::fflush(stdout);  // before the reports, which go to standard error
    bench::ReportTarget("level code: longest over the shipped levels", "characters",
                        *std::max_element(lengths.begin(), lengths.end()), std::nullopt, kTargetCharacters);
    bench::ReportTarget("level code: median over the shipped levels", "characters", bench::Percentile(lengths, 50),
                        std::nullopt, kTargetCharacters);
    return 0;
}
