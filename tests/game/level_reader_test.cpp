// SPDX-License-Identifier: Zlib
// Reading level files from disk into the running game, well-formed and malformed.
#include "level_reader.h"

#include "level_file.h"

#include "screen_test_support.h"
#include "test_support.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>

using namespace rules_test;

namespace {

// Writes level files into the working folder, has the game's reader load them into the global
// `game`, and compares board, player, status text and log with what the bytes should give. A level
// is usually built as text by the helpers, stored by WriteFile and read by Load; the cases on
// swapped files and long lines call the lower reading functions directly. `game`, `engine` and the
// folder outlive a single case, so a case that loads a level calls ResetScreen before its own
// set-up, and names in the way of a later mkdir or symlink are removed.
void WriteFile(const std::string& name, const std::string& content)
{
    // The temporary stream closes at the end of this statement, so the content is in the file
    // before a caller goes on to Load. Binary mode keeps "\r\n" and bytes such as 0xff as given.
    std::ofstream(name, std::ios::binary) << content;
}

// A level of 16 rows and a start line, joined with the given line end.
std::string LevelText(const std::vector<std::string>& rows, const std::string& start,
                      const std::string& lineEnd = "\n")
{
    std::string text;
    for (const std::string& row : rows) text += row + lineEnd;
    return text + start + lineEnd;
}

std::vector<std::string> FloorRows()
{
    return std::vector<std::string>(16, std::string(32, '0'));
}

// Something in every cell that a successful read must replace.
void LitterBoard()
{
    // Neither kind 99 nor timer 7 is a value a test expects after a read, so a cell the reader
    // passed over shows up in the comparisons.
    for (auto& column : game.board)
        for (Cell& cell : column) cell = Cell{99, 7, FlameShape::LowerEnd};
}

// Loads level `number` with the prefix "lvl", as the game does.
void Load(int number)
{
    // LoadLevel turns the string it is given into the whole file name, so it needs a variable, set
    // to the bare prefix again for each load.
    std::string name = "lvl";
    LoadLevel(name, number);
}

std::vector<std::string> Row(int y)
{
    // A picture one row high is still a vector, so the result is compared with a vector of one
    // string.
    return Picture(0, y, kBoardWidth, 1);
}

}  // namespace

TEST(LevelReader, EveryCharacterGivesItsCodeMinus48AndEveryFuseGoesOut)
{
    ResetScreen();
    std::vector<std::string> rows = FloorRows();
    // 18 different characters and 14 walls fill the 32 columns; the last two of the 18 lie above
    // ASCII.
    rows[0] = "0123456789:;f A.\x80\xff" + std::string(14, '5');
    rows[15] = std::string(31, '6') + "9";
    WriteFile("lvl1.txt", LevelText(rows, "73"));
    LitterBoard();

    Load(1);
    // The bytes count as signed: 'f' is 102 - 48 = 54 and a space 32 - 48 = -16, while 0x80 is
    // -128 - 48 = -176 and 0xff is -1 - 48 = -49. Codes that name no cell kind are stored as they
    // come.
    const int expected[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 54, -16, 17, -2, -176, -49};
    for (int x = 0; x < 18; ++x) EXPECT_EQ(game.board[x][0].kind, expected[x]) << "column " << x;
    EXPECT_EQ(game.board[31][15].kind, CellKind::Exit);
    EXPECT_EQ(game.board[30][15].kind, CellKind::Crate);
    EXPECT_EQ(game.board[5][7].kind, CellKind::Empty);
    for (const auto& column : game.board)
        for (const Cell& cell : column) {
            EXPECT_EQ(cell.timer, 0);
            EXPECT_EQ(cell.shape, FlameShape::LowerEnd) << "the reader leaves flame shapes alone";
        }
    EXPECT_EQ(game.playerX, 7);
    EXPECT_EQ(game.playerY, 3);
    EXPECT_FALSE(game.gameOver);
    EXPECT_EQ(engine.text, "Wczytanie: lvl1.txt\n");
}

