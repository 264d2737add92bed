// SPDX-License-Identifier: Zlib
// The OpenGL renderer in a window larger than the application: the application draws
// its frame at 1x into a texture through a framebuffer object (or, without those, into
// the window's bottom-left corner, copied into the texture afterwards), which is then
// drawn magnified with nearest filtering. Where OpenGL draws on the CPU and the window
// can be shown without a buffer swap, keeping its back buffer, only the parts that
// changed are drawn again.
#include "internal.h"

#include <GL/gl.h>

#include <vector>

namespace {

GlMagnifier& Gl()
{
    return Internals().presentation.gl;
}

bool HasGlExtension(const char* name)
{
    return ListHoldsName(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)), name);
}

template <typename Function>
bool Load(Function& function, const char* name)
{
    function = reinterpret_cast<Function>(SDL_GL_GetProcAddress(name));
    return function != nullptr;
}

// The framebuffer object calls of the current context; all null when it has none.
FramebufferCalls LoadFramebufferCalls()
{
    FramebufferCalls calls;
    if (HasGlExtension("GL_EXT_framebuffer_object") && Load(calls.generate, "glGenFramebuffersEXT") &&
        Load(calls.remove, "glDeleteFramebuffersEXT") && Load(calls.bind, "glBindFramebufferEXT") &&
        Load(calls.attach, "glFramebufferTexture2DEXT") && Load(calls.check, "glCheckFramebufferStatusEXT"))
        return calls;
    return {};
}

int PowerOfTwoAtLeast(int n)
{
    int power = 1;
    while (power < n) power *= 2;
    return power;
}

// Makes the texture the frame is drawn into, and its framebuffer where there can be
// one; leaves the texture bound.
void MakeGlPicture(const Engine& engine)
{
    GlMagnifier& gl = Gl();
    gl.generation = Internals().textures.contextGeneration;
    gl.textureWidth = PowerOfTwoAtLeast(engine.width);
    gl.textureHeight = PowerOfTwoAtLeast(engine.height);
    glGenTextures(1, &gl.texture);
    glBindTexture(GL_TEXTURE_2D, gl.texture);
    last_used_texture = nullptr;  // the next Blit binds its own again
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, gl.textureWidth, gl.textureHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    gl.calls = LoadFramebufferCalls();
    if (!gl.calls.generate) return;
    gl.calls.generate(1, &gl.framebuffer);
    gl.calls.bind(GL_FRAMEBUFFER_EXT, gl.framebuffer);
    gl.calls.attach(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, gl.texture, 0);
    if (gl.calls.check(GL_FRAMEBUFFER_EXT) == GL_FRAMEBUFFER_COMPLETE_EXT) return;
    gl.calls.bind(GL_FRAMEBUFFER_EXT, 0);
    gl.calls.remove(1, &gl.framebuffer);
    gl.framebuffer = 0;
}

// Whether the picture's texture was made in the context now current.

// Points the application's drawing at the frame's 1x place: the framebuffer object,
// or the window's bottom-left corner.
void DrawAtOneTimes(const Engine& engine)
{
    GlMagnifier& gl = Gl();
    if (gl.framebuffer) gl.calls.bind(GL_FRAMEBUFFER_EXT, gl.framebuffer);
    glViewport(0, 0, engine.width, engine.height);
}

// Gets a new OpenGL window ready: at the application's size it is drawn into as ever;
// larger, the frame goes to the picture at 1x.

