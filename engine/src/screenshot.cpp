// F12 screenshots: the window's picture as presented, saved as the first free
// "screenshot-NNNN.png" in the working folder. An existing file is never overwritten.
#include "internal.h"

#include "png_file.h"

#include <GL/gl.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {

bool asked = false;
const int kMostScreenshots = 9999;

RgbaImage FromSurface(SDL_Surface* surface)
{
    RgbaImage image(surface->w, surface->h);
    for (int y = 0; y < surface->h; ++y)
        for (int x = 0; x < surface->w; ++x) {
            Uint8 r, g, b;
            SDL_GetRGB(GetPixelSoftware(surface, x, y), surface->format, &r, &g, &b);
            image.Set(x, y, r, g, b);
        }
    return image;
}

// The OpenGL picture about to be shown: the back buffer, its rows turned top-down.
RgbaImage FromOpenGL()
{
    SDL_Surface* video = SDL_GetVideoSurface();
    int w = video->w, h = video->h;
    RgbaImage bottomUp(w, h);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.pixels.data());
    glPopClientAttrib();
    RgbaImage image(w, h);
    for (int y = 0; y < h; ++y) {
        std::memcpy(image.At(0, y), bottomUp.At(0, h - 1 - y), static_cast<size_t>(w) * 4);
        for (int x = 0; x < w; ++x) image.At(x, y)[3] = 255;
    }
    return image;
}

void SaveAsNewFile(const RgbaImage& image)
{
    for (int n = 1; n <= kMostScreenshots; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "screenshot-%04d.png", n);
        std::error_code ignored;
        if (std::filesystem::exists(name, ignored)) continue;
        if (WriteNewPng(name, image)) {
            LogLine("Saving screenshot %s OK\n", name);
            return;
        }
        if (errno == EEXIST) continue;  // made meanwhile by someone else
        LogLine("Error saving screenshot %s: %s!\n", name, std::strerror(errno));
        return;
    }
    LogLine("Error saving screenshot: all %d names are taken!\n", kMostScreenshots);
}

}  // namespace

void AskForScreenshot()
{
    asked = true;
}

void TakeAskedScreenshot(SDL_Surface* window)
{
    if (!asked) return;
    asked = false;
    SaveAsNewFile(window ? FromSurface(window) : FromOpenGL());
}
