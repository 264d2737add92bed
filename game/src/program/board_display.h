// SPDX-License-Identifier: Zlib
// The board, its frame and the status line, written as text into the engine.
#ifndef KRUMMBOLT_BOARD_DISPLAY_H
#define KRUMMBOLT_BOARD_DISPLAY_H

#include <string>

struct GameState;

// Streams the framed board and the status line into the engine's text buffer, one
// piece per glyph, and makes the draw-time changes: a Flame goes out, a Mine that has
// just burst comes to rest, a resting Mine re-arms. Never clears the buffer. Without a
// state, the running game's.
void DrawBoard(GameState& state);
void DrawBoard();

struct Cell;

// The glyph that the board shows for a cell, before the draw-time changes: the level
// editor draws its board with the game's pictures.
char CellGlyph(const Cell& cell);

// Streams a space, then a word of capital letters A-Z in the font's letter glyphs.
void PrintLabel(std::string text);

// Streams a space, then the decimal value in the font's digit glyphs.
void PrintNumber(int value);

// Streams a space, then a count of frames as seconds with tenths ("12,4") in the
// font's digit glyphs and its decimal comma.
void PrintTime(int frames);

#endif
