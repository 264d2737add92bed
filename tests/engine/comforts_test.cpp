// SPDX-License-Identifier: Zlib
// Player comforts: fullscreen, a larger window, the mouse mapped back, F12 screenshots
// and gamepads as keys. Windows are real, each case on an X server of its own whose
// screen holds the largest window; gamepad events are pushed into SDL's queue.
#include "picture_files.h"
#include "test_support.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>

using namespace testing_support;

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kScreenWidth = 2048;  // fullscreen magnifies 3 times, centred at (64, 48)
constexpr int kScreenHeight = 1536;
const SDLMod kAlt = KMOD_LALT;

// A picture whose neighbouring pixels all differ, so that any pixel a magnification
// misplaces shows.
RgbaImage Pattern()
{
    RgbaImage image(64, 48);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) image.Set(x, y, x * 4, y * 5, (x + y) % 2 * 255);
    return image;
}

// picture magnified factor times, centred in a black window of w x h, then moved by
// (dx, dy).
RgbaImage Magnified(const RgbaImage& picture, int factor, int w, int h, int dx = 0, int dy = 0)
{
    RgbaImage window(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) window.Set(x, y, 0, 0, 0);
    int left = (w - picture.width * factor) / 2 + dx, top = (h - picture.height * factor) / 2 + dy;
    for (int y = 0; y < picture.height * factor; ++y)
        for (int x = 0; x < picture.width * factor; ++x) {
            const std::uint8_t* p = picture.At(x / factor, y / factor);
            window.Set(left + x, top + y, p[0], p[1], p[2]);
        }
    return window;
}

// The application's own picture: the pattern centred on its black 640 x 480 window,
// moved by (dx, dy).
RgbaImage ApplicationPicture(int dx = 0, int dy = 0)
{
    return Magnified(Pattern(), 1, kWidth, kHeight, dx, dy);
}

bool SameImage(const RgbaImage& a, const RgbaImage& b)
{
    return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
}

// The windows a larger window is shown differently for: software; OpenGL with a single
// buffer (a swap after each frame) and double-buffered (drawn again only where the frame
// changed, the window copied without a swap); and OpenGL without framebuffer objects
// (the frame drawn in the window's corner), which Mesa can leave out on request.
struct WindowKind {
    const char* name;
    Renderer renderer;
    unsigned videoFlags;
    const char* mesaExtensionOverride;
};
const WindowKind kWindowKinds[] = {
    {"Software", Renderer::Software, 0, nullptr},
    {"OpenGL", Renderer::OpenGL, 0, nullptr},
    {"OpenGLDoubleBuffered", Renderer::OpenGL, SDL_DOUBLEBUF, nullptr},
    {"OpenGLWithoutFramebufferObjects", Renderer::OpenGL, SDL_DOUBLEBUF, "-GL_EXT_framebuffer_object"},
};

std::string WindowKindName(const testing::TestParamInfo<WindowKind>& info)
{
    return info.param.name;
}

void PrintTo(const WindowKind& kind, std::ostream* out)
{
    *out << kind.name;
}

// An engine with the comforts on, drawing the pattern in the middle of its window, on
// a private X server.
class ComfortsInEachWindow : public testing::TestWithParam<WindowKind> {
protected:
    void SetUp() override
    {
        UsePrivateDisplay(kScreenWidth, kScreenHeight);
        ASSERT_TRUE(WritePng("pattern.png", Pattern()));
        if (GetParam().mesaExtensionOverride) setenv("MESA_EXTENSION_OVERRIDE", GetParam().mesaExtensionOverride, 1);
        engine.EnableComforts({});
        OpenWindow(engine, GetParam().renderer, GetParam().videoFlags);
        KeepLibrariesLoaded();
        pattern.reset(LoadIMG("pattern.png", ""));
        ASSERT_TRUE(pattern->IsOk());
    }

    void TearDown() override { unsetenv("MESA_EXTENSION_OVERRIDE"); }

    // Whether some frame with the pattern moved by (dx, dy) shows picture.
    bool Shows(const RgbaImage& picture, int dx = 0, int dy = 0)
    {
        return SomeFrameShowsPicture(
            engine, [this, dx, dy] { Blit(pattern.get(), kWidth / 2 + dx, kHeight / 2 + dy, 0, 1, 1); }, picture);
    }

    void DrawFrame()
    {
        Blit(pattern.get(), kWidth / 2, kHeight / 2, 0, 1, 1);
        engine.Update();
    }

