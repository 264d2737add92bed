// SPDX-License-Identifier: Zlib
// The board and the status line as the engine's text buffer holds them, and the
// changes drawing makes to Flame and Mine cells.
#include "board_display.h"

#include "bombs.h"
#include "progress_screens.h"
#include "screen_test_support.h"

#include <climits>

using namespace rules_test;

namespace {

std::string Bytes(std::initializer_list<int> codes)
{
    std::string bytes;
    for (int code : codes) bytes += static_cast<char>(code);
    return bytes;
}

// Where cell (x, y) stands in the buffer after one DrawBoard: a blank line, the top
// frame, then per row a tab, a frame piece, 32 cells, a frame piece and a line feed.
size_t CellIndex(int x, int y)
{
    const size_t topLines = 2 + 34 + 1;
    return topLines + 36 * y + 2 + x;
}

char DrawnGlyph(int x, int y)
{
    engine.ClearText();
    DrawBoard();
    return engine.text.at(CellIndex(x, y));
}

// What follows the bottom frame: the status line.
std::string StatusLine()
{
    std::string bottom = "\t" + std::string(34, 'R') + "\n";
    size_t at = engine.text.rfind(bottom);
    return at == std::string::npos ? "" : engine.text.substr(at + bottom.size());
}

}  // namespace

TEST(BoardDisplay, AnEmptyBoardWithThreeLivesIsTheFramedBlankBoardAndItsStatusLine)
{
    ResetScreen();
    std::string expected = "\n\t" + std::string(34, 'R') + "\n";
    for (int row = 0; row < 16; ++row) expected += "\tR" + std::string(32, ' ') + "R\n";
    expected += "\t" + std::string(34, 'R') + "\n\t";
    expected += " " + Bytes({58, 57, 35, 41, 33});          // ZYCIA
    expected += " eee";
    expected += " " + Bytes({48, 53, 46, 43, 52, 57});      // PUNKTY
    expected += " " + Bytes({62}) + "\n";                   // 0

    DrawBoard();
    EXPECT_EQ(engine.text, expected);
    EXPECT_EQ(engine.lines, 20);

    DrawBoard();  // it never clears: a second draw is appended
    EXPECT_EQ(engine.text, expected + expected);
}

