// SPDX-License-Identifier: Zlib
// The renderer backends: what the engine asks of a renderer, one implementation per
// renderer (software_backend.cpp, opengl_backend.cpp). Engine::Init picks the backend
// of the renderer it opens; the rest of the engine calls the one picked and never asks
// which renderer is on. A third renderer is a third implementation and a line in
// BackendFor.
#ifndef VELTRIX_BACKEND_H
#define VELTRIX_BACKEND_H

#include <veltrix/veltrix.h>

#include "png_file.h"

// A source rectangle of a texture, in image pixels.
struct SourceRect {
    int x, y, w, h;
};

class RenderBackend {
public:
    // False for a renderer the engine does not know: it opens no window, draws nothing
    // and loads no image, so Engine::Init and LoadIMG do nothing of theirs for it.
    virtual bool Renders() const = 0;
    // The renderer's name in the window's log lines: "SOFTWARE" or "OPENGL".
    virtual const char* LogName() const = 0;

    //------------------------------------------------------------------------------
    // The window
    //------------------------------------------------------------------------------

    // Opens the video mode at the player's size for this renderer; false when SDL
    // refuses it.
    virtual bool OpenWindow(Engine& engine) const = 0;
    // The surface the application draws on once the window policy has set the video
    // mode video (the video surface itself, or a picture magnified onto it); null when
    // it cannot be made.
    virtual SDL_Surface* FitToWindow(const Engine& engine, SDL_Surface* video) const = 0;
    // Gives up what belongs to the window's drawing context, before a new video mode.
    virtual void ForgetContext() const = 0;
    // Gets the application's drawing going again after the window was reopened at
    // another size: what the renderer lost with the old video mode is made again.
    virtual void AfterReopen(Engine& engine) const = 0;
    // Lets go of what this renderer keeps beside the window, when another takes over.
    virtual void Retire() const = 0;
    // Maps the application's logical size w x h onto the window, as video mode and
    // text mode ask; sets the engine's videoWidth and videoHeight. False on failure.
    virtual bool MapLogicalSize(Engine& engine, int w, int h) const = 0;

    //------------------------------------------------------------------------------
    // The frame
    //------------------------------------------------------------------------------

    // Shows the finished frame (magnified first when the window is larger, with any
    // screenshot asked for taken from it), and clears it for the next frame unless the
    // platform shows it during the frame's wait.
    virtual void FinishFrame(Engine& engine) const = 0;
    // Called after the frame's wait: clears the frame where the platform showed it then.
    virtual void AfterWait(Engine& engine) const = 0;
    // The least time a frame takes without a frame-rate limit, in milliseconds.
    virtual int FrameFloorMillis() const = 0;
    // The window's picture as it is about to be shown, top row first.
    virtual RgbaImage ReadBack() const = 0;

    //------------------------------------------------------------------------------
    // Drawing
    //------------------------------------------------------------------------------

    // Draws source of texture centred on (x, y), turned by angle degrees and scaled;
    // whole when source is the whole image (software draws the surface as it is then).
    virtual void Draw(Texture* texture, int x, int y, const SourceRect& source, bool whole, float angle,
                      float scale_x, float scale_y) const = 0;
    // Text mode's glyphs: a run of DrawGlyph calls between BeginGlyphs and EndGlyphs,
    // with nothing else drawn between them. Each glyph draws exactly as the rectangle
    // Blit with the same arguments; color tints them where the renderer can.
    virtual void BeginGlyphs(Color color) const = 0;
    virtual void DrawGlyph(Texture* font, int x, int y, const SourceRect& source, float angle, float scale_x,
                           float scale_y) const = 0;
    virtual void EndGlyphs() const = 0;

    //------------------------------------------------------------------------------
    // Textures
    //------------------------------------------------------------------------------

    // Loads the image file texture->file (a regular file) into texture, setting its
    // size. False, texture untouched, when it does not load.
    virtual bool LoadFile(Texture* texture) const = 0;
    // Loads count bytes of an image file into texture, setting its size. False, texture
    // untouched, when they do not decode.
    virtual bool LoadBytes(Texture* texture, const void* bytes, int count) const = 0;
    // Releases texture's image of this renderer, if it holds one.
    virtual void Release(Texture* texture) const = 0;

protected:
    ~RenderBackend() = default;
};

// The backend of renderer r; one that renders nothing for a value Renderer does not name.
const RenderBackend& BackendFor(Renderer r);
// The renderer's name in the log's "Engine init" line.
const char* RendererLogName(Renderer r);
// The backend the engine draws with: the one Engine::Init picked, software before that.
const RenderBackend& Backend();
// Makes the backend of r the one the engine draws with; the one before lets go of what
// it kept when they differ.
void PickBackend(Renderer r);
// Releases the images texture holds in any renderer.
void ReleaseTextureImages(Texture* texture);

#endif
