// SPDX-License-Identifier: Zlib
// The engine object: construction and reset, the log, opening and closing the
// window with the renderer's backend, switching renderer at run time, video mode,
// caption and cursor.
#include "internal.h"

#include <new>

#include <cstdio>

std::string Veltrix_VERSION = "Veltrix v1.0a";
Engine* engineP = nullptr;

namespace {

// SDL's parts besides video, which the engine starts with it. A program can do without
// any of them (no joystick driver, say): one that will not start is named in the log
// and left off. Audio starts when the program opens it (sound.cpp), so that a machine
// without sound costs a program that makes none nothing, not even a line.
struct Subsystem {
    Uint32 flag;
    const char* name;
};
const Subsystem kOtherSubsystems[] = {
    {SDL_INIT_TIMER, "timer"},
#ifdef SDL_INIT_CDROM  // a browser's SDL has none
    {SDL_INIT_CDROM, "CD-ROM"},
#endif
    {SDL_INIT_JOYSTICK, "joystick"},
};

void StartOtherSubsystems()
{
    for (const Subsystem& subsystem : kOtherSubsystems)
        if (SDL_InitSubSystem(subsystem.flag) < 0)
            LogLine("Error init SDL %s: %s!\n", subsystem.name, SDL_GetError());
}

}  // namespace

Engine::Engine()
    : keys(nullptr), screen(nullptr), mouse(0, 0), renderer(Renderer::Software), mode(1),
      width(0), height(0), bpp(0), videoWidth(0), videoHeight(0), flags(0), cursor(nullptr),
      fpsLimit(0), quit(false), initialised(false), font(nullptr), fontColor(0, 0, 0),
      glyphWidth(0), glyphHeight(0), textY(0), column(0), lines(0)
{
    event.type = 0;
    ClearClass();
    OpenLog();
    engineP = this;
    // Log contract: the version line opens every log; programs and tests look for it first.
    LogLine("%s\n\n", Veltrix_VERSION.c_str());
}

Engine::~Engine()
{
    ClearClass();
    Quit();
    CloseAudio();
    engineP = nullptr;
}

void Engine::ClearClass()
{
    delete font;
    keys = nullptr;
    screen = nullptr;
    renderer = Renderer::Software;
    PickBackend(renderer);
    mode = 1;
    width = height = bpp = videoWidth = videoHeight = 0;
    flags = 0;
    caption = Veltrix_VERSION;
    cursor = nullptr;
    fpsLimit = 0;
    quit = false;
    initialised = false;
    font = nullptr;
    fontColor = Color(255, 255, 255);
    glyphWidth = glyphHeight = 0;
    ClearText();
}

bool Engine::Init(int w, int h, int depth, unsigned int videoFlags, Renderer r)
try {
    if (initialised) Quit();
    if (r == Renderer::Choose) {
        std::optional<Renderer> chosen = RunRendererChooser(*this);
        if (!chosen) return false;
        r = *chosen;
    }
    // Log contract: this line and the three after it are how old programs' logs
    // tell a window that opened from one that did not; tests read each of them.
    LogLine("  Engine init: %dx%d@%d %s\n", w, h, depth, RendererLogName(r));
    if (SDL_Init(SDL_INIT_VIDEO) < 0) {
        LogLine("Error init SDL: %s!\n", SDL_GetError());
        quit = true;
        return false;
    }
    StartOtherSubsystems();
    CarryTimingOverSdlRestart();
    LogLine("Init SDL OK\n");
    SDL_EnableUNICODE(1);  // key events carry the typed character
    StartTakingEvents();

    renderer = r;
    PickBackend(r);
    width = w;
    height = h;
    flags = videoFlags;
    bpp = depth;
    SDL_WM_SetCaption(caption.c_str(), nullptr);

    if (Backend().Renders()) {
        OpenFirstPad();
        const char* kind = Backend().LogName();
        if (!OpenEngineWindow(*this)) {
            LogLine("Error creating %s window: %s!\n", kind, SDL_GetError());
            return false;
        }
        LogLine("Creating %s window OK\n", kind);
    }

    Texture::Reload();
    ResumeAudio();
    initialised = true;
    quit = false;
    return true;
} catch (const std::bad_alloc&) {
    LogLine("Error init: out of memory!\n");
    return false;
}

void Engine::Quit()
{
    // Log contract: the last line of every log, which tests read to see a clean end.
    LogLine("Engine shutdown!\n\n");
    SDL_EnableUNICODE(0);
    SuspendAudio();  // before SDL, whose audio the mixer plays on
    if (initialised) {
        NoteSdlShutdown();
        SDL_Quit();
        screen = nullptr;  // SDL freed the window surface with the window
    }
    initialised = false;
}

bool Engine::ChangeRenderer(Renderer r)
try {
    if (r == renderer) return false;
    renderer = r;
    delete font;
    font = nullptr;
    Quit();
    if (!Init(width, height, bpp, flags, r)) return false;
    // Text mode loads the font again for the new renderer; the buffer carries over.
    if (mode == 0) return TextMode(fontFile, glyphWidth, glyphHeight);
    return VideoMode(videoWidth, videoHeight);
} catch (const std::bad_alloc&) {
    LogLine("Error changing the renderer: out of memory!\n");
    return false;
}

bool Engine::VideoMode(int w, int h)
{
    mode = 1;
    return Backend().MapLogicalSize(*this, w, h);
}

bool Engine::SetOpenGL(int w, int h)
{
    return SetGlProjection(w, h);
}

void Engine::SetCaption(std::string s)
{
    caption = s;
    if (initialised) SDL_WM_SetCaption(caption.c_str(), nullptr);
}

void Engine::ShowCursor(bool show)
{
    SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

void Engine::SetCursor(Texture* t)
{
    cursor = t;
    SDL_ShowCursor(t ? SDL_DISABLE : SDL_ENABLE);
}
