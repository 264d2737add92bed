// SPDX-License-Identifier: Zlib
// Reading a level file into the running game.
#ifndef KRUMMBOLT_LEVEL_READER_H
#define KRUMMBOLT_LEVEL_READER_H

#include <string>

struct GameState;

// Loads level `number` from the file `name` + level character + ".txt" (name is "lvl"
// and is extended in place), announcing the file name in the emptied text buffer.
// On success every cell's kind comes from the file, every timer is 0 and the player
// stands on the file's start square. When the file cannot be opened, or the level
// character cannot be part of a file name, gameOver is set and nothing else changes.
// Faults of layout are mended and written to the log. Without a state, into the
// running game.
void LoadLevel(GameState& state, std::string& name, int number);
void LoadLevel(std::string& name, int number);

#endif
