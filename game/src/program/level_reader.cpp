// SPDX-License-Identifier: Zlib
#include "level_reader.h"

#include "game_engine.h"
#include "level_code.h"
#include "level_file.h"

#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

// A level character of code 0 would cut the name short and "/" would reach into a
// folder "lvl"; either would open some other file than the level's.
bool CanBeInFileName(char c)
{
    return c != '\0' && c != '/';
}

// The file name as it can be shown: the engine stops drawing its text at a NUL byte,
// so one in the name would hide everything streamed after it, GAME OVER included.
std::string Printable(std::string name)
{
    name.erase(std::remove(name.begin(), name.end(), '\0'), name.end());
    return name;
}

void LogLayoutProblems(const std::string& name, const std::vector<LevelProblem>& problems)
{
    for (const LevelProblem& problem : problems)
        std::printf("Error in level file %s, line %d, column %d: %s!\n", name.c_str(), problem.line,
                    problem.column, problem.message.c_str());
}

// Every kind from the level, every fuse out; flame shapes stay as they were.
void PutOnBoard(GameState& state, const Level& level)
{
    for (int x = 0; x < kBoardWidth; ++x) {
        for (int y = 0; y < kBoardHeight; ++y) {
            state.board[x][y].kind = level.kinds[x][y];
            state.board[x][y].timer = 0;
        }
    }
    state.playerX = level.startX;
    state.playerY = level.startY;
}

// The level chosen to be played, and what it is announced as.
struct ChosenLevel {
    Level level;
    std::string name;
};
std::optional<ChosenLevel> chosenLevel;

// The level file at path, read, mended and its faults logged; false when there is no
// regular file there that can be read.
bool ReadChosenFile(const std::string& path, Level& level)
{
    std::vector<std::string> lines;
    if (ReadLevelFile(path, lines) != LevelFileRead::Read) return false;
    LogLayoutProblems(path, LayoutProblems(lines));
    level = ParseLevel(lines);
    return true;
}

}  // namespace

bool ChoosePlayedLevel(const std::string& source, std::string& error)
{
    Level level;
    if (ReadChosenFile(source, level)) {
        chosenLevel = ChosenLevel{level, Printable(source)};
        return true;
    }
    if (MeantAsLevelFile(source)) {
        error = "there is no level file " + Printable(source) + " that can be read";
        return false;
    }
    if (!DecodeLevel(source, level, error)) return false;
    chosenLevel = ChosenLevel{level, "kod poziomu"};
    return true;
}

bool PlaysChosenLevel()
{
    return chosenLevel.has_value();
}

void LoadChosenLevel(GameState& state, int number)
{
    engine.ClearText();
    engine << std::string("Wczytanie: ") << chosenLevel->name << std::string("\n");
    if (number != 1) {
        state.gameOver = true;
        return;
    }
    PutOnBoard(state, chosenLevel->level);
}

void LoadChosenLevel(int number)
{
    LoadChosenLevel(game, number);
}

void LoadLevel(GameState& state, std::string& name, int number)
{
    engine.ClearText();
    const char levelChar = LevelChar(number);
    name += levelChar;
    name += ".txt";
    engine << std::string("Wczytanie: ") << Printable(name) << std::string("\n");

    if (!CanBeInFileName(levelChar)) {
        state.gameOver = true;
        return;
    }
    // Anything but a regular file that can be read stands in for a missing one.
    std::vector<std::string> lines;
    if (ReadLevelFile(name, lines) != LevelFileRead::Read) {
        state.gameOver = true;
        return;
    }
    LogLayoutProblems(name, LayoutProblems(lines));
    PutOnBoard(state, ParseLevel(lines));
}

void LoadLevel(std::string& name, int number)
{
    LoadLevel(game, name, number);
}
