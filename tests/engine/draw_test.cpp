// SPDX-License-Identifier: Zlib
// Drawing: placement of whole images and source rectangles in each renderer, the
// centre-point bounds, rotation and scaling alike in both renderers, the cursor, and
// single pixels of 8, 16, 24 and 32-bit surfaces.
#include "picture_files.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <GL/gl.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

using namespace testing_support;
using namespace pictures;

namespace {

// Whether pixel (x, y) of the frame being drawn is still black.
bool Black(int x, int y)
{
    return ScreenPixel(x, y) == kBlack;
}

class DrawInEachRenderer : public EachRenderer {};
VELTRIX_IN_BOTH_RENDERERS(DrawInEachRenderer);

}  // namespace

TEST_P(DrawInEachRenderer, WholeImageIsCentredOnThePoint)
{
    WriteSolidPng("box.png", 20, 10, kGreen);
    Engine engine;
    OpenWindow(engine, GetParam());
    Texture* box = LoadIMG("box.png", "");
    Blit(box, 100, 100, 0, 1, 1);

    EXPECT_TRUE(ShowsBox(90, 95, 109, 104, kGreen));
    delete box;
}

// Images keep their alpha channel: transparent pixels leave what lies beneath, half
// transparent ones blend with it.
TEST_P(DrawInEachRenderer, ImagesBlendByTheirAlpha)
{
    WriteSolidPng("under.png", 8, 8, kRed);
    RgbaImage over(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) over.Set(x, y, 0, 0, 255, x < 4 ? 0 : 128);
    ASSERT_TRUE(WritePng("over.png", over));
    Engine engine;
    OpenWindow(engine, GetParam());
    Texture* under = LoadIMG("under.png", "");
    Texture* top = LoadIMG("over.png", "");
    Blit(under, 100, 100, 0, 1, 1);
    Blit(top, 100, 100, 0, 1, 1);

    EXPECT_EQ(ScreenPixel(97, 100), kRed) << "transparent";
    Rgb half = ScreenPixel(102, 100);
    EXPECT_NEAR(half.r, 127, 3) << "half transparent";
    EXPECT_EQ(half.g, 0);
    EXPECT_NEAR(half.b, 128, 3);
    delete under;
    delete top;
}

TEST_P(DrawInEachRenderer, SourceRectangleIsCutOutAndCentred)
{
    // A 32 x 16 sheet of two 16 x 16 cells: red on the left, green on the right.
    RgbaImage sheet(32, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x) x < 16 ? sheet.Set(x, y, 255, 0, 0) : sheet.Set(x, y, 0, 255, 0);
    ASSERT_TRUE(WritePng("sheet.png", sheet));
    Engine engine;
    OpenWindow(engine, GetParam());
    Texture* cells = LoadIMG("sheet.png", "");
    Blit(cells, 100, 50, 16, 0, 16, 16, 0, 1, 1);

    // The green cell covers (92, 42) to (108, 58): pixels 92..107 and 42..57.
    EXPECT_TRUE(ShowsBox(92, 42, 107, 57, kGreen));
    delete cells;
}

// Software copies every pixel of an odd-sized image; OpenGL draws a quad of the
// halved (truncated) sizes, here 8 x 2 pixels, with the whole image stretched over it.
TEST_P(DrawInEachRenderer, OddSizedImage)
{
    WriteSolidPng("nine.png", 9, 3, kWhite);
    Engine engine;
    OpenWindow(engine, GetParam());
    Texture* nine = LoadIMG("nine.png", "");
    Blit(nine, 100, 100, 0, 1, 1);

    if (Software())
        EXPECT_TRUE(ShowsBox(96, 99, 104, 101, kWhite));
    else
        EXPECT_TRUE(ShowsBox(96, 99, 103, 100, kWhite));
    delete nine;
}

