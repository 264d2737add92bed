// SPDX-License-Identifier: Zlib
// The renderer chooser: the keys that choose, closing it, its log, the caption it
// shows, the engine state it leaves behind, and the picture it paints.
//
// The chooser loop runs inside Engine::Init, so its input has to be in SDL's
// queue before Init is called or arrive from another thread while the loop runs:
// - Before: SDL's event queue lives as long as its video subsystem, and SDL_Init
//   starts it empty. A test that starts SDL itself and then pushes its events
//   keeps them: the engine's SDL_Init finds video already running and leaves the
//   queue alone, and setting a video mode does not empty it. The events are then
//   taken one per chooser frame, in order.
// - While: ChooserWatch waits in a thread until the log shows the chooser's window
//   open, then pushes its event (SDL_PushEvent is safe from any thread).
#include "picture_files.h"
#include "test_support.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <set>
#include <thread>
#include <utility>

using namespace testing_support;

namespace {

const std::string kChooserWindowLines =
    "  Engine init: 252x64@8 Software\n"
    "Init SDL OK\n"
    "Creating SOFTWARE window OK\n";
const std::string kChooserOpenLines = kChooserWindowLines + "Reloading 0 textures!\n";

// Starts SDL with the chosen video driver, so that events pushed now wait in the
// queue for the chooser (see the top of this file).
void StartSdlFirst()
{
    ASSERT_EQ(SDL_Init(SDL_INIT_EVERYTHING), 0) << SDL_GetError();
}

int CountOf(const std::string& text, const std::string& part)
{
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// Watches the log from its own thread. Once the chooser's window is open it notes
// the window's caption, waits `delay` and runs `push` (a key press or a close).
// Should the window not open within 30 s it pushes all the same, so that a broken
// chooser fails the test instead of hanging it.
class ChooserWatch {
public:
    ChooserWatch(std::function<void()> push, std::chrono::milliseconds delay = {})
        : thread_([this, push, delay] { Watch(push, delay); })
    {
    }
    ~ChooserWatch()
    {
        if (thread_.joinable()) thread_.join();
    }

    // Waits for the thread: call after the chooser has returned.
    void Finish() { thread_.join(); }

    bool opened = false;
    std::string captionSeen;
    std::chrono::steady_clock::time_point openedAt;

private:
    void Watch(const std::function<void()>& push, std::chrono::milliseconds delay)
    {
        using namespace std::chrono;
        const steady_clock::time_point giveUp = steady_clock::now() + seconds(30);
        while (!opened && steady_clock::now() < giveUp) {
            opened = ReadLog().find(kChooserWindowLines) != std::string::npos;
            if (!opened) std::this_thread::sleep_for(milliseconds(5));
        }
        openedAt = steady_clock::now();
        if (opened) captionSeen = WindowCaption();
        std::this_thread::sleep_for(delay);
        push();
    }

    std::thread thread_;
};

}  // namespace

TEST(Chooser, LogOfAChooserStartWithAnIgnoredKey)
{
    UseDummyVideo();
    Engine engine;
    StartSdlFirst();
    PushKey(SDLK_x, 'x');
    PushKey(SDLK_s, 's');

    ASSERT_TRUE(engine.Init(320, 240, 32, 0, Renderer::Choose));

    EXPECT_EQ(engine.renderer, Renderer::Software);
    ASSERT_NE(engine.screen, nullptr);
    EXPECT_EQ(engine.screen->w, 320);
    EXPECT_EQ(engine.screen->h, 240);
    // Frame 1 takes the x: it only adds a line; frame 2 takes the s and chooses.
    EXPECT_EQ(ReadLog(), "Veltrix v1.0a\n\n" + kChooserOpenLines +
                             "LOOP!1 LOOP!2 LOOP!3\n"
                             "LOOP!1 LOOP!2 Engine shutdown!\n\n"
                             "Engine shutdown!\n\n"
                             "  Engine init: 320x240@32 Software\n"
                             "Init SDL OK\n"
                             "Creating SOFTWARE window OK\n"
                             "Reloading 0 textures!\n");
}

TEST(Chooser, ClosingItOpensSoftwareAndTheApplicationRunsOn)
{
    UseDummyVideo();
    Engine engine;
    StartSdlFirst();
    PushQuit();

    ASSERT_TRUE(engine.Init(320, 240, 32, 0, Renderer::Choose));

    EXPECT_EQ(engine.renderer, Renderer::Software);
    EXPECT_FALSE(engine.quit);
    ASSERT_NE(engine.screen, nullptr);
    EXPECT_EQ(engine.screen->w, 320);
    for (int frame = 0; frame < 3; ++frame) EXPECT_TRUE(engine.Update()) << "frame " << frame;
    // The closing frame ends the loop before it logs anything; only the final
    // teardown's shutdown line follows.
    EXPECT_EQ(ReadLog(), "Veltrix v1.0a\n\n" + kChooserOpenLines +
                             "Engine shutdown!\n\n"
                             "  Engine init: 320x240@32 Software\n"
                             "Init SDL OK\n"
                             "Creating SOFTWARE window OK\n"
                             "Reloading 0 textures!\n");
}

TEST(Chooser, WithoutAKeyItAsksOnOneLinePerFrameAtMostEvery16ms)
{
    UseDummyVideo();
    Engine engine;
    ChooserWatch watch([] { PushKey(SDLK_s, 'S'); }, std::chrono::milliseconds(300));

    ASSERT_TRUE(engine.Init(64, 64, 32, 0, Renderer::Choose));
    const auto returnedAt = std::chrono::steady_clock::now();
    watch.Finish();
    ASSERT_TRUE(watch.opened);

    EXPECT_EQ(engine.renderer, Renderer::Software);
    const std::string log = ReadLog();
    const int waitingFrames = CountOf(log, "LOOP!1 LOOP!2 LOOP!3\n");
    EXPECT_EQ(CountOf(log, "LOOP!1 "), waitingFrames + 1) << "one more frame chose";
    const long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                             returnedAt - watch.openedAt).count();
    EXPECT_GE(waitingFrames, 3) << "in " << ms << " ms";
    EXPECT_LE(waitingFrames, ms / 16 + 2) << "in " << ms << " ms";
}

