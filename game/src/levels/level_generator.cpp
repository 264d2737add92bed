// SPDX-License-Identifier: Zlib
#include "level_generator.h"

#include "level_check.h"
#include "level_code.h"
#include "level_solver.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <ctime>
#include <deque>
#include <utility>

namespace {

using Square = std::pair<int, int>;

constexpr int kCells = kBoardWidth * kBoardHeight;
constexpr int kMaxCandidates = 400;
constexpr int kBotBatch = 10;
constexpr int kEasyScreenRuns = 20;
constexpr int kMostPressure = 10;
// The enemies of each difficulty, before the pressure: the bot beats a few with ease.
constexpr std::array<int, kHardestDifficulty> kEnemies = {0, 2, 11, 14, 17};
// What a kept level must ask of the bot, and what the shipped levels hold of crates.
constexpr int kLeastMedianSteps = 60;
constexpr int kLeastMedianBombs = 6;
constexpr int kFewestCrates = 160;
constexpr int kMostCrates = 236;
constexpr int kStartClearing = 2;     // no crate this near the start: room for the first bomb
constexpr int kEnemyDistance = 7;     // no enemy within six squares of the start
constexpr int kMineDistance = 6;
constexpr int kLeastExitDistance = 30;
// The proof's bound for a candidate: a board that needs more is passed over.
constexpr long kCandidateSolverStates = 300;

// The shares of the bot's runs each difficulty wants won, lowest and highest.
constexpr std::array<double, kHardestDifficulty> kLeastWinRate = {0.98, 0.94, 0.90, 0.85, 0.80};
constexpr std::array<double, kHardestDifficulty> kMostWinRate = {1.0, 1.0, 0.97, 0.94, 0.90};

// splitmix64: the same numbers from the same seed everywhere, unlike the standard
// library's distributions.
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed) {}

    uint64_t Next()
    {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }

    // A whole number from low to high, both included; the modulo's bias is below 2^-50.
    int Between(int low, int high) { return low + static_cast<int>(Next() % static_cast<uint64_t>(high - low + 1)); }

    bool Percent(int chance) { return Between(0, 99) < chance; }

    // Puts the squares in an order of the seed's (Fisher-Yates).
    void Shuffle(std::vector<Square>& squares)
    {
        for (size_t i = squares.size(); i > 1; --i) std::swap(squares[i - 1], squares[Next() % i]);
    }

private:
    uint64_t state_;
};

int Distance(int x, int y, const Square& to)
{
    return std::abs(x - to.first) + std::abs(y - to.second);
}

// Squares a player may cross once everything that burns has burnt.
bool OpenWhenBurnt(int kind)
{
    return kind != CellKind::Wall && kind != CellKind::Fence && kind != CellKind::Player;
}

// The steps from `from` to every square over squares open when burnt, -1 where no way
// leads; squares in `blocked` are left out.
std::vector<int> StepsFrom(const Level& level, Square from, const std::vector<bool>& blocked = {})
{
    std::vector<int> steps(kCells, -1);
    std::deque<Square> queue{from};
    steps[from.second * kBoardWidth + from.first] = 0;
    constexpr int kDx[] = {1, -1, 0, 0}, kDy[] = {0, 0, 1, -1};
    while (!queue.empty()) {
        const auto [x, y] = queue.front();
        queue.pop_front();
        for (int d = 0; d < 4; ++d) {
            const int nx = x + kDx[d], ny = y + kDy[d], at = ny * kBoardWidth + nx;
            if (!OnBoard(nx, ny) || steps[at] >= 0 || !OpenWhenBurnt(level.kinds[nx][ny])) continue;
            if (!blocked.empty() && blocked[at]) continue;
            steps[at] = steps[y * kBoardWidth + x] + 1;
            queue.push_back({nx, ny});
        }
    }
    return steps;
}

