#include "test_support.h"

#include <gtest/gtest.h>
#include <GL/gl.h>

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

}  // namespace testing_support
