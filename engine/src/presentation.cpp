// The window's size and how a frame reaches it. The application always draws at its
// own size; when the player makes the window larger (1x to 3x, or fullscreen at the
// desktop's size) its picture is magnified by a whole factor with sharp pixels,
// centred, with black bars, and mouse positions are mapped back. Either renderer
// draws the frame at 1x and magnifies only what changed since the last frame where it
// can, so that a larger window costs little more than the 1x one: software draws into
// a picture of the application's size whose changed rows are copied over, each pixel a
// square; OpenGL draws into a texture that is drawn magnified with nearest filtering.
#include "internal.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace {

const int kLargestScale = 3;

struct WindowState {
    bool on = false;          // window comforts turned on
    int scale = 1;            // windowed size as a whole multiple, 1 to kLargestScale
    bool fullscreen = false;
    int desktopWidth = 0;     // the desktop's size, learnt before the first video mode
    int desktopHeight = 0;
    // Where the application's picture lies in the window: magnified factor times,
    // its top-left corner at (left, top).
    int factor = 1;
    int left = 0;
    int top = 0;
    bool magnified = false;   // the window is not the application's size
    bool barsShown = false;   // the whole window has been shown since the mode was set
    // Software: the application draws into picture (owned), magnified onto window.
    SDL_Surface* picture = nullptr;
    SDL_Surface* window = nullptr;
    // The picture's rows as last magnified into the window (either renderer); empty:
    // none are there yet.
    std::vector<Uint8> shown;
};
WindowState state;

// Learns the desktop's size once, while no video mode exists yet (SDL then reports
// the desktop's); failing that, the largest fullscreen mode.
void NoteDesktopSize()
{
    if (state.desktopWidth > 0) return;
    const SDL_VideoInfo* info = SDL_GetVideoSurface() ? nullptr : SDL_GetVideoInfo();
    if (info && info->current_w > 0 && info->current_h > 0) {
        state.desktopWidth = info->current_w;
        state.desktopHeight = info->current_h;
        return;
    }
    SDL_Rect** modes = SDL_ListModes(nullptr, SDL_FULLSCREEN);
    if (modes && modes != reinterpret_cast<SDL_Rect**>(-1) && modes[0]) {
        state.desktopWidth = modes[0]->w;
        state.desktopHeight = modes[0]->h;
    }
}

bool DesktopHolds(const Engine& engine)
{
    return state.desktopWidth >= engine.width && state.desktopHeight >= engine.height;
}

void FreePicture()
{
    if (state.picture) SDL_FreeSurface(state.picture);
    state.picture = nullptr;
    state.window = nullptr;
    state.shown.clear();
}

// A surface of the application's size in the window's pixel format.
SDL_Surface* PictureFor(const Engine& engine, SDL_Surface* window)
{
    const SDL_PixelFormat* f = window->format;
    if (state.picture && state.picture->format->BitsPerPixel == f->BitsPerPixel &&
        state.picture->format->Rmask == f->Rmask && state.picture->format->Gmask == f->Gmask &&
        state.picture->format->Bmask == f->Bmask)
        return state.picture;
    FreePicture();
    state.picture = SDL_CreateRGBSurface(SDL_SWSURFACE, engine.width, engine.height, f->BitsPerPixel,
                                         f->Rmask, f->Gmask, f->Bmask, f->Amask);
    return state.picture;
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
    SDL_Surface* from = state.picture;
    SDL_Surface* to = state.window;
    int factor = state.factor, bytes = from->format->BytesPerPixel;
    int spanBytes = (last - first) * factor * bytes;
    const Uint8* source = static_cast<const Uint8*>(from->pixels) + y * from->pitch + first * bytes;
    Uint8* target = static_cast<Uint8*>(to->pixels) + (state.top + y * factor) * to->pitch +
                    (state.left + first * factor) * bytes;
    if (factor == 1)
        std::memcpy(target, source, spanBytes);
    else
        Repeat(source, target, last - first, bytes, factor);
    for (int k = 1; k < factor; ++k) std::memcpy(target + k * to->pitch, target, spanBytes);
}

