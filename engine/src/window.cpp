// SPDX-License-Identifier: Zlib
// The window and its size. The application always draws at its own size; when the
// player makes the window larger (1x to 3x, or fullscreen at the desktop's size) its
// picture is magnified by a whole factor with sharp pixels, centred, with black bars,
// and mouse positions are mapped back. Both Engine::Init and the comfort keys open the
// window through OpenEngineWindow; the renderer's backend fits its drawing to it.
#include "internal.h"

#include <algorithm>

namespace {

const int kLargestScale = 3;

WindowState& Window()
{
    return Internals().window;
}

// Learns the desktop's size once, while no video mode exists yet (SDL then reports
// the desktop's); failing that, the largest fullscreen mode.
void NoteDesktopSize()
{
    WindowState& window = Window();
    if (window.desktopWidth > 0) return;
    const SDL_VideoInfo* info = SDL_GetVideoSurface() ? nullptr : SDL_GetVideoInfo();
    if (info && info->current_w > 0 && info->current_h > 0) {
        window.desktopWidth = info->current_w;
        window.desktopHeight = info->current_h;
        return;
    }
    SDL_Rect** modes = SDL_ListModes(nullptr, SDL_FULLSCREEN);
    if (modes && modes != reinterpret_cast<SDL_Rect**>(-1) && modes[0]) {
        window.desktopWidth = modes[0]->w;
        window.desktopHeight = modes[0]->h;
    }
}

bool DesktopHolds(const Engine& engine)
{
    return Window().desktopWidth >= engine.width && Window().desktopHeight >= engine.height;
}

// Sets the video mode the player asked for and notes where the application's picture
// lies in it. See OpenVideoMode for the result.
SDL_Surface* SetPlayerVideoMode(Engine& engine, Uint32 rendererFlags)
{
    WindowState& window = Window();
    int w = engine.width, h = engine.height;
    bool fullscreen = window.fullscreen && DesktopHolds(engine);
    int windowWidth = fullscreen ? window.desktopWidth : w * window.scale;
    int windowHeight = fullscreen ? window.desktopHeight : h * window.scale;
    Uint32 flags = engine.flags | rendererFlags | (fullscreen ? SDL_FULLSCREEN : 0);
    SDL_Surface* video = SDL_SetVideoMode(windowWidth, windowHeight, engine.bpp, flags);
    if (!video) return nullptr;

    window.factor = std::max(1, std::min(video->w / std::max(w, 1), video->h / std::max(h, 1)));
    window.left = std::max(0, (video->w - w * window.factor) / 2);
    window.top = std::max(0, (video->h - h * window.factor) / 2);
    window.magnified = video->w != w || video->h != h;
    return Backend().FitToWindow(engine, video);
}

// Opens the window again at the player's size, in the renderer in use, and gets the
// application's drawing going again in it. False (window as before) when SDL refuses.
bool ReopenWindow(Engine& engine)
{
    if (!OpenEngineWindow(engine)) return false;
    Backend().AfterReopen(engine);
    SDL_Surface* video = SDL_GetVideoSurface();
    LogLine("%s %dx%d (picture %dx) OK\n", Window().fullscreen ? "Fullscreen" : "Window", video->w, video->h,
            Window().factor);
    return true;
}

// Applies a change of fullscreen or scale already made to the window state; undoes it
// when SDL refuses the new mode.
void ApplyOrUndo(Engine& engine, bool oldFullscreen, int oldScale)
{
    if (!engine.initialised || ReopenWindow(engine)) return;
    LogLine("Error resizing the window: %s!\n", SDL_GetError());
    Window().fullscreen = oldFullscreen;
    Window().scale = oldScale;
    ReopenWindow(engine);
}

}  // namespace

bool OpenEngineWindow(Engine& engine)
{
    const RenderBackend& backend = Backend();
    backend.ForgetContext();
    ++Internals().textures.contextGeneration;  // names made before are not the new context's
    return backend.OpenWindow(engine);
}

SDL_Surface* OpenVideoMode(Engine& engine, Uint32 rendererFlags)
{
    NoteDesktopSize();
    if (!Window().comfortsOn)
        return SDL_SetVideoMode(engine.width, engine.height, engine.bpp, engine.flags | rendererFlags);
    return SetPlayerVideoMode(engine, rendererFlags);
}

void MapToApplication(int& x, int& y)
{
    const WindowState& window = Window();
    if (!window.comfortsOn || !engineP) return;
    x = std::clamp((x - window.left) / window.factor, 0, std::max(engineP->width - 1, 0));
    y = std::clamp((y - window.top) / window.factor, 0, std::max(engineP->height - 1, 0));
}

void TurnOnWindowComforts(Engine& engine, int startScale)
{
    WindowState& window = Window();
    bool wasFullscreen = window.fullscreen;
    int oldScale = window.scale;
    window.comfortsOn = true;
    window.scale = std::clamp(startScale, 1, kLargestScale);
    if (engine.initialised && window.scale != oldScale) ApplyOrUndo(engine, wasFullscreen, oldScale);
}

void ToggleFullscreen(Engine& engine)
{
    WindowState& window = Window();
    if (!window.fullscreen && !DesktopHolds(engine)) {
        LogLine("Error going fullscreen: the desktop (%dx%d) is smaller than the window!\n", window.desktopWidth,
                window.desktopHeight);
        return;
    }
    window.fullscreen = !window.fullscreen;
    ApplyOrUndo(engine, !window.fullscreen, window.scale);
}

void StepWindowScale(Engine& engine, int step)
{
    WindowState& window = Window();
    int scale = std::clamp(window.scale + step, 1, kLargestScale);
    if (window.fullscreen || scale == window.scale) return;
    int oldScale = window.scale;
    window.scale = scale;
    ApplyOrUndo(engine, false, oldScale);
}
