// SPDX-License-Identifier: Zlib
// The OpenGL renderer: textured quads in immediate mode from the identity model-view
// matrix, text mode's glyphs in batches, textures made by the platform's decoder, and
// frames shown by a buffer swap (or magnified first, gl_magnifier.cpp).
#include "internal.h"

#include <GL/gl.h>

#include <cstring>

namespace {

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
// loaded (only text mode's glyph batch knows that) and is updated for the next draw:
// a run of plain quads then leaves the matrix alone and reaches the GL driver as one
// batch, which every matrix change ends. A plain quad loads the identity with
// glLoadMatrixf rather than glLoadIdentity: Mesa ends the batch for glLoadIdentity
// even when the matrix is the identity already, but not for loading an unchanged
// matrix, so runs of plain public Blits stay one batch too.
void DrawQuad(Texture* texture, int x, int y, const SourceRect& source, float angle, float scale_x,
              float scale_y, bool& identityLoaded)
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

// Ends the open batch of glyph quads, if any.
void EndGlyphQuads()
{
    GlyphBatch& batch = Internals().presentation.glyphs;
    if (batch.quadsOpen) glEnd();
    batch.quadsOpen = false;
}

// Uploads decoded pixels as a new OpenGL texture and gives it to texture. The pixels
// are released in any case. Width and height are the image's own, whatever resizing
// the upload does.
bool AdoptPixels(Texture* texture, unsigned char* pixels, int width, int height, int channels)
{
    if (!pixels) return false;
    unsigned int name = MakeGlTexture(pixels, width, height, channels);
    FreeDecodedImage(pixels);
    // The new texture is left bound, so the one Blit bound last is bound no more.
    last_used_texture = nullptr;
    if (name == 0) return false;
    texture->gl_texture = name;
    texture->width = width;
    texture->height = height;
    NoteGlNameMade(texture);
    return true;
}

// The OpenGL picture about to be shown: the back buffer, its rows turned top-down.
RgbaImage ReadBackBuffer()
{
    SDL_Surface* video = SDL_GetVideoSurface();
    int w = video->w, h = video->h;
    RgbaImage bottomUp(w, h);
    GLint alignment = 4;  // the program's own, given back afterwards
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.pixels.data());
    glPixelStorei(GL_PACK_ALIGNMENT, alignment);
    RgbaImage image(w, h);
    for (int y = 0; y < h; ++y) {
        std::memcpy(image.At(0, y), bottomUp.At(0, h - 1 - y), static_cast<size_t>(w) * 4);
        for (int x = 0; x < w; ++x) image.At(x, y)[3] = 255;
    }
    return image;
}

// The buffer swap, magnified first when the window is larger.
void Present(const RenderBackend& backend, const Engine& engine)
{
    if (GlPictureLives()) {
        PresentMagnifiedGl(engine);
        return;
    }
    TakeAskedScreenshot(backend);
    SDL_GL_SwapBuffers();
}

class OpenGLRenderer final : public RenderBackend {
public:
    bool Renders() const override { return true; }
    const char* LogName() const override { return "OPENGL"; }

    bool OpenWindow(Engine& engine) const override
    {
        // Double buffering is asked for exactly when the application passed SDL_DOUBLEBUF.
        if (SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, engine.flags & SDL_DOUBLEBUF) < 0)
            LogLine("Error setting VSYNC: %s!\n", SDL_GetError());
        return OpenVideoMode(engine, SDL_OPENGL) != nullptr;
    }

    SDL_Surface* FitToWindow(const Engine& engine, SDL_Surface* video) const override
    {
        StartGlWindow(engine);
        return video;
    }

    // Every texture gives up its GL name while the context that made it is current.
    void ForgetContext() const override
    {
        for (Texture* texture : Texture::reload_wsk) ReleaseGlName(texture);
        last_used_texture = nullptr;
        ReleaseGlPicture();
    }

    void AfterReopen(Engine& engine) const override
    {
        Texture::Reload();
        if (engine.videoWidth > 0 && engine.videoHeight > 0) SetGlProjection(engine.videoWidth, engine.videoHeight);
    }

    void Retire() const override { ReleaseGlPicture(); }

    bool MapLogicalSize(Engine& engine, int w, int h) const override
    {
        engine.videoWidth = w;
        engine.videoHeight = h;
        return SetGlProjection(w, h);
    }

    void FinishFrame(Engine& engine) const override
    {
        Present(*this, engine);
        if (!kFrameShownWhileWaiting) ClearOpenGLFrame(engine);
    }

    void AfterWait(Engine& engine) const override
    {
        if (kFrameShownWhileWaiting) ClearOpenGLFrame(engine);
    }

    int FrameFloorMillis() const override { return 0; }

    RgbaImage ReadBack() const override { return ReadBackBuffer(); }

    // The application may have moved the model-view matrix since any earlier draw, so
    // every public Blit loads the identity afresh.
    void Draw(Texture* texture, int x, int y, const SourceRect& source, bool, float angle, float scale_x,
              float scale_y) const override
    {
        bool identityLoaded = false;
        DrawQuad(texture, x, y, source, angle, scale_x, scale_y, identityLoaded);
    }

    // Only the engine draws between BeginGlyphs and EndGlyphs: nothing can move the
    // model-view matrix or bind another texture meanwhile, so a run of plain glyphs
    // loads the identity once and sends all its quads between one glBegin and glEnd:
    // one batch for the driver (a browser's GL emulation would make a draw call of
    // every glBegin).
    void BeginGlyphs(Color color) const override
    {
        Internals().presentation.glyphs = GlyphBatch();
        glColor3ub(color.r, color.g, color.b);
    }

    void DrawGlyph(Texture* font, int x, int y, const SourceRect& source, float angle, float scale_x,
                   float scale_y) const override
    {
        GlyphBatch& batch = Internals().presentation.glyphs;
        if (!Plain(angle, scale_x, scale_y)) {
            EndGlyphQuads();
            DrawQuad(font, x, y, source, angle, scale_x, scale_y, batch.identityLoaded);
            return;
        }
        if (!batch.quadsOpen) {
            if (!batch.identityLoaded) glLoadMatrixf(kIdentity);
            batch.identityLoaded = true;
            BindForDrawing(font);
            glBegin(GL_QUADS);
            batch.quadsOpen = true;
        }
        SendQuad(font, static_cast<float>(x), static_cast<float>(y), source);
    }

    void EndGlyphs() const override
    {
        EndGlyphQuads();
        glColor3ub(255, 255, 255);  // later images are drawn untinted
    }

    // Decodes the file once, learning its size, then makes the texture from the pixels.
    bool LoadFile(Texture* texture) const override
    {
        if (!OpenGLContextExists()) return false;  // GL calls without a context crash
        int width = 0, height = 0, channels = 0;
        unsigned char* pixels = DecodeImageFile(texture->file, width, height, channels);
        return AdoptPixels(texture, pixels, width, height, channels);
    }

    bool LoadBytes(Texture* texture, const void* bytes, int count) const override
    {
        if (!bytes || count <= 0 || !OpenGLContextExists()) return false;
        int width = 0, height = 0, channels = 0;
        unsigned char* pixels = DecodeImageBytes(bytes, count, width, height, channels);
        return AdoptPixels(texture, pixels, width, height, channels);
    }

    // A texture made later at this address must not pass for the one still bound.
    void Release(Texture* texture) const override
    {
        if (last_used_texture == texture) last_used_texture = nullptr;
        ReleaseGlName(texture);
    }
};

}  // namespace

const RenderBackend& OpenGLBackend()
{
    static const OpenGLRenderer backend;
    return backend;
}
