// SPDX-License-Identifier: Zlib
// The engine object: construction, reset, the log, Init and Quit in each renderer,
// caption, renderer switches and the OpenGL video mode.
#include "test_support.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

using namespace testing_support;

namespace {

// Drives one Engine through its life and checks it from three sides: its public fields, what SDL
// reports, and the text read back by ReadLog. Tests that open a window choose the video driver
// first, because Init starts SDL with it: the dummy driver for software windows, X11 wherever
// OpenGL must really draw. Many tests compare the log word for word, so a changed message, or a
// changed order of steps in Init or Quit, breaks them. The constant here is the text that
// construction alone leaves in the log.
const char* kVersionLines = "Veltrix v1.0a\n\n";

}  // namespace

TEST(EngineLog, ConstructionWritesVersionLineAndDestructionTheShutdown)
{
    {
        // The inner block ends the engine's life early, so the effects of the destructor can be
        // checked while the test still runs. Init is not called here, yet destruction logs the
        // shutdown line.
        Engine engine;
        EXPECT_EQ(engineP, &engine);
        EXPECT_EQ(ReadLog(), kVersionLines);
    }
    EXPECT_EQ(engineP, nullptr);
    EXPECT_EQ(ReadLog(), std::string(kVersionLines) + "Engine shutdown!\n\n");
}

// When "Log.txt" cannot be opened, standard output goes to /dev/null, so descriptor 1
// is never free for the next file or socket (the X connection) to take, and standard
// error says why, once.
TEST(EngineLog, ALogThatCannotBeOpenedIsReportedAndStandardOutputStaysValid)
{
    struct Case {
        const char* what;
        void (*make)();
    } cases[] = {
        {"a folder of that name", [] { ASSERT_EQ(mkdir("Log.txt", 0755), 0); }},
        {"a link into a missing folder", [] { ASSERT_EQ(symlink("missing/Log.txt", "Log.txt"), 0); }},
        // Opening a pipe for writing waits for a reader: the engine must not.
        {"a named pipe", [] { ASSERT_EQ(mkfifo("Log.txt", 0644), 0); }},
        {"a link to a device", [] { ASSERT_EQ(symlink("/dev/zero", "Log.txt"), 0); }},
    };
    // Holds the device number of /dev/null, which descriptor 1 is compared with in each case.
    struct stat null;
    ASSERT_EQ(stat("/dev/null", &null), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each maker needs the name free, since mkdir, symlink and mkfifo fail on an existing
        // path. Removing a link deletes the link and not its target, so /dev/zero is untouched.
        std::filesystem::remove("Log.txt");
        c.make();
        // Keeps a copy of the real standard error, because the dup2 below replaces descriptor 2
        // with the file.
        int savedError = dup(STDERR_FILENO);
        // O_TRUNC empties the file left by the previous case, so the count of one line below holds
        // for each case by itself.
        int errorFile = open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(errorFile, STDERR_FILENO);
        {
            Engine engine;
            engine.SetFPSLimit(5);
        }
        // Restored only after the engine is destroyed, so the single line allowed covers
        // construction, a later call and destruction together. It also comes before the checks, so
        // that their failures reach the real standard error.
        dup2(savedError, STDERR_FILENO);
        close(savedError);
        close(errorFile);

        struct stat out;
        ASSERT_EQ(fstat(STDOUT_FILENO, &out), 0) << "descriptor 1 is open";
        // The device number has to be compared as well as the type: /dev/zero, the target in the
        // last case, is a character device too.
        EXPECT_TRUE(S_ISCHR(out.st_mode) && out.st_rdev == null.st_rdev) << "and it is /dev/null";
        std::string said = ReadFile("stderr.txt");
        EXPECT_TRUE(Contains(said, "Veltrix: the log \"Log.txt\" cannot be written (")) << said;
        EXPECT_EQ(SplitLines(said).size(), 1u) << said;
    }
}

