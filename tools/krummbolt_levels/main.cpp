// krummbolt-levels: checks Krummbolt level files the way the game reads them, and plays
// each one with the game's rules to find out whether it can be won.
//
//   krummbolt-levels [--solution] [LEVEL_FILE...]
//
// Without files it checks the game's own sequence in the working directory, "lvl1.txt",
// "lvl2.txt", ... up to the first level file that does not exist. For each file it
// prints its problems as FILE:LINE:COLUMN: MESSAGE, then its verdict: winnable (in so
// many frames, losing so many lives), winnable only with luck, not winnable and why, or
// unknown when the search hit its bound. With --solution each win follows its verdict
// as key codes, one frame per line. Exit code 0 when every file is sound and winnable
// whatever the enemies do, 1 otherwise, 2 for a wrong command line.
#include "level_check.h"
#include "level_solver.h"

#include <csignal>
#include <cstdio>
#include <fstream>
#include <new>
#include <sys/stat.h>

namespace {

constexpr int kFirstUnnamedLevel = 208;  // its level character is the byte 0

void PrintUsage(std::FILE* out)
{
    std::fputs("usage: krummbolt-levels [--solution] [LEVEL_FILE...]\n"
               "Checks level files as the game reads them: 16 rows of 32 cell characters and\n"
               "a start line, and plays each with the game's rules to see whether it can be\n"
               "won. Without files, checks lvl1.txt, lvl2.txt, ... in this folder.\n"
               "  --solution  print each win as key codes, one frame per line\n"
               "              (0 none, 1 up, 2 down, 3 left, 4 right, 32 bomb)\n",
               out);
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

void PrintVerdict(const char* name, const LevelVerdict& verdict)
{
    const int frames = static_cast<int>(verdict.keys.size());
    switch (verdict.verdict) {
    case Verdict::Winnable:
        std::printf("%s: winnable in %s, losing %s\n", name, Counted(frames, "frame", "frames").c_str(),
                    Counted(verdict.livesLost, "life", "lives").c_str());
        break;
    case Verdict::OnlyWithLuck:
        std::printf("%s: warning: winnable only with luck, in %s losing %s, if the enemies keep still; "
                    "no win holds whatever they do\n",
                    name, Counted(frames, "frame", "frames").c_str(), Counted(verdict.livesLost, "life", "lives").c_str());
        break;
    case Verdict::NotWinnable: std::printf("%s: not winnable: %s\n", name, verdict.why.c_str()); break;
    case Verdict::Unknown: std::printf("%s: unknown: %s\n", name, verdict.why.c_str()); break;
    }
}

// Prints the problems of one level file and its verdict; true when it has no problems
// and can be won whatever the enemies do.
bool CheckFile(const std::string& path, bool printSolution)
{
    const char* name = path.c_str();
    if (Exists(path) && !IsRegularLevelFile(path)) {
        std::printf("%s: not a regular file; the game reads it as a missing level\n", name);
        return false;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file.is_open()) {
        std::printf("%s: cannot be opened\n", name);
        return false;
    }
    std::vector<std::string> lines = ReadLevelLines(file);
    if (file.bad()) {
        std::printf("%s: cannot be read\n", name);
        return false;
    }
    std::vector<LevelProblem> problems = CheckLevelText(lines);
    for (const LevelProblem& problem : problems)
        std::printf("%s:%d:%d: %s\n", name, problem.line, problem.column, problem.message.c_str());

    const LevelVerdict verdict = SolveLevel(ParseLevel(lines));
    PrintVerdict(name, verdict);
    if (printSolution)
        for (int key : verdict.keys) std::printf("%d\n", key);
    return problems.empty() && verdict.verdict == Verdict::Winnable;
}

// CheckFile, where running out of memory in one file's search gives that file the
// verdict "unknown" and leaves the next files to be checked.
bool CheckFileInMemory(const std::string& path, bool printSolution)
{
    try {
        return CheckFile(path, printSolution);
    } catch (const std::bad_alloc&) {
        std::printf("%s: unknown: the search ran out of memory\n", path.c_str());
        return false;
    }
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

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> files;
    bool printSolution = false;
    for (const std::string& arg : std::vector<std::string>(argv + 1, argv + argc)) {
        if (arg == "-h" || arg == "--help") {
            PrintUsage(stdout);
            return 0;
        }
        if (arg == "--solution") {
            printSolution = true;
        } else if (arg.size() > 1 && arg[0] == '-') {
            std::fprintf(stderr, "krummbolt-levels: unknown option %s\n", arg.c_str());
            PrintUsage(stderr);
            return 2;
        } else {
            files.push_back(arg);
        }
    }
    if (files.empty()) files = GameLevelFiles();
    // Past a file-size limit the report's writes fail, which the exit code then says.
    std::signal(SIGXFSZ, SIG_IGN);
    bool allSound = true;
    for (const std::string& file : files) allSound = CheckFileInMemory(file, printSolution) && allSound;
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fputs("krummbolt-levels: the report could not be written in full\n", stderr);
        return 1;
    }
    return allSound ? 0 : 1;
}
