// SPDX-License-Identifier: Zlib
#include "generate_command.h"

#include "file_writes.h"
#include "level_code.h"
#include "level_generator.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace {

// Turns a command line into generated levels: the options are read and checked as a whole before
// anything is generated. From there control goes one of three ways: the level of a day, one level
// from a seed, or a table that generates a level for each row. Single levels go to a file or
// standard output, and the table always to standard output. Messages about failures go to stderr,
// so they don't mix with a level's text.
constexpr int kDefaultDifficulty = 3;
constexpr int kMostTableLevels = 10000;

// What the command line asks the generator for.
struct GenerateOptions {
    // Left unset rather than given a default here, because the later checks and the table need to
    // know whether an option was given at all.
    std::optional<uint64_t> seed;
    std::optional<int> difficulty;
    std::optional<int> count;
    std::optional<Date> daily;
    std::string outputFile;  // empty: standard output
};

// A whole number from low to high, as the option's value; nothing when it is not one.
std::optional<uint64_t> WholeNumber(const std::string& text, uint64_t low, uint64_t high)
{
    // Digits only, since strtoull would take a sign or leading spaces: "-1" would come back as the
    // largest 64-bit number. At most 19 digits, leading zeros included, so the conversion can't
    // overflow.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 19)
        return std::nullopt;
    const uint64_t value = std::strtoull(text.c_str(), nullptr, 10);
    if (value < low || value > high) return std::nullopt;
    return value;
}

// Reads one option and its value; false, with a message, when it is wrong.
bool ReadOption(const std::vector<std::string>& args, size_t& at, GenerateOptions& options)
{
    const std::string& arg = args[at];
    // Takes no value, so it returns before the check for one and may be the last argument.
    if (arg == "--generate") return true;
    if (at + 1 >= args.size()) {
        std::fprintf(stderr, "krummbolt-levels: %s needs a value\n", arg.c_str());
        return false;
    }
    // Moves the caller's index onto the value; the loop's own step then passes it, so a value is
    // not looked up as an option.
    const std::string& value = args[++at];
    std::optional<uint64_t> number;
    // The conditions test whether a number came back, not what it is, so seed 0 is accepted. A
    // value that fails its check matches no later branch and ends in the error below. An option
    // given twice keeps its last value.
    if (arg == "--seed" && (number = WholeNumber(value, 0, UINT64_MAX))) options.seed = *number;
    else if (arg == "--difficulty" && (number = WholeNumber(value, kEasiestDifficulty, kHardestDifficulty)))
        options.difficulty = static_cast<int>(*number);
    else if (arg == "--count" && (number = WholeNumber(value, 1, kMostTableLevels)))
        options.count = static_cast<int>(*number);
    else if (arg == "--daily" && ParseDate(value, options.daily.emplace())) return true;
    else if (arg == "-o" && !value.empty()) options.outputFile = value;
    else {
        std::fprintf(stderr, "krummbolt-levels: wrong value \"%s\" for %s\n", value.c_str(), arg.c_str());
        return false;
    }
    return true;
}

// The generator's options; false, with a message, when the command line is wrong.
bool ParseGenerateOptions(const std::vector<std::string>& args, GenerateOptions& options)
{
    static const std::vector<std::string> known = {"--generate", "--seed", "--difficulty", "--count", "--daily", "-o"};
    for (size_t at = 0; at < args.size(); ++at) {
        // Checked before the option is read, so that an unknown name gets this message and not the
        // one about a wrong value.
        if (std::find(known.begin(), known.end(), args[at]) == known.end()) {
            std::fprintf(stderr, "krummbolt-levels: %s does not go with --generate or --daily\n", args[at].c_str());
            return false;
        }
        if (!ReadOption(args, at, options)) return false;
    }
    const bool generate = std::find(args.begin(), args.end(), "--generate") != args.end();
    const bool dailyWithOthers = options.daily && (options.seed || options.difficulty || options.count);
    // The first test is true when both modes or neither are asked for. A date fixes seed and
    // difficulty, so it takes neither, nor a count. --generate --difficulty 2 alone is refused, as
    // it names no seed and no count. A table can't go with -o.
    if (generate == options.daily.has_value() || dailyWithOthers || (generate && !options.seed && !options.count) ||
        (options.count && !options.outputFile.empty())) {
        std::fputs("krummbolt-levels: give --generate with --seed or --count, or --daily alone\n", stderr);
        return false;
    }
    return true;
}

// The level's file, whole or not at all, or its text to standard output.
bool WriteLevel(const Level& level, const std::string& path)
{
    if (path.empty()) {
        std::fputs(LevelFileText(level).c_str(), stdout);
        return true;
    }
    if (WriteLevelFile(path, level) == WriteStep::Done) return true;
    std::fprintf(stderr, "krummbolt-levels: %s could not be written\n", path.c_str());
    return false;
}

