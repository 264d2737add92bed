// krummbolt-levels: checks Krummbolt level files the way the game reads them.
//
//   krummbolt-levels [LEVEL_FILE...]
//
// Without arguments it checks the game's own sequence in the working directory,
// "lvl1.txt", "lvl2.txt", ... up to the first level file that does not exist. For
// each file it prints its problems as FILE:LINE:COLUMN: MESSAGE, then whether the
// exit can be reached. Exit code 0 when every file is sound, 1 when any has a
// problem, 2 for a wrong command line.
#include "level_check.h"

#include <cstdio>
#include <fstream>
#include <sys/stat.h>

namespace {

constexpr int kFirstUnnamedLevel = 208;  // its level character is the byte 0

void PrintUsage(std::FILE* out)
{
    std::fputs("usage: krummbolt-levels [LEVEL_FILE...]\n"
               "Checks level files as the game reads them: 16 rows of 32 cell characters and\n"
               "a start line. Without files, checks lvl1.txt, lvl2.txt, ... in this folder.\n",
               out);
}

bool Exists(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

// Prints the problems of one level file and its exit; true when there were none.
bool CheckFile(const std::string& path)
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

    Level level = ParseLevel(lines);
    switch (FindExit(level)) {
    case ExitReach::NoExit:
        std::printf("%s: the level has no exit\n", name);
        return false;
    case ExitReach::Unreachable:
        std::printf("%s: no exit can be reached from the start square (%d, %d)\n", name, level.startX,
                    level.startY);
        return false;
    case ExitReach::Reachable:
        std::printf("%s: the exit can be reached%s\n", name, problems.empty() ? ", OK" : "");
        break;
    }
    return problems.empty();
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
    std::vector<std::string> files(argv + 1, argv + argc);
    for (const std::string& arg : files) {
        if (arg == "-h" || arg == "--help") {
            PrintUsage(stdout);
            return 0;
        }
        if (arg.size() > 1 && arg[0] == '-') {
            std::fprintf(stderr, "krummbolt-levels: unknown option %s\n", arg.c_str());
            PrintUsage(stderr);
            return 2;
        }
    }
    if (files.empty()) files = GameLevelFiles();
    bool allSound = true;
    for (const std::string& file : files) allSound = CheckFile(file) && allSound;
    return allSound ? 0 : 1;
}
