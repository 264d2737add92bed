// The window's size and how a frame reaches it. The application always draws at its
// own size; when the player makes the window larger (1x to 3x, or fullscreen at the
// desktop's size) its picture is magnified by a whole factor with sharp pixels,
// centred, with black bars, and mouse positions are mapped back. Software: the
// finished picture is copied over, each pixel a square. OpenGL: the projection is
// mapped onto the picture's place and textures are magnified with nearest filtering,
// which draws the same squares without a copy.
#include "internal.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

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
        // The application's projection is mapped onto the picture's place in the window,
        // and the textures are magnified with sharp pixels (SharpenNewGlTexture).
        FreePicture();
        glViewport(state.left, video->h - state.top - h * state.factor, w * state.factor, h * state.factor);
        return video;
    }
    if (!state.magnified) {
        FreePicture();
        return video;
    }
    SDL_Surface* picture = PictureFor(engine, video);
    if (!picture) return nullptr;
    state.window = video;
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
}

// Opens the window again at the player's size, in the renderer in use, and gets the
// application's drawing going again in it. False (window as before) when SDL refuses.
bool ReopenWindow(Engine& engine)
{
    bool gl = engine.renderer == Renderer::OpenGL;
    if (gl) ReleaseAllGlNames();
    SDL_Surface* surface = SetPlayerVideoMode(engine, gl ? SDL_OPENGL : 0);
    if (!surface) return false;
    if (gl) {
        ++gl_context_generation;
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

// Copies the software picture into the window, each pixel a factor x factor square:
// every row is widened once and then copied to the rows below it.
void MagnifySoftware()
{
    SDL_Surface* from = state.picture;
    SDL_Surface* to = state.window;
    int factor = state.factor, bytes = from->format->BytesPerPixel;
    int rowBytes = from->w * factor * bytes;
    if (SDL_MUSTLOCK(to)) SDL_LockSurface(to);
    for (int y = 0; y < from->h; ++y) {
        const Uint8* source = static_cast<const Uint8*>(from->pixels) + y * from->pitch;
        Uint8* target = static_cast<Uint8*>(to->pixels) + (state.top + y * factor) * to->pitch +
                        state.left * bytes;
        if (factor == 1)
            std::memcpy(target, source, rowBytes);
        else
            Repeat(source, target, from->w, bytes, factor);
        for (int k = 1; k < factor; ++k) std::memcpy(target + k * to->pitch, target, rowBytes);
    }
    if (SDL_MUSTLOCK(to)) SDL_UnlockSurface(to);
}

// Shows the magnified software picture: the whole window once after a new video mode,
// then only the picture, since the bars around it do not change.
void ShowMagnifiedSoftware(const Engine& engine)
{
    if (!state.barsShown || (state.window->flags & SDL_DOUBLEBUF)) {  // page flipping: whole pages
        SDL_Flip(state.window);
        state.barsShown = true;
        return;
    }
    SDL_UpdateRect(state.window, state.left, state.top, engine.width * state.factor,
                   engine.height * state.factor);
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
            MagnifySoftware();
            TakeAskedScreenshot(state.window);
            ShowMagnifiedSoftware(engine);
        } else {
            TakeAskedScreenshot(engine.screen);
            SDL_Flip(engine.screen);
        }
    } else if (engine.renderer == Renderer::OpenGL) {
        TakeAskedScreenshot(nullptr);
        SDL_GL_SwapBuffers();
    }
}

void SharpenNewGlTexture()
{
    if (state.magnified) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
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
