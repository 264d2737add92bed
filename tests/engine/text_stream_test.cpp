// SPDX-License-Identifier: Zlib
// The text stream: layout of everything streamed into the engine on a 640 x 480
// window with 16 x 16 glyph cells (40 columns, 30 rows): wrapping, spaces, carriage
// returns, NUL bytes, numbers, colours and scrolling.
#include "test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

namespace {

using Piece = std::variant<std::string, char, int, float, Color>;

struct LayoutCase {
    const char* name;
    std::vector<Piece> pieces;  // streamed in order, one operator<< each
    std::string text;           // the buffer afterwards
    int lines;
    int column;
    int textY;
};

std::ostream& operator<<(std::ostream& out, const LayoutCase& c) { return out << c.name; }

// An engine laid out like the game's screen, without a window: layout needs only
// the window and glyph sizes.
void SetUpGameScreen(Engine& engine)
{
    engine.width = 640;
    engine.height = 480;
    engine.glyphWidth = 16;
    engine.glyphHeight = 16;
}

std::string Letters(int count) { return std::string(static_cast<size_t>(count), 'a'); }
std::string Breaks(int count) { return std::string(static_cast<size_t>(count), '\n'); }

std::vector<Piece> OneCharEach(const std::string& s)
{
    std::vector<Piece> pieces;
    for (char c : s) pieces.push_back(c);
    return pieces;
}

const LayoutCase kLayoutCases[] = {
    // Wrapping: a line begun by the buffer's start or a line feed holds 39 glyphs,
    // a line begun by wrapping holds 40.
    {"ThirtyNineLettersStayOnOneLine", {Letters(39)}, Letters(39), 0, 39, 0},
    {"FortiethLetterStartsLineTwo", {Letters(40)}, Letters(39) + "\n" + "a", 1, 0, 0},
    {"WrappedLineTakesForty", {Letters(80)}, Letters(39) + "\n" + Letters(40) + "\n" + "a", 2, 0, 0},
    {"WrappingSpansCalls", OneCharEach(Letters(80)), Letters(39) + "\n" + Letters(40) + "\n" + "a", 2, 0, 0},
    {"LineFeedRestartsColumn", {Letters(30) + "\n" + Letters(39)}, Letters(30) + "\n" + Letters(39), 1, 39, 0},
    {"WrapCountsFromColumnAcrossCalls", {Letters(38), std::string("bc")}, Letters(38) + "b\nc", 1, 0, 0},

    // Spaces collapse within one string, not across strings.
    {"SpacesCollapseWithinString", {std::string("A   B")}, "A B", 0, 3, 0},
    {"SpacesKeptAcrossStrings", {std::string("A "), std::string(" B")}, "A  B", 0, 4, 0},
    {"SpaceCharsKeptAcrossCalls", {'A', ' ', ' ', 'B'}, "A  B", 0, 4, 0},
    {"SpaceRunCollapsesAfterLineFeed", {std::string("x\n   y")}, "x\n y", 1, 2, 0},

    // Carriage returns: a lone one rewinds what earlier calls wrote on the line.
    {"CarriageReturnRewindsLine", {std::string("abc"), std::string("\rxyz")}, "xyz", 0, 3, 0},
    {"CarriageReturnKeepsOwnCallBytes", {std::string("abc"), std::string("12\r34")}, "1234", 0, 2, 0},
    {"CarriageReturnKeepsEarlierLines", {std::string("first\nabc"), std::string("\rxyz")}, "first\nxyz", 1, 3, 0},
    {"CarriageReturnAtEndOfString", {std::string("abc"), std::string("x\r")}, "x", 0, 0, 0},
    {"CarriageReturnChar", {std::string("ab\ncd"), '\r', 'e'}, "ab\ne", 1, 1, 0},
    {"TwoCarriageReturnsInOneCall", {std::string("ab"), std::string("c\rd\re")}, "cde", 0, 1, 0},
    {"CrLfCountsCrAsGlyph", {std::string("a\r\nb")}, "a\r\nb", 1, 1, 0},
    {"CrLfSplitAcrossCallsIsLoneCr", {std::string("ab"), std::string("c\r"), std::string("\nd")}, "c\nd", 1, 1, 0},

    // NUL: a NUL char appends nothing; inside a string it ends the layout but the
    // string is appended whole.
    {"NulCharAppendsNothing", {std::string("a"), '\0', std::string("b")}, "ab", 0, 2, 0},
    {"NulInsideStringAppendedWhole", {std::string("ab\0c\nd", 6)}, std::string("ab\0c\nd", 6), 0, 2, 0},

    // Numbers and colours.
    {"Int", {7}, "7", 0, 1, 0},
    {"NegativeInt", {-3}, "-3", 0, 2, 0},
    {"Float", {2.5f}, "2.500000", 0, 8, 0},
    {"NegativeFloat", {-0.25f}, "-0.250000", 0, 9, 0},
    {"HugeFloatPrintedWhole", {1e38f}, "99999996802856924650656260769173209088.\n000000", 1, 5, 0},
    {"LabelAndNumberChain", {std::string("Score: "), 120}, "Score: 120", 0, 10, 0},
    {"ColourAppendsNothing", {std::string("a"), Color(1, 2, 3), std::string("b")}, "ab", 0, 2, 0},

    // Scrolling: a call that brings the line breaks to 30 or more moves the text up
    // one row for each break that call added.
    {"NoScrollBelowBottom", {Breaks(29)}, Breaks(29), 29, 0, 0},
    {"ScrollAtThirtiethBreak", {Breaks(29), Breaks(1)}, Breaks(30), 30, 0, -16},
    {"ScrollByBreaksOfTheCall", {Breaks(28), Breaks(3)}, Breaks(31), 31, 0, -48},
    {"WholeCallCountsWhenCrossingBottom", {Breaks(31)}, Breaks(31), 31, 0, -16 * 31},
    {"ScrollAddsUp", {Breaks(30), Breaks(1), Breaks(2)}, Breaks(33), 33, 0, -16 * 33},
    {"WrapBreaksScrollToo", {Breaks(29), Letters(40)}, Breaks(29) + Letters(39) + "\na", 30, 0, -16},
};

class TextLayout : public testing::TestWithParam<LayoutCase> {};

TEST_P(TextLayout, LaysOutWhatWasStreamed)
{
    const LayoutCase& c = GetParam();
    Engine engine;
    SetUpGameScreen(engine);
    for (const Piece& piece : c.pieces) std::visit([&](const auto& value) { engine << value; }, piece);
    EXPECT_EQ(engine.text, c.text);
    EXPECT_EQ(engine.lines, c.lines);
    EXPECT_EQ(engine.column, c.column);
    EXPECT_EQ(engine.textY, c.textY);
}

INSTANTIATE_TEST_SUITE_P(GameScreen, TextLayout, testing::ValuesIn(kLayoutCases),
                         [](const testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

TEST(TextStream, AppendsNothingBeforeAFontIsLoaded)
{
    Engine engine;
    engine.width = 640;
    engine.height = 480;
    engine << "abc" << 'd' << 5 << 1.5f << "\n";
    EXPECT_EQ(engine.text, "");
    EXPECT_EQ(engine.lines, 0);
    EXPECT_EQ(engine.column, 0);
}

TEST(TextStream, ColourChainsAndTheLastOneSetWins)
{
    Engine engine;
    SetUpGameScreen(engine);
    Engine& result = engine << Color(10, 20, 30) << "x" << Color(300, -1, 128);
    EXPECT_EQ(&result, &engine);
    EXPECT_EQ(engine.fontColor.r, 44);
    EXPECT_EQ(engine.fontColor.g, 255);
    EXPECT_EQ(engine.fontColor.b, 128);
    EXPECT_EQ(engine.text, "x");
}

TEST(TextStream, ClearTextEmptiesBufferAndCountersButKeepsFontSettings)
{
    Engine engine;
    SetUpGameScreen(engine);
    engine << Breaks(31) << "abc" << Color(1, 2, 3);
    engine.ClearText();
    EXPECT_EQ(engine.text, "");
    EXPECT_EQ(engine.lines, 0);
    EXPECT_EQ(engine.column, 0);
    EXPECT_EQ(engine.textY, 0);
    EXPECT_EQ(engine.glyphWidth, 16);
    EXPECT_EQ(engine.fontColor.r, 1);
    engine << Letters(40);
    EXPECT_EQ(engine.text, Letters(39) + "\na");
}

}  // namespace