// The pixels [first, last) of a row that differ from the row as shown; false when
// none do.
bool ChangedSpan(const Uint8* row, const Uint8* shown, int rowBytes, int bytes, int& first, int& last)
{
    if (std::memcmp(row, shown, rowBytes) == 0) return false;
    auto firstByte = std::mismatch(row, row + rowBytes, shown).first - row;
    auto lastByte = rowBytes - (std::mismatch(std::make_reverse_iterator(row + rowBytes),
                                              std::make_reverse_iterator(row),
                                              std::make_reverse_iterator(shown + rowBytes)).first -
                                std::make_reverse_iterator(row + rowBytes));
    first = static_cast<int>(firstByte) / bytes;
    last = (static_cast<int>(lastByte) + bytes - 1) / bytes;
    return true;
}

// Adds the span [first, last) of row y to rects, whose last rectangle grows to take it
// in when it ends on the row above.
void AddChangedSpan(std::vector<SDL_Rect>& rects, int y, int first, int last)
{
    if (!rects.empty() && rects.back().y + rects.back().h == y) {
        SDL_Rect& band = rects.back();
        int left = std::min<int>(band.x, first), right = std::max<int>(band.x + band.w, last);
        band.x = static_cast<Sint16>(left);
        band.w = static_cast<Uint16>(right - left);
        band.h = static_cast<Uint16>(band.h + 1);
        return;
    }
    rects.push_back({static_cast<Sint16>(first), static_cast<Sint16>(y), static_cast<Uint16>(last - first), 1});
}

// The rectangles of a picture (rows of rowBytes, pitch apart) that differ from
// state.shown, which is brought up to date; the whole picture when nothing was shown
// yet. Most of a game's picture stays as it was from one frame to the next, and the
// window holds several times its pixels: only what changed is magnified again.
std::vector<SDL_Rect> TakeChangedRects(const Uint8* pixels, int pitch, int width, int height, int bytes)
{
    int rowBytes = width * bytes;
    std::vector<SDL_Rect> changed;
    if (state.shown.empty()) {
        state.shown.resize(static_cast<size_t>(rowBytes) * height);
        for (int y = 0; y < height; ++y)
            std::memcpy(state.shown.data() + static_cast<size_t>(y) * rowBytes, pixels + y * pitch, rowBytes);
        changed.push_back({0, 0, static_cast<Uint16>(width), static_cast<Uint16>(height)});
        return changed;
    }
    for (int y = 0; y < height; ++y) {
        const Uint8* row = pixels + y * pitch;
        Uint8* shown = state.shown.data() + static_cast<size_t>(y) * rowBytes;
        int first, last;
        if (!ChangedSpan(row, shown, rowBytes, bytes, first, last)) continue;
        std::memcpy(shown + first * bytes, row + first * bytes, (last - first) * bytes);
        AddChangedSpan(changed, y, first, last);
    }
    return changed;
}

// Copies what changed in the software picture into the window, and shows the window:
// whole once after a new video mode, then only the picture's place, since the bars
// around it do not change. Showing it all, not only what changed, mends whatever
// the window system lost of it meanwhile.
void ShowMagnifiedSoftware(const Engine& engine)
{
    SDL_Surface* from = state.picture;
    bool pages = state.window->flags & SDL_DOUBLEBUF;  // page flipping: the other page is behind
    if (pages) state.shown.clear();
    std::vector<SDL_Rect> changed = TakeChangedRects(static_cast<const Uint8*>(from->pixels), from->pitch, from->w,
                                                     from->h, from->format->BytesPerPixel);
    if (SDL_MUSTLOCK(state.window)) SDL_LockSurface(state.window);
    for (const SDL_Rect& rect : changed)
        for (int y = rect.y; y < rect.y + rect.h; ++y) MagnifyRowSpan(y, rect.x, rect.x + rect.w);
    if (SDL_MUSTLOCK(state.window)) SDL_UnlockSurface(state.window);
    TakeAskedScreenshot(state.window);
    if (!state.barsShown || pages) {
        SDL_Flip(state.window);
        state.barsShown = true;
        return;
    }
    SDL_UpdateRect(state.window, state.left, state.top, engine.width * state.factor, engine.height * state.factor);
}