    // Frames until SDL's queue is empty (a new window brings events of its own), then
    // one frame that takes a press of key; its release stays queued.
    void Press(SDLKey key, SDLMod mod = KMOD_NONE)
    {
        SDL_Event queued;
        for (int frame = 0; frame < 100; ++frame) {
            SDL_PumpEvents();
            if (SDL_PeepEvents(&queued, 1, SDL_PEEKEVENT, SDL_ALLEVENTS) == 0) break;
            DrawFrame();
        }
        PushKey(key, 0, true, mod);
        DrawFrame();
        EXPECT_EQ(engine.event.type, 0) << "the comfort key reached the application";
    }

    Engine engine;
    std::unique_ptr<Texture> pattern;
};

INSTANTIATE_TEST_SUITE_P(Windows, ComfortsInEachWindow, testing::ValuesIn(kWindowKinds), WindowKindName);

TEST_P(ComfortsInEachWindow, AltEnterTogglesFullscreenWithThePictureMagnifiedAndCentred)
{
    const RgbaImage picture = ApplicationPicture();
    ASSERT_TRUE(Shows(picture));
    Press(SDLK_RETURN, kAlt);
    EXPECT_TRUE(Shows(Magnified(picture, 3, kScreenWidth, kScreenHeight)));
    EXPECT_EQ(engine.width, kWidth);
    EXPECT_EQ(engine.height, kHeight);
    EXPECT_TRUE(Contains(ReadLog(), "Fullscreen 2048x1536 (picture 3x) OK"));

    Press(SDLK_RETURN, kAlt);
    EXPECT_TRUE(Shows(picture));
}

TEST_P(ComfortsInEachWindow, AltPlusAndMinusStepTheWindowBetweenOneAndThreeTimes)
{
    const RgbaImage picture = ApplicationPicture();
    const struct {
        SDLKey key;
        int scale;
    } steps[] = {{SDLK_EQUALS, 2}, {SDLK_KP_PLUS, 3}, {SDLK_PLUS, 3}, {SDLK_MINUS, 2}, {SDLK_KP_MINUS, 1},
                 {SDLK_MINUS, 1}};
    for (const auto& step : steps) {
        Press(step.key, kAlt);
        EXPECT_TRUE(Shows(Magnified(picture, step.scale, kWidth * step.scale, kHeight * step.scale)))
            << "key " << step.key << ", expected " << step.scale << "x";
    }
}

// Only what changed is magnified again each frame: a moving picture must leave no
// trace, and its first frame in a new window must be whole.
TEST_P(ComfortsInEachWindow, AMovingPictureLeavesNoTrace)
{
    const struct {
        int dx, dy;
    } moves[] = {{0, 0}, {-200, -150}, {37, 11}, {0, 0}};
    Press(SDLK_EQUALS, kAlt);
    for (const auto& move : moves)
        EXPECT_TRUE(Shows(Magnified(ApplicationPicture(move.dx, move.dy), 2, 2 * kWidth, 2 * kHeight),
                          move.dx, move.dy))
            << "2x, moved by " << move.dx << ", " << move.dy;
    Press(SDLK_MINUS, kAlt);
    Press(SDLK_RETURN, kAlt);
    for (const auto& move : moves)
        EXPECT_TRUE(Shows(Magnified(ApplicationPicture(move.dx, move.dy), 3, kScreenWidth, kScreenHeight),
                          move.dx, move.dy))
            << "fullscreen, moved by " << move.dx << ", " << move.dy;
}

TEST_P(ComfortsInEachWindow, MousePositionsAreMappedBackFromTheLargerWindow)
{
    Press(SDLK_PLUS, kAlt);
    ASSERT_TRUE(Shows(Magnified(ApplicationPicture(), 2, 2 * kWidth, 2 * kHeight)));
    SDL_WarpMouse(301, 201);
    int motionX = -1, motionY = -1;
    for (int frame = 0; frame < 50 && !(motionX == 150 && motionY == 100); ++frame) {
        engine.Update();
        if (engine.event.type == SDL_MOUSEMOTION) motionX = engine.event.motion.x, motionY = engine.event.motion.y;
    }
    EXPECT_EQ(engine.mouse.x, 150);
    EXPECT_EQ(engine.mouse.y, 100);
    EXPECT_EQ(motionX, 150);
    EXPECT_EQ(motionY, 100);
}

