// The level checker, run as its users run it, on level files written to disk.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct CheckerRun {
    int exitCode;
    std::string output;  // standard output and standard error
};

CheckerRun RunChecker(const std::string& arguments)
{
    std::string command = std::string(KRUMMBOLT_LEVELS) + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    CheckerRun run{-1, ""};
    if (!pipe) return run;
    char buffer[256];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, got);
    int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// A level of floor with a wall down column 15, open only at row 7 through `gap`; the
// player starts at (1, 1) and the exit is at (30, 14).
std::vector<std::string> WalledLevel(char gap)
{
    std::vector<std::string> rows(16, std::string(32, '0'));
    for (std::string& row : rows) row[15] = '5';
    rows[7][15] = gap;
    rows[14][30] = '9';
    rows.push_back("11");
    return rows;
}

void WriteLevel(const std::string& name, const std::vector<std::string>& lines,
                const std::string& lineEnd = "\n")
{
    std::ofstream file(name, std::ios::binary);
    for (const std::string& line : lines) file << line << lineEnd;
}

}  // namespace

TEST(KrummboltLevels, TheExitCountsAsReachableThroughWhatFlamesClearAway)
{
    struct Case {
        char gap;
        bool reachable;
    };
    const Case cases[] = {{'0', true},  {'6', true},  {'7', true},  {'2', true},  {'4', true},
                          {'f', true},  {':', true},  {'3', true},  {'5', false}, {'8', false},
                          {'1', false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("gap ") + c.gap);
        WriteLevel("lvl1.txt", WalledLevel(c.gap));
        CheckerRun run = RunChecker("lvl1.txt");
        if (c.reachable) {
            EXPECT_EQ(run.output, "lvl1.txt: the exit can be reached, OK\n");
            EXPECT_EQ(run.exitCode, 0);
        } else {
            EXPECT_EQ(run.output, "lvl1.txt: no exit can be reached from the start square (1, 1)\n");
            EXPECT_EQ(run.exitCode, 1);
        }
    }
}

TEST(KrummboltLevels, FormatProblemsAreReportedWithLineAndColumn)
{
    std::vector<std::string> lines = WalledLevel('0');
    lines[2] = "0000";                     // short row
    lines[4][6] = 'x';                     // unknown character
    lines[6] += "55";                      // 34 characters
    lines[9][3] = '.';                     // unknown, below 0
    lines[16] = "P5";                      // start column off the board
    WriteLevel("broken.txt", lines, "\r\n");
    CheckerRun run = RunChecker("broken.txt");
    EXPECT_EQ(run.output,
              "broken.txt:3:5: row of 4 characters instead of 32, padded with walls\n"
              "broken.txt:5:7: unknown cell character \"x\" (code 120)\n"
              "broken.txt:7:34: row of 34 characters, more than 33; cut after 32 cells\n"
              "broken.txt:10:4: unknown cell character \".\" (code 46)\n"
              "broken.txt:17:1: start column \"P\" (code 80) is off the board (\"0\" to \"O\"); "
              "the player starts at (0, 0)\n"
              "broken.txt: the exit can be reached\n");
    EXPECT_EQ(run.exitCode, 1);
}

TEST(KrummboltLevels, TheStartSquareMustBeOnTheBoardAndFree)
{
    struct Case {
        std::string startLine;
        std::string report;  // "" when the start is sound
    };
    const Case cases[] = {
        {"11", ""},
        {"F1", "lvl1.txt:17:1: the start square (22, 1) is on a blocked cell \"5\" (code 53) at line 2, column 23\n"},
        {"?5", "lvl1.txt:17:1: the start square (15, 5) is on a blocked cell \"5\" (code 53) at line 6, column 16\n"},
        {"1@", "lvl1.txt:17:2: start row \"@\" (code 64) is off the board (\"0\" to \"?\"); the player starts at (0, 0)\n"},
        {"1", "lvl1.txt:17:2: the start line needs a column and a row; the player starts at (0, 0)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startLine);
        std::vector<std::string> lines = WalledLevel('0');
        lines[1][22] = '5';
        lines[16] = c.startLine;
        WriteLevel("lvl1.txt", lines);
        CheckerRun run = RunChecker("lvl1.txt");
        EXPECT_EQ(run.output,
                  c.report + "lvl1.txt: the exit can be reached" + (c.report.empty() ? ", OK" : "") + "\n");
        EXPECT_EQ(run.exitCode, c.report.empty() ? 0 : 1);
    }
}

TEST(KrummboltLevels, WithoutFilesItChecksTheGamesLevelsUpToTheFirstMissingOne)
{
    CheckerRun run = RunChecker("");
    EXPECT_EQ(run.output, "lvl1.txt: cannot be opened\n");
    EXPECT_EQ(run.exitCode, 1);

    WriteLevel("lvl1.txt", WalledLevel('6'));
    std::vector<std::string> noExit = WalledLevel('0');
    noExit[14][30] = '0';
    WriteLevel("lvl2.txt", noExit);
    WriteLevel("lvl4.txt", WalledLevel('5'));  // after the gap: the game never gets there
    run = RunChecker("");
    EXPECT_EQ(run.output, "lvl1.txt: the exit can be reached, OK\nlvl2.txt: the level has no exit\n");
    EXPECT_EQ(run.exitCode, 1);
}

// A named pipe is reported, not opened (that would wait for a writer for ever), both
// in the game's sequence, which ends there as the game does, and when named.
TEST(KrummboltLevels, ANamedPipeIsReportedAsNoLevelFile)
{
    WriteLevel("lvl1.txt", WalledLevel('6'));
    ASSERT_EQ(mkfifo("lvl2.txt", 0644), 0);
    WriteLevel("lvl3.txt", WalledLevel('6'));
    const char* report = "lvl2.txt: not a regular file; the game reads it as a missing level\n";
    CheckerRun run = RunChecker("");
    EXPECT_EQ(run.output, std::string("lvl1.txt: the exit can be reached, OK\n") + report);
    EXPECT_EQ(run.exitCode, 1);
    run = RunChecker("lvl2.txt");
    EXPECT_EQ(run.output, report);
    EXPECT_EQ(run.exitCode, 1);
}

TEST(KrummboltLevels, AShortFileIsReportedAndACommandLineMistakeIsExitCodeTwo)
{
    WriteLevel("short.txt", {std::string(32, '9'), "0000"});
    CheckerRun run = RunChecker("short.txt missing.txt");
    EXPECT_EQ(run.output,
              "short.txt:2:5: row of 4 characters instead of 32, padded with walls\n"
              "short.txt:3:1: the file ends after 2 lines instead of 17; the missing rows are walls; "
              "the player starts at (0, 0)\n"
              "short.txt: the exit can be reached\n"
              "missing.txt: cannot be opened\n");
    EXPECT_EQ(run.exitCode, 1);

    run = RunChecker("--frobnicate");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.output.find("usage: krummbolt-levels"), std::string::npos);
}
