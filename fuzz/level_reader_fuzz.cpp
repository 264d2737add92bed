// The game's level reader on any file content. Every cell it fills must be defined:
// a kind that some byte of a level file can give (or the padding), every timer 0, and
// the player on the board.
#include "fuzz_check.h"
#include "game_state.h"
#include "level_reader.h"

#include <cstdint>
#include <fstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    {
        std::ofstream file("lvl1.txt", std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    game = GameState();
    // Cells the file cannot reach must not keep stale values from an earlier input.
    for (auto& column : game.board)
        for (Cell& cell : column) cell = {999, 999, 5};
    std::string name = "lvl";
    LoadLevel(name, 1);

    Check(!game.gameOver, "an existing file is read");
    Check(game.playerX >= 0 && game.playerX < kBoardWidth, "player column on the board");
    Check(game.playerY >= 0 && game.playerY < kBoardHeight, "player row on the board");
    for (const auto& column : game.board) {
        for (const Cell& cell : column) {
            Check(cell.kind >= -176 && cell.kind <= 79, "every kind comes from a level byte");
            Check(cell.timer == 0, "every timer is 0");
            Check(cell.shape == 5, "shapes are kept");
        }
    }
    return 0;
}