TEST_P(DrawInEachRenderer, EmptySourceRectangle)
{
    WriteSolidPng("box.png", 6, 4, kBlue);
    Engine engine;
    OpenWindow(engine, GetParam());
    Texture* box = LoadIMG("box.png", "");
    Blit(box, 100, 100, 0, 0, 0, 3, 0, 1, 1);

    // Software draws the whole surface instead; OpenGL's quad has no area.
    if (Software()) {
        EXPECT_TRUE(ShowsBox(97, 98, 102, 101, kBlue));
    } else {
        EXPECT_TRUE(Black(100, 100));
    }
    delete box;
}

// Only the centre point is tested against the window: a whole image may sit on the
// right or bottom edge, a rectangle may not, and nothing left of or above it shows.
TEST_P(DrawInEachRenderer, CentrePointBounds)
{
    WriteSolidPng("dot.png", 4, 4, kRed);
    Engine engine;
    OpenWindow(engine, GetParam());
    Texture* dot = LoadIMG("dot.png", "");

    struct Case {
        int centre;  // x, or y for the vertical cases
        int probe;   // a column (or row) the image would cover if drawn
        bool vertical;
        bool wholeDrawn;
        bool rectDrawn;
    };
    const Case cases[] = {{-1, 0, false, false, false},  {0, 0, false, true, true},
                          {640, 639, false, true, false}, {641, 639, false, false, false},
                          {-1, 0, true, false, false},   {480, 479, true, true, false},
                          {481, 479, true, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.vertical ? "y = " : "x = ") << c.centre);
        int x = c.vertical ? 320 : c.centre, y = c.vertical ? c.centre : 240;
        int px = c.vertical ? 320 : c.probe, py = c.vertical ? c.probe : 240;
        Blit(dot, x, y, 0, 1, 1);
        EXPECT_EQ(ScreenPixel(px, py) == kRed, c.wholeDrawn) << "whole image";
        engine.Update();
        Blit(dot, x, y, 0, 0, 4, 4, 0, 1, 1);
        EXPECT_EQ(ScreenPixel(px, py) == kRed, c.rectDrawn) << "rectangle";
        engine.Update();
    }
    delete dot;
}

TEST_P(DrawInEachRenderer, NullTextureOrMissingEngineDrawsNothing)
{
    WriteSolidPng("dot.png", 4, 4, kRed);
    Engine engine;
    OpenWindow(engine, GetParam());
    Texture* dot = LoadIMG("dot.png", "");
    Blit(nullptr, 100, 100, 0, 1, 1);
    Blit(nullptr, 100, 100, 0, 0, 4, 4, 0, 1, 1);
    Engine* live = engineP;
    engineP = nullptr;
    Blit(dot, 100, 100, 0, 1, 1);
    engineP = live;
    EXPECT_TRUE(Black(100, 100));
    delete dot;
}

namespace {

const int kCapture = 40;

// The colours of a kCapture x kCapture square of the frame centred on (cx, cy).
std::vector<Rgb> Capture(int cx, int cy)
{
    return ScreenRegion(cx - kCapture / 2, cy - kCapture / 2, kCapture, kCapture).pixels;
}

// Whether pixel (x, y) of a captured square has a neighbour of another colour.
bool OnAnEdge(const std::vector<Rgb>& picture, int x, int y)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= kCapture || ny >= kCapture) continue;
            if (!(picture[ny * kCapture + nx] == picture[y * kCapture + x])) return true;
        }
    return false;
}

// The pixels where the two pictures differ although neither has an edge there.
int DifferencesAwayFromEdges(const std::vector<Rgb>& a, const std::vector<Rgb>& b)
{
    int count = 0;
    for (int y = 0; y < kCapture; ++y)
        for (int x = 0; x < kCapture; ++x)
            if (!(a[y * kCapture + x] == b[y * kCapture + x]) && !OnAnEdge(a, x, y) && !OnAnEdge(b, x, y))
                ++count;
    return count;
}

}  // namespace

