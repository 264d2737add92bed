// SPDX-License-Identifier: Zlib
// The board as text. The font holds the board pieces at fixed glyphs; the engine draws
// byte b as glyph b - 32. Every piece is streamed on its own, because the engine
// collapses a run of spaces inside one string and a row of floor needs all 32.
#include "board_display.h"

#include "game_engine.h"
#include "turn_rules.h"

#include <cstdio>

namespace {

constexpr int kLetterShift = -32;  // "A" lands on glyph 1, the first letter
constexpr int kDigitShift = 14;    // "0" lands on glyph 30, the first digit
constexpr int kFrameWidth = kBoardWidth + 2;
constexpr int kFramesPerSecond = 25;  // the game's frame limit

void Put(const std::string& piece)
{
    engine << piece;
}

// A fuse blinks between two pictures, four frames each.
char FuseGlyph(int timer)
{
    return timer % 8 <= 3 ? '_' : '^';
}

char FlameGlyph(int shape)
{
    switch (shape) {
    case FlameShape::Horizontal: return 'I';
    case FlameShape::Vertical: return 'J';
    case FlameShape::LeftEnd: return 'K';
    case FlameShape::RightEnd: return 'L';
    case FlameShape::LowerEnd: return 'M';
    case FlameShape::UpperEnd: return 'N';
    default: return 'H';  // the centre, also for any unknown shape
    }
}

// The glyph of one cell as the draw shows it, before the draw-time changes.
char GlyphOf(const Cell& cell)
{
    switch (cell.kind) {
    case CellKind::Empty:
        return cell.timer > 0 ? FuseGlyph(cell.timer) : ' ';
    case CellKind::Player: return '\\';
    case CellKind::Enemy: return ']';
    case CellKind::Flame: return FlameGlyph(cell.shape);
    case CellKind::Mine: return cell.timer > 0 ? FuseGlyph(cell.timer) : 'H';  // 'H': just burst
    case CellKind::Wall: return 'R';
    case CellKind::Crate: return 'S';
    case CellKind::Brush: return 'T';
    case CellKind::Fence: return 'U';
    case CellKind::Exit: return 'V';
    case CellKind::RangeBonus: return 'a';
    case CellKind::LifeBonus: return '`';
    case CellKind::MineRearm: return ' ';
    default: return 'O';
    }
}

void PutFrameLine()
{
    for (int i = 0; i < kFrameWidth; ++i) Put("R");
}

void PutRow(const Board& board, int y)
{
    Put("\t");
    Put("R");
    for (int x = 0; x < kBoardWidth; ++x) Put(std::string(1, GlyphOf(board[x][y])));
    Put("R");
    Put("\n");
}

void PutStatusLine(const GameState& state)
{
    PrintLabel("ZYCIA");
    Put(" ");
    for (int i = 0; i < state.lives; ++i) Put("e");
    PrintLabel("PUNKTY");
    PrintNumber(state.score);
    Put("\n");
}

// Shifts every byte of the text onto another part of the font.
std::string Shifted(std::string text, int shift)
{
    for (char& c : text) c = static_cast<char>(c + shift);
    return text;
}

}  // namespace

void DrawBoard(GameState& state)
{
    Put("\n\t");
    PutFrameLine();
    Put("\n");
    for (int y = 0; y < kBoardHeight; ++y) PutRow(state.board, y);
    SettleBoard(state.board);
    Put("\t");
    PutFrameLine();
    Put("\n\t");
    PutStatusLine(state);
}

char CellGlyph(const Cell& cell)
{
    return GlyphOf(cell);
}

void DrawBoard()
{
    DrawBoard(game);
}

void PrintLabel(std::string text)
{
    Put(" ");
    Put(Shifted(text, kLetterShift));
}

void PrintNumber(int value)
{
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", value);
    Put(" ");
    Put(Shifted(digits, kDigitShift));
}

void PrintTime(int frames)
{
    const int tenths = (frames * 10 + kFramesPerSecond / 2) / kFramesPerSecond;
    char digits[24];
    // "." lands on the glyph after the minus sign, which the font draws as a comma.
    std::snprintf(digits, sizeof digits, "%d.%d", tenths / 10, tenths % 10);
    Put(" ");
    Put(Shifted(digits, kDigitShift));
}
