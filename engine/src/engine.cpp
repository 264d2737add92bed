// The engine object: construction and reset, the log, opening and closing the
// window for either renderer, switching renderer at run time, video mode and the
// OpenGL 2D set-up, caption and cursor.
#include "internal.h"

#include <GL/gl.h>

#include <cstdio>

std::string Veltrix_VERSION = "Veltrix v1.0a";
Engine* engineP = nullptr;

namespace {

const char* RendererName(Renderer r)
{
    return r == Renderer::Software ? "Software" : "OpenGL";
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
    LogLine("%s\n\n", Veltrix_VERSION.c_str());
}

Engine::~Engine()
{
    ClearClass();
    Quit();
    engineP = nullptr;
}

void Engine::ClearClass()
{
    delete font;
    keys = nullptr;
    screen = nullptr;
    renderer = Renderer::Software;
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
{
    if (initialised) Quit();
    if (r == Renderer::Choose) {
        std::optional<Renderer> chosen = RunRendererChooser(*this);
        if (!chosen) return false;
        r = *chosen;
    }
    LogLine("  Engine init: %dx%d@%d %s\n", w, h, depth, RendererName(r));
    if (SDL_Init(SDL_INIT_EVERYTHING) < 0) {
        LogLine("Error init SDL: %s!\n", SDL_GetError());
        quit = true;
        return false;
    }
    CarryTimingOverSdlRestart();
    LogLine("Init SDL OK\n");
    SDL_EnableUNICODE(1);  // key events carry the typed character

    renderer = r;
    width = w;
    height = h;
    flags = videoFlags;
    bpp = depth;
    SDL_WM_SetCaption(caption.c_str(), nullptr);

    // Every video mode comes with a new OpenGL context: names made before are not ours.
    ++gl_context_generation;
    if (renderer == Renderer::Software) {
        screen = OpenVideoMode(*this, 0);
        if (!screen) {
            LogLine("Error creating SOFTWARE window: %s!\n", SDL_GetError());
            return false;
        }
        LogLine("Creating SOFTWARE window OK\n");
    } else if (renderer == Renderer::OpenGL) {
        // Double buffering is asked for exactly when the application passed SDL_DOUBLEBUF.
        if (SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, flags & SDL_DOUBLEBUF) < 0)
            LogLine("Error setting VSYNC: %s!\n", SDL_GetError());
        if (!OpenVideoMode(*this, SDL_OPENGL)) {
            LogLine("Error creating OPENGL window: %s!\n", SDL_GetError());
            return false;
        }
        LogLine("Creating OPENGL window OK\n");
    }

    Texture::Reload();
    initialised = true;
    quit = false;
    return true;
}

void Engine::Quit()
{
    LogLine("Engine shutdown!\n\n");
    SDL_EnableUNICODE(0);
    if (initialised) {
        NoteSdlShutdown();
        SDL_Quit();
        screen = nullptr;  // SDL freed the window surface with the window
    }
    initialised = false;
}

bool Engine::ChangeRenderer(Renderer r)
{
    if (r == renderer) return false;
    renderer = r;
    delete font;
    font = nullptr;
    Quit();
    if (!Init(width, height, bpp, flags, r)) return false;
    // Text mode loads the font again for the new renderer; the buffer carries over.
    if (mode == 0) return TextMode(fontFile, glyphWidth, glyphHeight);
    return VideoMode(videoWidth, videoHeight);
}

bool Engine::VideoMode(int w, int h)
{
    mode = 1;
    if (renderer == Renderer::Software) {
        videoWidth = width;
        videoHeight = height;
        return true;
    }
    if (renderer == Renderer::OpenGL) {
        videoWidth = w;
        videoHeight = h;
        return SetOpenGL(w, h);
    }
    return true;
}

bool Engine::SetOpenGL(int w, int h)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, w, h, 0, -1, 1);  // origin at the top-left corner, y growing downwards
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glShadeModel(GL_SMOOTH);
    glClearColor(0, 0, 0, 0);
    return glGetError() == GL_NO_ERROR;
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