// Clears a rectangle of the OpenGL frame (y from the bottom) to the clear colour, alone.
void ClearGlRect(int x, int y, int w, int h)
{
    if (w <= 0 || h <= 0) return;
    glScissor(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
}

// Paints the window around the picture's place black.
void ClearBars(const Engine& engine)
{
    const WindowState& place = Internals().window;
    SDL_Surface* video = SDL_GetVideoSurface();
    int w = engine.width * place.factor, h = engine.height * place.factor;
    int bottom = video->h - place.top - h;  // GL counts rows from the bottom
    glClearColor(0, 0, 0, 0);  // Engine::SetOpenGL sets black again for every frame anyway
    ClearGlRect(0, 0, place.left, video->h);
    ClearGlRect(place.left + w, 0, video->w - place.left - w, video->h);
    ClearGlRect(place.left, 0, w, bottom);
    ClearGlRect(place.left, bottom + h, w, video->h - bottom - h);
}

// Draws rects of the picture's texture (GL rows, from the bottom) magnified in their
// place in the window, opaque and untinted, whatever the application's matrices,
// colour and blending; the window's viewport is set.
void DrawGlPictureRects(const Engine& engine, const std::vector<SDL_Rect>& rects)
{
    GlMagnifier& gl = Gl();
    const WindowState& place = Internals().window;
    SDL_Surface* video = SDL_GetVideoSurface();
    bool blending = glIsEnabled(GL_BLEND), texturing = glIsEnabled(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // Window pixels, from the picture's bottom-left corner.
    glOrtho(-place.left, video->w - place.left, -(video->h - place.top - engine.height * place.factor),
            place.top + engine.height * place.factor, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glBegin(GL_QUADS);
    for (const SDL_Rect& rect : rects) {
        float s0 = static_cast<float>(rect.x) / gl.textureWidth, s1 = static_cast<float>(rect.x + rect.w) / gl.textureWidth;
        float t0 = static_cast<float>(rect.y) / gl.textureHeight, t1 = static_cast<float>(rect.y + rect.h) / gl.textureHeight;
        float x0 = rect.x * place.factor, x1 = (rect.x + rect.w) * place.factor;
        float y0 = rect.y * place.factor, y1 = (rect.y + rect.h) * place.factor;
        glTexCoord2f(s0, t0);
        glVertex2f(x0, y0);
        glTexCoord2f(s1, t0);
        glVertex2f(x1, y0);
        glTexCoord2f(s1, t1);
        glVertex2f(x1, y1);
        glTexCoord2f(s0, t1);
        glVertex2f(x0, y1);
    }
    glEnd();
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    if (blending) glEnable(GL_BLEND);
    if (!texturing) glDisable(GL_TEXTURE_2D);
}

// The rectangles of the frame that changed since it was last shown (GL rows): read
// back from the framebuffer object and compared with the rows shown.
std::vector<SDL_Rect> ChangedGlRects(const Engine& engine)
{
    GlMagnifier& gl = Gl();
    int rowBytes = engine.width * 4;
    gl.rows.resize(static_cast<size_t>(rowBytes) * engine.height);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, engine.width, engine.height, GL_BGRA, GL_UNSIGNED_BYTE, gl.rows.data());
    return TakeChangedRects(gl.rows.data(), rowBytes, engine.width, engine.height, 4);
}

// Draws the frame drawn at 1x magnified into the window's back buffer: only the parts
// that changed where the back buffer is kept, else the whole picture and the bars.
void DrawMagnifiedGlFrame(const Engine& engine)
{
    GlMagnifier& gl = Gl();
    SDL_Surface* video = SDL_GetVideoSurface();
    bool whole = !gl.partial || Internals().presentation.shownRows.empty();
    std::vector<SDL_Rect> rects;
    if (gl.partial)
        rects = ChangedGlRects(engine);
    else
        rects.push_back({0, 0, static_cast<Uint16>(engine.width), static_cast<Uint16>(engine.height)});
    glBindTexture(GL_TEXTURE_2D, gl.texture);
    last_used_texture = nullptr;  // the next Blit binds its own again
    if (gl.framebuffer)
        gl.calls.bind(GL_FRAMEBUFFER_EXT, 0);
    else
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, engine.width, engine.height);
    glViewport(0, 0, video->w, video->h);
    if (whole) ClearBars(engine);
    DrawGlPictureRects(engine, rects);
}

// Shows the magnified window: copied whole to the screen with its back buffer kept
// (which also mends any part of it that other windows covered), or by a buffer swap.
void ShowMagnifiedGlWindow()
{
    GlMagnifier& gl = Gl();
    SDL_Surface* video = SDL_GetVideoSurface();
    if (gl.partial && gl.swapped && ShowGlWindowKeepingBackBuffer(video->w, video->h)) return;
    SDL_GL_SwapBuffers();
    // A swap sets the window's buffers up at their size (Mesa's software OpenGL copies
    // from a buffer of the old size before the first one), and leaves the back buffer
    // undefined: the next frame is drawn whole.
    gl.swapped = true;
    ForgetShownRows();
}

}  // namespace

bool GlPictureLives()
{
    GlMagnifier& gl = Gl();
    return gl.texture != 0 && gl.generation == Internals().textures.contextGeneration && OpenGLContextExists();
}

void ReleaseGlPicture()
{
    GlMagnifier& gl = Gl();
    if (GlPictureLives()) {
        if (gl.framebuffer) {
            gl.calls.bind(GL_FRAMEBUFFER_EXT, 0);
            gl.calls.remove(1, &gl.framebuffer);
        }
        glDeleteTextures(1, &gl.texture);
    }
    gl.texture = 0;
    gl.framebuffer = 0;
    gl.partial = false;
    gl.swapped = false;
}

void StartGlWindow(const Engine& engine)
{
    GlMagnifier& gl = Gl();
    ReleaseGlPicture();
    ForgetShownRows();
    if (Internals().window.magnified) {
        GLint doubleBuffered = 0;  // asked of the window, before a framebuffer object is bound
        glGetIntegerv(GL_DOUBLEBUFFER, &doubleBuffered);
        MakeGlPicture(engine);
        gl.partial = gl.framebuffer && doubleBuffered && CanShowGlWindowKeepingBackBuffer();
    }
    DrawAtOneTimes(engine);
}

// Draws the frame, takes any screenshot asked for from the back buffer, shows the
// window, and points the drawing back at the frame's 1x place.
void PresentMagnifiedGl(const Engine& engine)
{
    DrawMagnifiedGlFrame(engine);
    TakeAskedScreenshot(Backend());
    ShowMagnifiedGlWindow();
    DrawAtOneTimes(engine);
}

void ClearOpenGLFrame(const Engine& engine)
{
    if (GlPictureLives() && !Gl().framebuffer)
        ClearGlRect(0, 0, engine.width, engine.height);  // the corner the frame is drawn in
    else
        glClear(GL_COLOR_BUFFER_BIT);
}
