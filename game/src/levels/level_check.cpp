// SPDX-License-Identifier: Zlib
#include "level_check.h"

#include "bombs.h"
#include "turn_rules.h"

#include <algorithm>
#include <cctype>
#include <queue>

namespace {

// Whether the player may start on a cell of this kind: what he could walk into but the
// Exit, and a standing figure, which his own figure replaces.
bool CanStartOn(int kind)
{
    Cell cell;
    cell.kind = kind;
    return (PlayerMayEnter(cell) && kind != CellKind::Exit) || kind == CellKind::Player;
}

// Whether a cell of this kind is floor once flames have done all they can, with the
// enemies gone: floor and pick-ups, a flame (it goes out), and whatever a flame burns.
bool ClearsToFloor(int kind)
{
    Cell cell;
    cell.kind = kind;
    if (kind == CellKind::Flame || (PlayerMayEnter(cell) && kind != CellKind::Exit)) return true;
    switch (FlameEffectOn(kind)) {
    case FlameEffect::Burns:
    case FlameEffect::BurnsAndStops:
    case FlameEffect::BreaksCrate:
    case FlameEffect::WrecksMine: return true;  // a wrecked Mine's bomb bursts and leaves floor
    case FlameEffect::PassesThrough:
    case FlameEffect::Stops: break;
    }
    return false;
}

// A character as a reader sees it: printable ones quoted, every one with its code.
std::string Describe(char c)
{
    int code = static_cast<unsigned char>(c);
    std::string quoted = std::isprint(code) ? "\"" + std::string(1, c) + "\" " : "";
    return quoted + "(code " + std::to_string(code) + ")";
}

void CheckCells(const std::vector<std::string>& lines, std::vector<LevelProblem>& problems)
{
    const int rows = std::min(static_cast<int>(lines.size()), kBoardHeight);
    for (int y = 0; y < rows; ++y) {
        const int cells = std::min(static_cast<int>(lines[y].size()), kBoardWidth);
        for (int x = 0; x < cells; ++x)
            if (!IsKnownKind(KindOfLevelChar(lines[y][x])))
                problems.push_back({y + 1, x + 1, "unknown cell character " + Describe(lines[y][x])});
    }
}

void CheckStart(const std::vector<std::string>& lines, std::vector<LevelProblem>& problems)
{
    if (static_cast<int>(lines.size()) <= kStartLine) return;  // a layout problem already
    const std::string& start = lines[kStartLine];
    const int line = kStartLine + 1;
    if (start.size() < 2) {
        problems.push_back({line, static_cast<int>(start.size()) + 1,
                            "the start line needs a column and a row; the player starts at (0, 0)"});
        return;
    }
    const int x = KindOfLevelChar(start[0]);
    const int y = KindOfLevelChar(start[1]);
    if (x < 0 || x >= kBoardWidth)
        problems.push_back({line, 1, "start column " + Describe(start[0]) +
                                         " is off the board (\"0\" to \"O\"); the player starts at (0, 0)"});
    if (y < 0 || y >= kBoardHeight)
        problems.push_back({line, 2, "start row " + Describe(start[1]) +
                                         " is off the board (\"0\" to \"?\"); the player starts at (0, 0)"});
    if (!OnBoard(x, y) || y >= static_cast<int>(lines.size())) return;
    const std::string& row = lines[y];
    if (x < static_cast<int>(row.size()) && !CanStartOn(KindOfLevelChar(row[x])))
        problems.push_back({line, 1, "the start square (" + std::to_string(x) + ", " + std::to_string(y) +
                                         ") is on a blocked cell " + Describe(row[x]) + " at line " +
                                         std::to_string(y + 1) + ", column " + std::to_string(x + 1)});
}

}  // namespace

std::vector<LevelProblem> CheckLevelText(const std::vector<std::string>& lines)
{
    std::vector<LevelProblem> problems = LayoutProblems(lines);
    CheckCells(lines, problems);
    CheckStart(lines, problems);
    std::stable_sort(problems.begin(), problems.end(), [](const LevelProblem& a, const LevelProblem& b) {
        return a.line != b.line ? a.line < b.line : a.column < b.column;
    });
    return problems;
}

bool LevelHas(const Level& level, int kind)
{
    for (const auto& column : level.kinds)
        if (std::count(column.begin(), column.end(), kind) > 0) return true;
    return false;
}

ExitReach FindExit(const Level& level)
{
    if (!LevelHas(level, CellKind::Exit)) return ExitReach::NoExit;

    // A breadth-first walk over the cells the player can stand on.
    std::array<std::array<bool, kBoardHeight>, kBoardWidth> seen{};
    std::queue<std::pair<int, int>> toVisit;
    toVisit.push({level.startX, level.startY});
    seen[level.startX][level.startY] = true;
    const int steps[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    while (!toVisit.empty()) {
        auto [x, y] = toVisit.front();
        toVisit.pop();
        for (const auto& step : steps) {
            int nx = x + step[0], ny = y + step[1];
            if (!OnBoard(nx, ny) || seen[nx][ny]) continue;
            int kind = level.kinds[nx][ny];
            if (kind == CellKind::Exit) return ExitReach::Reachable;
            if (!ClearsToFloor(kind)) continue;
            seen[nx][ny] = true;
            toVisit.push({nx, ny});
        }
    }
    return ExitReach::Unreachable;
}