// A programmer who turns and scales a sprite expects one picture whichever renderer
// draws it. OpenGL filters the texture linearly, so colour edges may differ by a pixel.
TEST(DrawTransformed, SoftwareAndOpenGLDrawTheSamePicture)
{
    WriteQuartersPng("quarters.png", 8, 8);
    UseX11Video();
    Engine engine;
    ASSERT_TRUE(engine.Init(640, 480, 32, 0, Renderer::Software));
    ASSERT_TRUE(engine.VideoMode(640, 480));
    Texture* quarters = LoadIMG("quarters.png", "");

    struct Case {
        float angle, scale_x, scale_y;
    };
    const Case cases[] = {{90, 1, 1},  {0, 2, 2},  {90, 2, 2},  {-90, 2, 3},
                          {180, 1, 1}, {0, -1, 1}, {30, 2, 2}, {-150, 3, 2}};
    std::vector<std::vector<Rgb>> software;
    for (const Case& c : cases) {
        Blit(quarters, 100, 100, c.angle, c.scale_x, c.scale_y);
        software.push_back(Capture(100, 100));
        engine.Update();
    }
    ASSERT_TRUE(engine.ChangeRenderer(Renderer::OpenGL));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(testing::Message() << "angle " << c.angle << ", scale " << c.scale_x << " x "
                                        << c.scale_y);
        Blit(quarters, 100, 100, c.angle, c.scale_x, c.scale_y);
        // The middle of each quarter, scaled and then turned clockwise about the centre.
        struct Quarter {
            float x, y;
            Rgb colour;
        };
        const Quarter middles[] = {{-2, -2, kRed}, {2, -2, kGreen}, {-2, 2, kBlue}, {2, 2, kWhite}};
        float radians = c.angle * 3.14159265f / 180;
        for (const Quarter& q : middles) {
            float sx = q.x * c.scale_x, sy = q.y * c.scale_y;
            int x = 100 + static_cast<int>(std::floor(sx * std::cos(radians) - sy * std::sin(radians)));
            int y = 100 + static_cast<int>(std::floor(sx * std::sin(radians) + sy * std::cos(radians)));
            EXPECT_EQ(ScreenPixel(x, y), q.colour) << "at (" << x << ", " << y << ")";
        }
        EXPECT_EQ(DifferencesAwayFromEdges(software[i], Capture(100, 100)), 0);
        engine.Update();
    }
    delete quarters;
}

// Turning leaves transparent corners around the picture: they must not cover what
// was drawn before.
TEST(DrawTransformed, TurnedImageLeavesTheBackgroundAroundIt)
{
    WriteSolidPng("blue.png", 8, 8, kBlue);
    UseDummyVideo();
    Engine engine;
    ASSERT_TRUE(engine.Init(640, 480, 32, 0, Renderer::Software));
    Texture* blue = LoadIMG("blue.png", "");
    SDL_FillRect(engine.screen, nullptr, SDL_MapRGB(engine.screen->format, 255, 0, 0));
    Blit(blue, 100, 100, 45, 2, 2);

    EXPECT_EQ(ScreenPixel(100, 100), kBlue);
    EXPECT_EQ(ScreenPixel(100, 89), kBlue) << "the top corner of the turned square";
    EXPECT_EQ(ScreenPixel(91, 91), kRed) << "outside the square, inside its bounding box";
    EXPECT_EQ(ScreenPixel(109, 109), kRed);
    delete blue;
}

TEST(DrawTransformed, TurnedSourceRectangleIsTheSameInBothRenderers)
{
    WriteQuartersPng("quarters.png", 8, 8);
    UseX11Video();
    Engine engine;
    ASSERT_TRUE(engine.Init(640, 480, 32, 0, Renderer::Software));
    ASSERT_TRUE(engine.VideoMode(640, 480));
    Texture* quarters = LoadIMG("quarters.png", "");
    // The right half (green over white), turned a quarter clockwise and doubled:
    // white on the left, green on the right, 16 x 8 pixels.
    Blit(quarters, 100, 100, 4, 0, 4, 8, 90, 2, 2);
    std::vector<Rgb> software = Capture(100, 100);
    engine.Update();
    ASSERT_TRUE(engine.ChangeRenderer(Renderer::OpenGL));
    Blit(quarters, 100, 100, 4, 0, 4, 8, 90, 2, 2);

    EXPECT_EQ(ScreenPixel(95, 100), kWhite);
    EXPECT_EQ(ScreenPixel(104, 100), kGreen);
    EXPECT_TRUE(Black(100, 94));
    EXPECT_TRUE(Black(100, 105));
    EXPECT_EQ(DifferencesAwayFromEdges(software, Capture(100, 100)), 0);
    delete quarters;
}

