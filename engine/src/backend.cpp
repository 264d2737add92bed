// SPDX-License-Identifier: Zlib
// Picking the renderer backend, the one place that maps a Renderer to its backend,
// and the backend of a renderer the engine does not know.
#include "internal.h"

// Defined beside their implementations.
const RenderBackend& SoftwareBackend();
const RenderBackend& OpenGLBackend();

namespace {

// A Renderer value the engine does not name (an application may cast any number):
// no window, nothing drawn, no image loaded, no frame floor. The engine's loop still
// runs with it, as fast as the frame limit lets it.
class NoRenderer final : public RenderBackend {
public:
    bool Renders() const override { return false; }
    const char* LogName() const override { return "NONE"; }
    bool OpenWindow(Engine&) const override { return true; }
    SDL_Surface* FitToWindow(const Engine&, SDL_Surface* video) const override { return video; }
    void ForgetContext() const override {}
    void AfterReopen(Engine&) const override {}
    void Retire() const override {}
    bool MapLogicalSize(Engine&, int, int) const override { return true; }
    void FinishFrame(Engine&) const override {}
    void AfterWait(Engine&) const override {}
    int FrameFloorMillis() const override { return 0; }
    RgbaImage ReadBack() const override { return RgbaImage(); }
    void Draw(Texture*, int, int, const SourceRect&, bool, float, float, float) const override {}
    void BeginGlyphs(Color) const override {}
    void DrawGlyph(Texture*, int, int, const SourceRect&, float, float, float) const override {}
    void EndGlyphs() const override {}
    bool LoadFile(Texture*) const override { return false; }
    bool LoadBytes(Texture*, const void*, int) const override { return false; }
    void Release(Texture*) const override {}
};

}  // namespace

const RenderBackend& BackendFor(Renderer r)
{
    static const NoRenderer none;
    switch (r) {
    case Renderer::Software: return SoftwareBackend();
    case Renderer::OpenGL: return OpenGLBackend();
    default: return none;
    }
}

// Log contract: a value Renderer does not name has always been logged as OpenGL, and
// tests read the line.
const char* RendererLogName(Renderer r)
{
    return r == Renderer::Software ? "Software" : "OpenGL";
}

const RenderBackend& Backend()
{
    const RenderBackend* picked = Internals().presentation.backend;
    return picked ? *picked : SoftwareBackend();
}

void PickBackend(Renderer r)
{
    const RenderBackend& next = BackendFor(r);
    if (&next != &Backend()) Backend().Retire();
    Internals().presentation.backend = &next;
}

void ReleaseTextureImages(Texture* texture)
{
    SoftwareBackend().Release(texture);
    OpenGLBackend().Release(texture);
}
