// SPDX-License-Identifier: Zlib
// The engine's platform functions on the desktop: SOIL decodes images and makes
// OpenGL textures, SDL_gfx scales and turns software pictures, SDL 1.2 delivers
// events and sleeps, GLX shows an OpenGL window without a buffer swap.
#include "internal.h"

#include <GL/glx.h>
#include <SDL_rotozoom.h>
#include <SOIL/SOIL.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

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

// Events taken out of SDL's queue at a time: the classic library's whole queue.
const int kQueueChunk = 128;

// Whether an event only says where something continuous now stands (the mouse, a
// joystick's axis), so that a later one of the same thing makes it needless.
bool IsPosition(const SDL_Event& event)
{
    return event.type == SDL_MOUSEMOTION || event.type == SDL_JOYAXISMOTION;
}

bool SameThing(const SDL_Event& a, const SDL_Event& b)
{
    if (a.type != b.type) return false;
    return a.type == SDL_MOUSEMOTION || (a.jaxis.which == b.jaxis.which && a.jaxis.axis == b.jaxis.axis);
}

// Keeps, of each run of position events, the last of each thing they are about, in
// the order of those last ones.
void KeepLastPositions(std::vector<SDL_Event>& events)
{
    size_t kept = 0, runStart = 0;
    for (const SDL_Event& event : events) {
        if (!IsPosition(event)) {
            events[kept++] = event;
            runStart = kept;
            continue;
        }
        size_t at = runStart;
        while (at < kept && !SameThing(events[at], event)) ++at;
        if (at < kept) std::move(events.begin() + at + 1, events.begin() + kept--, events.begin() + at);
        events[kept++] = event;
    }
    events.resize(kept);
}

// Merges the mouse motion and joystick axis events of each run of them anywhere in
// SDL's queue into the last one of each mouse or axis. The engine takes one event per
// frame, so without this every queued motion event would hold the key press behind
// it back by a frame, and a busy mouse or stick would fill the queue, which then drops
// key presses. Keys and buttons keep their order. The mouse position comes from SDL's
// mouse state all the same.
void MergeQueuedMotion()
{
    SDL_PumpEvents();
    std::vector<SDL_Event> queued;
    for (;;) {  // the whole queue: sdl12-compat's holds more than a chunk
        size_t had = queued.size();
        queued.resize(had + kQueueChunk);
        int got = SDL_PeepEvents(&queued[had], kQueueChunk, SDL_GETEVENT, SDL_ALLEVENTS);
        queued.resize(had + std::max(got, 0));
        if (got < kQueueChunk) break;
    }
    KeepLastPositions(queued);
    if (!queued.empty()) SDL_PeepEvents(queued.data(), static_cast<int>(queued.size()), SDL_ADDEVENT, 0);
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

// A desktop plays sound as soon as the device is open.
void AfterAudioOpened() {}

void AfterSoundStarted() {}
