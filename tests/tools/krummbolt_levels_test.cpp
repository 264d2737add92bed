// SPDX-License-Identifier: Zlib
// The level checker, run as its users run it, on level files written to disk.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct CheckerRun {
    int exitCode;
    std::string output;  // standard output and standard error
};

// Runs the checker with the arguments (shell words), after the shell commands of setUp.
CheckerRun RunChecker(const std::string& arguments, const std::string& setUp = "")
{
    std::string command = "(" + setUp + (setUp.empty() ? "" : "; ") + "exec " + KRUMMBOLT_LEVELS + " " +
                          arguments + ") 2>&1";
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

// A small level: walls, and in row 1 a corridor from the start (1, 1) to the exit at
// (14, 1) through `gap` at column 7.
std::vector<std::string> WalledLevel(char gap)
{
    std::vector<std::string> rows(16, std::string(32, '5'));
    for (int x = 1; x <= 13; ++x) rows[1][x] = '0';
    rows[1][7] = gap;
    rows[1][14] = '9';
    rows.push_back("11");
    return rows;
}

// A level whose picture (level characters, "P" for the start) stands at the top-left
// corner of a walled board.
std::vector<std::string> PictureLevel(const std::vector<std::string>& picture)
{
    std::vector<std::string> rows(16, std::string(32, '5'));
    std::string start = "00";
    for (size_t y = 0; y < picture.size(); ++y) {
        for (size_t x = 0; x < picture[y].size(); ++x) {
            char c = picture[y][x];
            if (c == 'P') {
                start = {static_cast<char>('0' + x), static_cast<char>('0' + y)};
                c = '0';
            }
            rows[y][x] = c;
        }
    }
    rows.push_back(start);
    return rows;
}

// The verdict of a run on one file: its last line without the file's name.
std::string VerdictOf(const CheckerRun& run)
{
    const std::string output = run.output.substr(0, run.output.size() - 1);  // the last line feed
    const std::string last = output.substr(output.rfind('\n') + 1);            // npos + 1 is 0
    return last.substr(last.find(": ") + 2);
}

void WriteLevel(const std::string& name, const std::vector<std::string>& lines,
                const std::string& lineEnd = "\n")
{
    std::ofstream file(name, std::ios::binary);
    for (const std::string& line : lines) file << line << lineEnd;
}

// The whole text of a file, or "(none)" when there is none.
std::string FileText(const std::string& name)
{
    std::ifstream file(name, std::ios::binary);
    if (!file) return "(none)";
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// What follows "NAME: WORD " on the line of the output that begins so, or "".
std::string Field(const std::string& output, const std::string& name, const std::string& word)
{
    const std::string begin = name + ": " + word + " ";
    const size_t at = output.find(begin);
    if (at == std::string::npos) return "";
    const size_t from = at + begin.size();
    return output.substr(from, output.find('\n', from) - from);
}

}  // namespace

TEST(KrummboltLevels, SmallLevelsGetTheVerdictOfTheRules)
{
    struct Case {
        const char* what;
        std::vector<std::string> picture;
        std::string verdict;  // its beginning
        int exitCode;
    };
    const Case cases[] = {
        {"the exit in reach: each step a press and a release", {"P009"}, "winnable in 5 frames, losing 0 lives", 0},
        {"a crate that one bomb breaks from beside a safe corner", {"0P69", "0555"},
         "winnable in 32 frames, losing 0 lives", 0},
        // The first two bombs cost a life each; then the broken crates leave room to stand clear.
        {"a one-square corridor of crates from the board's edge", {"P666669"}, "winnable in 148 frames, losing 2 lives",
         0},
        {"a Mine across the corridor, broken while it rests", {"P004009"}, "winnable in", 0},
        {"a Mine whose own bursts break the crate before the exit", {"P0000", "55545", "55565", "55595"},
         "winnable in", 0},
        {"an enemy behind a fence beside the corridor", {"P0600009", "55855555", "55255555"},
         "winnable with the enemies taken off, in", 0},
        {"an enemy in the corridor", {"P0000029"}, "winnable with the enemies taken off, in 13 frames, losing 0 lives",
         0},
        {"a fence across the corridor", {"P08009"},
         "not winnable: no way to the exit: walls, fences or standing figures close it off", 1},
        {"a start closed in", {"P59"}, "not winnable: no way to the exit", 1},
        {"no exit", {"P000"}, "not winnable: the level has no exit", 1},
        {"a pocket beside a Mine", {"P49"}, "not winnable: the search tried every plan of walks and bombs from", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteLevel("lvl1.txt", PictureLevel(c.picture));
        const CheckerRun run = RunChecker("--runs 0 lvl1.txt");
        EXPECT_EQ(VerdictOf(run).substr(0, c.verdict.size()), c.verdict) << run.output;
        EXPECT_EQ(run.exitCode, c.exitCode);
    }
}

TEST(KrummboltLevels, TheSolutionIsOneKeyCodePerFrameAfterTheVerdict)
{
    WriteLevel("lvl1.txt", PictureLevel({"0P69", "0555"}));
    const CheckerRun run = RunChecker("--runs 0 --solution lvl1.txt");
    EXPECT_EQ(run.exitCode, 0);
    std::istringstream lines(run.output);
    std::string verdict;
    std::getline(lines, verdict);
    EXPECT_EQ(verdict, "lvl1.txt: winnable in 32 frames, losing 0 lives");
    std::vector<int> keys;
    for (int key; lines >> key;) keys.push_back(key);
    ASSERT_EQ(keys.size(), 32u);
    EXPECT_EQ(keys.front(), 32) << "the crate needs a bomb first";
    EXPECT_EQ(keys[1], 0) << "the space bar is let go";
    EXPECT_EQ(keys.back(), 4) << "the last step goes right, into the exit";
}

// The bot plays each level for --runs runs with the game's dice, and its record is
// part of the exit code; --seed plays one run, and --solution prints its keys. (A level
// without crates or enemies, whose runs draw no number from any C library's rand.)
TEST(KrummboltLevels, TheBotsRecordFollowsTheVerdict)
{
    WriteLevel("lvl1.txt", WalledLevel('0'));
    CheckerRun run = RunChecker("--runs 5 lvl1.txt");
    EXPECT_EQ(run.output, "lvl1.txt: winnable in 25 frames, losing 0 lives\n"
                          "lvl1.txt: bot won 5 of 5 runs (95% confidence 56.6% to 100.0%), median 25 frames to the "
                          "exit, 0.00 lives lost per run\n");
    EXPECT_EQ(run.exitCode, 0);

    run = RunChecker("--seed 7 --solution lvl1.txt");
    EXPECT_EQ(run.exitCode, 0);
    std::istringstream lines(run.output);
    std::string verdict, botRun;
    std::getline(lines, verdict);
    std::getline(lines, botRun);
    EXPECT_EQ(botRun, "lvl1.txt: bot run with seed 7: won in 25 frames, losing 0 lives");
    std::vector<int> keys;
    for (int key; lines >> key;) keys.push_back(key);
    EXPECT_EQ(keys, std::vector<int>({4, 0, 4, 0, 4, 0, 4, 0, 4, 0, 4, 0, 4, 0, 4, 0, 4, 0, 4, 0, 4, 0, 4, 0, 4}))
        << "each step a press and a release, the last into the exit";

    WriteLevel("lvl2.txt", PictureLevel({"P000"}));
    run = RunChecker("--runs 5 lvl2.txt");
    EXPECT_EQ(run.output, "lvl2.txt: not winnable: the level has no exit\n") << "no runs on a board without a win";
    EXPECT_EQ(run.exitCode, 1);
}

TEST(KrummboltLevels, WrongOptionsAreExitCodeTwoAndHelpSaysWhatTheyMean)
{
    for (const char* arguments : {"--frobnicate", "--runs", "--runs -1", "--runs 2.5", "--runs 10001",
                                  "--runs 2147483647", "--seed x", "--min-win-rate 1.5", "--decode 1AAA",
                                  "-o lvl1.txt", "--decode", "--link", "--decode 1AAA -o x.txt lvl1.txt"}) {
        SCOPED_TRACE(arguments);
        const CheckerRun run = RunChecker(arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.output.find("usage: krummbolt-levels"), std::string::npos);
    }
    EXPECT_NE(RunChecker("--runs 10001").output.find("--runs needs a whole number from 0 to 10000"), std::string::npos);
    const CheckerRun help = RunChecker("--help");
    EXPECT_EQ(help.exitCode, 0);
    for (const char* option :
         {"--solution", "--runs N", "0 to 10000", "--seed S", "--min-win-rate R", "default 200", "default 0.8",
          "--code", "--link BASE_ADDRESS", "--decode CODE_OR_LINK", "-o FILE"})
        EXPECT_NE(help.output.find(option), std::string::npos) << option;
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
              "broken.txt: not winnable: no way to the exit: walls, fences or standing figures close it off\n");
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
        CheckerRun run = RunChecker("--runs 0 lvl1.txt");
        // Every start but the sound one is in the walls, where the game would put the player.
        EXPECT_EQ(run.output, c.report + "lvl1.txt: " +
                                  (c.report.empty() ? "winnable in 25 frames, losing 0 lives"
                                                    : "not winnable: no way to the exit: walls, fences or "
                                                      "standing figures close it off") +
                                  "\n");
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
    noExit[1][14] = '0';
    WriteLevel("lvl2.txt", noExit);
    WriteLevel("lvl4.txt", WalledLevel('5'));  // after the gap: the game never gets there
    run = RunChecker("--runs 0");
    EXPECT_EQ(run.output, "lvl1.txt: winnable in 54 frames, losing 0 lives\nlvl2.txt: not winnable: the level has no exit\n");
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
    CheckerRun run = RunChecker("--runs 0");
    EXPECT_EQ(run.output, std::string("lvl1.txt: winnable in 54 frames, losing 0 lives\n") + report);
    EXPECT_EQ(run.exitCode, 1);
    run = RunChecker("lvl2.txt");
    EXPECT_EQ(run.output, report);
    EXPECT_EQ(run.exitCode, 1);
}

TEST(KrummboltLevels, AShortFileIsReportedAndAMissingOneToo)
{
    WriteLevel("short.txt", {std::string(32, '9'), "0000"});
    CheckerRun run = RunChecker("--runs 0 short.txt missing.txt");
    EXPECT_EQ(run.output,
              "short.txt:2:5: row of 4 characters instead of 32, padded with walls\n"
              "short.txt:3:1: the file ends after 2 lines instead of 17; the missing rows are walls; "
              "the player starts at (0, 0)\n"
              "short.txt: winnable in 1 frame, losing 0 lives\n"
              "missing.txt: cannot be opened\n");
    EXPECT_EQ(run.exitCode, 1);
}

// At the limits of the system the checker neither aborts nor is killed: a search that
// runs out of memory makes its file "unknown" and the next file is checked; a report
// cut short by a file-size limit makes the exit code 1.
TEST(KrummboltLevels, TheSystemsLimitsGiveVerdictsNotCrashes)
{
    // Mines among crates: a search that needs more memory than the limit leaves.
    WriteLevel("heavy.txt", {"55555555555555555555555555555555", "50607667444770646066664647000765",
                             "50666744040000406460644466776065", "50664006660044646666404466000605",
                             "50706404404406006066070047666045", "57406060044066644440606600476605",
                             "54744664064060604470040060646705", "54674046464664066766446066064765",
                             "50446664466706444067066666667665", "57060600040440066606660706060705",
                             "50076444604066004676060667640665", "56066066674466466606646470400005",
                             "56040607606667776644604404446475", "50460407607476760674464444466605",
                             "56606066664460706600007647060009", "55555555555555555555555555555555", "11"});
    WriteLevel("light.txt", WalledLevel('0'));
    struct Case {
        const char* what;
        const char* setUp;
        const char* arguments;
        std::string output;
    } cases[] = {
        {"memory", "ulimit -v 15000", "--runs 0 heavy.txt light.txt",
         "heavy.txt: unknown: the search ran out of memory\nlight.txt: winnable in 25 frames, losing 0 lives\n"},
        {"file size", "ulimit -f 0", "--runs 0 light.txt >report.txt",
         "krummbolt-levels: the report could not be written in full\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
#if defined(__SANITIZE_ADDRESS__)
        // AddressSanitizer's shadow memory does not fit under a limit of address space.
        if (std::string(c.setUp).find("ulimit -v") == 0) continue;
#endif
        const CheckerRun run = RunChecker(c.arguments, c.setUp);
        EXPECT_EQ(run.output, c.output);
        EXPECT_EQ(run.exitCode, 1);
    }
}

TEST(KrummboltLevels, CodesAndLinksArePrintedForTheLevelsProvenWinnableAndDecodeToTheirFiles)
{
    WriteLevel("open.txt", WalledLevel('6'));
    WriteLevel("shut.txt", WalledLevel('8'));
    const CheckerRun run = RunChecker("--code --link 'https://example.org/krummbolt/#old' open.txt shut.txt");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    const std::string code = Field(run.output, "open.txt", "code");
    ASSERT_EQ(code.substr(0, 1), "1") << run.output;
    EXPECT_EQ(Field(run.output, "open.txt", "link"), "https://example.org/krummbolt/#level=" + code);
    EXPECT_NE(run.output.find("shut.txt: not winnable: no way to the exit"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("shut.txt: no code for a board not proven winnable"), std::string::npos);
    EXPECT_EQ(Field(run.output, "shut.txt", "code"), "");
    EXPECT_EQ(RunChecker("--code open.txt").exitCode, 0);

    for (const std::string& given : {code, "https://example.org/krummbolt/#level=" + code}) {
        SCOPED_TRACE(given);
        const CheckerRun decode = RunChecker("--decode '" + given + "' -o back.txt");
        EXPECT_EQ(decode.exitCode, 0) << decode.output;
        EXPECT_EQ(FileText("back.txt"), FileText("open.txt"));
    }
}

TEST(KrummboltLevels, ACodeThatDoesNotDecodeIsRefusedAndNoFileIsWrittenOrChanged)
{
    WriteLevel("open.txt", WalledLevel('0'));
    const std::string code = Field(RunChecker("--code open.txt").output, "open.txt", "code");
    ASSERT_FALSE(code.empty());
    const struct {
        const char* what;
        std::string code;
        const char* error;
    } cases[] = {
        {"junk", code.substr(0, 10) + "!" + code.substr(11), "holds a character that no code holds, \"!\" at position 11"},
        {"cut", code.substr(0, code.size() - 3), "the level code is cut short"},
        {"too long", code + code.substr(1), "goes on after its level's end"},
        {"far too long", std::string(5000, 'A'), "5000 characters long"},
        {"of another version", "9" + code.substr(1), "of format \"9\", which this game cannot read"},
        {"damaged", code.substr(0, 12) + (code[12] == 'Q' ? 'R' : 'Q') + code.substr(13), "the level code"},
    };
    const std::string kept = "a file of the player's own\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream("kept.txt", std::ios::binary) << kept;
        for (const char* output : {"new.txt", "kept.txt"}) {
            const CheckerRun run = RunChecker("--decode '" + c.code + "' -o " + output);
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_NE(run.output.find(c.error), std::string::npos) << run.output;
            EXPECT_NE(run.output.find(std::string(output) + " is not written"), std::string::npos) << run.output;
        }
        EXPECT_EQ(FileText("new.txt"), "(none)");
        EXPECT_EQ(FileText("kept.txt"), kept);
    }
}

namespace {

// FNV-1a of a file's bytes: the same on every machine, unlike std::hash.
uint64_t FileHash(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    uint64_t hash = 0xcbf29ce484222325ULL;
    for (char c; in.get(c);) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
    return hash;
}

}  // namespace

// A generated level is a level file like any other: the checker passes it, with the
// bot's 200 runs at the checker's own bar. (A level of difficulty 5 takes a minute to
// make on two cores: the benchmark makes those.) Under AddressSanitizer, which makes
// the generator and the bot some ten times slower, the easier difficulties and 20 runs
// take the same paths.
TEST(KrummboltLevelsGenerate, GeneratedLevelsPassTheChecker)
{
#if defined(__SANITIZE_ADDRESS__)
    const char* const cases[] = {"--seed 1 --difficulty 1", "--seed 2 --difficulty 2", "--daily 2026-12-18"};
    const std::string checkRuns = "--runs 20 ";
#else
    const char* const cases[] = {"--seed 1 --difficulty 1", "--seed 2 --difficulty 2", "--seed 3 --difficulty 3",
                                 "--daily 2026-12-18"};
    const std::string checkRuns;
#endif
    for (const char* arguments : cases) {
        SCOPED_TRACE(arguments);
        const std::string generate = std::string(arguments).find("--daily") == 0 ? "" : "--generate ";
        const CheckerRun made = RunChecker(generate + arguments + " -o lvl1.txt");
        ASSERT_EQ(made.exitCode, 0) << made.output;
        EXPECT_EQ(made.output, "");
        const CheckerRun checked = RunChecker(checkRuns + "lvl1.txt");
        EXPECT_EQ(checked.exitCode, 0) << checked.output;
        EXPECT_EQ(checked.output.find("lvl1.txt:"), 0u) << "no problems of layout: " << checked.output;
    }
}

// The same seed gives the same bytes, in a file or on standard output, on every machine:
// the hash holds one level's bytes as every build must make them.
TEST(KrummboltLevelsGenerate, TheSameSeedGivesTheSameBytes)
{
    ASSERT_EQ(RunChecker("--generate --seed 11 --difficulty 1 -o a.txt").exitCode, 0);
    ASSERT_EQ(RunChecker("--generate --seed 11 --difficulty 1 -o b.txt").exitCode, 0);
    EXPECT_EQ(FileText("a.txt"), FileText("b.txt"));
    EXPECT_EQ(RunChecker("--generate --seed 11 --difficulty 1").output, FileText("a.txt"));
    EXPECT_EQ(FileText("a.txt").size(), 16u * 33u + 3u) << "16 rows and the start square, each with its line feed";
    EXPECT_EQ(FileHash("a.txt"), 0xca3ee448a43f1011ULL);
    ASSERT_EQ(RunChecker("--daily 2026-12-18 -o today.txt").exitCode, 0);
    ASSERT_EQ(RunChecker("--daily 2026-12-19 -o tomorrow.txt").exitCode, 0);
    EXPECT_NE(FileText("today.txt"), FileText("tomorrow.txt"));
    EXPECT_EQ(FileHash("today.txt"), 0x2e419ad7fe533661ULL) << "the hash that krummbolt --daily logs for the day";
    EXPECT_EQ(RunChecker("--daily 2026-12-18").output, FileText("today.txt"));
}

TEST(KrummboltLevelsGenerate, TheTableHasARowForEachLevel)
{
    const CheckerRun run = RunChecker("--generate --count 2 --seed 5 --difficulty 1");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::istringstream lines(run.output);
    std::string header, row;
    std::getline(lines, header);
    EXPECT_EQ(header.find("seed"), 6u) << header;
    std::vector<std::string> rows;
    while (std::getline(lines, row)) rows.push_back(row);
    ASSERT_EQ(rows.size(), 2u) << run.output;
    EXPECT_NE(rows[0].find(" 50/50 "), std::string::npos) << rows[0];
    EXPECT_EQ(rows[1].find("         6    1 "), 0u) << rows[1];
}

TEST(KrummboltLevelsGenerate, WrongCommandLinesAreRefused)
{
    const char* const cases[] = {
        "--generate", "--generate --seed", "--generate --seed x", "--generate --seed 1 --difficulty 0",
        "--generate --seed 1 --difficulty 6", "--generate --count 0", "--generate --count 2 -o f.txt",
        "--daily 2026-02-30", "--daily", "--daily 2026-12-18 --seed 3", "--generate --daily 2026-12-18",
        "--generate --seed 1 --runs 5", "--generate --seed 1 -o",
    };
    for (const char* arguments : cases) {
        SCOPED_TRACE(arguments);
        const CheckerRun run = RunChecker(arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.output.find("krummbolt-levels --generate --seed S"), std::string::npos) << run.output;
    }
    struct stat info;
    EXPECT_NE(stat("f.txt", &info), 0) << "nothing is written for a wrong command line";
}

TEST(KrummboltLevelsGenerate, AFileThatCannotBeWrittenIsSaidSo)
{
    const CheckerRun run = RunChecker("--generate --seed 1 --difficulty 1 -o no/such/folder/lvl1.txt");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.output, "krummbolt-levels: no/such/folder/lvl1.txt could not be written\n");
}