//----------------------------------------------------------------------------------
// OpenGL. The application draws its frame at 1x into a texture through a framebuffer
// object (or, without those, into the window's bottom-left corner, copied into the
// texture afterwards), which is then drawn magnified with nearest filtering. Where
// OpenGL draws on the CPU and the window can be shown without a buffer swap, keeping
// its back buffer (GLX's copy_sub_buffer), only the parts that changed are drawn again.
//----------------------------------------------------------------------------------

struct FramebufferCalls {
    PFNGLGENFRAMEBUFFERSEXTPROC generate = nullptr;
    PFNGLDELETEFRAMEBUFFERSEXTPROC remove = nullptr;
    PFNGLBINDFRAMEBUFFEREXTPROC bind = nullptr;
    PFNGLFRAMEBUFFERTEXTURE2DEXTPROC attach = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSEXTPROC check = nullptr;
};

struct GlPicture {
    GLuint texture = 0;
    GLuint framebuffer = 0;         // draws into texture; 0 without framebuffer objects
    unsigned generation = 0;        // the context texture and framebuffer belong to
    int textureWidth = 0;           // power-of-two sides, which every OpenGL takes
    int textureHeight = 0;
    bool partial = false;           // only changed parts are drawn, the back buffer kept
    bool swapped = false;           // the window has had a buffer swap since its mode was set
    FramebufferCalls calls;
    std::vector<Uint8> rows;        // the frame read back, to find what changed
};
GlPicture gl;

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
    gl.generation = gl_context_generation;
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
bool GlPictureLives()
{
    return gl.texture != 0 && gl.generation == gl_context_generation && OpenGLContextExists();
}

void ReleaseGlPicture()
{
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

// Points the application's drawing at the frame's 1x place: the framebuffer object,
// or the window's bottom-left corner.
void DrawAtOneTimes(const Engine& engine)
{
    if (gl.framebuffer) gl.calls.bind(GL_FRAMEBUFFER_EXT, gl.framebuffer);
    glViewport(0, 0, engine.width, engine.height);
}

// Gets a new OpenGL window ready: at the application's size it is drawn into as ever;
// larger, the frame goes to the picture at 1x.
void StartGlWindow(const Engine& engine)
{
    ReleaseGlPicture();
    state.shown.clear();
    if (state.magnified) {
        GLint doubleBuffered = 0;  // asked of the window, before a framebuffer object is bound
        glGetIntegerv(GL_DOUBLEBUFFER, &doubleBuffered);
        MakeGlPicture(engine);
        gl.partial = gl.framebuffer && doubleBuffered && CanShowGlWindowKeepingBackBuffer();
    }
    DrawAtOneTimes(engine);
}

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
    SDL_Surface* video = SDL_GetVideoSurface();
    int w = engine.width * state.factor, h = engine.height * state.factor;
    int bottom = video->h - state.top - h;  // GL counts rows from the bottom
    glClearColor(0, 0, 0, 0);  // Engine::SetOpenGL sets black again for every frame anyway
    ClearGlRect(0, 0, state.left, video->h);
    ClearGlRect(state.left + w, 0, video->w - state.left - w, video->h);
    ClearGlRect(state.left, 0, w, bottom);
    ClearGlRect(state.left, bottom + h, w, video->h - bottom - h);
}

