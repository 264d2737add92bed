// SPDX-License-Identifier: Zlib
// Software drawing on SDL surfaces: whole surfaces or rectangles of them centred on a
// point, turned and scaled, onto the engine's software screen; single pixels.
#include "internal.h"

#include <algorithm>
#include <cmath>

namespace {

bool InSurface(SDL_Surface* surface, int x, int y)
{
    return surface && x >= 0 && y >= 0 && x < surface->w && y < surface->h;
}

// The address of pixel (x, y); valid while the surface is locked (when it must be).
Uint8* PixelAddress(SDL_Surface* surface, int x, int y)
{
    return static_cast<Uint8*>(surface->pixels) + y * surface->pitch +
           x * surface->format->BytesPerPixel;
}

// Locks the surface for direct pixel access while it lives, when SDL requires it.
class SurfaceLock {
public:
    explicit SurfaceLock(SDL_Surface* surface) : surface_(surface)
    {
        if (SDL_MUSTLOCK(surface_)) SDL_LockSurface(surface_);
    }
    ~SurfaceLock()
    {
        if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
    }
    SurfaceLock(const SurfaceLock&) = delete;
    SurfaceLock& operator=(const SurfaceLock&) = delete;

private:
    SDL_Surface* surface_;
};

// The part of rectangle r that lies inside surface; false when none does.
bool ClipToSurface(SDL_Surface* surface, SourceRect& r)
{
    int left = std::max(r.x, 0), top = std::max(r.y, 0);
    int right = std::min(r.x + r.w, surface->w), bottom = std::min(r.y + r.h, surface->h);
    if (left >= right || top >= bottom) return false;
    r = {left, top, right - left, bottom - top};
    return true;
}

// A surface sharing the pixels of rectangle r of surface, which must lie inside it
// (and stay locked, if it needs locking, while the view is used).
SDL_Surface* SurfaceView(SDL_Surface* surface, const SourceRect& r)
{
    const SDL_PixelFormat* f = surface->format;
    SDL_Surface* view = SDL_CreateRGBSurfaceFrom(PixelAddress(surface, r.x, r.y), r.w, r.h,
                                                 f->BitsPerPixel, surface->pitch, f->Rmask,
                                                 f->Gmask, f->Bmask, f->Amask);
    if (view && f->palette)
        SDL_SetPalette(view, SDL_LOGPAL, f->palette->colors, 0, f->palette->ncolors);
    return view;
}

// The software renderer makes the scaled picture before clipping it to the screen:
// beyond this side length it would cost too much memory (and overrun SDL's 16-bit
// coordinates once turned), so such a picture is not drawn.
const float kLargestScaledSide = 4096;

// Whether scaling a w x h picture gives one that is not empty and not too large.
bool ScaleIsDrawable(int w, int h, float scale_x, float scale_y)
{
    float sw = std::fabs(w * scale_x), sh = std::fabs(h * scale_y);
    return sw > 0 && sh > 0 && sw <= kLargestScaledSide && sh <= kLargestScaledSide;
}

// Scales the part of surface inside source about its own centre, then turns it, as
// the OpenGL renderer's matrices do, and copies the result centred on (x, y).
void BlitTransformed(SDL_Surface* surface, int x, int y, SourceRect source, float angle,
                     float scale_x, float scale_y)
{
    if (!std::isfinite(angle) || !ClipToSurface(surface, source)) return;
    // A zero scale leaves no area, as in OpenGL; NaN fails the test too.
    if (!ScaleIsDrawable(source.w, source.h, scale_x, scale_y)) return;
    SDL_Surface* picture;
    {
        SurfaceLock lock(surface);
        SDL_Surface* view = SurfaceView(surface, source);
        if (!view) return;
        picture = ScaleAndTurn(view, angle, scale_x, scale_y);
        SDL_FreeSurface(view);
    }
    if (!picture) return;
    SDL_Rect destination = {static_cast<Sint16>(x - picture->w / 2),
                            static_cast<Sint16>(y - picture->h / 2), 0, 0};
    SDL_UpperBlit(picture, nullptr, engineP->screen, &destination);
    SDL_FreeSurface(picture);
}

}  // namespace

void BlitSoftware(SDL_Surface* surface, int x, int y, int src_x, int src_y, int src_w, int src_h,
                  float angle, float scale_x, float scale_y)
{
    if (!surface || !engineP) return;
    bool part = src_w != 0 && src_h != 0;
    SourceRect source = part ? SourceRect{src_x, src_y, src_w, src_h} : SourceRect{0, 0, surface->w, surface->h};
    if (angle != 0 || scale_x != 1 || scale_y != 1) {
        BlitTransformed(surface, x, y, source, angle, scale_x, scale_y);
        return;
    }
    // The fast path: SDL clips against both surfaces and blends by the source's alpha.
    SDL_Rect from = {static_cast<Sint16>(source.x), static_cast<Sint16>(source.y),
                     static_cast<Uint16>(source.w), static_cast<Uint16>(source.h)};
    SDL_Rect destination = {static_cast<Sint16>(x - source.w / 2), static_cast<Sint16>(y - source.h / 2),
                            0, 0};
    SDL_UpperBlit(surface, part ? &from : nullptr, engineP->screen, &destination);
}

Uint32 GetPixelSoftware(SDL_Surface* surface, int x, int y)
{
    if (!InSurface(surface, x, y)) return 0;
    SurfaceLock lock(surface);
    const Uint8* p = PixelAddress(surface, x, y);
    switch (surface->format->BitsPerPixel) {
    case 8: return *p;
    case 16: return *reinterpret_cast<const Uint16*>(p);
    case 32: return *reinterpret_cast<const Uint32*>(p);
    default: return 0;
    }
}

void PutPixelSoftware(SDL_Surface* surface, int x, int y, unsigned int pixel)
{
    if (!InSurface(surface, x, y)) return;
    SurfaceLock lock(surface);
    Uint8* p = PixelAddress(surface, x, y);
    switch (surface->format->BitsPerPixel) {
    case 8: *p = static_cast<Uint8>(pixel); break;
    case 16: *reinterpret_cast<Uint16*>(p) = static_cast<Uint16>(pixel); break;
    case 32: *reinterpret_cast<Uint32*>(p) = pixel; break;
    default: break;
    }
}