TEST_P(ComfortsInEachWindow, F12SavesTheWindowsPictureAsANewFile)
{
    RgbaImage earlier(2, 2);
    ASSERT_TRUE(WritePng("screenshot-0001.png", earlier));
    const std::string earlierBytes = ReadFile("screenshot-0001.png");
    const RgbaImage picture = ApplicationPicture();
    const RgbaImage doubled = Magnified(picture, 2, 2 * kWidth, 2 * kHeight);

    ASSERT_TRUE(Shows(picture));
    Press(SDLK_F12);
    ASSERT_TRUE(Shows(picture));  // the next frame is the one saved
    Press(SDLK_PLUS, kAlt);
    ASSERT_TRUE(Shows(doubled));
    Press(SDLK_F12);
    ASSERT_TRUE(Shows(doubled));

    RgbaImage first, second;
    ASSERT_TRUE(ReadPng("screenshot-0002.png", first));
    ASSERT_TRUE(ReadPng("screenshot-0003.png", second));
    EXPECT_TRUE(SameImage(first, picture));
    EXPECT_TRUE(SameImage(second, doubled));
    EXPECT_EQ(ReadFile("screenshot-0001.png"), earlierBytes);
    EXPECT_TRUE(Contains(ReadLog(), "Saving screenshot screenshot-0002.png OK\n"));
}

// The address space the process has now, in bytes.
rlim_t AddressSpaceInUse()
{
    unsigned long pages = 0;
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm) {
        if (std::fscanf(statm, "%lu", &pages) != 1) pages = 0;
        std::fclose(statm);
    }
    return static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
}

// F12 when the picture of a 3x window (11 MB) cannot be had: a line in the log, no
// file, and the frame goes on, where an exception would have ended the program.
// AddressSanitizer reserves memory of its own and ends the program instead.
TEST(Comforts, F12WithoutMemoryForThePictureIsLoggedAndTheFrameGoesOn)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer does not run under an address-space limit";
#endif
    UsePrivateDisplay(kScreenWidth, kScreenHeight);
    setenv("VELTRIX_SCALE", "3", 1);
    Engine engine;
    engine.EnableComforts({});
    unsetenv("VELTRIX_SCALE");
    OpenWindow(engine, Renderer::Software);
    for (int frame = 0; frame < 5; ++frame) engine.Update();
    rlimit before;
    ASSERT_EQ(getrlimit(RLIMIT_AS, &before), 0);
    rlimit tight = before;
    tight.rlim_cur = AddressSpaceInUse() + 4 * 1024 * 1024;
    PushKey(SDLK_F12, 0, true);
    ASSERT_EQ(setrlimit(RLIMIT_AS, &tight), 0);
    bool running = engine.Update() && engine.Update();
    setrlimit(RLIMIT_AS, &before);
    EXPECT_TRUE(running);
    EXPECT_TRUE(Contains(ReadLog(), "Error saving screenshot: out of memory!\n"));
    EXPECT_FALSE(std::filesystem::exists("screenshot-0001.png"));
}

// A waiting screen as the game has one: frames until a key comes.
int FramesUntilAKey(Engine& engine, int frames)
{
    for (int frame = 0; frame < frames; ++frame) {
        engine.Update();
        if (engine.KeyPressed() != 0) return frame;
    }
    return -1;
}

TEST(Comforts, WaitingScreenDoesNotGoOnAtTheComfortKeys)
{
    UsePrivateDisplay(kScreenWidth, kScreenHeight);
    Engine engine;
    engine.EnableComforts({});
    OpenWindow(engine, Renderer::Software);
    const struct {
        SDLKey key;
        SDLMod mod;
    } keys[] = {{SDLK_RETURN, kAlt}, {SDLK_RETURN, kAlt}, {SDLK_KP_ENTER, KMOD_RALT}, {SDLK_KP_ENTER, KMOD_RALT},
                {SDLK_EQUALS, kAlt}, {SDLK_MINUS, kAlt},  {SDLK_F12, KMOD_NONE}};
    for (const auto& key : keys) {
        PushKey(key.key, 0, true, key.mod);
        EXPECT_EQ(FramesUntilAKey(engine, 4), -1) << "key " << key.key;
    }
    PushKey(SDLK_x, 'x');
    EXPECT_EQ(FramesUntilAKey(engine, 4), 0);
    EXPECT_EQ(engine.KeyPressed(), 'x');
    // Return without Alt is still Return.
    PushKey(SDLK_RETURN);
    EXPECT_EQ(FramesUntilAKey(engine, 4), 0);
    EXPECT_EQ(engine.KeyPressed(), 5);
}

TEST(Comforts, ApplicationsThatDoNotTurnThemOnKeepEveryKey)
{
    UseDummyVideo();
    Engine engine;
    OpenWindow(engine, Renderer::Software);
    PushKey(SDLK_RETURN, 0, false, kAlt);
    PushKey(SDLK_EQUALS, '=', false, kAlt);
    engine.Update();
    EXPECT_EQ(engine.KeyPressed(), 5);
    engine.Update();
    EXPECT_EQ(engine.KeyPressed(), '=');
    PushKey(SDLK_F12);
    engine.Update();
    EXPECT_EQ(engine.event.type, SDL_KEYDOWN);
    EXPECT_EQ(SDL_GetVideoSurface()->w, kWidth);
    engine.Update();
    EXPECT_FALSE(std::filesystem::exists("screenshot-0001.png"));
}