// Makes one level and writes it; the exit code.
int MakeOneLevel(uint64_t seed, int difficulty, const std::string& path)
{
    const GeneratedLevel generated = GenerateLevel(seed, difficulty);
    if (!generated.found) {
        std::fprintf(stderr, "krummbolt-levels: no level passed for seed %llu at difficulty %d in %d candidates\n",
                     static_cast<unsigned long long>(seed), difficulty, generated.candidates);
        return 1;
    }
    return WriteLevel(generated.level, path) ? 0 : 1;
}

// One row of the table: the level's figures and what making it took.
void PrintTableRow(uint64_t seed, int difficulty)
{
    const auto began = std::chrono::steady_clock::now();
    const GeneratedLevel generated = GenerateLevel(seed, difficulty);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    const Level& level = generated.level;
    // Without a level there are no figures to show, so the row gives only the candidates tried and
    // the time.
    if (!generated.found) {
        std::printf("%10llu %4d %s %d candidates %6.1f\n", static_cast<unsigned long long>(seed), difficulty,
                    "  none found after", generated.candidates, seconds);
    } else {
        std::printf("%10llu %4d %5d %6d %7d %5d %5d %3d/%-3d %6d %5d %10d %6.1f\n",
                    static_cast<unsigned long long>(seed), difficulty, CountKind(level, CellKind::Wall), CountKind(level, CellKind::Crate),
                    CountKind(level, CellKind::Enemy), CountKind(level, CellKind::Mine),
                    CountKind(level, CellKind::Brush) + CountKind(level, CellKind::Fence), generated.record.wins,
                    generated.record.runs, generated.record.medianSteps, generated.record.medianBombs,
                    generated.candidates, seconds);
    }
    // Each row is pushed out as soon as it is made, as the next may take a while.
    std::fflush(stdout);
}

// The table of `count` levels from the first seed up, at one difficulty or at each.
void PrintTable(const GenerateOptions& options)
{
    std::printf("%10s %4s %5s %6s %7s %5s %5s %7s %6s %5s %10s %6s\n", "seed", "diff", "walls", "crates", "enemies",
                "mines", "b+f", "wins", "steps", "bombs", "candidates", "sec");
    // One difficulty given makes first and last equal, so the outer loop runs once. With --count 3
    // --seed 10 and no difficulty, seeds 10, 11 and 12 are made at every difficulty in turn. The
    // count must be set before this is called.
    const int first = options.difficulty.value_or(kEasiestDifficulty);
    const int last = options.difficulty.value_or(kHardestDifficulty);
    const uint64_t firstSeed = options.seed.value_or(1);
    for (int difficulty = first; difficulty <= last; ++difficulty)
        for (int i = 0; i < *options.count; ++i) PrintTableRow(firstSeed + static_cast<uint64_t>(i), difficulty);
}

}  // namespace

bool AsksToGenerate(const std::vector<std::string>& args)
{
    return std::any_of(args.begin(), args.end(),
                       [](const std::string& arg) { return arg == "--generate" || arg == "--daily"; });
}

int RunGenerateCommand(const std::vector<std::string>& args)
{
    GenerateOptions options;
    if (!ParseGenerateOptions(args, options)) {
        PrintGenerateUsage(stderr);
        return 2;
    }
    if (options.daily) return MakeOneLevel(DailySeed(*options.daily), kDailyDifficulty, options.outputFile);
    const int difficulty = options.difficulty.value_or(kDefaultDifficulty);
    // Without a count the parser has made sure of a seed. The default difficulty serves only this
    // single level; the table reads the options itself.
    if (!options.count) return MakeOneLevel(*options.seed, difficulty, options.outputFile);
    PrintTable(options);
    // The stream's error flag stays set, so a row that failed to print earlier still gives 1 here.
    // Rows without a level don't change the exit code.
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}

void PrintGenerateUsage(std::FILE* out)
{
    // The default and the range of difficulties are written out by hand, so a change to their
    // constants has to be repeated in this text.
    std::fputs("       krummbolt-levels --generate --seed S [--difficulty 1..5] [-o FILE]\n"
               "       krummbolt-levels --generate --count N [--seed S] [--difficulty 1..5]\n"
               "       krummbolt-levels --daily YYYY-MM-DD [-o FILE]\n"
               "Makes a level from a seed, proven winnable and won by the bot as often as the\n"
               "difficulty asks (1: 98% of its runs or more; 5: 80% to 90%); the same seed and\n"
               "difficulty (default 3) give the same level everywhere. It goes to FILE, or to\n"
               "standard output. With --count, a table of N levels' figures from seed S (default\n"
               "1) on, at the difficulty given or at each. --daily makes the day's level.\n",
               out);
}