// Draws rects of the picture's texture (GL rows, from the bottom) magnified in their
// place in the window, opaque and untinted, whatever the application's matrices,
// colour and blending; the window's viewport is set.
void DrawGlPictureRects(const Engine& engine, const std::vector<SDL_Rect>& rects)
{
    SDL_Surface* video = SDL_GetVideoSurface();
    bool blending = glIsEnabled(GL_BLEND), texturing = glIsEnabled(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // Window pixels, from the picture's bottom-left corner.
    glOrtho(-state.left, video->w - state.left, -(video->h - state.top - engine.height * state.factor),
            state.top + engine.height * state.factor, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glBegin(GL_QUADS);
    for (const SDL_Rect& rect : rects) {
        float s0 = static_cast<float>(rect.x) / gl.textureWidth, s1 = static_cast<float>(rect.x + rect.w) / gl.textureWidth;
        float t0 = static_cast<float>(rect.y) / gl.textureHeight, t1 = static_cast<float>(rect.y + rect.h) / gl.textureHeight;
        float x0 = rect.x * state.factor, x1 = (rect.x + rect.w) * state.factor;
        float y0 = rect.y * state.factor, y1 = (rect.y + rect.h) * state.factor;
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
    SDL_Surface* video = SDL_GetVideoSurface();
    bool whole = !gl.partial || state.shown.empty();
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
    SDL_Surface* video = SDL_GetVideoSurface();
    if (gl.partial && gl.swapped && ShowGlWindowKeepingBackBuffer(video->w, video->h)) return;
    SDL_GL_SwapBuffers();
    // A swap sets the window's buffers up at their size (Mesa's software OpenGL copies
    // from a buffer of the old size before the first one), and leaves the back buffer
    // undefined: the next frame is drawn whole.
    gl.swapped = true;
    state.shown.clear();
}

// Sets the video mode the player asked for. See OpenVideoMode for the result.
SDL_Surface* SetPlayerVideoMode(Engine& engine, Uint32 rendererFlags)
{
    int w = engine.width, h = engine.height;
    bool fullscreen = state.fullscreen && DesktopHolds(engine);
    int windowWidth = fullscreen ? state.desktopWidth : w * state.scale;
    int windowHeight = fullscreen ? state.desktopHeight : h * state.scale;
    Uint32 flags = engine.flags | rendererFlags | (fullscreen ? SDL_FULLSCREEN : 0);
    SDL_Surface* video = SDL_SetVideoMode(windowWidth, windowHeight, engine.bpp, flags);
    if (!video) return nullptr;

    state.factor = std::max(1, std::min(video->w / std::max(w, 1), video->h / std::max(h, 1)));
    state.left = std::max(0, (video->w - w * state.factor) / 2);
    state.top = std::max(0, (video->h - h * state.factor) / 2);
    state.magnified = video->w != w || video->h != h;
    if (rendererFlags & SDL_OPENGL) {
        FreePicture();
        StartGlWindow(engine);
        return video;
    }
    if (!state.magnified) {
        FreePicture();
        return video;
    }
    SDL_Surface* picture = PictureFor(engine, video);
    if (!picture) return nullptr;
    state.window = video;
    state.shown.clear();
    SDL_FillRect(video, nullptr, 0);  // the bars stay black
    state.barsShown = false;
    return picture;
}

// Every texture gives up its GL name while the context that made it is current:
// SDL 1.2 may make a new context with the new video mode.
void ReleaseAllGlNames()
{
    for (Texture* texture : Texture::reload_wsk) ReleaseGlName(texture);
    last_used_texture = nullptr;
    ReleaseGlPicture();
}

// Opens the window again at the player's size, in the renderer in use, and gets the
// application's drawing going again in it. False (window as before) when SDL refuses.
bool ReopenWindow(Engine& engine)
{
    bool gl = engine.renderer == Renderer::OpenGL;
    if (gl) {
        ReleaseAllGlNames();
        ++gl_context_generation;  // as in Engine::Init: a new mode may come with a new context
    }
    SDL_Surface* surface = SetPlayerVideoMode(engine, gl ? SDL_OPENGL : 0);
    if (!surface) return false;
    if (gl) {
        Texture::Reload();
        if (engine.videoWidth > 0 && engine.videoHeight > 0) engine.SetOpenGL(engine.videoWidth, engine.videoHeight);
    } else {
        engine.screen = surface;
    }
    SDL_Surface* video = SDL_GetVideoSurface();
    LogLine("%s %dx%d (picture %dx) OK\n", state.fullscreen ? "Fullscreen" : "Window", video->w, video->h,
                state.factor);
    return true;
}

// Applies a change of fullscreen or scale already made to state; undoes it when SDL
// refuses the new mode.
void ApplyOrUndo(Engine& engine, bool oldFullscreen, int oldScale)
{
    if (!engine.initialised || ReopenWindow(engine)) return;
    LogLine("Error resizing the window: %s!\n", SDL_GetError());
    state.fullscreen = oldFullscreen;
    state.scale = oldScale;
    ReopenWindow(engine);
}

}  // namespace

SDL_Surface* OpenVideoMode(Engine& engine, Uint32 rendererFlags)
{
    NoteDesktopSize();
    if (!state.on) return SDL_SetVideoMode(engine.width, engine.height, engine.bpp, engine.flags | rendererFlags);
    OpenFirstPad();
    return SetPlayerVideoMode(engine, rendererFlags);
}

void PresentFrame(Engine& engine)
{
    if (engine.renderer == Renderer::Software) {
        if (state.window && engine.screen == state.picture) {
            ShowMagnifiedSoftware(engine);
        } else {
            TakeAskedScreenshot(engine.screen);
            SDL_Flip(engine.screen);
        }
    } else if (engine.renderer == Renderer::OpenGL) {
        if (GlPictureLives()) {
            DrawMagnifiedGlFrame(engine);
            TakeAskedScreenshot(nullptr);
            ShowMagnifiedGlWindow();
            DrawAtOneTimes(engine);
        } else {
            TakeAskedScreenshot(nullptr);
            SDL_GL_SwapBuffers();
        }
    }
}

void ClearOpenGLFrame(const Engine& engine)
{
    if (GlPictureLives() && !gl.framebuffer)
        ClearGlRect(0, 0, engine.width, engine.height);  // the corner the frame is drawn in
    else
        glClear(GL_COLOR_BUFFER_BIT);
}

void MapToApplication(int& x, int& y)
{
    if (!state.on || !engineP) return;
    x = std::clamp((x - state.left) / state.factor, 0, std::max(engineP->width - 1, 0));
    y = std::clamp((y - state.top) / state.factor, 0, std::max(engineP->height - 1, 0));
}

void TurnOnWindowComforts(Engine& engine, int startScale)
{
    bool wasFullscreen = state.fullscreen;
    int oldScale = state.scale;
    state.on = true;
    state.scale = std::clamp(startScale, 1, kLargestScale);
    if (engine.initialised && state.scale != oldScale) ApplyOrUndo(engine, wasFullscreen, oldScale);
}

void ToggleFullscreen(Engine& engine)
{
    if (!state.fullscreen && !DesktopHolds(engine)) {
        LogLine("Error going fullscreen: the desktop (%dx%d) is smaller than the window!\n",
                    state.desktopWidth, state.desktopHeight);
        return;
    }
    state.fullscreen = !state.fullscreen;
    ApplyOrUndo(engine, !state.fullscreen, state.scale);
}

void StepWindowScale(Engine& engine, int step)
{
    int scale = std::clamp(state.scale + step, 1, kLargestScale);
    if (state.fullscreen || scale == state.scale) return;
    int oldScale = state.scale;
    state.scale = scale;
    ApplyOrUndo(engine, false, oldScale);
}