TEST(Comforts, StartScaleComesFromTheEnvironment)
{
    UseDummyVideo();
    const struct {
        const char* value;
        int width;
        bool logsAnError;
    } cases[] = {{"2", 1280, false}, {"3", 1920, false}, {"1", 640, false}, {"4", 640, true}, {"2x", 640, true}};
    for (const auto& c : cases) {
        setenv("VELTRIX_SCALE", c.value, 1);
        Engine engine;
        engine.EnableComforts({});
        ASSERT_TRUE(engine.Init(kWidth, kHeight, 32, 0, Renderer::Software));
        EXPECT_EQ(SDL_GetVideoSurface()->w, c.width) << c.value;
        EXPECT_EQ(engine.screen->w, kWidth) << "the application draws at its own size";
        EXPECT_EQ(Contains(ReadLog(), "Error: VELTRIX_SCALE="), c.logsAnError) << c.value;
    }
    unsetenv("VELTRIX_SCALE");
}

//----------------------------------------------------------------------------------
// Gamepads
//----------------------------------------------------------------------------------

SDL_Event Hat(Uint8 value, Uint8 pad = 0)
{
    SDL_Event e = {};
    e.type = SDL_JOYHATMOTION;
    e.jhat.which = pad;
    e.jhat.value = value;
    return e;
}

SDL_Event Axis(Uint8 axis, Sint16 value)
{
    SDL_Event e = {};
    e.type = SDL_JOYAXISMOTION;
    e.jaxis.axis = axis;
    e.jaxis.value = value;
    return e;
}

SDL_Event Button(Uint8 button, bool down = true)
{
    SDL_Event e = {};
    e.type = down ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
    e.jbutton.button = button;
    e.jbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

struct PadStep {
    SDL_Event event;
    int key;  // what KeyPressed gives in the frame that takes the event
};

// Takes one frame per event, each pushed just before its frame (queued stick events
// would be merged into their last, as a busy stick's are).
void ExpectKeysFrameByFrame(const std::vector<PadStep>& steps)
{
    UseDummyVideo();
    Engine engine;
    engine.EnableComforts({{0, ' '}, {7, 5}, {6, 'q'}});
    OpenWindow(engine, Renderer::Software);
    for (size_t i = 0; i < steps.size(); ++i) {
        SDL_Event event = steps[i].event;
        ASSERT_EQ(SDL_PushEvent(&event), 0);
        engine.Update();
        EXPECT_EQ(engine.KeyPressed(), steps[i].key) << "event " << i;
    }
    engine.Update();
    EXPECT_EQ(engine.KeyPressed(), 0);
}

TEST(Gamepad, DpadAndButtonsGiveTheirKeysOnePerFrame)
{
    ExpectKeysFrameByFrame({
        {Hat(SDL_HAT_UP), 1},
        {Hat(SDL_HAT_CENTERED), 0},
        {Hat(SDL_HAT_LEFT), 3},
        {Hat(SDL_HAT_LEFTDOWN), 2},  // down newly taken
        {Hat(SDL_HAT_DOWN), 0},      // left let go
        {Hat(SDL_HAT_RIGHT), 4},
        {Hat(SDL_HAT_UP, 1), 0},     // only the first pad counts
        {Button(0), ' '},
        {Button(0, false), 0},
        {Button(7), 5},
        {Button(6), 'q'},
        {Button(3), 0},  // a button the application did not name
    });
}

TEST(Gamepad, LeftStickNeedsAFirmPushAndDoesNotJitter)
{
    ExpectKeysFrameByFrame({
        {Axis(0, 3000), 0},
        {Axis(0, -2500), 0},
        {Axis(0, 12000), 0},   // between the zones, from rest: not yet pushed
        {Axis(0, 20000), 4},
        {Axis(0, 12000), 0},   // trembling back, still pushed
        {Axis(0, 19000), 0},
        {Axis(0, 32767), 0},
        {Axis(0, 4000), 0},    // back at rest
        {Axis(0, 17000), 4},   // pushed again
        {Axis(1, -32768), 1},
        {Axis(1, 30000), 2},   // straight across to the other side
        {Axis(0, -20000), 3},
        {Axis(2, 32767), 0},   // not the left stick
    });
}

}  // namespace