TEST(Chooser, CaptionShowsOnTheChooserOnly)
{
    UseDummyVideo();
    Engine engine;
    engine.SetCaption("Mine");
    engine.SetFPSLimit(25);
    ChooserWatch watch([] { PushKey(SDLK_s, 's'); });

    ASSERT_TRUE(engine.Init(64, 64, 32, 0, Renderer::Choose));
    watch.Finish();
    ASSERT_TRUE(watch.opened);

    EXPECT_EQ(watch.captionSeen, "Mine");
    EXPECT_EQ(WindowCaption(), "Veltrix v1.0a");
    EXPECT_EQ(engine.caption, "Veltrix v1.0a");
    EXPECT_EQ(engine.fpsLimit, 0) << "the chooser's reset clears the frame limit too";
}

TEST(Chooser, ChooserWindowThatCannotOpenFailsInit)
{
    Engine engine;
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);  // the chooser's SDL start fails

    EXPECT_FALSE(engine.Init(320, 240, 32, 0, Renderer::Choose));

    EXPECT_FALSE(engine.initialised);
    const std::string log = ReadLog();
    EXPECT_NE(log.find("  Engine init: 252x64@8 Software\nError init SDL: "), std::string::npos)
        << log;
    EXPECT_EQ(log.find("320x240"), std::string::npos) << "no real window is attempted";
    EXPECT_EQ(log.find("LOOP!"), std::string::npos);
}

// One key of the chooser and the renderer it opens, in a real window on the X display.
struct KeyChoice {
    const char* name;
    SDLKey sym;
    Uint16 unicode;
    Renderer expected;
};

void PrintTo(const KeyChoice& c, std::ostream* out) { *out << c.name; }

class ChooserKeys : public testing::TestWithParam<KeyChoice> {};

TEST_P(ChooserKeys, OpenTheChosenRenderer)
{
    const KeyChoice& c = GetParam();
    UseX11Video();
    Engine engine;
    StartSdlFirst();
    PushKey(c.sym, c.unicode, true);

    ASSERT_TRUE(engine.Init(320, 240, 32, SDL_DOUBLEBUF, Renderer::Choose));

    EXPECT_EQ(engine.renderer, c.expected);
    EXPECT_TRUE(engine.initialised);
    EXPECT_EQ(engine.width, 320);
    SDL_Surface* window = SDL_GetVideoSurface();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->w, 320);
    EXPECT_EQ(window->h, 240);
    const std::string log = ReadLog();
    EXPECT_EQ(CountOf(log, "LOOP!1 LOOP!2 Engine shutdown!\n"), 1) << log;
    if (c.expected == Renderer::OpenGL) {
        EXPECT_NE(window->flags & SDL_OPENGL, 0u);
        EXPECT_NE(log.find("Engine init: 320x240@32 OpenGL\nInit SDL OK\nCreating OPENGL window OK\n"),
                  std::string::npos) << log;
        // The context is live: a clear reaches the back buffer.
        glClearColor(1, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        EXPECT_EQ(GlPixel(10, 10, 240), (Rgb{255, 0, 0}));
    } else {
        EXPECT_EQ(window->flags & SDL_OPENGL, 0u);
        EXPECT_EQ(engine.screen, window);
        EXPECT_NE(log.find("Engine init: 320x240@32 Software\nInit SDL OK\nCreating SOFTWARE window OK\n"),
                  std::string::npos) << log;
    }
    EXPECT_TRUE(engine.Update());
}

