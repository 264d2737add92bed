// SPDX-License-Identifier: Zlib
// The engine's platform functions on the desktop: SOIL decodes images and makes
// OpenGL textures, SDL_gfx scales and turns software pictures, SDL 1.2 delivers
// events and sleeps, GLX shows an OpenGL window without a buffer swap.
#include "internal.h"

#include <GL/glx.h>
#include <SDL_mixer.h>
#include <SDL_rotozoom.h>
#include <SOIL/SOIL.h>

#include <algorithm>
#include <cmath>
#include <mutex>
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

// The events that only say where something continuous now stands, or how far it went:
// the mouse, a joystick's axes and its balls.
const Uint32 kMotionMask = SDL_MOUSEMOTIONMASK | SDL_JOYAXISMOTIONMASK | SDL_JOYBALLMOTIONMASK;

bool IsMotion(const SDL_Event& event)
{
    return (SDL_EVENTMASK(event.type) & kMotionMask) != 0;
}

// Whether two motion events are about the same mouse, axis or ball.
bool SameThing(const SDL_Event& a, const SDL_Event& b)
{
    if (a.type != b.type) return false;
    switch (a.type) {
    case SDL_JOYAXISMOTION: return a.jaxis.which == b.jaxis.which && a.jaxis.axis == b.jaxis.axis;
    case SDL_JOYBALLMOTION: return a.jball.which == b.jball.which && a.jball.ball == b.jball.ball;
    default: return true;  // SDL 1.2 has one mouse
    }
}

// Two distances moved, added up within what an event can carry.
Sint16 AddDistances(int a, int b)
{
    return static_cast<Sint16>(std::clamp(a + b, -32768, 32767));
}

// Makes held, the motion of a thing not yet delivered, say what newer says as well: the
// latest position, and the distance moved since the last one delivered.
void Fold(SDL_Event& held, const SDL_Event& newer)
{
    SDL_Event folded = newer;
    if (newer.type == SDL_MOUSEMOTION) {
        folded.motion.xrel = AddDistances(held.motion.xrel, newer.motion.xrel);
        folded.motion.yrel = AddDistances(held.motion.yrel, newer.motion.yrel);
    } else if (newer.type == SDL_JOYBALLMOTION) {
        folded.jball.xrel = AddDistances(held.jball.xrel, newer.jball.xrel);
        folded.jball.yrel = AddDistances(held.jball.yrel, newer.jball.yrel);
    }
    held = folded;
}

// Holds a motion event as the latest of its thing, out of SDL's queue; false when as
// many things are held as there is room for. SDL may call this on a thread of its own.
bool Hold(const SDL_Event& event)
{
    HeldMotion& held = Internals().input.motion;
    std::lock_guard<std::mutex> guard(held.lock);
    for (size_t at = 0; at < held.count; ++at)
        if (SameThing(held.latest[at], event)) {
            Fold(held.latest[at], event);
            return true;
        }
    if (held.count == held.latest.size()) return false;
    held.latest[held.count++] = event;
    return true;
}

// SDL's event filter: motion stays out of SDL's queue as SDL posts it, however fast it
// comes. The engine takes one event a frame and SDL 1.2's queue holds 128, so a busy
// mouse or stick would otherwise hold each key behind it back by a frame a motion
// event, and fill the queue inside one pump of a burst, dropping the keys after it.
// The mouse state SDL gives is brought up to date before the filter is asked.
int SDLCALL HoldMotionOutOfQueue(const SDL_Event* event)
{
    return IsMotion(*event) && Hold(*event) ? 0 : 1;
}

// Holds the motion events that are in SDL's queue all the same: those a program
// pushed itself, which no filter sees, and any the holder had no room for.
void HoldQueuedMotion()
{
    SDL_Event queued[kQueueChunk];
    int got = 0;
    bool full = false;
    do {
        got = SDL_PeepEvents(queued, kQueueChunk, SDL_GETEVENT, kMotionMask);
        for (int i = 0; i < got; ++i)
            if (!Hold(queued[i])) full = SDL_PeepEvents(&queued[i], 1, SDL_ADDEVENT, 0) >= 0;
    } while (got == kQueueChunk && !full);
}

// Takes the held motion of the thing that moved first since it was last delivered;
// false when nothing is held.
bool TakeHeldMotion(SDL_Event& event)
{
    HeldMotion& held = Internals().input.motion;
    std::lock_guard<std::mutex> guard(held.lock);
    if (held.count == 0) return false;
    event = held.latest[0];
    std::move(held.latest.begin() + 1, held.latest.begin() + held.count, held.latest.begin());
    --held.count;
    return true;
}

// Sets the motion filter. The classic SDL 1.2 empties its queue when a filter is set:
// the events queued before (keys pressed while the program started) keep their place.
void SetFilterKeepingQueue()
{
    SDL_PumpEvents();
    std::vector<SDL_Event> queued;
    for (;;) {
        size_t had = queued.size();
        queued.resize(had + kQueueChunk);
        int got = SDL_PeepEvents(&queued[had], kQueueChunk, SDL_GETEVENT, SDL_ALLEVENTS);
        queued.resize(had + std::max(got, 0));
        if (got < kQueueChunk) break;
    }
    SDL_SetEventFilter(&HoldMotionOutOfQueue);
    for (SDL_Event& event : queued)
        if (!IsMotion(event) || !Hold(event)) SDL_PeepEvents(&event, 1, SDL_ADDEVENT, 0);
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

void StartTakingEvents()
{
    {
        HeldMotion& held = Internals().input.motion;
        std::lock_guard<std::mutex> guard(held.lock);
        held.count = 0;
    }
    if (SDL_GetEventFilter() != &HoldMotionOutOfQueue) SetFilterKeepingQueue();
}

// Keys, buttons and the close request come in the order SDL queued them, one a frame;
// the held motion comes in a frame that has none of them.
void TakeEvent(SDL_Event& event)
{
    SDL_PumpEvents();
    HoldQueuedMotion();
    event.type = 0;
    if (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_ALLEVENTS) < 1 && !TakeHeldMotion(event)) event.type = 0;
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

Mix_Music* OpenOggMusic(SDL_RWops* source)
{
    return Mix_LoadMUSType_RW(source, MUS_OGG, 0);
}

void AfterMusicStarted() {}