// Whether one of the next frames that Update presents shows the colour at (x, y) of
// the window. The X server may copy a frame after Update has already cleared the
// drawing surface for the next one, so a single frame proves nothing.
bool CursorFrameShows(Engine& engine, PointI mouse, int x, int y, Rgb colour)
{
    for (int frame = 0; frame < 50; ++frame) {
        engine.mouse = mouse;  // Update reads the real mouse after drawing
        engine.Update();
        if (WindowPixel(x, y) == colour) return true;
    }
    return false;
}

// The engine draws its cursor image, centred on the mouse position, into every frame
// it presents.
TEST(DrawCursor, UpdateDrawsTheCursorAtTheMouse)
{
    WriteSolidPng("cursor.png", 4, 4, kGreen);
    UseX11Video();
    // A small window away from the corner where other tests open theirs, which would
    // cover it on the shared X screen.
    setenv("SDL_VIDEO_WINDOW_POS", "900,700", 1);
    Engine engine;
    for (Renderer renderer : {Renderer::Software, Renderer::OpenGL}) {
        SCOPED_TRACE(renderer == Renderer::Software ? "Software" : "OpenGL");
        ASSERT_TRUE(engine.Init(64, 48, 32, SDL_DOUBLEBUF, renderer));
        ASSERT_TRUE(engine.VideoMode(64, 48));
        Texture* cursor = LoadIMG("cursor.png", "");
        engine.SetCursor(cursor);
        EXPECT_TRUE(CursorFrameShows(engine, PointI(20, 30), 18, 28, kGreen)) << "top-left pixel";
        EXPECT_TRUE(CursorFrameShows(engine, PointI(20, 30), 21, 31, kGreen)) << "bottom-right pixel";
        engine.SetCursor(nullptr);
        delete cursor;
    }
}

namespace {

struct Depth {
    int bits;
    Uint32 rmask, gmask, bmask;
    Uint32 stored;  // what a pixel of value 0x89ABCDEF holds at this depth; 0: nothing
};

SDL_Surface* MakeSurface(const Depth& d, int w, int h)
{
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, d.bits, d.rmask, d.gmask, d.bmask, 0);
    std::memset(s->pixels, 0x5A, static_cast<size_t>(s->pitch) * h);  // nothing reads as 0
    return s;
}

std::vector<Uint8> Bytes(SDL_Surface* s)
{
    auto* p = static_cast<Uint8*>(s->pixels);
    return std::vector<Uint8>(p, p + static_cast<size_t>(s->pitch) * s->h);
}

}  // namespace