INSTANTIATE_TEST_SUITE_P(OAndSWithAndWithoutShift, ChooserKeys,
                         testing::Values(KeyChoice{"o", SDLK_o, 'o', Renderer::OpenGL},
                                         KeyChoice{"ShiftO", SDLK_o, 'O', Renderer::OpenGL},
                                         KeyChoice{"s", SDLK_s, 's', Renderer::Software},
                                         KeyChoice{"ShiftS", SDLK_s, 'S', Renderer::Software}),
                         [](const auto& info) { return std::string(info.param.name); });

// ChangeRenderer to the chooser, from text mode. It shuts SDL down and starts it
// again, which empties the event queue, so the key can only come while the
// chooser runs.
struct ChangeCase {
    const char* name;
    SDLKey sym;
    Uint16 unicode;
    Renderer expected;
    bool result;
};

void PrintTo(const ChangeCase& c, std::ostream* out) { *out << c.name; }

class ChooserChange : public testing::TestWithParam<ChangeCase> {};

TEST_P(ChooserChange, ResetsTheEngineAndGoesOnInVideoMode)
{
    const ChangeCase& c = GetParam();
    UseX11Video();
    Engine engine;
    ASSERT_TRUE(engine.Init(320, 240, 32, SDL_DOUBLEBUF, Renderer::Software));
    engine.SetCaption("Mine");
    engine.SetFPSLimit(25);
    pictures::WriteSolidPng("font.png", 64, 64, pictures::kWhite);
    ASSERT_TRUE(engine.TextMode("font.png", 4, 4));
    engine << "some text";
    pictures::WriteSolidPng("red.png", 4, 4, pictures::kRed);
    Texture* image = LoadIMG("red.png", "");
    ASSERT_TRUE(image->IsOk());
    ChooserWatch watch([c] { PushKey(c.sym, c.unicode); });

    EXPECT_EQ(engine.ChangeRenderer(Renderer::Choose), c.result);
    watch.Finish();
    ASSERT_TRUE(watch.opened);

    EXPECT_EQ(engine.renderer, c.expected);
    EXPECT_TRUE(engine.initialised) << "the real window is open either way";
    EXPECT_EQ(engine.width, 320);
    EXPECT_EQ(engine.mode, 1) << "text mode is gone";
    EXPECT_EQ(engine.font, nullptr);
    EXPECT_EQ(engine.text, "");
    EXPECT_EQ(engine.caption, "Veltrix v1.0a");
    EXPECT_EQ(engine.fpsLimit, 0);
    if (c.expected == Renderer::Software) {
        EXPECT_EQ(engine.videoWidth, 320) << "software video mode takes the window size";
        EXPECT_EQ(engine.videoHeight, 240);
    }
    // The application's texture lives on through the chooser, made for the choice.
    EXPECT_TRUE(image->IsOk());
    if (c.expected == Renderer::OpenGL)
        EXPECT_NE(image->gl_texture, 0u);
    else
        EXPECT_NE(image->surface, nullptr);
    EXPECT_EQ(Texture::reload_wsk, std::vector<Texture*>{image}) << "the font was released";
    EXPECT_EQ(CountOf(ReadLog(), "Reloading 1 textures!\n"), 2) << "the chooser's and the real window's";
    EXPECT_TRUE(engine.Update());
    delete image;
}

