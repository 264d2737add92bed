// SPDX-License-Identifier: Zlib
#include "level_reader.h"

#include "game_engine.h"
#include "level_file.h"

#include <algorithm>
#include <cstdio>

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

}  // namespace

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