TEST(DrawPixels, ReadAndWriteAtTheBoundsOfEachDepth)
{
    const Depth depths[] = {{8, 0, 0, 0, 0xEF},
                            {16, 0xF800, 0x07E0, 0x001F, 0xCDEF},
                            {24, 0xFF0000, 0x00FF00, 0x0000FF, 0},
                            {32, 0xFF0000, 0x00FF00, 0x0000FF, 0x89ABCDEF}};
    const int w = 5, h = 3;
    for (const Depth& d : depths) {
        SCOPED_TRACE(testing::Message() << d.bits << " bits");
        SDL_Surface* s = MakeSurface(d, w, h);
        ASSERT_NE(s, nullptr);
        for (auto [x, y] : {std::pair{0, 0}, std::pair{w - 1, 0}, std::pair{0, h - 1}, std::pair{w - 1, h - 1}}) {
            PutPixelSoftware(s, x, y, 0x89ABCDEF);
            EXPECT_EQ(GetPixelSoftware(s, x, y), d.stored) << "at (" << x << ", " << y << ")";
        }
        if (d.stored) {
            EXPECT_NE(GetPixelSoftware(s, 1, 1), d.stored) << "a pixel left alone";
        }

        std::vector<Uint8> before = Bytes(s);
        for (auto [x, y] : {std::pair{-1, 0}, std::pair{0, -1}, std::pair{w, 0}, std::pair{0, h}}) {
            EXPECT_EQ(GetPixelSoftware(s, x, y), 0u) << "at (" << x << ", " << y << ")";
            PutPixelSoftware(s, x, y, 0x12345678);
        }
        EXPECT_EQ(Bytes(s), before) << "writes outside the surface change nothing";
        SDL_FreeSurface(s);
    }
    EXPECT_EQ(GetPixelSoftware(nullptr, 0, 0), 0u);
    PutPixelSoftware(nullptr, 0, 0, 1);
}

// Turns and scales from a careless caller: nothing crashes, and the software
// renderer refuses a picture too large to make rather than exhausting memory.
TEST_P(DrawInEachRenderer, ExtremeTurnsAndScalesAreSurvived)
{
    WriteSolidPng("box.png", 16, 16, kRed);
    Engine engine;
    OpenWindow(engine, GetParam());
    Texture* box = LoadIMG("box.png", "");
    const float nan = std::nanf(""), inf = HUGE_VALF;
    const float transforms[][3] = {{nan, 1, 1}, {inf, 1, 1}, {1e30f, 1, 1}, {-1e30f, 1, 1}, {90, nan, 1},
                                   {0, inf, 1}, {0, 1e9f, 1e9f}, {45, -1e9f, 2}, {0, 1e-9f, 1e-9f}};
    for (const auto& t : transforms) {
        Blit(box, 100, 100, t[0], t[1], t[2]);
        Blit(box, 100, 100, 0, 0, 16, 16, t[0], t[1], t[2]);
    }
    engine.Update();
    // Still drawing properly afterwards; a turn by whole circles is no turn.
    Blit(box, 100, 100, 720, 1, 1);
    EXPECT_TRUE(ShowsBox(92, 92, 107, 107, kRed));
    delete box;
}

// Every OpenGL Blit starts from the identity model-view matrix: an application that
// moves the matrix for its own drawing between two Blits, or turns it by a turned
// Blit, changes nothing of the Blits that follow.
TEST(DrawOpenGLMatrix, MatrixMovedBetweenBlitsChangesNothing)
{
    WriteSolidPng("box.png", 20, 10, kGreen);
    WriteSolidPng("sheet.png", 32, 16, kBlue);
    Engine engine;
    OpenWindow(engine, Renderer::OpenGL);
    Texture* box = LoadIMG("box.png", "");
    Texture* sheet = LoadIMG("sheet.png", "");
    auto draw = [&](const std::function<void()>& between) {
        engine.Update();  // a fresh frame
        Blit(box, 100, 100, 0, 1, 1);
        between();
        Blit(box, 200, 100, 0, 1, 1);
        between();
        Blit(sheet, 300, 100, 0, 0, 16, 16, 0, 1, 1);
        return ScreenRegion(80, 80, 240, 40);
    };
    const Region plain = draw([] {});
    ASSERT_TRUE(ShowsBox(190, 95, 209, 104, kGreen)) << "the picture compared against";

    EXPECT_TRUE(SameRegion(plain, draw([] { glTranslatef(50, 50, 0); }))) << "moved";
    EXPECT_TRUE(SameRegion(plain, draw([] { glRotatef(30, 0, 0, 1); }))) << "turned";
    EXPECT_TRUE(SameRegion(plain, draw([&] { Blit(box, 400, 300, 90, 2, 2); }))) << "after a turned Blit";
    delete box;
    delete sheet;
}
