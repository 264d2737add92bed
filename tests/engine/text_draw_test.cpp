// SPDX-License-Identifier: Zlib
// Drawing the text buffer, with real pixels in both renderers: a font image whose
// 16 x 16 cells each have their own colour, so a screenshot tells which cell was
// drawn where. Also text mode's font handling and the renderer switch in text mode.
#include "test_support.h"

#include "png_file.h"

#include <gtest/gtest.h>
#include <GL/gl.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <string>
#include <vector>

using namespace testing_support;

namespace {

// The pixel positions in the cases below assume this size: it is both the cell size in the font
// image and the glyph size given to TextMode, so a 640 x 480 window has 40 columns and 30 rows.
const int kCell = 16;
const int kFontWidth = 256;  // 16 cells per row
const int kFontRows = 8;     // cells 0 to 127: codes 32 to 159
const int kBlank = -1;       // the black background
const int kStrange = -2;     // a colour no cell has

// Column sets red and row sets green, so no two of the 128 cells share a colour, and the constant
// blue keeps every cell distinct from the black background. Cell 56, the one for 'X', is column 8
// of row 3: (136, 112, 200).
Rgb CellColour(int cell)
{
    return {(cell % 16) * 16 + 8, (cell / 16) * 32 + 16, 200};
}

// Writes the font image: cell k a solid square of CellColour(k).
void WriteCellFont(const std::string& path)
{
    RgbaImage font(kFontWidth, kFontRows * kCell);
    for (int y = 0; y < font.height; ++y) {
        for (int x = 0; x < font.width; ++x) {
            // Pixel (130, 50) is in column 8 of row 3, so it takes the colour of cell 3 * 16 + 8 =
            // 56.
            Rgb c = CellColour((y / kCell) * 16 + x / kCell);
            font.Set(x, y, c.r, c.g, c.b);
        }
    }
    ASSERT_TRUE(WritePng(path, font));
}

// The font cell whose colour shows at (x, y).
int CellShownAt(int x, int y)
{
    // The match is exact, so a tinted or blended cell comes out as kStrange rather than as the
    // nearest cell.
    Rgb pixel = ScreenPixel(x, y);
    for (int cell = 0; cell < 16 * kFontRows; ++cell)
        if (pixel == CellColour(cell)) return cell;
    return pixel == Rgb{0, 0, 0} ? kBlank : kStrange;
}

// Without the cast, a signed char would turn code 159 into a negative number instead of cell 127.
int CellOf(char c) { return static_cast<unsigned char>(c) - 32; }

// Call this before Engine::Init, which opens the window. SDL's dummy driver has no OpenGL, so that
// renderer needs a real X display.
void UseVideoFor(Renderer renderer)
{
    if (renderer == Renderer::OpenGL)
        UseX11Video();
    else
        UseDummyVideo();
}

// The buffer drawn exactly as Engine::Update draws it, into the frame being built.
void DrawBuffer(Engine& engine)
{
    // Passing textY as the top is what makes scrolled text appear moved up.
    engine.ShowText(engine.text, 0, engine.textY, 0.0f, 1.0f, 1.0f);
    // ScreenPixel reads the frame straight afterwards, so OpenGL has to complete its drawing
    // first.
    if (engine.renderer == Renderer::OpenGL) glFinish();
}

// A 640 x 480 text screen with 16 x 16 glyphs in the renderer under test.
class TextDrawing : public EachRenderer {
protected:
    void SetUp() override
    {
        UseVideoFor(GetParam());
        WriteCellFont("font.png");
        ASSERT_TRUE(engine.Init(640, 480, 32, SDL_DOUBLEBUF, GetParam()));
        ASSERT_TRUE(engine.TextMode("font.png", kCell, kCell));
    }

