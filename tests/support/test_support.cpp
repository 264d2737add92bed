#include "test_support.h"

#include <gtest/gtest.h>
#include <GL/gl.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <dlfcn.h>
#include <link.h>

#include <cstdlib>
#include <fstream>
#include <ostream>
#include <sstream>

namespace testing_support {

void UseDummyVideo()
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
}

void UseX11Video()
{
    setenv("SDL_VIDEODRIVER", "x11", 1);
    if (!std::getenv("DISPLAY")) FAIL() << "no X display: run the tests with the README's test command";
}

void KeepLibrariesLoaded()
{
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* found) {
            if (info->dlpi_name && info->dlpi_name[0])
                static_cast<std::vector<std::string>*>(found)->push_back(info->dlpi_name);
            return 0;
        },
        &names);
    // The loader's list is walked first and changed afterwards, never both at once.
    for (const std::string& name : names) dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}

void OpenWindow(Engine& engine, Renderer renderer)
{
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    bool onX = driver && std::string(driver) == "x11";
    if (renderer == Renderer::OpenGL)
        UseX11Video();
    else if (!onX)
        UseDummyVideo();
    ASSERT_TRUE(engine.Init(640, 480, 32, 0, renderer));
    ASSERT_TRUE(engine.VideoMode(640, 480));
}

std::string RendererName(const testing::TestParamInfo<Renderer>& info)
{
    return info.param == Renderer::Software ? "Software" : "OpenGL";
}

std::string WindowCaption()
{
    char* title = nullptr;
    SDL_WM_GetCaption(&title, nullptr);
    return title ? title : "";
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

void PushKey(SDLKey sym, Uint16 unicode, bool release)
{
    SDL_Event e = {};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = sym;
    e.key.keysym.unicode = unicode;
    SDL_PushEvent(&e);
    if (release) {
        e.type = SDL_KEYUP;
        e.key.state = SDL_RELEASED;
        SDL_PushEvent(&e);
    }
}

void PushQuit()
{
    SDL_Event e = {};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
}

std::ostream& operator<<(std::ostream& out, const Rgb& c)
{
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

Rgb SoftwarePixel(SDL_Surface* screen, int x, int y)
{
    Uint32 raw = GetPixelSoftware(screen, x, y);
    Uint8 r, g, b;
    SDL_GetRGB(raw, screen->format, &r, &g, &b);
    return {r, g, b};
}

Rgb GlPixel(int x, int y, int windowHeight)
{
    unsigned char rgba[4] = {};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(x, windowHeight - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return {rgba[0], rgba[1], rgba[2]};
}

Rgb ScreenPixel(int x, int y)
{
    if (engineP->renderer == Renderer::OpenGL) return GlPixel(x, y, engineP->height);
    return SoftwarePixel(engineP->screen, x, y);
}

Region ScreenRegion(int left, int top, int width, int height)
{
    Region region = {left, top, width, height, {}};
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x) region.pixels.push_back(ScreenPixel(x, y));
    return region;
}

testing::AssertionResult SameRegion(const Region& expected, const Region& actual)
{
    if (expected.left != actual.left || expected.top != actual.top || expected.width != actual.width ||
        expected.height != actual.height)
        return testing::AssertionFailure() << "regions of different places or sizes";
    int differing = 0;
    testing::Message first;
    for (int y = expected.top; y < expected.top + expected.height; ++y)
        for (int x = expected.left; x < expected.left + expected.width; ++x) {
            if (expected.At(x, y) == actual.At(x, y)) continue;
            if (differing++ == 0)
                first << "first at (" << x << ", " << y << "): expected " << expected.At(x, y) << ", found "
                      << actual.At(x, y);
        }
    if (differing == 0) return testing::AssertionSuccess();
    return testing::AssertionFailure() << differing << " pixels differ, " << first;
}

testing::AssertionResult ShowsBox(int left, int top, int right, int bottom, Rgb colour)
{
    Region expected = {left - 1, top - 1, right - left + 3, bottom - top + 3, {}};
    for (int y = top - 1; y <= bottom + 1; ++y)
        for (int x = left - 1; x <= right + 1; ++x) {
            bool inside = x >= left && x <= right && y >= top && y <= bottom;
            expected.pixels.push_back(inside ? colour : Rgb{0, 0, 0});
        }
    return SameRegion(expected, ScreenRegion(expected.left, expected.top, expected.width, expected.height));
}

bool SomeFrameShows(Engine& engine, int x, int y, Rgb colour)
{
    for (int frame = 0; frame < 50; ++frame) {
        engine.Update();
        if (WindowPixel(x, y) == colour) return true;
    }
    return false;
}

Rgb WindowPixel(int x, int y)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWMInfo(&info) != 1) return {-1, -1, -1};
    info.info.x11.lock_func();
    Display* display = info.info.x11.display;
    XSync(display, False);  // everything presented so far has reached the server
    XImage* image = XGetImage(display, info.info.x11.window, x, y, 1, 1, AllPlanes, ZPixmap);
    Rgb colour = {-1, -1, -1};
    if (image) {
        unsigned long pixel = XGetPixel(image, 0, 0);
        auto channel = [pixel](unsigned long mask) {
            int shift = 0;
            while (mask && !(mask & 1)) mask >>= 1, ++shift;
            return mask ? static_cast<int>((pixel >> shift & mask) * 255 / mask) : 0;
        };
        colour = {channel(image->red_mask), channel(image->green_mask), channel(image->blue_mask)};
        XDestroyImage(image);
    }
    info.info.x11.unlock_func();
    return colour;
}

}  // namespace testing_support