TEST(EngineLog, SoftwareInitAndQuit)
{
    UseDummyVideo();
    Engine engine;
    ASSERT_TRUE(engine.Init(320, 200, 32, 0, Renderer::Software));
    EXPECT_TRUE(engine.initialised);
    EXPECT_NE(engine.screen, nullptr);
    engine.Quit();
    EXPECT_FALSE(engine.initialised);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "Quit on an open window shuts SDL down";
    // Read while the engine still exists, so the shutdown line here comes from Quit and not from
    // the destructor.
    EXPECT_EQ(ReadLog(), std::string(kVersionLines) +
                             "  Engine init: 320x200@32 Software\n"
                             "Init SDL OK\n"
                             "Creating SOFTWARE window OK\n"
                             "Reloading 0 textures!\n"
                             "Engine shutdown!\n\n");
}

TEST(EngineLog, OpenGLInit)
{
    UseX11Video();
    Engine engine;
    ASSERT_TRUE(engine.Init(640, 480, 32, SDL_DOUBLEBUF, Renderer::OpenGL));
    EXPECT_EQ(engine.renderer, Renderer::OpenGL);
    EXPECT_EQ(engine.screen, nullptr) << "the OpenGL window's surface is not kept";
    EXPECT_EQ(ReadLog(), std::string(kVersionLines) +
                             "  Engine init: 640x480@32 OpenGL\n"
                             "Init SDL OK\n"
                             "Creating OPENGL window OK\n"
                             "Reloading 0 textures!\n");
}