// Whether a second way to the exit is left when the squares of a shortest one are shut.
bool MoreThanOneWay(const Level& level, Square start, Square exit)
{
    const std::vector<int> fromExit = StepsFrom(level, exit);
    std::vector<bool> blocked(kCells, false);
    if (fromExit[start.second * kBoardWidth + start.first] <= 1) return false;  // no way, or the exit is next door
    Square at = start;
    constexpr int kDx[] = {1, -1, 0, 0}, kDy[] = {0, 0, 1, -1};
    while (fromExit[at.second * kBoardWidth + at.first] > 1) {
        for (int d = 0; d < 4; ++d) {
            const int nx = at.first + kDx[d], ny = at.second + kDy[d];
            const int nearer = fromExit[at.second * kBoardWidth + at.first] - 1;
            if (OnBoard(nx, ny) && fromExit[ny * kBoardWidth + nx] == nearer) {
                at = {nx, ny};
                break;
            }
        }
        blocked[at.second * kBoardWidth + at.first] = true;
    }
    return StepsFrom(level, start, blocked)[exit.second * kBoardWidth + exit.first] > 0;
}

void SetWall(Level& level, int x, int y)
{
    if (OnBoard(x, y)) level.kinds[x][y] = CellKind::Wall;
}

// Pillars every second square, the lanes between them open.
void BuildPillars(Level& level, Rng& rng, int left, int right)
{
    const int ox = rng.Between(0, 1), oy = rng.Between(0, 1);
    for (int x = left; x < right; ++x)
        for (int y = 0; y < kBoardHeight; ++y)
            if ((x - left) % 2 == ox && y % 2 == oy) SetWall(level, x, y);
}

// An open hall with a few blocks standing in it.
void BuildHall(Level& level, Rng& rng, int left, int right)
{
    for (int blocks = rng.Between(1, 4); blocks > 0; --blocks) {
        const int x = rng.Between(left + 1, right - 2), y = rng.Between(1, kBoardHeight - 3);
        for (int dx = 0; dx < 2; ++dx)
            for (int dy = 0; dy < 2; ++dy) SetWall(level, x + dx, y + dy);
    }
}

// A wall line from (x, y) of `length` squares along x (or y when `down`), with doors.
void WallWithDoors(Level& level, Rng& rng, int x, int y, int length, bool down, int doors)
{
    std::vector<bool> door(length, false);
    for (int d = 0; d < doors; ++d) {
        const int at = rng.Between(0, length - 1), width = rng.Between(1, 2);
        for (int i = at; i < std::min(length, at + width); ++i) door[i] = true;
    }
    for (int i = 0; i < length; ++i)
        if (!door[i]) SetWall(level, down ? x : x + i, down ? y + i : y);
}

// Rooms stacked in the section, each with doors to the next and to the section before.
void BuildRooms(Level& level, Rng& rng, int left, int right)
{
    if (left > 0) WallWithDoors(level, rng, left, 0, kBoardHeight, true, rng.Between(2, 3));
    for (int y = rng.Between(4, 6); y < kBoardHeight - 3; y += rng.Between(4, 6))
        WallWithDoors(level, rng, left, y, right - left, false, rng.Between(1, 2));
}

// Corridors along the section: a wall line every third row, broken by gaps.
void BuildCorridors(Level& level, Rng& rng, int left, int right)
{
    const int oy = rng.Between(1, 2);
    for (int y = oy; y < kBoardHeight; y += 3)
        WallWithDoors(level, rng, left, y, right - left, false, rng.Between(2, 3));
}

// The board's walls: sections side by side, each a hall, rooms, corridors or pillars.
void BuildWalls(Level& level, Rng& rng)
{
    for (int left = 0; left < kBoardWidth;) {
        int width = rng.Between(7, 12);
        if (kBoardWidth - (left + width) < 6) width = kBoardWidth - left;
        const int right = left + width;
        switch (rng.Between(0, 3)) {
        case 0: BuildPillars(level, rng, left, right); break;
        case 1: BuildHall(level, rng, left, right); break;
        case 2: BuildRooms(level, rng, left, right); break;
        default: BuildCorridors(level, rng, left, right); break;
        }
        left = right;
    }
}

