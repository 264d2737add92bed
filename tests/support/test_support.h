// SPDX-License-Identifier: Zlib
// Helpers shared by the tests: choosing the video driver, reading the log,
// pushing input into SDL's queue and reading pixels back from the screen.
#ifndef VELTRIX_TEST_SUPPORT_H
#define VELTRIX_TEST_SUPPORT_H

#include "keep_libraries.h"
#include "png_file.h"

#include <gtest/gtest.h>
#include <veltrix/veltrix.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

// Software windows without a display: SDL's dummy video driver.
void UseDummyVideo();
// Real windows on the X display (Xvfb in the test command); needed for OpenGL and
// for tests that switch between the renderers. Fails the test when there is none.
void UseX11Video();

// Starts an X server of its own (Xvfb, with a screen of width x height) for the rest
// of the process and makes SDL use it: for windows larger than the shared display, or
// fullscreen ones, that no other test may cover. Fails the test when it cannot.
void UsePrivateDisplay(int width, int height);

// Opens a 640 x 480 window in the renderer, in video mode with pixel coordinates: on
// X for OpenGL, and for software on the dummy driver unless the test chose X already
// (as tests that switch renderer do). videoFlags go to Engine::Init.
void OpenWindow(Engine& engine, Renderer renderer, unsigned videoFlags = 0);
// Names a renderer in the names of parameterised tests: "Software" or "OpenGL".
std::string RendererName(const testing::TestParamInfo<Renderer>& info);

// A suite of tests that run once in each renderer: derive the suite's fixture from it
// and instantiate it with VELTRIX_IN_BOTH_RENDERERS(Suite).
class EachRenderer : public testing::TestWithParam<Renderer> {
protected:
    bool Software() const { return GetParam() == Renderer::Software; }
};
#define VELTRIX_IN_BOTH_RENDERERS(Suite)                                                          \
    INSTANTIATE_TEST_SUITE_P(Renderers, Suite, testing::Values(Renderer::Software, Renderer::OpenGL), \
                             testing_support::RendererName)

// The caption of the window SDL has open ("" when none is set).
std::string WindowCaption();

// Whether text holds part.
inline bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// The whole content of a file ("" when it cannot be read).
std::string ReadFile(const std::string& path);
// The engine's log so far.
inline std::string ReadLog() { return ReadFile("Log.txt"); }
// The lines of a text, without their line feeds.
std::vector<std::string> SplitLines(const std::string& text);

// Pushes a key press (and, with release, its release) into SDL's event queue, with the
// modifier keys mod held.
void PushKey(SDLKey sym, Uint16 unicode = 0, bool release = false, SDLMod mod = KMOD_NONE);
// Pushes the window's close event.
void PushQuit();

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};
std::ostream& operator<<(std::ostream& out, const Rgb& c);

// Pixel (x, y) of the software screen surface (top-left origin).
Rgb SoftwarePixel(SDL_Surface* screen, int x, int y);
// Pixel (x, y) of the OpenGL back buffer, window pixels from the top-left corner.
Rgb GlPixel(int x, int y, int windowHeight);
// Pixel (x, y) of whatever the engine draws into, in its current renderer. Call it
// after drawing and before Engine::Update, which presents and clears.
Rgb ScreenPixel(int x, int y);

// A rectangle of pixels of a frame, row by row from its top-left corner.
struct Region {
    int left, top, width, height;
    std::vector<Rgb> pixels;
    const Rgb& At(int x, int y) const { return pixels[(y - top) * width + (x - left)]; }
};
// The width x height pixels of the frame being drawn from (left, top), as ScreenPixel
// reads them.
Region ScreenRegion(int left, int top, int width, int height);
// Whether two regions hold the same pixels; otherwise names the first that differs
// and how many do.
testing::AssertionResult SameRegion(const Region& expected, const Region& actual);
// Whether the frame being drawn shows colour on exactly the box from (left, top) to
// (right, bottom), both corners included, inside a ring of black one pixel wide.
testing::AssertionResult ShowsBox(int left, int top, int right, int bottom, Rgb colour);
// Pixel (x, y) of the engine's window as the X server shows it: the frame that the
// last Engine::Update presented, or one cleared for the next frame: SDL and Mesa hand
// the server a shared buffer that Update may clear before the server copies it, so
// look for a colour over several frames. Needs UseX11Video. Windows of tests that
// run at the same time share the X screen and cover each other (at its top-left
// corner under the classic SDL 1.2, in its middle under sdl12-compat): open a small
// window elsewhere (SDL_VIDEO_WINDOW_POS, which both honour).
Rgb WindowPixel(int x, int y);
// Windows on the X display, for tests that type at a program through XTEST (xdotool)
// or read its window back. The two SDL 1.2 libraries differ here: the classic one
// opens its window at the top-left corner and leaves the keyboard focus alone;
// sdl12-compat (over SDL2) centres it and takes the focus itself, and when its window
// closes the server may be left with no focus at all, so keys typed afterwards go
// nowhere. Tests therefore find a window by its caption and size, wherever it stands,
// and give it the keyboard themselves.
//
// The top-level window (a child of the root) that holds window: itself, or the
// frame SDL put round it. 0 when there is no display or no such window.
unsigned long TopLevelOf(unsigned long window);
// The viewable top-level window named caption whose size is width x height; 0 when
// none is shown.
unsigned long FindTopLevelWindow(const std::string& caption, int width, int height);
// Waits (up to a few seconds) until the top-level window is viewable, then gives it
// the keyboard focus (back to the pointer's window once it closes) and puts the
// pointer in its middle. False when it never became viewable.
bool GiveKeyboard(unsigned long topLevel);
// Takes the keyboard focus away from every window (the focus goes to none), as a
// player turning to another program does.
bool TakeKeyboardAway();
// Runs xdotool with args (its output discarded); false when it fails.
bool Xdotool(const std::string& args);
// Whether Caps Lock is on on the X display's keyboard.
bool CapsLockOn();
// The X window of the SDL window now open; 0 when there is none.
unsigned long EngineXWindow();

// A busy mouse over a window: from a thread and an X connection of its own, warps the
// X pointer perBurst times at once, every `every`, back and forth along a row of the
// window, until it goes. Each warp is a real motion event for the window's program.
class MovingPointer {
public:
    MovingPointer(unsigned long window, int perBurst, std::chrono::microseconds every);
    ~MovingPointer();
    MovingPointer(const MovingPointer&) = delete;
    MovingPointer& operator=(const MovingPointer&) = delete;
    // Stops moving; afterwards Moves and LastPosition say where the pointer stopped.
    void Stop();
    long Moves() const { return moves_; }
    PointI LastPosition() const { return last_; }

private:
    void Run(void* display, unsigned long window, int perBurst, std::chrono::microseconds every);

    std::atomic<bool> stop_{false};
    std::atomic<long> moves_{0};
    PointI last_{0, 0};
    std::thread thread_;
};

// The whole of the engine's window as the X server shows it (empty when it cannot be
// read), with the same caveat as WindowPixel.
RgbaImage WindowImage();
// Draws and presents frames (up to 50) until the window shows exactly picture.
bool SomeFrameShowsPicture(Engine& engine, const std::function<void()>& draw, const RgbaImage& picture);

// Presents frames (up to 50) until the window shows colour at (x, y): the X server may
// copy a frame a little late, so one frame alone proves nothing.
bool SomeFrameShows(Engine& engine, int x, int y, Rgb colour);

}  // namespace testing_support

#endif
