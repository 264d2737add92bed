// SPDX-License-Identifier: Zlib
// krummbolt-levels: checks Krummbolt level files the way the game reads them, proves
// each board winnable with the game's rules, and lets a bot play each level.
//
//   krummbolt-levels [--solution] [--runs N] [--seed S] [--min-win-rate R] [LEVEL_FILE...]
//   krummbolt-levels --code [--link BASE_ADDRESS] [LEVEL_FILE...]
//   krummbolt-levels --decode CODE_OR_LINK -o FILE
//
// Without files it checks the game's own sequence in the working directory, "lvl1.txt",
// "lvl2.txt", ... up to the first level file that does not exist. For each file it
// prints its problems as FILE:LINE:COLUMN: MESSAGE, then the verdict on its board
// (winnable in so many frames, losing so many lives; not winnable and why; unknown
// when the search hit its bound), then the bot's record over N seeded runs with the
// game's dice (or its one run with seed S). With --solution the board's win, or the
// bot's run with --seed, follows as key codes, one frame per line. Exit code 0 when
// every file is sound, its board winnable and the bot wins at least R of its runs; 1
// otherwise, 2 for a wrong command line.
//
// With --code it prints the level code of each board it proves winnable (and the link
// to the game's page at BASE_ADDRESS with --link), or why it cannot, which is exit code
// 1. --decode writes the level of a code or a link to FILE, whole; a code that does not
// decode is exit code 1 with the reason, and FILE is left as it was.
#include "level_check.h"
#include "level_solver.h"
#include "bot_runs.h"
#include "generate_command.h"

#include "file_writes.h"
#include "level_code.h"

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>

