// SPDX-License-Identifier: Zlib
#include "level_file.h"

#include <sys/stat.h>

#include <algorithm>

namespace {

constexpr char kZero = '0';

// Line i of the file, or an empty line when the file ends before it.
const std::string& LineOrEmpty(const std::vector<std::string>& lines, int i)
{
    static const std::string kNoLine;
    return i < static_cast<int>(lines.size()) ? lines[i] : kNoLine;
}

// Reads one line without its line feed, keeping at most kLevelLineLimit characters
// and passing over the rest of a longer one (see kLevelLineSkipLimit). False when
// the input has ended before the line began.
bool ReadCutLine(std::istream& in, std::string& line)
{
    line.clear();
    bool any = false;
    long passed = 0;
    char c;
    while (in.get(c)) {
        any = true;
        if (c == '\n') return true;
        if (line.size() < kLevelLineLimit)
            line += c;
        else if (++passed > kLevelLineSkipLimit)
            return true;
    }
    return any;
}

std::string Plural(size_t n, const char* word)
{
    return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

}  // namespace

char LevelChar(int number)
{
    return static_cast<char>(static_cast<unsigned char>(kZero + (number & 0xFF)));
}

int KindOfLevelChar(char c)
{
    return static_cast<signed char>(c) - kZero;
}

bool IsRegularLevelFile(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::vector<std::string> ReadLevelLines(std::istream& in)
{
    std::vector<std::string> lines;
    std::string line;
    while (static_cast<int>(lines.size()) < kLevelLines && ReadCutLine(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

Level ParseLevel(const std::vector<std::string>& lines)
{
    Level level;
    for (int y = 0; y < kBoardHeight; ++y) {
        const std::string& row = LineOrEmpty(lines, y);
        for (int x = 0; x < kBoardWidth; ++x)
            level.kinds[x][y] = x < static_cast<int>(row.size()) ? KindOfLevelChar(row[x]) : kPaddingKind;
    }
    const std::string& start = LineOrEmpty(lines, kStartLine);
    const int x = start.size() >= 2 ? KindOfLevelChar(start[0]) : -1;
    const int y = start.size() >= 2 ? KindOfLevelChar(start[1]) : -1;
    level.startX = OnBoard(x, y) ? x : 0;
    level.startY = OnBoard(x, y) ? y : 0;
    return level;
}

std::vector<LevelProblem> LayoutProblems(const std::vector<std::string>& lines)
{
    std::vector<LevelProblem> problems;
    const int rowsGiven = std::min(static_cast<int>(lines.size()), kBoardHeight);
    for (int y = 0; y < rowsGiven; ++y) {
        const int length = static_cast<int>(lines[y].size());
        if (length < kBoardWidth)
            problems.push_back({y + 1, length + 1,
                                "row of " + Plural(length, "character") +
                                    " instead of 32, padded with walls"});
        else if (length > kRowLineMax)
            problems.push_back({y + 1, kRowLineMax + 1,
                                "row of " + Plural(length, "character") +
                                    ", more than 33; cut after 32 cells"});
    }
    const int count = static_cast<int>(lines.size());
    if (count < kLevelLines) {
        std::string mended = count < kBoardHeight ? "; the missing rows are walls" : "";
        problems.push_back({count + 1, 1,
                            "the file ends after " + Plural(count, "line") + " instead of 17" +
                                mended + "; the player starts at (0, 0)"});
    }
    return problems;
}
