// Drawing: textures centred on a point (whole or a source rectangle), rotated and
// scaled, in either renderer; single pixels of software surfaces.
#include "internal.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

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

// A source rectangle of a texture, in image pixels.
struct SourceRect {
    int x, y, w, h;
};

bool InsideWindow(int x, int y, bool edgeIncluded)
{
    if (x < 0 || y < 0) return false;
    if (edgeIncluded) return x <= engineP->width && y <= engineP->height;
    return x < engineP->width && y < engineP->height;
}

const GLfloat kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Binds the texture for drawing unless it is bound already.
void BindForDrawing(Texture* texture)
{
    if (texture != last_used_texture) {
        glBindTexture(GL_TEXTURE_2D, texture->gl_texture);
        last_used_texture = texture;
    }
}

// Sends the four corners of a quad the size of source centred on (cx, cy), with the
// texture coordinates of source; between glBegin(GL_QUADS) and glEnd.
void SendQuad(const Texture* texture, float cx, float cy, const SourceRect& source)
{
    float hw = static_cast<float>(source.w / 2);  // integer halves, as the software path
    float hh = static_cast<float>(source.h / 2);
    float s0 = static_cast<float>(source.x) / texture->width;
    float t0 = static_cast<float>(source.y) / texture->height;
    float s1 = static_cast<float>(source.x + source.w) / texture->width;
    float t1 = static_cast<float>(source.y + source.h) / texture->height;
    glTexCoord2f(s0, t0);
    glVertex2f(cx - hw, cy - hh);
    glTexCoord2f(s1, t0);
    glVertex2f(cx + hw, cy - hh);
    glTexCoord2f(s1, t1);
    glVertex2f(cx + hw, cy + hh);
    glTexCoord2f(s0, t1);
    glVertex2f(cx - hw, cy + hh);
}

// Whether a draw is plain: neither turned nor scaled.
bool Plain(float angle, float scale_x, float scale_y)
{
    return angle == 0 && scale_x == 1 && scale_y == 1;
}

// One textured quad the size of source, centred on (x, y), starting from the identity
// model-view matrix: a turned or scaled quad is centred on the origin, then scaled,
// turned and moved by the matrix; a plain one keeps the identity and has its corners
// sent in window units, which draws the same. Binds the texture unless it is bound
// already. identityLoaded tells whether the caller's earlier draw left the identity
// loaded (only text mode's glyph run knows that) and is updated for the next draw:
// a run of plain quads then leaves the matrix alone and reaches the GL driver as one
// batch, which every matrix change ends. A plain quad loads the identity with
// glLoadMatrixf rather than glLoadIdentity: Mesa ends the batch for glLoadIdentity
// even when the matrix is the identity already, but not for loading an unchanged
// matrix, so runs of plain public Blits stay one batch too.
void DrawQuad(Texture* texture, int x, int y, const SourceRect& source, float angle,
              float scale_x, float scale_y, bool& identityLoaded)
{
    float cx = 0, cy = 0;
    if (Plain(angle, scale_x, scale_y)) {
        if (!identityLoaded) glLoadMatrixf(kIdentity);
        identityLoaded = true;
        cx = static_cast<float>(x);
        cy = static_cast<float>(y);
    } else {
        glLoadIdentity();
        glTranslatef(x, y, 0);
        glRotatef(angle, 0, 0, 1);
        glScalef(scale_x, scale_y, 1);
        identityLoaded = false;
    }
    BindForDrawing(texture);
    glBegin(GL_QUADS);
    SendQuad(texture, cx, cy, source);
    glEnd();
}

// Draws a texture (the whole image or a rectangle of it) centred on (x, y) in the
// current renderer; whole images are still drawn with their centre on the window's
// right or bottom edge. identityLoaded as for DrawQuad.
void BlitCentred(Texture* texture, int x, int y, const SourceRect& source, bool whole, float angle,
                 float scale_x, float scale_y, bool& identityLoaded)
{
    if (!texture || !engineP || !InsideWindow(x, y, whole)) return;
    if (engineP->renderer == Renderer::Software) {
        if (whole)
            BlitSoftware(texture->surface, x, y, 0, 0, 0, 0, angle, scale_x, scale_y);
        else
            BlitSoftware(texture->surface, x, y, source.x, source.y, source.w, source.h, angle,
                         scale_x, scale_y);
    } else if (engineP->renderer == Renderer::OpenGL) {
        DrawQuad(texture, x, y, source, angle, scale_x, scale_y, identityLoaded);
    }
}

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

// The application may have moved the model-view matrix since any earlier draw, so
// every public Blit loads the identity afresh.
void Blit(Texture* texture, int x, int y, float angle, float scale_x, float scale_y)
{
    if (!texture) return;
    bool identityLoaded = false;
    BlitCentred(texture, x, y, {0, 0, texture->width, texture->height}, true, angle, scale_x, scale_y,
                identityLoaded);
}

void Blit(Texture* texture, int x, int y, int src_x, int src_y, int src_w, int src_h, float angle,
          float scale_x, float scale_y)
{
    bool identityLoaded = false;
    BlitCentred(texture, x, y, {src_x, src_y, src_w, src_h}, false, angle, scale_x, scale_y, identityLoaded);
}

void GlyphRun::Draw(Texture* font, int x, int y, int src_x, int src_y, int src_w, int src_h, float angle,
                    float scale_x, float scale_y)
{
    SourceRect source{src_x, src_y, src_w, src_h};
    bool batched = font && engineP && engineP->renderer == Renderer::OpenGL && Plain(angle, scale_x, scale_y);
    if (!batched) {
        End();
        BlitCentred(font, x, y, source, false, angle, scale_x, scale_y, identityLoaded_);
        return;
    }
    if (!InsideWindow(x, y, false)) return;
    if (!quadsOpen_) {
        if (!identityLoaded_) glLoadMatrixf(kIdentity);
        identityLoaded_ = true;
        BindForDrawing(font);
        glBegin(GL_QUADS);
        quadsOpen_ = true;
    }
    SendQuad(font, static_cast<float>(x), static_cast<float>(y), source);
}

void GlyphRun::End()
{
    if (quadsOpen_) glEnd();
    quadsOpen_ = false;
}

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
