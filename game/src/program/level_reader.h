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

// Chooses the one level the game plays in place of the numbered files (krummbolt
// --play): the level file at `source` when there is one, else the level of a code or a
// link. False, with the reason in error and nothing chosen, when it is neither. The
// layout faults of a file are mended and logged as LoadLevel does.
bool ChoosePlayedLevel(const std::string& source, std::string& error);

// Whether a level was chosen to be played.
bool PlaysChosenLevel();

// Loads the chosen level as level `number`, announcing it in the emptied text buffer:
// level 1 is the chosen level, every start of it alike; any later one is past the last,
// so gameOver is set. Without a state, into the running game.
void LoadChosenLevel(GameState& state, int number);
void LoadChosenLevel(int number);

#endif
