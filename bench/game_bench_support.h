// SPDX-License-Identifier: Zlib
// What the benchmarks that play the real game share: its files staged in the working
// folder, its window, and a fresh game on the busiest shipped level.
#ifndef VELTRIX_GAME_BENCH_SUPPORT_H
#define VELTRIX_GAME_BENCH_SUPPORT_H

#include "game_loop.h"
#include "game_engine.h"
#include "level_reader.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace bench {

// Copies font.png, tlo.png and the busiest level (as lvl1.txt) from the build into the
// current folder and opens the game's window, software, in text mode on an X display.
// False, with a message, when there is no window or font.
inline bool OpenGameWindow()
{
    setenv("SDL_VIDEODRIVER", "x11", 1);
    for (const char* file : {"font.png", "tlo.png"})
        std::filesystem::copy_file(std::string(KRUMMBOLT_STAGE_DIR) + "/" + file, file,
                                   std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(std::string(KRUMMBOLT_STAGE_DIR) + "/lvl8.txt", "lvl1.txt",
                               std::filesystem::copy_options::overwrite_existing);
    if (engine.Init(640, 480, 32, SDL_DOUBLEBUF, Renderer::Software) && engine.TextMode("font.png", 16, 16))
        return true;
    std::fprintf(stderr, "no window or font\n");
    return false;
}

// A fresh game on the level OpenGameWindow staged.
inline void StartLevel()
{
    game = GameState();
    std::string name = "lvl";
    LoadLevel(name, 1);
}

}  // namespace bench

#endif
