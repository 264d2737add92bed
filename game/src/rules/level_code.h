// SPDX-License-Identifier: Zlib
// A level as a short code that can travel in a link: the board and the start square,
// compressed, in the URL-safe base64 alphabet (RFC 4648, section 5), after one
// character that names the code's format. A link is the game's web page with
// "#level=" and the code.
//
// Format "1": a range coder's bytes. First the start column (one of 32) and row (one
// of 16); then the 512 cells row by row, each as one of the twelve kinds 0 to 11, a
// re-arming mine, or any other byte of a level file but the line feed (which no row
// can hold) given in full; each cell's kind is coded by how often it has come so far
// in the level after the kind of the cell before it, with a wall two rows up or not. Last a 16-bit check of the whole
// level, which tells a damaged code from a level.
#ifndef KRUMMBOLT_LEVEL_CODE_H
#define KRUMMBOLT_LEVEL_CODE_H

#include "file_writes.h"
#include "level_file.h"

#include <cstddef>
#include <string>

// The first character of every code in the format this game writes.
constexpr char kLevelCodeFormat = '1';

// No code of a level is longer: a cell takes at most 20 bits (a kind the level has
// not had yet after its neighbour, then its byte), 512 of them about 1,700 characters.
constexpr size_t kLevelCodeMaxLength = 2048;

// What a link carries before the code.
extern const char* const kLevelLinkMark;  // "#level="

// The code of a level whose kinds are those a level file can give (ParseLevel's).
std::string EncodeLevel(const Level& level);

// The link to the level: base (a web page's address, whose own "#..." part is left
// off) with "#level=" and the code.
std::string LevelLink(const std::string& base, const std::string& code);

// The code in text that is a code or a link: what follows "#level=", or the whole
// text, without white space around it (a code pasted with its line's end).
std::string CodeOfLink(const std::string& codeOrLink);

// Whether text that names no level file is still meant as one rather than as a code:
// it is no link, and it ends in ".txt" or names a folder (no code holds "/" or ".").
bool MeantAsLevelFile(const std::string& text);

// Reads a code (or a link, as CodeOfLink takes it) into level. False with a message
// in error, and level untouched, when the text is empty, longer than any code, holds a
// character no code holds, is of another format, is cut short, goes on after its
// level's end, or fails its check.
bool DecodeLevel(const std::string& codeOrLink, Level& level, std::string& error);

// The text of a level file that ReadLevelLines and ParseLevel read as level: 16 rows
// of 32 cell characters and the start line, each ended by a line feed. A row whose
// last cell is a carriage return carries one more character, so that the return is
// not taken for the line's end.
std::string LevelFileText(const Level& level);

// Writes the level's file text at path whole, through the safe writes (placing as they
// take it): the step that failed, errno telling why, and then a file that was there is
// as it was.
WriteStep WriteLevelFile(const std::string& path, const Level& level, Placing placing = Placing::Replace);

#endif