    // Googletest builds a new fixture for each test, so font, text and colour changes do not carry
    // over between tests.
    Engine engine;
};

struct GlyphCase {
    const char* name;
    std::vector<std::string> pieces;  // streamed in order
    int x, y;                         // a screen pixel
    int cell;                         // the cell expected there
};

// The wrap case puts 'b' after 39 letters on the second line, so a line holds 39 glyphs although
// 40 would fit. Strings with a NUL inside give their length, since a plain literal would end
// there. In the scrolled case X follows 31 line feeds: its top would be at 31 * 16 = 496, and it
// is expected at 448, 48 pixels higher.
const GlyphCase kGlyphCases[] = {
    {"XAfterTwoLineFeedsCentredOnThirdLine", {"\n\nX"}, 8, 40, CellOf('X')},
    {"XCellCoversItsSquareLeftEdge", {"\n\nX"}, 0, 32, CellOf('X')},
    {"XCellCoversItsSquareRightEdge", {"\n\nX"}, 15, 47, CellOf('X')},
    {"NothingRightOfTheCell", {"\n\nX"}, 16, 40, kBlank},
    {"EmptyLinesStayEmpty", {"\n\nX"}, 8, 24, kBlank},
    {"SpaceIsCellZero", {" "}, 8, 8, 0},
    {"Code48IsFirstCellOfSecondRow", {"0"}, 8, 8, 16},
    {"Code159IsLastCell", {"\x9f"}, 8, 8, 127},
    {"SecondGlyphOneCellRight", {"ab"}, 24, 8, CellOf('b')},
    {"ControlAndHighCodesStillAdvance", {"\x01\xc8\xff\x7f"}, 56, 8, CellOf('\x7f')},
    {"WrappedGlyphOnNextLine", {std::string(39, 'a') + "b"}, 8, 24, CellOf('b')},
    {"CrLfDrawsNextLineAtLeft", {"a\r\nb"}, 8, 24, CellOf('b')},
    {"NothingAfterNul", {std::string("a\0b", 3), "c"}, 24, 8, kBlank},
    {"NothingAfterNulOnLaterLines", {std::string("a\0b", 3), "\nc"}, 8, 24, kBlank},
    {"ScrolledTextLastLineNearBottom", {std::string(28, '\n'), "\n\n\nX"}, 8, 456, CellOf('X')},
    {"ScrolledAwayLineNotDrawn", {"T", std::string(31, '\n')}, 8, 8, kBlank},
};

TEST_P(TextDrawing, GlyphsLandInTheirCells)
{
    for (const GlyphCase& c : kGlyphCases) {
        SCOPED_TRACE(c.name);
        // All cases share one engine, so text left from the previous case would shift the next
        // one's glyphs.
        engine.ClearText();
        for (const std::string& piece : c.pieces) engine << piece;
        // DrawBuffer does not clear the frame, and old glyphs would spoil the cases that expect
        // kBlank.
        if (!Software()) glClear(GL_COLOR_BUFFER_BIT);
        else SDL_FillRect(engine.screen, nullptr, 0);
        DrawBuffer(engine);
        EXPECT_EQ(CellShownAt(c.x, c.y), c.cell);
    }
}

TEST_P(TextDrawing, ColourTintsOnlyInOpenGLAndOnlyTheText)
{
    engine << "0" << Color(255, 0, 128);
    DrawBuffer(engine);
    // The position is the image's centre: 256 x 128 around (320, 300) starts at (320 - 128, 300 -
    // 64). A tint left over from the text would remove the green here and match no cell.
    Blit(engine.font, 320, 300, 0.0f, 1.0f, 1.0f);  // the whole font, after the text
    if (!Software()) glFinish();

    Rgb cell16 = CellColour(16);
    Rgb tinted = ScreenPixel(8, 8);
    if (!Software()) {
        EXPECT_EQ(tinted.r, cell16.r);
        EXPECT_EQ(tinted.g, 0);
        // Cell 16 is (8, 48, 200), and 200 * 128 / 255 is about 100; the margin of 1 allows for
        // rounding.
        EXPECT_NEAR(tinted.b, cell16.b * 128 / 255, 1);
    } else {
        EXPECT_EQ(tinted, cell16);
    }
    // The font image's top-left cell lands at (192, 236): drawn untinted.
    EXPECT_EQ(CellShownAt(192 + 8, 236 + 8), 0);
}

TEST_P(TextDrawing, FailedFontDrawsNothingAndUpdateGoesOn)
{
    engine << "abc";
    EXPECT_FALSE(engine.TextMode("missing.png", kCell, kCell));
    EXPECT_EQ(engine.mode, 0);
    EXPECT_EQ(engine.glyphWidth, kCell) << "a failed load keeps the glyph size";
    DrawBuffer(engine);
    EXPECT_EQ(CellShownAt(8, 8), kBlank);
    EXPECT_TRUE(engine.Update());
    EXPECT_TRUE(engine.Update());
}

// 256 / 512 is 0 cells per row in whole numbers, a count that must not be used as a divisor when a
// glyph is looked up.
TEST_P(TextDrawing, FontNarrowerThanACellDrawsNothing)
{
    engine << "abc";
    ASSERT_TRUE(engine.TextMode("font.png", 512, kCell));  // no whole cell per row
    DrawBuffer(engine);
    EXPECT_EQ(CellShownAt(8, 8), kBlank);
    EXPECT_TRUE(engine.Update());
}

// Each live texture holds one entry in reload_wsk, a failed one included, so a growing count would
// mean that an earlier font was left behind.
TEST_P(TextDrawing, SecondTextModeReleasesTheEarlierFont)
{
    size_t live = Texture::reload_wsk.size();
    ASSERT_TRUE(engine.TextMode("font.png", kCell, kCell));
    EXPECT_EQ(Texture::reload_wsk.size(), live);
    EXPECT_FALSE(engine.TextMode("missing.png", kCell, kCell));
    EXPECT_EQ(Texture::reload_wsk.size(), live);

    ASSERT_TRUE(engine.TextMode("font.png", kCell, kCell));
    engine << "0";
    DrawBuffer(engine);
    EXPECT_EQ(CellShownAt(8, 8), 16) << "the new font is the one drawn";
}

VELTRIX_IN_BOTH_RENDERERS(TextDrawing);

// Unlike the fixture's engine, this one has never loaded a font, so there is no earlier glyph size
// to keep.
TEST(TextModeWithoutFont, UpdateDrawsNothingAndGoesOn)
{
    UseDummyVideo();
    Engine engine;
    ASSERT_TRUE(engine.Init(640, 480, 32, 0, Renderer::Software));
    EXPECT_FALSE(engine.TextMode("missing.png", kCell, kCell));
    engine << "abc";
    EXPECT_EQ(engine.text, "") << "no glyph size yet, so nothing is appended";
    EXPECT_TRUE(engine.Update());
}

// This goes through Engine::Update itself instead of DrawBuffer, and uses X for both renderers.
class TextUpdate : public EachRenderer {};

TEST_P(TextUpdate, UpdateDrawsTheBufferInTextModeOnly)
{
    UseX11Video();
    WriteCellFont("font.png");
    Engine engine;
    ASSERT_TRUE(engine.Init(640, 480, 32, SDL_DOUBLEBUF, GetParam()));
    ASSERT_TRUE(engine.TextMode("font.png", kCell, kCell));
    // Drawn from 0, the X would start at 496, below the 480-pixel screen.
    engine << std::string(28, '\n') << "\n\n\nX";  // scrolled: drawn at textY, not 0
    EXPECT_TRUE(SomeFrameShows(engine, 8, 456, CellColour(CellOf('X'))));

    ASSERT_TRUE(engine.VideoMode(640, 480));
    ASSERT_TRUE(engine.Update());
    EXPECT_TRUE(SomeFrameShows(engine, 8, 456, Rgb{0, 0, 0})) << "video mode draws no text";
}

VELTRIX_IN_BOTH_RENDERERS(TextUpdate);

TEST(TextRendererSwitch, SamePictureAfterSwitchingThereAndBack)
{
    UseX11Video();
    WriteCellFont("font.png");
    Engine engine;
    ASSERT_TRUE(engine.Init(640, 480, 32, SDL_DOUBLEBUF, Renderer::OpenGL));
    ASSERT_TRUE(engine.TextMode("font.png", kCell, kCell));
    engine << std::string(28, '\n') << "\n\n\nX" << Color(10, 20, 30);
    const std::string text = engine.text;
    const int textY = engine.textY;

    for (Renderer r : {Renderer::Software, Renderer::OpenGL}) {
        SCOPED_TRACE(r == Renderer::OpenGL ? "back in OpenGL" : "in Software");
        ASSERT_TRUE(engine.ChangeRenderer(r));
        EXPECT_EQ(engine.mode, 0);
        EXPECT_EQ(engine.text, text);
        EXPECT_EQ(engine.textY, textY);
        EXPECT_EQ(engine.fontColor.g, 20);
        ASSERT_NE(engine.font, nullptr);
        // Only a software texture has a surface, so this shows that the font was loaded again for
        // the new renderer.
        EXPECT_EQ(engine.font->surface != nullptr, r == Renderer::Software);
        // In OpenGL the (10, 20, 30) tint would darken every cell to a colour that CellShownAt
        // does not know.
        engine.SetFontColor(Color(255, 255, 255));  // untinted, to compare cells
        DrawBuffer(engine);
        // The next pass checks that this colour survives the switch, so it has to be put back.
        engine.SetFontColor(Color(10, 20, 30));
        EXPECT_EQ(CellShownAt(8, 456), CellOf('X'));
        // This is the empty line just above the X.
        EXPECT_EQ(CellShownAt(8, 440), kBlank);
    }
}

}  // namespace