TEST(LevelReader, CarriageReturnsBeforeLineFeedsReadAsPlainLineFeeds)
{
    std::vector<std::string> rows = FloorRows();
    rows[3] = "5555555555555555555555555555555f";
    rows[8] = "0";  // short rows are padded the same way with either line end
    const char* endings[] = {"\n", "\r\n"};
    Board boards[2];
    for (int i = 0; i < 2; ++i) {
        ResetScreen();
        // 'O' is 79 - 48 = 31 and '?' is 63 - 48 = 15, the last column and the last row.
        WriteFile("lvl1.txt", LevelText(rows, "O?", endings[i]));
        Load(1);
        boards[i] = game.board;
        EXPECT_EQ(game.playerX, 31);
        EXPECT_EQ(game.playerY, 15);
    }
    EXPECT_EQ(boards[0], boards[1]);
    EXPECT_EQ(boards[1][31][3].kind, CellKind::MineRearm);
    // Row 8 is where a kept carriage return would show: column 1 would get 13 - 48 = -35 instead
    // of the padding wall.
    EXPECT_EQ(boards[1][1][8].kind, CellKind::Wall);
}

TEST(LevelReader, TheStartLineGivesColumnAndRowOrTheTopLeftSquare)
{
    struct Case {
        std::string line;
        int x, y;
    };
    // A start counts only if both numbers lie on the board: 'P' gives column 32, '@' row 16 and
    // '/' column -1, each one step outside. "/5" yields (0, 0) and not (0, 5), so one bad number
    // discards both. Characters after the second are ignored.
    const Case cases[] = {
        {"O?", 31, 15}, {"00", 0, 0},  {"12x", 1, 2}, {"P0", 0, 0}, {"0@", 0, 0},
        {"0A", 0, 0},   {"/5", 0, 0},  {"5", 0, 0},   {"", 0, 0},   {"\x85\x85", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("start line \"" + c.line + "\"");
        ResetScreen();
        WriteFile("lvl1.txt", LevelText(FloorRows(), c.line));
        Load(1);
        EXPECT_EQ(game.playerX, c.x);
        EXPECT_EQ(game.playerY, c.y);
    }
}

TEST(LevelReader, TheFileNameHoldsTheLevelCharacterZeroPlusTheNumber)
{
    struct Case {
        int number;
        std::string file;
    };
    // The character is 48 plus the number, kept to one byte: 10 gives 58, ':'; 257 gives 305,
    // which wraps to 49, '1'; -255 gives -207, which wraps to 49 as well.
    const Case cases[] = {{1, "lvl1.txt"}, {9, "lvl9.txt"}, {10, "lvl:.txt"},
                          {17, "lvlA.txt"}, {257, "lvl1.txt"}, {-255, "lvl1.txt"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        ResetScreen();
        WriteFile(c.file, LevelText(FloorRows(), "34"));
        // Old text on the screen must be replaced by the loading line, not added to.
        engine.text = "the last board";
        Load(c.number);
        EXPECT_EQ(engine.text, "Wczytanie: " + c.file + "\n");
        EXPECT_EQ(game.playerX, 3);
        EXPECT_FALSE(game.gameOver);
        std::remove(c.file.c_str());
    }
}

TEST(LevelReader, AMissingFileEndsTheGameAndLeavesBoardAndPlayerAsTheyWere)
{
    ResetScreen();
    LitterBoard();
    game.playerX = 4;
    game.playerY = 9;
    Board before = game.board;
    Load(2);
    EXPECT_TRUE(game.gameOver);
    EXPECT_EQ(game.board, before);
    EXPECT_EQ(game.playerX, 4);
    EXPECT_EQ(game.playerY, 9);
    EXPECT_EQ(engine.text, "Wczytanie: lvl2.txt\n");

    // Nor can anything but a regular file, which is not even opened: a named pipe
    // would wait for a writer, /dev/zero never end.
    ASSERT_EQ(mkdir("lvl3.txt", 0755), 0);
    ASSERT_EQ(mkfifo("lvl4.txt", 0644), 0);
    ASSERT_EQ(symlink("/dev/zero", "lvl5.txt"), 0);
    for (int number : {3, 4, 5}) {
        SCOPED_TRACE(number);
        ResetScreen();
        Load(number);
        EXPECT_TRUE(game.gameOver);
        EXPECT_EQ(game.board, Board{});
    }
}

// A level file swapped for a named pipe and back while it is read, as the game and the
// level checker read it: each read takes the file or refuses the pipe, none waits for
// a writer (a look at the file before opening it would let the pipe in between).
TEST(LevelReader, AFileSwappedForANamedPipeWhileItIsReadIsNeverWaitedOn)
{
    using namespace std::chrono;
    WriteFile("plain.txt", LevelText(FloorRows(), "11"));
    ASSERT_EQ(mkfifo("pipe", 0644), 0);
    // symlink fails on a name that exists, so no lvl1.txt may be left over from an earlier case.
    ASSERT_EQ(symlink("plain.txt", "lvl1.txt"), 0);
    std::atomic<bool> swapping{true}, finished{false};
    std::atomic<int> read{0}, refused{0}, other{0};
    std::thread reader([&] {
        while (swapping) {
            std::vector<std::string> lines;
            const LevelFileRead result = ReadLevelFile("lvl1.txt", lines);
            // The conditional picks one of the three counters and the increment acts on it. A read
            // that succeeds with other than 17 lines, 16 rows and the start, counts as `other` and
            // fails the test.
            ++(result == LevelFileRead::Read && lines.size() == 17     ? read
               : result == LevelFileRead::NotRegularFile ? refused
                                                           : other);
        }
        finished = true;
    });
    const auto end = steady_clock::now() + seconds(1);
    for (bool toPipe = true; steady_clock::now() < end; toPipe = !toPipe) {
        // The new link is made under a spare name and renamed over lvl1.txt in one atomic step.
        // Removing and recreating lvl1.txt would leave moments without a file, and those reads
        // would land in `other`.
        ASSERT_EQ(symlink(toPipe ? "pipe" : "plain.txt", "swap"), 0);
        ASSERT_EQ(rename("swap", "lvl1.txt"), 0);
    }
    swapping = false;
    // A reader that is not stuck sees the flag after the read in hand, so five seconds are ample.
    const auto deadline = steady_clock::now() + seconds(5);
    while (!finished && steady_clock::now() < deadline) std::this_thread::sleep_for(milliseconds(10));
    // Noted before the loop below frees a stuck reader, since afterwards `finished` is true either
    // way.
    const bool waited = !finished;
    // A reader stuck on the pipe waits for a writer: one comes, so that the test ends.
    while (!finished) {
        // Without O_NONBLOCK this open would itself wait for a reader. With it, the call fails at
        // once when nobody has the pipe open for reading, and the loop tries again.
        const int writer = open("pipe", O_WRONLY | O_NONBLOCK);
        if (writer >= 0) close(writer);
        std::this_thread::sleep_for(milliseconds(10));
    }
    reader.join();
    EXPECT_FALSE(waited) << "a read waited for a writer on the pipe";
    // Both outcomes must have occurred, or the swapping never met the reads and the test shows
    // nothing.
    EXPECT_GT(read, 0);
    EXPECT_GT(refused, 0);
    EXPECT_EQ(other, 0);
    for (const char* name : {"lvl1.txt", "pipe", "plain.txt"}) std::remove(name);  // the next cases share the folder
}

// Lines are cut at a sane length, so a file of one endless line costs no memory.
TEST(LevelReader, LongLinesAreCutAndTheRestOfThemPassedOver)
{
    std::istringstream longRow(std::string(5000, '5') + "\nnext\n");
    EXPECT_EQ(ReadLevelLines(longRow), (std::vector<std::string>{std::string(kLevelLineLimit, '5'), "next"}));

    // About 42 million characters without a line end; a full level's 17 lines are still expected,
    // each within the limit.
    std::istringstream endless(std::string(40 << 20, '0'));
    std::vector<std::string> lines = ReadLevelLines(endless);
    EXPECT_EQ(lines.size(), 17u);
    for (const std::string& line : lines) EXPECT_LE(line.size(), kLevelLineLimit);
}

TEST(LevelReader, ALevelCharacterThatCannotBeInAFileNameOpensNothing)
{
    // Level 208 has the character of code 0, which would cut the name to "lvl";
    // level 255 has "/", which would open ".txt" in a folder "lvl".
    ResetScreen();
    // A decoy: a name cut at the NUL would open this file and put the player at (1, 1), so column
    // 31 below shows it was not read.
    WriteFile("lvl", LevelText(FloorRows(), "11"));
    std::string name = "lvl";
    LoadLevel(name, 208);
    EXPECT_TRUE(game.gameOver);
    EXPECT_EQ(game.playerX, 31);
    // The length is given because a string built from the literal alone would stop at the NUL.
    EXPECT_EQ(name, std::string("lvl\0.txt", 8));
    EXPECT_EQ(engine.text, "Wczytanie: lvl.txt\n") << "a NUL would hide the text after it";
    // The next half makes a folder of this name, and mkdir fails while the file is there.
    std::remove("lvl");

    ResetScreen();
    ASSERT_EQ(mkdir("lvl", 0755), 0);
    WriteFile("lvl/.txt", LevelText(FloorRows(), "11"));
    Load(255);
    EXPECT_TRUE(game.gameOver);
    EXPECT_EQ(game.playerX, 31);
    EXPECT_EQ(engine.text, "Wczytanie: lvl/.txt\n");
}

TEST(LevelReader, MalformedFilesAreMendedCellByCellAndLogged)
{
    const std::string floor(32, '0');
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> firstRows;  // rows 0 to 2 after reading
        std::string lastRow;                 // row 15
        int startX, startY;
        std::string logged;  // a part of the log line, "" for none
    };
    const std::string walls(32, '5');
    // The logged column is the first one at fault: 5 after a row of 4 cells, 34 for a row of 40,
    // as 32 cells and one spare character pass. In the last case substr keeps 16 rows of 33
    // characters, line end included, and drops the empty start line.
    const Case cases[] = {
        {"a short row is padded with walls",
         LevelText({floor, "0000", floor, floor, floor, floor, floor, floor, floor, floor, floor,
                    floor, floor, floor, floor, floor},
                   "12"),
         {floor, "0000" + std::string(28, '5'), floor}, floor, 1, 2,
         "lvl1.txt, line 2, column 5: row of 4 characters instead of 32"},
        {"an empty row is all walls",
         LevelText({floor, floor, "", floor, floor, floor, floor, floor, floor, floor, floor,
                    floor, floor, floor, floor, floor},
                   "12"),
         {floor, floor, walls}, floor, 1, 2, "line 3, column 1: row of 0 characters"},
        {"a long row is cut after 32 cells and the next line is still read",
         LevelText({std::string(40, '6'), floor, floor, floor, floor, floor, floor, floor, floor,
                    floor, floor, floor, floor, floor, floor, floor},
                   "12"),
         {std::string(32, '6'), floor, floor}, floor, 1, 2,
         "line 1, column 34: row of 40 characters, more than 33"},
        {"one ignored character after the cells is allowed",
         LevelText({floor + "x", floor, floor, floor, floor, floor, floor, floor, floor, floor,
                    floor, floor, floor, floor, floor, floor},
                   "12"),
         {floor, floor, floor}, floor, 1, 2, ""},
        {"a file of three lines leaves walls and the top-left start",
         "00\n6666\n\n",
         {"00" + std::string(30, '5'), "6666" + std::string(28, '5'), walls}, walls, 0, 0,
         "line 4, column 1: the file ends after 3 lines instead of 17"},
        {"an empty file", "", {walls, walls, walls}, walls, 0, 0, "ends after 0 lines"},
        {"sixteen rows without a start line",
         LevelText(std::vector<std::string>(16, floor), "").substr(0, 16 * 33),
         {floor, floor, floor}, floor, 0, 0, "line 17, column 1: the file ends after 16 lines"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetScreen();
        LitterBoard();
        WriteFile("lvl1.txt", c.text);
        // The log keeps the text of earlier cases, so its length before the load marks where this
        // case's lines begin.
        size_t logBefore = testing_support::ReadLog().size();
        Load(1);
        EXPECT_FALSE(game.gameOver);
        EXPECT_EQ(Picture(0, 0, 32, 3), c.firstRows);
        EXPECT_EQ(Row(15), std::vector<std::string>{c.lastRow});
        EXPECT_EQ(game.playerX, c.startX);
        EXPECT_EQ(game.playerY, c.startY);
        std::string logged = testing_support::ReadLog().substr(logBefore);
        if (c.logged.empty()) {
            EXPECT_EQ(logged, "");
        } else {
            EXPECT_NE(logged.find("Error in level file " + std::string("lvl1.txt")), std::string::npos)
                << logged;
            EXPECT_NE(logged.find(c.logged), std::string::npos) << logged;
        }
        // Padded cells count too: the litter's timer of 7 must be gone from walls that had no
        // character in the file.
        for (const auto& column : game.board)
            for (const Cell& cell : column) ASSERT_EQ(cell.timer, 0);
    }
}