INSTANTIATE_TEST_SUITE_P(SoftwareOrOpenGL, ChooserChange,
                         testing::Values(
                             // Software: video mode takes the window size.
                             ChangeCase{"Software", SDLK_s, 's', Renderer::Software, true},
                             // OpenGL: the reset left a logical size of 0 x 0, which
                             // the 2D projection refuses.
                             ChangeCase{"OpenGL", SDLK_o, 'o', Renderer::OpenGL, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The picture, painted once into a 252 x 64 software window.
namespace {

// "Select renderer:" as runs of white pixels, rows 35 to 44.
const std::vector<std::pair<int, std::vector<std::pair<int, int>>>> kLine2 = {
    {35, {{2, 6}, {25, 25}, {125, 125}}},
    {36, {{1, 1}, {7, 7}, {25, 25}, {61, 61}, {125, 125}}},
    {37, {{1, 1}, {7, 7}, {25, 25}, {61, 61}, {125, 125}}},
    {38, {{1, 1}, {14, 16}, {25, 25}, {38, 40}, {50, 52}, {60, 62}, {85, 85}, {87, 87},
          {98, 100}, {109, 109}, {111, 112}, {122, 123}, {125, 125}, {134, 136}, {145, 145},
          {147, 147}, {158, 160}, {169, 169}, {171, 171}, {181, 181}}},
    {39, {{2, 4}, {13, 13}, {17, 17}, {25, 25}, {37, 37}, {41, 41}, {49, 49}, {53, 53},
          {61, 61}, {85, 86}, {97, 97}, {101, 101}, {109, 110}, {113, 113}, {121, 121},
          {124, 125}, {133, 133}, {137, 137}, {145, 146}, {157, 157}, {161, 161}, {169, 170}}},
    {40, {{5, 6}, {13, 13}, {17, 17}, {25, 25}, {37, 37}, {41, 41}, {49, 49}, {61, 61},
          {85, 85}, {97, 97}, {101, 101}, {109, 109}, {113, 113}, {121, 121}, {125, 125},
          {133, 133}, {137, 137}, {145, 145}, {157, 157}, {161, 161}, {169, 169}}},
    {41, {{7, 7}, {13, 17}, {25, 25}, {37, 41}, {49, 49}, {61, 61}, {85, 85}, {97, 101},
          {109, 109}, {113, 113}, {121, 121}, {125, 125}, {133, 137}, {145, 145}, {157, 161},
          {169, 169}}},
    {42, {{1, 1}, {7, 7}, {13, 13}, {25, 25}, {37, 37}, {49, 49}, {61, 61}, {85, 85},
          {97, 97}, {109, 109}, {113, 113}, {121, 121}, {125, 125}, {133, 133}, {145, 145},
          {157, 157}, {169, 169}}},
    {43, {{1, 1}, {7, 7}, {13, 13}, {17, 17}, {25, 25}, {37, 37}, {41, 41}, {49, 49},
          {53, 53}, {61, 61}, {85, 85}, {97, 97}, {101, 101}, {109, 109}, {113, 113},
          {121, 121}, {125, 125}, {133, 133}, {137, 137}, {145, 145}, {157, 157}, {161, 161},
          {169, 169}}},
    {44, {{2, 6}, {14, 16}, {25, 25}, {38, 40}, {50, 52}, {61, 62}, {85, 85}, {98, 100},
          {109, 109}, {113, 113}, {122, 125}, {134, 136}, {145, 145}, {158, 160}, {169, 169},
          {181, 181}}},
};

using PixelSet = std::set<std::pair<int, int>>;  // (x, y)

PixelSet Line2Pixels()
{
    PixelSet pixels;
    for (const auto& [y, runs] : kLine2)
        for (const auto& [from, to] : runs)
            for (int x = from; x <= to; ++x) pixels.insert({x, y});
    return pixels;
}

}  // namespace

class ChooserPicture : public testing::TestWithParam<int> {};

TEST_P(ChooserPicture, IsTheFixedPictureInWhiteOnBlack)
{
    UseDummyVideo();
    Engine engine;
    ASSERT_TRUE(engine.Init(252, 64, GetParam(), SDL_ANYFORMAT, Renderer::Software));
    engine.ShowCursor(false);  // else SDL draws its own arrow into the screen surface
    ASSERT_TRUE(engine.Update());  // one frame: presented and cleared, as in the chooser
    engine.DrawRenderChoose();

    const Rgb white = {255, 255, 255}, black = {0, 0, 0};
    PixelSet whites, line2;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 252; ++x) {
            Rgb pixel = SoftwarePixel(engine.screen, x, y);
            if (pixel == white) {
                whites.insert({x, y});
                if (y > 15 && y < 51) line2.insert({x, y});  // between lines 1 and 3
            } else {
                EXPECT_EQ(pixel, black) << "at " << x << ", " << y;
            }
        }

    EXPECT_EQ(line2, Line2Pixels());
    EXPECT_EQ(whites.size(), 746u);
    for (const auto& [x, y] : whites) {
        EXPECT_TRUE(x >= 1 && x <= 245 && y >= 3 && y <= 63) << "white at " << x << ", " << y;
    }
    // Line 3 is laid on the same pitch: its dash stands on row 57, x 108 to 110.
    for (int x = 106; x <= 112; ++x)
        EXPECT_EQ(whites.count({x, 57}), x >= 108 && x <= 110 ? 1u : 0u) << "x " << x;
}

INSTANTIATE_TEST_SUITE_P(Depths, ChooserPicture, testing::Values(8, 16, 32));

TEST(ChooserPicture, WithoutASoftwareWindowNothingIsPainted)
{
    Engine engine;
    engine.DrawRenderChoose();  // no window: must not touch a null surface
    EXPECT_EQ(engine.screen, nullptr);
}