TEST(EngineLog, FailuresCarrySdlsReason)
{
    struct Case {
        const char* driver;
        int width;
        Renderer renderer;
        const char* expected;  // the last log line begins with this
        bool quitSet;
    };
    // The first case fails while SDL starts, and only that sets quit. The other two get past that
    // step and fail at the window, which leaves quit false. The width serves as the height too, so
    // the second case asks for -1 x -1.
    const Case cases[] = {
        {"no-such-driver", 64, Renderer::Software, "Error init SDL: ", true},
        {"dummy", -1, Renderer::Software, "Error creating SOFTWARE window: ", false},
        {"dummy", 64, Renderer::OpenGL, "Error creating OPENGL window: ", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        setenv("SDL_VIDEODRIVER", c.driver, 1);
        Engine engine;
        EXPECT_FALSE(engine.Init(c.width, c.width, 32, 0, c.renderer));
        EXPECT_FALSE(engine.initialised);
        EXPECT_EQ(engine.quit, c.quitSet);
        std::vector<std::string> lines = SplitLines(ReadLog());
        ASSERT_FALSE(lines.empty());
        const std::string& last = lines.back();
        // A search that may only match at position 0 is a test for a prefix.
        EXPECT_EQ(last.rfind(c.expected, 0), 0u) << last;
        // The extra 1 stands for the closing exclamation mark. "Error init SDL: " has 16
        // characters, so a line of 17 would hold no reason and fails.
        EXPECT_GT(last.size(), std::string(c.expected).size() + 1) << "SDL's reason is missing";
        EXPECT_EQ(last.back(), '!');
        // Takes SDL down between cases, so that the next Init starts the driver named by its own
        // case.
        SDL_Quit();
    }
}

TEST(EngineLog, SecondInitShutsTheFirstWindowDown)
{
    UseDummyVideo();
    Engine engine;
    ASSERT_TRUE(engine.Init(64, 64, 32, 0, Renderer::Software));
    ASSERT_TRUE(engine.Init(128, 96, 32, 0, Renderer::Software));
    EXPECT_EQ(engine.screen->w, 128);
    std::vector<std::string> lines = SplitLines(ReadLog());
    // The version line appears once, as it belongs to construction and not to Init. The empty
    // string after the shutdown line is the blank line that follows it in the log.
    std::vector<std::string> expected = {
        "Veltrix v1.0a", "", "  Engine init: 64x64@32 Software", "Init SDL OK",
        "Creating SOFTWARE window OK", "Reloading 0 textures!", "Engine shutdown!", "",
        "  Engine init: 128x96@32 Software", "Init SDL OK", "Creating SOFTWARE window OK",
        "Reloading 0 textures!"};
    EXPECT_EQ(lines, expected);
}

TEST(EngineLog, UnknownRendererLogsOpenGLAndOpensNoWindow)
{
    UseDummyVideo();
    Engine engine;
    // The value 7 matches neither renderer. Init still succeeds and starts SDL, but no window is
    // made.
    EXPECT_TRUE(engine.Init(64, 64, 32, 0, static_cast<Renderer>(7)));
    EXPECT_EQ(engine.screen, nullptr);
    EXPECT_EQ(SDL_GetVideoSurface(), nullptr);
    EXPECT_NE(ReadLog().find("  Engine init: 64x64@32 OpenGL\nInit SDL OK\n"), std::string::npos);
}

TEST(EngineState, ClearClassRestoresEveryDefault)
{
    UseDummyVideo();
    Engine engine;
    // The calls and assignments from here on move fields away from their defaults, so that a field
    // ClearClass forgets shows up below.
    ASSERT_TRUE(engine.Init(64, 48, 32, SDL_ANYFORMAT, Renderer::Software));
    engine.SetCaption("something");
    engine.SetFPSLimit(30);
    engine.VideoMode(10, 10);
    engine.fontColor = Color(1, 2, 3);
    engine.text = "abc";
    engine.textY = -16;
    engine.column = engine.lines = 3;
    engine.glyphWidth = engine.glyphHeight = 8;
    engine.quit = true;

    engine.ClearClass();

    EXPECT_EQ(engine.keys, nullptr);
    EXPECT_EQ(engine.screen, nullptr);
    EXPECT_EQ(engine.renderer, Renderer::Software);
    EXPECT_EQ(engine.mode, 1);
    EXPECT_EQ(engine.width + engine.height + engine.bpp + engine.videoWidth + engine.videoHeight, 0);
    EXPECT_EQ(engine.flags, 0u);
    EXPECT_EQ(engine.caption, "Veltrix v1.0a");
    EXPECT_EQ(engine.cursor, nullptr);
    EXPECT_EQ(engine.fpsLimit, 0);
    EXPECT_FALSE(engine.quit);
    EXPECT_FALSE(engine.initialised);
    EXPECT_EQ(engine.font, nullptr);
    // White, 765 in total; the colour set above adds up to 6.
    EXPECT_EQ(engine.fontColor.r + engine.fontColor.g + engine.fontColor.b, 3 * 255);
    EXPECT_EQ(engine.glyphWidth + engine.glyphHeight, 0);
    EXPECT_EQ(engine.text, "");
    EXPECT_EQ(engine.textY + engine.column + engine.lines, 0);

    // ClearClass has set initialised to false without closing anything, so Quit no longer sees a
    // window to shut down.
    engine.Quit();
    EXPECT_NE(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "after a reset Quit leaves SDL started";
}

TEST(EngineWindow, CaptionBeforeInitIsAppliedAndAfterInitAtOnce)
{
    UseDummyVideo();
    Engine engine;
    EXPECT_EQ(engine.caption, "Veltrix v1.0a");
    engine.SetCaption("Before");
    ASSERT_TRUE(engine.Init(64, 64, 32, 0, Renderer::Software));
    EXPECT_EQ(WindowCaption(), "Before");
    engine.SetCaption("After");
    EXPECT_EQ(WindowCaption(), "After");
}

TEST(EngineWindow, CursorChoices)
{
    UseDummyVideo();
    Engine engine;
    ASSERT_TRUE(engine.Init(64, 64, 32, 0, Renderer::Software));
    engine.ShowCursor(false);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    engine.ShowCursor(true);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    // No picture is loaded, as only the pointer is compared. The image is destroyed before the
    // engine, being declared later, so the cursor is set back to null before the test ends.
    Texture image;
    engine.SetCursor(&image);
    EXPECT_EQ(engine.cursor, &image);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE) << "an image replaces the system cursor";
    engine.SetCursor(nullptr);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
}

TEST(EngineRenderer, ChangeBothWaysAndToTheRendererInUse)
{
    UseX11Video();
    Engine engine;
    ASSERT_TRUE(engine.Init(320, 240, 32, SDL_DOUBLEBUF, Renderer::Software));
    engine.SetCaption("Kept");
    engine.SetFPSLimit(25);
    ASSERT_TRUE(engine.VideoMode(0, 0));

    // Asking for the renderer already in use returns false.
    EXPECT_FALSE(engine.ChangeRenderer(Renderer::Software));

    ASSERT_TRUE(engine.ChangeRenderer(Renderer::OpenGL));
    EXPECT_EQ(engine.renderer, Renderer::OpenGL);
    EXPECT_TRUE(engine.initialised);
    EXPECT_EQ(engine.mode, 1);
    EXPECT_EQ(WindowCaption(), "Kept");
    EXPECT_EQ(engine.fpsLimit, 25);
    EXPECT_TRUE(engine.Update());

    ASSERT_TRUE(engine.ChangeRenderer(Renderer::Software));
    EXPECT_NE(engine.screen, nullptr);
    // The size given to the first Init has survived both changes of renderer.
    EXPECT_EQ(engine.screen->w, 320);
    EXPECT_TRUE(engine.Update());
}

TEST(EngineRenderer, OpenGLVideoModeMapsTheLogicalSizeOntoTheWindow)
{
    UseX11Video();
    Engine engine;
    ASSERT_TRUE(engine.Init(640, 480, 32, SDL_DOUBLEBUF, Renderer::OpenGL));
    ASSERT_TRUE(engine.VideoMode(320, 240));
    EXPECT_EQ(engine.videoWidth, 320);

    // A red square over the logical bottom-right corner, (300, 220) to (320, 240).
    glClear(GL_COLOR_BUFFER_BIT);
    // With texturing off, the square takes the plain colour set by glColor3ub.
    glDisable(GL_TEXTURE_2D);
    glColor3ub(255, 0, 0);
    glBegin(GL_QUADS);
    glVertex2f(300, 220);
    glVertex2f(320, 220);
    glVertex2f(320, 240);
    glVertex2f(300, 240);
    glEnd();
    // Waits until the drawing is complete before the pixels are read.
    glFinish();

    const Rgb red = {255, 0, 0}, black = {0, 0, 0};
    // The window is twice the logical size each way, so the square covers window pixels 600 to 639
    // across and 440 to 479 down. Pixel (597, 437) lies just outside it, and (310, 230) would be
    // red if logical units were not scaled.
    EXPECT_EQ(GlPixel(639, 479, 480), red) << "(320, 240) is the window's bottom-right corner";
    EXPECT_EQ(GlPixel(602, 442, 480), red) << "logical (301, 221) is window (602, 442)";
    EXPECT_EQ(GlPixel(597, 437, 480), black);
    EXPECT_EQ(GlPixel(310, 230, 480), black) << "logical pixels are not window pixels";
}

TEST(EngineRenderer, SoftwareVideoModeKeepsPixelCoordinates)
{
    UseDummyVideo();
    Engine engine;
    ASSERT_TRUE(engine.Init(64, 48, 32, 0, Renderer::Software));
    // The call succeeds although the request for 320 x 240 is not taken up: the logical size stays
    // that of the window, 64 x 48.
    EXPECT_TRUE(engine.VideoMode(320, 240));
    EXPECT_EQ(engine.videoWidth, 64);
    EXPECT_EQ(engine.videoHeight, 48);
}
