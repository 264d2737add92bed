// The engine's platform functions on the desktop: SOIL decodes images and makes
// OpenGL textures, SDL_gfx scales and turns software pictures, SDL 1.2 delivers
// events and sleeps, GLX shows an OpenGL window without a buffer swap.
#include "internal.h"

// X11 declares a type KeyCode, as the engine's header names its key codes: X's is
// renamed while its headers are read, as this file needs only GLX's functions.
#define KeyCode XKeyCode
#include <GL/glx.h>
#undef KeyCode
#include <SDL_rotozoom.h>
#include <SOIL/SOIL.h>

#include <cmath>
#include <string>

const bool kFrameShownWhileWaiting = false;

unsigned char* DecodeImageFile(const std::string& file, int& width, int& height, int& channels)
{
    return SOIL_load_image(file.c_str(), &width, &height, &channels, SOIL_LOAD_AUTO);
}

unsigned char* DecodeImageBytes(const void* bytes, int count, int& width, int& height, int& channels)
{
    return SOIL_load_image_from_memory(static_cast<const unsigned char*>(bytes), count, &width, &height,
                                       &channels, SOIL_LOAD_AUTO);
}

void FreeDecodedImage(unsigned char* pixels)
{
    SOIL_free_image_data(pixels);
}

unsigned int MakeGlTexture(const unsigned char* pixels, int width, int height, int channels)
{
    return SOIL_create_OGL_texture(pixels, width, height, channels, SOIL_CREATE_NEW_ID, 0);
}

namespace {

// Turns surface by angle degrees. Quarter turns are exact; other angles go through
// rotozoom, which counts angles the other way round.
SDL_Surface* Turn(SDL_Surface* surface, float angle)
{
    float quarters = std::fmod(angle, 360.0f) / 90;
    if (quarters == std::floor(quarters)) {
        int clockwise = (static_cast<int>(quarters) + 4) % 4;
        if (SDL_Surface* turned = rotateSurface90Degrees(surface, clockwise)) return turned;
    }
    return rotozoomSurface(surface, -angle, 1, SMOOTHING_OFF);
}

// Merges each run of mouse motion at the head of SDL's queue into its last event.
// The engine takes one event per frame, so without this every queued motion event
// would hold the key press behind it back by a frame, and a full queue would drop
// key presses. The mouse position comes from SDL's mouse state all the same.
void MergeQueuedMotion()
{
    SDL_PumpEvents();
    SDL_Event head[2];
    while (SDL_PeepEvents(head, 2, SDL_PEEKEVENT, SDL_ALLEVENTS) == 2 && head[0].type == SDL_MOUSEMOTION &&
           head[1].type == SDL_MOUSEMOTION) {
        SDL_PeepEvents(head, 1, SDL_GETEVENT, SDL_MOUSEMOTIONMASK);  // the first motion event, the head
    }
}

}  // namespace

SDL_Surface* ScaleAndTurn(SDL_Surface* picture, float angle, float scale_x, float scale_y)
{
    SDL_Surface* scaled = zoomSurface(picture, scale_x, scale_y, SMOOTHING_OFF);
    if (!scaled || angle == 0) return scaled;
    SDL_Surface* turned = Turn(scaled, angle);
    SDL_FreeSurface(scaled);
    return turned;
}

void TakeEvent(SDL_Event& event)
{
    MergeQueuedMotion();
    event.type = 0;
    SDL_PollEvent(&event);
}

Uint8* KeyStates()
{
    return SDL_GetKeyState(nullptr);
}

void WaitMillis(int milliseconds)
{
    if (milliseconds > 0) SDL_Delay(milliseconds);
}

namespace {

using CopySubBuffer = void (*)(Display*, GLXDrawable, int, int, int, int);
using QueryRendererInteger = Bool (*)(int, unsigned int*);

bool HasGlxExtension(Display* display, const char* name)
{
    return ListHoldsName(glXQueryExtensionsString(display, DefaultScreen(display)), name);
}

template <typename Function>
Function GlxFunction(const char* name)
{
    return reinterpret_cast<Function>(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)));
}

// Whether the current context draws on the CPU, as Mesa's llvmpipe does: there every
// pixel drawn is the program's own time. Unknown counts as a graphics card.
bool RendererDrawsOnTheCpu(Display* display)
{
    if (!HasGlxExtension(display, "GLX_MESA_query_renderer")) return false;
    auto query = GlxFunction<QueryRendererInteger>("glXQueryCurrentRendererIntegerMESA");
    unsigned int accelerated = 1;
    return query && query(GLX_RENDERER_ACCELERATED_MESA, &accelerated) && !accelerated;
}

}  // namespace

// On a graphics card the buffer swap is kept: it costs next to nothing there, and waits
// for the screen's refresh where the copy would not.
bool CanShowGlWindowKeepingBackBuffer()
{
    Display* display = glXGetCurrentDisplay();
    return display && glXGetCurrentDrawable() && HasGlxExtension(display, "GLX_MESA_copy_sub_buffer") &&
           RendererDrawsOnTheCpu(display);
}

bool ShowGlWindowKeepingBackBuffer(int width, int height)
{
    static const auto copy = GlxFunction<CopySubBuffer>("glXCopySubBufferMESA");
    Display* display = glXGetCurrentDisplay();
    if (!copy || !display) return false;
    copy(display, glXGetCurrentDrawable(), 0, 0, width, height);
    return true;
}
