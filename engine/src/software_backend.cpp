// SPDX-License-Identifier: Zlib
// The software renderer: SDL surfaces drawn onto the engine's screen surface, images
// decoded by SDL_image into the display format, frames shown by SDL_Flip (or
// magnified first, software_magnifier.cpp).
#include "internal.h"

#include <SDL_image.h>

namespace {

// A software frame with no limit still takes at least this long.
const int kSoftwareFloorMs = 16;

// Converts a decoded surface to the display format with per-pixel alpha and gives it
// to texture. The decoded surface is released in any case. SDL's conversion needs a
// video mode and crashes without one, so there is none then.
bool AdoptSurface(Texture* texture, SDL_Surface* decoded)
{
    if (!decoded) return false;
    SDL_Surface* converted = SDL_GetVideoSurface() ? SDL_DisplayFormatAlpha(decoded) : nullptr;
    SDL_FreeSurface(decoded);
    if (!converted) return false;
    texture->surface = converted;
    texture->width = converted->w;
    texture->height = converted->h;
    return true;
}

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

class SoftwareRenderer final : public RenderBackend {
public:
    bool Renders() const override { return true; }
    const char* LogName() const override { return "SOFTWARE"; }

    bool OpenWindow(Engine& engine) const override
    {
        SDL_Surface* surface = OpenVideoMode(engine, 0);
        if (!surface) return false;
        engine.screen = surface;
        return true;
    }

    SDL_Surface* FitToWindow(const Engine& engine, SDL_Surface* video) const override
    {
        return FitSoftwarePicture(engine, video);
    }

    // Surfaces belong to no context: they outlive a change of video mode.
    void ForgetContext() const override {}
    void AfterReopen(Engine&) const override {}

    void Retire() const override { FreeSoftwarePicture(); }

    bool MapLogicalSize(Engine& engine, int, int) const override
    {
        engine.videoWidth = engine.width;
        engine.videoHeight = engine.height;
        return true;
    }

    void FinishFrame(Engine& engine) const override
    {
        if (!engine.screen) return;
        if (SoftwarePictureInUse(engine)) {
            ShowMagnifiedSoftware(engine);
        } else {
            TakeAskedScreenshot(*this);
            SDL_Flip(engine.screen);
        }
        SDL_Rect whole = {0, 0, static_cast<Uint16>(engine.width), static_cast<Uint16>(engine.height)};
        SDL_FillRect(engine.screen, &whole, 0);
    }

    void AfterWait(Engine&) const override {}

    int FrameFloorMillis() const override { return kSoftwareFloorMs; }

    RgbaImage ReadBack() const override { return FromSurface(SDL_GetVideoSurface()); }

    void Draw(Texture* texture, int x, int y, const SourceRect& source, bool whole, float angle, float scale_x,
              float scale_y) const override
    {
        if (whole)
            BlitSoftware(texture->surface, x, y, 0, 0, 0, 0, angle, scale_x, scale_y);
        else
            BlitSoftware(texture->surface, x, y, source.x, source.y, source.w, source.h, angle, scale_x, scale_y);
    }

    // Text is drawn in the font image's own colours.
    void BeginGlyphs(Color) const override {}

    void DrawGlyph(Texture* font, int x, int y, const SourceRect& source, float angle, float scale_x,
                   float scale_y) const override
    {
        Draw(font, x, y, source, false, angle, scale_x, scale_y);
    }

    void EndGlyphs() const override {}

    // Decoded as the file's content says, not its name: SDL_image takes any file named
    // *.tga for a TGA picture, whatever it holds.
    bool LoadFile(Texture* texture) const override
    {
        return AdoptSurface(texture, IMG_Load_RW(SDL_RWFromFile(texture->file.c_str(), "rb"), 1));
    }

    bool LoadBytes(Texture* texture, const void* bytes, int count) const override
    {
        if (!bytes || count <= 0) return false;
        return AdoptSurface(texture, IMG_Load_RW(SDL_RWFromConstMem(bytes, count), 1));
    }

    void Release(Texture* texture) const override
    {
        if (texture->surface) SDL_FreeSurface(texture->surface);
        texture->surface = nullptr;
    }
};

}  // namespace

const RenderBackend& SoftwareBackend()
{
    static const SoftwareRenderer backend;
    return backend;
}