TEST(BoardDisplay, TheStatusLineShowsOneIconPerLifeAndTheScore)
{
    const std::string lives = Bytes({58, 57, 35, 41, 33});
    const std::string points = Bytes({48, 53, 46, 43, 52, 57});
    struct Case {
        int lives;
        int score;
        std::string line;
    };
    const Case cases[] = {
        {0, 0, "\t " + lives + "  " + points + " >\n"},
        {-1, 7, "\t " + lives + "  " + points + " E\n"},
        {2, -45, "\t " + lives + " ee " + points + " ;BC\n"},
        {1, INT_MIN, "\t " + lives + " e " + points + " ;@?BEBFADBF\n"},
        // 50 characters: the engine wraps the line after its 39th.
        {30, 1000, "\t " + lives + " " + std::string(30, 'e') + " \n" + points + " ?>>>\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.lives) + " lives, score " + std::to_string(c.score));
        ResetScreen();
        game.lives = c.lives;
        game.score = c.score;
        DrawBoard();
        EXPECT_EQ(StatusLine(), c.line);
    }
}

TEST(BoardDisplay, EveryKindHasItsGlyphAndFlamesAndMinesChangeWhenDrawn)
{
    struct Case {
        Cell before;
        char glyph;
        Cell after;
    };
    using K = CellKind::Code;
    const Case cases[] = {
        {{K::Empty, 0, 0}, ' ', {K::Empty, 0, 0}},
        {{K::Empty, -3, 0}, ' ', {K::Empty, -3, 0}},
        // A fuse blinks every four ticks: 24 "_", 23 to 20 "^", 19 to 16 "_", ...
        {{K::Empty, 24, 0}, '_', {K::Empty, 24, 0}},
        {{K::Empty, 23, 0}, '^', {K::Empty, 23, 0}},
        {{K::Empty, 20, 0}, '^', {K::Empty, 20, 0}},
        {{K::Empty, 19, 0}, '_', {K::Empty, 19, 0}},
        {{K::Empty, 1, 0}, '_', {K::Empty, 1, 0}},
        {{K::Player, 0, 0}, '\\', {K::Player, 0, 0}},
        {{K::Player, 12, 0}, '\\', {K::Player, 12, 0}},  // the player standing on his bomb
        {{K::Enemy, 0, 0}, ']', {K::Enemy, 0, 0}},
        {{K::Flame, 0, 0}, 'H', {K::Empty, 0, 0}},
        {{K::Flame, 0, 1}, 'I', {K::Empty, 0, 1}},
        {{K::Flame, 0, 2}, 'J', {K::Empty, 0, 2}},
        {{K::Flame, 0, 3}, 'K', {K::Empty, 0, 3}},
        {{K::Flame, 0, 4}, 'L', {K::Empty, 0, 4}},
        {{K::Flame, 0, 5}, 'M', {K::Empty, 0, 5}},
        {{K::Flame, 4, 6}, 'N', {K::Empty, 4, 6}},
        {{K::Flame, 0, 7}, 'H', {K::Empty, 0, 7}},
        {{K::Flame, 0, -1}, 'H', {K::Empty, 0, -1}},
        {{K::Mine, 0, 0}, 'H', {K::MineRearm, 0, 0}},
        {{K::Mine, -2, 3}, 'H', {K::MineRearm, -2, 3}},
        {{K::Mine, 25, 0}, '_', {K::Mine, 25, 0}},
        {{K::Mine, 20, 0}, '^', {K::Mine, 20, 0}},
        {{K::Wall, 0, 0}, 'R', {K::Wall, 0, 0}},
        {{K::Crate, 0, 0}, 'S', {K::Crate, 0, 0}},
        {{K::Brush, 0, 0}, 'T', {K::Brush, 0, 0}},
        {{K::Fence, 0, 0}, 'U', {K::Fence, 0, 0}},
        {{K::Exit, 0, 0}, 'V', {K::Exit, 0, 0}},
        {{K::RangeBonus, 0, 0}, 'a', {K::RangeBonus, 0, 0}},
        {{K::LifeBonus, 0, 0}, '`', {K::LifeBonus, 0, 0}},
        {{K::MineRearm, 0, 2}, ' ', {K::Mine, 25, 2}},
        {{K::MineRearm, 9, 0}, ' ', {K::Mine, 25, 0}},
        {{12, 0, 0}, 'O', {12, 0, 0}},
        {{53, 3, 0}, 'O', {53, 3, 0}},
        {{55, 0, 0}, 'O', {55, 0, 0}},
        {{79, 0, 0}, 'O', {79, 0, 0}},
        {{-1, 0, 0}, 'O', {-1, 0, 0}},
        {{-176, 0, 0}, 'O', {-176, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.before.kind) + " timer " +
                     std::to_string(c.before.timer) + " shape " + std::to_string(c.before.shape));
        ResetScreen();
        game.board[7][3] = c.before;
        EXPECT_EQ(DrawnGlyph(7, 3), c.glyph);
        EXPECT_EQ(game.board[7][3], c.after);
    }
}

TEST(BoardDisplay, AMineFromALevelBurstsEveryTwentySixFramesWithRangeFour)
{
    ResetScreen();
    game.board[10][5].kind = CellKind::Mine;  // as the level reader leaves it: timer 0
    std::string mineGlyphs, endOfRightArm;
    for (int frame = 1; frame <= 80; ++frame) {
        TickBombs();
        mineGlyphs += DrawnGlyph(10, 5);
        endOfRightArm += engine.text.at(CellIndex(13, 5));
        ASSERT_EQ(game.blastRange, 2);
    }
    // Frame 1 shows the burst picture, frame 2 is blank, then 24 frames of the
    // blinking fuse from 24 down to 1, and the fuse runs out in frame 27.
    const std::string fuse = "_^^^^____^^^^____^^^^___";
    const std::string cycle = "H " + fuse;
    EXPECT_EQ(mineGlyphs, cycle + cycle + cycle + "H ");
    EXPECT_EQ(endOfRightArm, std::string(26, ' ') + "L" + std::string(25, ' ') + "L" +
                                 std::string(25, ' ') + "L ");
}

TEST(BoardDisplay, PrintLabelAndPrintNumberShiftOntoTheLetterAndDigitGlyphs)
{
    ResetScreen();
    PrintLabel("NASTEPNY");
    PrintLabel("POZIOM");
    EXPECT_EQ(engine.text, " " + Bytes({46, 33, 51, 52, 37, 48, 46, 57}) + " " +
                               Bytes({48, 47, 58, 41, 47, 45}));

    struct Case {
        int value;
        std::string text;
    };
    const Case cases[] = {
        {120, " " + Bytes({63, 64, 62})},
        {0, " " + Bytes({62})},
        {-7, " " + Bytes({59, 69})},
        {INT_MAX, " @?BEBFADBE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        engine.ClearText();
        PrintNumber(c.value);
        EXPECT_EQ(engine.text, c.text);
    }
}

// Times are seconds with tenths, rounded, the comma on the glyph after the minus sign;
// the next-level screen shows one only when the level had a best before this run.
TEST(BoardDisplay, TimesAreSecondsAndTenthsAndTheNextLevelScreenShowsThemAfterAnEarlierBest)
{
    ResetScreen();
    struct Case {
        int frames;
        std::string text;
    };
    for (const Case& c : {Case{1, " " + Bytes({62, 60, 62})}, Case{25, " " + Bytes({63, 60, 62})},
                          Case{312, " " + Bytes({63, 64, 60, 67})}, Case{2501, " " + Bytes({63, 62, 62, 60, 62})}}) {
        SCOPED_TRACE(c.frames);
        engine.ClearText();
        PrintTime(c.frames);
        EXPECT_EQ(engine.text, c.text);
    }

    auto printed = [](const std::function<void()>& print) {
        engine.ClearText();
        print();
        return engine.text;
    };
    auto time = [&](int frames) { return printed([=] { PrintTime(frames); }); };
    auto label = [&](const char* word) { return printed([=] { PrintLabel(word); }); };
    auto shown = [&](const FinishedLevel& finished) { return printed([=] { PrintFinishedTime(finished); }); };
    EXPECT_EQ(shown({250, false, {250, 3}, false}), "") << "a first run has no best before it";
    EXPECT_EQ(shown({300, true, {250, 3}, false}), "\n" + label("CZAS") + time(300) + label("REKORD") + time(250));
    EXPECT_EQ(shown({200, true, {200, 3}, true}),
              "\n" + label("CZAS") + time(200) + label("REKORD") + time(200) + label("NOWY"));
}
