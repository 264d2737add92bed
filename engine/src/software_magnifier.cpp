// SPDX-License-Identifier: Zlib
// The software renderer in a window larger than the application: the application
// draws into a picture of its own size, whose changed rows are copied onto the window
// with each pixel a square, centred between black bars.
#include "internal.h"

#include <cstring>

namespace {

SoftwareMagnifier& Magnifier()
{
    return Internals().presentation.software;
}

// A surface of the application's size in the window's pixel format.
SDL_Surface* PictureFor(const Engine& engine, SDL_Surface* window)
{
    SoftwareMagnifier& m = Magnifier();
    const SDL_PixelFormat* f = window->format;
    if (m.picture && m.picture->format->BitsPerPixel == f->BitsPerPixel && m.picture->format->Rmask == f->Rmask &&
        m.picture->format->Gmask == f->Gmask && m.picture->format->Bmask == f->Bmask)
        return m.picture;
    FreeSoftwarePicture();
    m.picture = SDL_CreateRGBSurface(SDL_SWSURFACE, engine.width, engine.height, f->BitsPerPixel, f->Rmask,
                                     f->Gmask, f->Bmask, f->Amask);
    return m.picture;
}

// Writes each of count 32-bit pixels Factor times over: the factor known to the
// compiler, so that it can unroll and vectorise the loop.
template <int Factor>
void Repeat32(const Uint32* in, Uint32* out, int count)
{
    for (int x = 0; x < count; ++x)
        for (int k = 0; k < Factor; ++k) out[x * Factor + k] = in[x];
}

// Writes each of count pixels of bytes bytes factor times over.
void Repeat(const Uint8* in, Uint8* out, int count, int bytes, int factor)
{
    if (bytes == 4 && factor == 2) return Repeat32<2>(reinterpret_cast<const Uint32*>(in), reinterpret_cast<Uint32*>(out), count);
    if (bytes == 4 && factor == 3) return Repeat32<3>(reinterpret_cast<const Uint32*>(in), reinterpret_cast<Uint32*>(out), count);
    for (int x = 0; x < count; ++x)
        for (int k = 0; k < factor; ++k, out += bytes) std::memcpy(out, in + x * bytes, bytes);
}

// Copies pixels [first, last) of the picture's row y into the window, each pixel a
// factor x factor square: the row is widened once, then copied to the rows below it.
void MagnifyRowSpan(int y, int first, int last)
{
    const WindowState& place = Internals().window;
    SDL_Surface* from = Magnifier().picture;
    SDL_Surface* to = Magnifier().window;
    int factor = place.factor, bytes = from->format->BytesPerPixel;
    int spanBytes = (last - first) * factor * bytes;
    const Uint8* source = static_cast<const Uint8*>(from->pixels) + y * from->pitch + first * bytes;
    Uint8* target = static_cast<Uint8*>(to->pixels) + (place.top + y * factor) * to->pitch +
                    (place.left + first * factor) * bytes;
    if (factor == 1)
        std::memcpy(target, source, spanBytes);
    else
        Repeat(source, target, last - first, bytes, factor);
    for (int k = 1; k < factor; ++k) std::memcpy(target + k * to->pitch, target, spanBytes);
}

}  // namespace

SDL_Surface* FitSoftwarePicture(const Engine& engine, SDL_Surface* video)
{
    if (!Internals().window.magnified) {
        FreeSoftwarePicture();
        return video;
    }
    SDL_Surface* picture = PictureFor(engine, video);
    if (!picture) return nullptr;
    SoftwareMagnifier& m = Magnifier();
    m.window = video;
    ForgetShownRows();
    SDL_FillRect(video, nullptr, 0);  // the bars stay black
    m.barsShown = false;
    return picture;
}

bool SoftwarePictureInUse(const Engine& engine)
{
    return Magnifier().window && engine.screen == Magnifier().picture;
}

// Shows the window whole once after a new video mode, then only the picture's place,
// since the bars around it do not change. Showing it all, not only what changed,
// mends whatever the window system lost of it meanwhile.
void ShowMagnifiedSoftware(const Engine& engine)
{
    SoftwareMagnifier& m = Magnifier();
    const WindowState& place = Internals().window;
    SDL_Surface* from = m.picture;
    bool pages = m.window->flags & SDL_DOUBLEBUF;  // page flipping: the other page is behind
    if (pages) ForgetShownRows();
    std::vector<SDL_Rect> changed = TakeChangedRects(static_cast<const Uint8*>(from->pixels), from->pitch, from->w,
                                                     from->h, from->format->BytesPerPixel);
    if (SDL_MUSTLOCK(m.window)) SDL_LockSurface(m.window);
    for (const SDL_Rect& rect : changed)
        for (int y = rect.y; y < rect.y + rect.h; ++y) MagnifyRowSpan(y, rect.x, rect.x + rect.w);
    if (SDL_MUSTLOCK(m.window)) SDL_UnlockSurface(m.window);
    TakeAskedScreenshot(Backend());
    if (!m.barsShown || pages) {
        SDL_Flip(m.window);
        m.barsShown = true;
        return;
    }
    SDL_UpdateRect(m.window, place.left, place.top, engine.width * place.factor, engine.height * place.factor);
}

void FreeSoftwarePicture()
{
    SoftwareMagnifier& m = Magnifier();
    if (m.picture) SDL_FreeSurface(m.picture);
    m.picture = nullptr;
    m.window = nullptr;
    ForgetShownRows();
}
