// Helpers shared by the tests: choosing the video driver, reading the log,
// pushing input into SDL's queue and reading pixels back from the screen.
#ifndef VELTRIX_TEST_SUPPORT_H
#define VELTRIX_TEST_SUPPORT_H

#include <veltrix/veltrix.h>

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

// Software windows without a display: SDL's dummy video driver.
void UseDummyVideo();
// Real windows on the X display (Xvfb in the test command); needed for OpenGL and
// for tests that switch between the renderers. Fails the test when there is none.
void UseX11Video();

// The whole content of a file ("" when it cannot be read).
std::string ReadFile(const std::string& path);
// The engine's log so far.
inline std::string ReadLog() { return ReadFile("Log.txt"); }
// The lines of a text, without their line feeds.
std::vector<std::string> SplitLines(const std::string& text);

// Pushes a key press (and, with release, its release) into SDL's event queue.
void PushKey(SDLKey sym, Uint16 unicode = 0, bool release = false);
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
// Pixel (x, y) of the engine's window as the X server shows it: the frame that the
// last Engine::Update presented, or one cleared for the next frame: SDL and Mesa hand
// the server a shared buffer that Update may clear before the server copies it, so
// look for a colour over several frames. Needs UseX11Video. Windows of tests that
// run at the same time share the X screen and cover each other at its top-left
// corner: open a small window elsewhere (SDL_VIDEO_WINDOW_POS).
Rgb WindowPixel(int x, int y);

}  // namespace testing_support

#endif
