// Drawing: textures centred on a point (whole or a source rectangle), rotated and
// scaled, in either renderer; single pixels of software surfaces.
#include "internal.h"

PointI::PointI(int px, int py) : x(px), y(py) {}

PointF::PointF(float px, float py) : x(px), y(py) {}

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

}  // namespace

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