namespace {

constexpr int kFirstUnnamedLevel = 208;  // its level character is the byte 0

constexpr int kDefaultRuns = 200;
// At 10,000 runs the win rate's 95% confidence interval is at most two points wide, and
// a level's runs take minutes of processor time (200 take 4 to 8 s with six to eight
// enemies); more runs would only keep the checker busy for hours with nothing to show.
constexpr int kMaxRuns = 10000;
constexpr double kDefaultMinWinRate = 0.8;

// What the command line asks for.
struct Options {
    bool printSolution = false;
    int runs = kDefaultRuns;
    std::optional<unsigned> seed;  // one run of the bot with this seed instead of `runs`
    double minWinRate = kDefaultMinWinRate;
    bool code = false;                  // print codes instead of checking
    std::optional<std::string> link;    // the page's address the links lead to
    std::optional<std::string> decode;  // the code or link to write as a level file
    std::optional<std::string> output;  // where
    std::vector<std::string> files;
};

void PrintUsage(std::FILE* out)
{
    std::fputs("usage: krummbolt-levels [--solution] [--runs N] [--seed S] [--min-win-rate R] [LEVEL_FILE...]\n"
               "       krummbolt-levels --code [--link BASE_ADDRESS] [LEVEL_FILE...]\n"
               "       krummbolt-levels --decode CODE_OR_LINK -o FILE\n"
               "Checks level files as the game reads them: 16 rows of 32 cell characters and\n"
               "a start line. Proves each board winnable with the game's rules, its enemies\n"
               "taken off, and lets a bot play the real game on it for N runs with the game's\n"
               "dice, seeded 1 to N: a run is won at the exit before the lives run out, within\n"
               "ten minutes of game time. Without files, checks lvl1.txt, lvl2.txt, ... in\n"
               "this folder. Exit code 0 when every file is sound, its board winnable and the\n"
               "bot wins at least R of its runs; 1 otherwise; 2 for a wrong command line.\n"
               "  --solution         print the board's win as key codes, one frame per line\n"
               "                     (0 none, 1 up, 2 down, 3 left, 4 right, 32 bomb); with\n"
               "                     --seed, the keys of the bot's run instead\n"
               "  --runs N           the bot's runs per level, 0 to 10000 (default 200; 0: none)\n"
               "  --seed S           one run of the bot, its dice seeded with S (srand)\n"
               "  --min-win-rate R   the share of runs the bot must win (default 0.8)\n"
               "  --code             print the level code of each board proven winnable, for a\n"
               "                     link to the game's web page (ADDRESS#level=CODE); exit\n"
               "                     code 1 when a board is not proven winnable\n"
               "  --link BASE_ADDRESS  with --code, print each level's link to the page too\n"
               "  --decode CODE_OR_LINK  write the level of a code or a link to the file of -o;\n"
               "                     exit code 1, and no file written, when it does not decode\n"
               "  -o FILE            the level file --decode writes\n",
               out);
    PrintGenerateUsage(out);
}

bool Exists(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

std::string Counted(int count, const char* one, const char* many)
{
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// The verdict on the board; a level with enemies is proven with them taken off.
void PrintVerdict(const char* name, const LevelVerdict& verdict, bool enemies)
{
    const int frames = static_cast<int>(verdict.keys.size());
    switch (verdict.verdict) {
    case Verdict::Winnable:
        std::printf("%s: winnable%s in %s, losing %s\n", name, enemies ? " with the enemies taken off," : "",
                    Counted(frames, "frame", "frames").c_str(), Counted(verdict.livesLost, "life", "lives").c_str());
        break;
    case Verdict::NotWinnable: std::printf("%s: not winnable: %s\n", name, verdict.why.c_str()); break;
    case Verdict::Unknown: std::printf("%s: unknown: %s\n", name, verdict.why.c_str()); break;
    }
}

// Key codes, one a line.
void PrintKeys(const std::vector<int>& keys)
{
    for (int key : keys) std::printf("%d\n", key);
}

// A share as a percentage with one decimal.
std::string Percent(double rate)
{
    char text[16];
    std::snprintf(text, sizeof text, "%.1f%%", 100 * rate);
    return text;
}

// The bot's record on the level; true when it wins often enough.
bool ReportBot(const char* name, const Level& level, const Options& options)
{
    if (options.seed) {
        const BotRun run = PlayBotRun(level, *options.seed);
        std::printf("%s: bot run with seed %u: %s %s, losing %s\n", name, *options.seed, run.won ? "won in" : "lost after",
                    Counted(run.frames, "frame", "frames").c_str(), Counted(run.livesLost, "life", "lives").c_str());
        if (options.printSolution) PrintKeys(run.keys);
        return run.won || options.minWinRate <= 0;
    }
    const BotRecord record = RecordBot(level, options.runs);
    const bool enough = record.wins >= options.minWinRate * record.runs;
    const std::string median =
        record.medianFrames < 0 ? "no win" : "median " + Counted(record.medianFrames, "frame", "frames") + " to the exit";
    char livesLost[32];
    std::snprintf(livesLost, sizeof livesLost, "%.2f", record.livesLostPerRun);
    std::printf("%s: bot won %d of %d runs (95%% confidence %s to %s), %s, %s lives lost per run%s\n", name,
                record.wins, record.runs, Percent(record.lowWinRate).c_str(), Percent(record.highWinRate).c_str(),
                median.c_str(), livesLost, enough ? "" : (", fewer wins than " + Percent(options.minWinRate)).c_str());
    return enough;
}

// Prints the problems of one level file, the verdict on its board and the bot's record;
// true when it has no problems, its board is winnable and the bot wins often enough.
bool CheckFile(const std::string& path, const Options& options)
{
    const char* name = path.c_str();
    std::vector<std::string> lines;
    switch (ReadLevelFile(path, lines)) {
    case LevelFileRead::Read: break;
    case LevelFileRead::CannotOpen: std::printf("%s: cannot be opened\n", name); return false;
    case LevelFileRead::NotRegularFile:
        std::printf("%s: not a regular file; the game reads it as a missing level\n", name);
        return false;
    case LevelFileRead::CannotRead: std::printf("%s: cannot be read\n", name); return false;
    }
    std::vector<LevelProblem> problems = CheckLevelText(lines);
    for (const LevelProblem& problem : problems)
        std::printf("%s:%d:%d: %s\n", name, problem.line, problem.column, problem.message.c_str());

    const Level level = ParseLevel(lines);
    const LevelVerdict verdict = SolveLevel(level);
    PrintVerdict(name, verdict, LevelHas(level, CellKind::Enemy));
    if (options.printSolution && !options.seed) PrintKeys(verdict.keys);
    bool botWins = true;
    if (verdict.verdict != Verdict::NotWinnable && (options.runs > 0 || options.seed))
        botWins = ReportBot(name, level, options);
    std::fflush(stdout);
    return problems.empty() && verdict.verdict == Verdict::Winnable && botWins;
}

// CheckFile, where running out of memory in one file's search gives that file the
// verdict "unknown" and leaves the next files to be checked.
bool CheckFileInMemory(const std::string& path, const Options& options)
{
    try {
        return CheckFile(path, options);
    } catch (const std::bad_alloc&) {
        std::printf("%s: unknown: the search ran out of memory\n", path.c_str());
        return false;
    }
}

// Reads a level file for its code, printing what is wrong with its text; false, with
// the reason printed, when it cannot be read.
bool ReadForCode(const std::string& path, Level& level)
{
    const char* name = path.c_str();
    std::vector<std::string> lines;
    switch (ReadLevelFile(path, lines)) {
    case LevelFileRead::Read: break;
    case LevelFileRead::CannotOpen: std::printf("%s: cannot be opened\n", name); return false;
    case LevelFileRead::NotRegularFile: std::printf("%s: not a regular file\n", name); return false;
    case LevelFileRead::CannotRead: std::printf("%s: cannot be read\n", name); return false;
    }
    for (const LevelProblem& problem : CheckLevelText(lines))
        std::printf("%s:%d:%d: %s\n", name, problem.line, problem.column, problem.message.c_str());
    level = ParseLevel(lines);
    return true;
}

// Prints the code of the level file (and its link), once its board is proven winnable;
// true when it was.
bool PrintCode(const std::string& path, const Options& options)
{
    Level level;
    if (!ReadForCode(path, level)) return false;
    const LevelVerdict verdict = SolveLevel(level);
    if (verdict.verdict != Verdict::Winnable) {
        PrintVerdict(path.c_str(), verdict, LevelHas(level, CellKind::Enemy));
        std::printf("%s: no code for a board not proven winnable\n", path.c_str());
        return false;
    }
    const std::string code = EncodeLevel(level);
    std::printf("%s: code %s\n", path.c_str(), code.c_str());
    if (options.link) std::printf("%s: link %s\n", path.c_str(), LevelLink(*options.link, code).c_str());
    std::fflush(stdout);
    return true;
}

// PrintCode, where running out of memory in the proof counts as not proven.
bool PrintCodeInMemory(const std::string& path, const Options& options)
{
    try {
        return PrintCode(path, options);
    } catch (const std::bad_alloc&) {
        std::printf("%s: unknown: the search ran out of memory\n", path.c_str());
        return false;
    }
}

// Writes the level of the code or link to the output file, whole; false, with the
// reason and the file as it was, when the code does not decode or the file cannot be
// written.
bool DecodeToFile(const std::string& codeOrLink, const std::string& output)
{
    Level level;
    std::string error;
    if (!DecodeLevel(codeOrLink, level, error)) {
        std::fprintf(stderr, "krummbolt-levels: %s; %s is not written\n", error.c_str(), output.c_str());
        return false;
    }
    if (WriteLevelFile(output, level) != WriteStep::Done) {
        std::fprintf(stderr, "krummbolt-levels: %s cannot be written: %s\n", output.c_str(), std::strerror(errno));
        return false;
    }
    std::printf("%s: the level of the code, written\n", output.c_str());
    return true;
}

// The game's level files in the working directory, from level 1 up to the last one
// that exists; lvl1.txt even when it does not, so that its absence is reported. The
// game ends at a name that is no regular file, so the list ends there too, with it.
std::vector<std::string> GameLevelFiles()
{
    std::vector<std::string> files;
    for (int number = 1; number < kFirstUnnamedLevel; ++number) {
        std::string name = std::string("lvl") + LevelChar(number) + ".txt";
        if (!Exists(name)) {
            if (number == 1) files.push_back(name);
            break;
        }
        files.push_back(name);
        if (!IsRegularLevelFile(name)) break;
    }
    return files;
}


// Reads a number option's value; false when it is missing or not a number in range.
bool NumberArgument(const std::vector<std::string>& args, size_t& at, double low, double high, double& value)
{
    if (at + 1 >= args.size()) return false;
    const std::string& text = args[++at];
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return !text.empty() && *end == '\0' && value >= low && value <= high;
}

// What the value of a number option must be, as its message says.
std::string ValueWanted(const std::string& option)
{
    if (option == "--min-win-rate") return "a share from 0 to 1";
    if (option == "--runs") return "a whole number from 0 to " + std::to_string(kMaxRuns);
    return "a whole number, 0 or more";
}

// Whether the options ask for one thing: --decode with -o and nothing else, or codes
// or checks of files; false with a message otherwise.
bool ModesAgree(const Options& options)
{
    const char* wrong = nullptr;
    if (options.decode && !options.output) wrong = "--decode needs -o FILE, the level file to write";
    if (options.output && !options.decode) wrong = "-o FILE goes with --decode";
    if (options.decode && (options.code || !options.files.empty()))
        wrong = "--decode takes one code and no level files, nor --code";
    if (wrong) std::fprintf(stderr, "krummbolt-levels: %s\n", wrong);
    return wrong == nullptr;
}

// The options of the command line; false, with a message, when it is wrong.
bool ParseOptions(const std::vector<std::string>& args, Options& options)
{
    for (size_t at = 0; at < args.size(); ++at) {
        const std::string& arg = args[at];
        double value = 0;
        if (arg == "--solution") {
            options.printSolution = true;
        } else if (arg == "--runs" || arg == "--seed" || arg == "--min-win-rate") {
            const bool rate = arg == "--min-win-rate", runs = arg == "--runs";
            const double most = rate ? 1 : runs ? kMaxRuns : 4294967295.0;
            if (!NumberArgument(args, at, 0, most, value) || (!rate && value != std::floor(value))) {
                std::fprintf(stderr, "krummbolt-levels: %s needs %s\n", arg.c_str(), ValueWanted(arg).c_str());
                return false;
            }
            if (runs) options.runs = static_cast<int>(value);
            if (arg == "--seed") options.seed = static_cast<unsigned>(value);
            if (rate) options.minWinRate = value;
        } else if (arg == "--code") {
            options.code = true;
        } else if (arg == "--link" || arg == "--decode" || arg == "-o") {
            if (at + 1 >= args.size()) {
                std::fprintf(stderr, "krummbolt-levels: %s needs %s\n", arg.c_str(),
                             arg == "-o" ? "a file" : arg == "--link" ? "the page's address" : "a code or a link");
                return false;
            }
            const std::string& value = args[++at];
            (arg == "--link" ? options.link : arg == "--decode" ? options.decode : options.output) = value;
            options.code = options.code || arg == "--link";
        } else if (arg.size() > 1 && arg[0] == '-') {
            std::fprintf(stderr, "krummbolt-levels: unknown option %s\n", arg.c_str());
            return false;
        } else {
            options.files.push_back(arg);
        }
    }
    return ModesAgree(options);
}

}  // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    for (const std::string& arg : args)
        if (arg == "-h" || arg == "--help") {
            PrintUsage(stdout);
            return 0;
        }
    if (AsksToGenerate(args)) return RunGenerateCommand(args);
    Options options;
    if (!ParseOptions(args, options)) {
        PrintUsage(stderr);
        return 2;
    }
    // Past a file-size limit the report's writes fail, which the exit code then says.
    std::signal(SIGXFSZ, SIG_IGN);
    if (options.decode) return DecodeToFile(*options.decode, *options.output) ? 0 : 1;
    if (options.files.empty()) options.files = GameLevelFiles();
    bool allSound = true;
    for (const std::string& file : options.files)
        allSound = (options.code ? PrintCodeInMemory(file, options) : CheckFileInMemory(file, options)) && allSound;
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fputs("krummbolt-levels: the report could not be written in full\n", stderr);
        return 1;
    }
    return allSound ? 0 : 1;
}