// The squares of a kind, in board order.
std::vector<Square> SquaresOf(const Level& level, int kind)
{
    std::vector<Square> squares;
    for (int y = 0; y < kBoardHeight; ++y)
        for (int x = 0; x < kBoardWidth; ++x)
            if (level.kinds[x][y] == kind) squares.push_back({x, y});
    return squares;
}

// Puts up to `count` cells of `kind` on Empty squares that `fits` allows, chosen by the seed.
template <typename Fits>
void Scatter(Level& level, Rng& rng, int kind, int count, Fits fits)
{
    std::vector<Square> squares = SquaresOf(level, CellKind::Empty);
    rng.Shuffle(squares);
    for (const auto& [x, y] : squares) {
        if (count <= 0) break;
        if (!fits(x, y)) continue;
        level.kinds[x][y] = kind;
        --count;
    }
}

// Empty squares next to (x, y): an enemy there has room to roam.
int EmptyNeighbours(const Level& level, int x, int y)
{
    int count = 0;
    for (const auto& [nx, ny] : {Square{x + 1, y}, Square{x - 1, y}, Square{x, y + 1}, Square{x, y - 1}})
        count += OnBoard(nx, ny) && level.kinds[nx][ny] == CellKind::Empty;
    return count;
}

// Short lines of fence: they let flames through but no one past.
void PlaceFences(Level& level, Rng& rng, Square start, Square exit)
{
    for (int lines = rng.Between(1, 3); lines > 0; --lines) {
        const bool down = rng.Percent(50);
        int x = rng.Between(0, kBoardWidth - 1), y = rng.Between(0, kBoardHeight - 1);
        for (int length = rng.Between(3, 6); length > 0; --length, down ? ++y : ++x)
            if (OnBoard(x, y) && level.kinds[x][y] == CellKind::Empty && Distance(x, y, start) > kStartClearing + 1 &&
                Distance(x, y, exit) > 1)
                level.kinds[x][y] = CellKind::Fence;
    }
}

// Patches of brush, which burns and lets the flame on.
void PlaceBrush(Level& level, Rng& rng, Square start)
{
    for (int patches = rng.Between(1, 3); patches > 0; --patches) {
        const Square centre{rng.Between(0, kBoardWidth - 1), rng.Between(0, kBoardHeight - 1)};
        const int radius = rng.Between(2, 3);
        for (int y = 0; y < kBoardHeight; ++y)
            for (int x = 0; x < kBoardWidth; ++x)
                if (level.kinds[x][y] == CellKind::Empty && Distance(x, y, centre) <= radius &&
                    Distance(x, y, start) > kStartClearing && rng.Percent(60))
                    level.kinds[x][y] = CellKind::Brush;
    }
}

// Crates, pick-ups, brush, fences, mines and enemies by difficulty around the start and
// the exit, with `pressure` more enemies and half as many more mines.
void Furnish(Level& level, Rng& rng, int difficulty, int pressure, Square start, Square exit)
{
    const auto awayFromStart = [&](int distance) {
        return [&start, distance](int x, int y) { return Distance(x, y, start) >= distance; };
    };
    if (difficulty >= 2 && rng.Percent(40)) PlaceFences(level, rng, start, exit);
    const int free = static_cast<int>(SquaresOf(level, CellKind::Empty).size());
    Scatter(level, rng, CellKind::Crate, std::min(rng.Between(kFewestCrates + 5, kMostCrates - 6), free - 90),
            awayFromStart(kStartClearing + 1));
    if (rng.Percent(35)) PlaceBrush(level, rng, start);
    Scatter(level, rng, CellKind::RangeBonus, rng.Between(0, 3), awayFromStart(kStartClearing + 1));
    Scatter(level, rng, CellKind::LifeBonus, rng.Between(0, difficulty >= 4 ? 1 : 2),
            awayFromStart(kStartClearing + 1));
    if (difficulty >= 3)
        Scatter(level, rng, CellKind::Mine, rng.Between(difficulty - 2, 2 * difficulty - 2) + pressure / 2,
                awayFromStart(kMineDistance));
    if (difficulty >= 2) {
        const int enemies = kEnemies[difficulty - 1] + rng.Between(0, 1) + pressure;
        Scatter(level, rng, CellKind::Enemy, enemies,
                [&](int x, int y) {
                    return Distance(x, y, start) >= kEnemyDistance && EmptyNeighbours(level, x, y) >= 2;
                });
    }
}

