// SPDX-License-Identifier: Zlib
// The level file reader on any bytes. Whatever the file holds, every cell must come
// from its own character or from the padding, the start square must lie on the board,
// and the reader must not look past the first 17 lines.
#include "fuzz_check.h"
#include "level_file.h"

#include <cstdint>
#include <sstream>
#include <string>

namespace {

// The kind the reader must give cell (x, y): its character, or the padding.
int ExpectedKind(const std::vector<std::string>& lines, int x, int y)
{
    if (y >= static_cast<int>(lines.size()) || x >= static_cast<int>(lines[y].size()))
        return kPaddingKind;
    return KindOfLevelChar(lines[y][x]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    const std::vector<std::string> lines = ReadLevelLines(in);
    Check(lines.size() <= static_cast<size_t>(kLevelLines), "at most 17 lines are read");
    for (const std::string& line : lines)
        Check(line.find('\n') == std::string::npos, "lines hold no line feed");

    const Level level = ParseLevel(lines);
    for (int x = 0; x < kBoardWidth; ++x)
        for (int y = 0; y < kBoardHeight; ++y) {
            int kind = level.kinds[x][y];
            Check(kind >= -176 && kind <= 79, "kinds stay within the codes of a byte");
            Check(kind == ExpectedKind(lines, x, y), "each cell comes from its character or the padding");
        }
    Check(OnBoard(level.startX, level.startY), "the start square lies on the board");

    for (const LevelProblem& problem : LayoutProblems(lines))
        Check(problem.line >= 1 && problem.line <= kLevelLines && problem.column >= 1 &&
                  !problem.message.empty(),
              "problems point into the file");
    return 0;
}
