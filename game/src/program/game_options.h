// SPDX-License-Identifier: Zlib
// The program's command line:
//
//   krummbolt [--demo] [--level N] [--play LEVEL] [--edit [LEVEL]]
//
// Arguments it does not know are ignored, as the game has always done.
#ifndef KRUMMBOLT_GAME_OPTIONS_H
#define KRUMMBOLT_GAME_OPTIONS_H

#include <optional>
#include <string>

struct GameOptions {
    bool demo = false;    // --demo: the computer plays
    int level = 1;        // --level N: the level to start at (one reached before)
    std::optional<std::string> play;  // --play LEVEL: the one level to play ("" when none follows)
    // --edit [LEVEL]: the editor, on LEVEL (what follows, unless it is another option)
    // or on an empty board.
    std::optional<std::optional<std::string>> edit;
    std::string error;    // what is wrong with the command line; empty when nothing
};

// Reads the options from the program's arguments (argv[0] is the program).
GameOptions ParseGameOptions(int argc, const char* const* argv);

#endif