// Mirrors the level left to right.
void MirrorAcross(Level& level)
{
    for (int x = 0; x < kBoardWidth / 2; ++x) std::swap(level.kinds[x], level.kinds[kBoardWidth - 1 - x]);
    level.startX = kBoardWidth - 1 - level.startX;
}

// Mirrors the level top to bottom.
void MirrorDown(Level& level)
{
    for (auto& column : level.kinds) std::reverse(column.begin(), column.end());
    level.startY = kBoardHeight - 1 - level.startY;
}

// Walls and fences: what never burns away.
int Standing(const Level& level)
{
    return CountKind(level, CellKind::Wall) + CountKind(level, CellKind::Fence);
}

// A board built from the seed's next numbers, with `pressure` as Furnish takes it; false
// when it cannot be a level (too many walls, no exit far enough from the start, a single
// way to it, crates out of the shipped levels' range).
bool BuildCandidate(Rng& rng, int difficulty, int pressure, Level& level)
{
    for (auto& column : level.kinds) column.fill(CellKind::Empty);
    BuildWalls(level, rng);
    if (Standing(level) > kCells / 2) return false;
    std::vector<Square> starts;
    for (const Square& square : SquaresOf(level, CellKind::Empty))
        if (square.first < 4) starts.push_back(square);
    if (starts.empty()) return false;
    const Square start = starts[rng.Next() % starts.size()];
    const std::vector<int> steps = StepsFrom(level, start);
    const int farthest = *std::max_element(steps.begin(), steps.end());
    std::vector<Square> exits;
    for (const Square& square : SquaresOf(level, CellKind::Empty))
        if (steps[square.second * kBoardWidth + square.first] * 4 >= farthest * 3) exits.push_back(square);
    if (farthest < kLeastExitDistance || exits.empty()) return false;
    const Square exit = exits[rng.Next() % exits.size()];
    level.kinds[exit.first][exit.second] = CellKind::Exit;
    level.startX = start.first;
    level.startY = start.second;
    Furnish(level, rng, difficulty, pressure, start, exit);
    if (Standing(level) > kCells / 2 || !MoreThanOneWay(level, start, exit)) return false;
    if (rng.Percent(50)) MirrorAcross(level);
    if (rng.Percent(50)) MirrorDown(level);
    const int crates = CountKind(level, CellKind::Crate);
    return crates >= kFewestCrates && crates <= kMostCrates && FindExit(level) == ExitReach::Reachable;
}

// Whether the bot's record is within the difficulty's band and asks enough of it.
bool BotRecordFits(const BotRecord& record, int difficulty)
{
    const double rate = record.runs ? static_cast<double>(record.wins) / record.runs : 0;
    return record.runs == kGeneratorBotRuns && rate >= kLeastWinRate[difficulty - 1] - 1e-9 &&
           rate <= kMostWinRate[difficulty - 1] + 1e-9 && record.medianSteps >= kLeastMedianSteps &&
           record.medianBombs >= kLeastMedianBombs;
}

// The bot's runs on a candidate, stopped as soon as its wins can no longer fit the
// band, or when the first kEasyScreenRuns are all won at a difficulty that wants some
// lost: a level the bot loses once in ten or more seldom starts with so many wins.
BotRecord JudgeByBot(const Level& level, int difficulty)
{
    const int least = static_cast<int>(std::ceil(kLeastWinRate[difficulty - 1] * kGeneratorBotRuns - 1e-9));
    const int most = static_cast<int>(std::floor(kMostWinRate[difficulty - 1] * kGeneratorBotRuns + 1e-9));
    const bool wantsLosses = most < kGeneratorBotRuns;
    return RecordBotWhile(level, kGeneratorBotRuns, kBotBatch, [&](int wins, int played) {
        if (wantsLosses && played == kEasyScreenRuns && wins == played) return false;
        return wins <= most && wins + (kGeneratorBotRuns - played) >= least;
    });
}

