// SPDX-License-Identifier: Zlib
// The level file format: 16 row lines of 32 cell characters, then the start-square
// line. Each character stands for the code of a cell kind plus 48 ("0"), so "5" is a
// Wall and "O" is column 31. Shared by the game's level reader and the level checker,
// so it does not touch the engine or the running game.
#ifndef KRUMMBOLT_LEVEL_FILE_H
#define KRUMMBOLT_LEVEL_FILE_H

#include "board.h"

#include <array>
#include <istream>
#include <string>
#include <vector>

constexpr int kLevelLines = kBoardHeight + 1;  // the rows, then the start square
constexpr int kStartLine = kBoardHeight;       // index of the start-square line
constexpr int kRowLineMax = kBoardWidth + 1;   // a row may carry one ignored character

// What a row line that ends early, or is missing, is padded with. A Wall keeps the
// board closed: a cut-off row can open no way around the level's own walls, and a
// padded cell neither burns nor moves.
constexpr int kPaddingKind = CellKind::Wall;

// The level character of a number: the byte "0" + number, modulo 256. Level 1 is "1",
// level 10 is ":", level 17 is "A".
char LevelChar(int number);

// The kind a level character stands for: its code as a signed byte minus 48, so bytes
// above 127 give kinds below -48.
int KindOfLevelChar(char c);

// A level file's lines are kept up to this length: a row has 32 characters, and no
// sane line comes near it. The rest of a longer line is passed over, up to
// kLevelLineSkipLimit characters more (after that it reads as the next line).
constexpr size_t kLevelLineLimit = 1024;
constexpr long kLevelLineSkipLimit = 1 << 20;

// Whether path names a regular file, the only kind a level is read from: opening a
// named pipe waits for a writer, and a device such as /dev/zero never ends. For a
// listing only: what is read is what ReadLevelFile finds when it opens the file.
bool IsRegularLevelFile(const std::string& path);

// Reads the first 17 lines of a level file, each without its line feed and without a
// carriage return before it, so CR LF files read as LF files do, and each cut at
// kLevelLineLimit characters. Fewer when the file is shorter; what follows line 17
// is not read.
std::vector<std::string> ReadLevelLines(std::istream& in);

// How reading a level file went.
enum class LevelFileRead { Read, CannotOpen, NotRegularFile, CannotRead };

// Reads the first lines of the level file at path as ReadLevelLines does. The file is
// opened without waiting and taken only when what was opened is a regular file, so a
// named pipe or a device put in its place, even between a look at it and the open,
// is refused (NotRegularFile) and never waited on. `lines` holds what was read only
// when the result is Read.
LevelFileRead ReadLevelFile(const std::string& path, std::vector<std::string>& lines);

// The board and start square that the lines of a level file describe.
struct Level {
    std::array<std::array<int, kBoardHeight>, kBoardWidth> kinds;  // kinds[x][y]
    int startX;
    int startY;
};

// Reads the lines as the game does: cell x of row y from character x of line y + 1,
// extra characters ignored, cells past a short row's end or in a missing row padded
// with kPaddingKind; the start square from the first two characters of line 17, or
// (0, 0) when it lies off the board or the line is shorter.
Level ParseLevel(const std::vector<std::string>& lines);

// A fault in a level file, at a line and column counted from 1.
struct LevelProblem {
    int line;
    int column;
    std::string message;
};

// The faults of layout that ParseLevel mends by padding or cutting: row lines that
// are shorter than 32 characters or longer than 33, and missing lines.
std::vector<LevelProblem> LayoutProblems(const std::vector<std::string>& lines);

#endif