// Whether the bot won more of its runs than the difficulty wants.
bool TooEasy(const BotRecord& record, int difficulty)
{
    return record.wins > kMostWinRate[difficulty - 1] * kGeneratorBotRuns + 1e-9 ||
           (record.runs < kGeneratorBotRuns && record.wins == record.runs);
}

// Whether the board is proven winnable within the candidate's bound.
bool ProvenWinnable(const Level& level)
{
    SolverLimits limits;
    limits.maxStates = kCandidateSolverStates;
    return SolveLevel(level, limits).verdict == Verdict::Winnable;
}

}  // namespace

GeneratedLevel GenerateLevel(uint64_t seed, int difficulty)
{
    GeneratedLevel generated;
    difficulty = std::clamp(difficulty, kEasiestDifficulty, kHardestDifficulty);
    Rng rng(seed ^ (0xD1B54A32D192ED03ULL * static_cast<uint64_t>(difficulty)));
    // Each candidate the bot finds too easy raises the pressure on the next, each it
    // finds too hard lowers it: the search closes in on the band.
    int pressure = 0;
    while (generated.candidates < kMaxCandidates) {
        ++generated.candidates;
        Level level{};
        if (!BuildCandidate(rng, difficulty, pressure, level) || !ProvenWinnable(level)) continue;
        const BotRecord record = JudgeByBot(level, difficulty);
        if (!BotRecordFits(record, difficulty)) {
            pressure = std::clamp(pressure + (TooEasy(record, difficulty) ? 2 : -1), 0, kMostPressure);
            continue;
        }
        generated.found = true;
        generated.level = level;
        generated.record = record;
        break;
    }
    return generated;
}

uint64_t LevelFileHash(const Level& level)
{
    uint64_t hash = 0xcbf29ce484222325ULL;
    for (unsigned char c : LevelFileText(level)) hash = (hash ^ c) * 0x100000001b3ULL;
    return hash;
}

int CountKind(const Level& level, int kind)
{
    int count = 0;
    for (const auto& column : level.kinds) count += static_cast<int>(std::count(column.begin(), column.end(), kind));
    return count;
}

namespace {

bool LeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month)
{
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && LeapYear(year) ? 29 : kDays[month - 1];
}

}  // namespace

bool ParseDate(const std::string& text, Date& date)
{
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (text[i] < '0' || text[i] > '9') return false;
    const Date read{std::stoi(text.substr(0, 4)), std::stoi(text.substr(5, 2)), std::stoi(text.substr(8, 2))};
    if (read.year < 1970 || read.month < 1 || read.month > 12 || read.day < 1 ||
        read.day > DaysInMonth(read.year, read.month))
        return false;
    date = read;
    return true;
}

std::string DateText(const Date& date)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return text;
}

Date TodayUtc()
{
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    return {utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday};
}

uint64_t DailySeed(const Date& date)
{
    uint64_t days = 0;
    for (int year = 1970; year < date.year; ++year) days += LeapYear(year) ? 366 : 365;
    for (int month = 1; month < date.month; ++month) days += DaysInMonth(date.year, month);
    return days + date.day - 1;
}

int EndlessDifficulty(int number)
{
    constexpr int kLevelsPerStep = 3;
    return std::min(kHardestDifficulty, kEasiestDifficulty + (std::max(1, number) - 1) / kLevelsPerStep);
}

uint64_t EndlessLevelSeed(uint64_t runSeed, int number)
{
    Rng rng(runSeed);
    uint64_t seed = 0;
    for (int i = 0; i < number; ++i) seed = rng.Next();
    return seed;
}
