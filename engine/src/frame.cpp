// SPDX-License-Identifier: Zlib
// The frame loop: presenting and clearing, the frame-rate limit, the timing
// globals, and one input event per frame turned into a small key code.
#include "internal.h"

#include <new>

#include <chrono>

float FPS = 0;
int FPS_f = 0;
Uint32 FPS_t = 0;
float delta = 0;
Uint32 delta_t = 0;

namespace {

// Whether tick count a lies before b. Counts are compared by their difference modulo
// 2^32, as SDL's own count wraps round: a count carried over a restart of SDL's
// tick count may lie "before 0".
bool Before(Uint32 a, Uint32 b)
{
    return static_cast<Sint32>(a - b) < 0;
}

// Milliseconds since the end of the previous frame. Should SDL's tick count still
// fall below the last frame's end (SDL restarted behind the engine's back), the
// measurement starts afresh instead of wrapping round to a huge value.
Uint32 MillisSinceLastFrame()
{
    Uint32 now = SDL_GetTicks();
    if (Before(now, delta_t)) delta_t = now;
    return now - delta_t;
}

// Sleeps for whatever is left of a frame of period milliseconds.
void SleepRestOfFrame(int period)
{
    WaitMillis(period - static_cast<int>(MillisSinceLastFrame()));
}

void CountFrame()
{
    Uint32 now = SDL_GetTicks();
    if (Before(now, FPS_t)) {  // ticks restarted: begin a new measuring period
        FPS_t = now;
        FPS_f = 0;
    }
    FPS_f += 1;
    if (now - FPS_t >= 1000) {
        FPS = FPS_f / ((now - FPS_t) / 1000.0f);
        FPS_f = 0;
        FPS_t = now;
    }
}

// What Ctrl makes of a typed character, as X and terminals have it.
int WithControl(int c)
{
    if ((c >= '@' && c <= '~') || c == ' ') return c & 0x1f;
    if (c == '2') return 0;
    if (c >= '3' && c <= '7') return c - '3' + 27;
    if (c == '8') return 127;
    if (c == '/') return 31;
    return c;
}

// The character a key press types, alike under either SDL 1.2. The classic library
// gives what X gives: the control character for Ctrl with a key, DEL for Delete (with
// or without Ctrl). sdl12-compat gives the plain character with Ctrl, and nothing for
// Delete. Tab gives a tab under either, with Shift too.
int TypedCharacter(const SDL_keysym& key)
{
    int c = key.unicode;
    if (c == 0 && (key.sym == SDLK_DELETE || key.sym == SDLK_TAB)) c = key.sym;
    if ((key.mod & KMOD_CTRL) && c >= ' ' && c < 127) c = WithControl(c);
    return c;
}

// The key code an event gives the application: 0 for anything but a key press.
int KeyCodeOf(const SDL_Event& event)
{
    if (event.type != SDL_KEYDOWN) return KeyNone;
    switch (event.key.keysym.sym) {
    case SDLK_UP: return KeyUp;
    case SDLK_DOWN: return KeyDown;
    case SDLK_LEFT: return KeyLeft;
    case SDLK_RIGHT: return KeyRight;
    case SDLK_RETURN: return KeyReturn;
    case SDLK_BACKSPACE: return KeyBackspace;
    default: return TypedCharacter(event.key.keysym);
    }
}

}  // namespace

void NoteSdlShutdown()
{
    Internals().time.lastShutdown = SdlShutdown{SDL_GetTicks(), std::chrono::steady_clock::now()};
}

void CarryTimingOverSdlRestart()
{
    std::optional<SdlShutdown>& lastShutdown = Internals().time.lastShutdown;
    if (!lastShutdown) return;
    const SdlShutdown shutdown = *lastShutdown;
    lastShutdown.reset();
    const Uint32 now = SDL_GetTicks();
    if (now >= shutdown.ticks) return;  // this SDL kept counting
    using namespace std::chrono;
    const auto pause = duration_cast<milliseconds>(steady_clock::now() - shutdown.at).count();
    // Where the old count would stand now, less where the new one stands.
    const Uint32 back = shutdown.ticks + static_cast<Uint32>(pause) - now;
    delta_t -= back;
    FPS_t -= back;
}

bool Engine::Update()
try {
    if (mode == 0) ShowText(text, 0, textY, 0.0f, 1.0f, 1.0f);
    Blit(cursor, mouse.x, mouse.y, 0, 1, 1);

    const RenderBackend& backend = Backend();
    backend.FinishFrame(*this);  // shown, magnified first when the window is larger
    if (fpsLimit == 0 && backend.FrameFloorMillis() > 0) SleepRestOfFrame(backend.FrameFloorMillis());
    // Without a limit the period is 0, which never sleeps; a browser still gets the
    // page back for a moment, and shows the frame then.
    SleepRestOfFrame(fpsLimit > 0 ? 1000 / fpsLimit : 0);
    backend.AfterWait(*this);

    Uint32 elapsed = MillisSinceLastFrame();
    delta = elapsed / 1000.0f;
    delta_t += elapsed;  // the tick count now, as MillisSinceLastFrame read it
    CountFrame();

    // Exactly one event per frame; the rest wait in SDL's queue for later frames. Its
    // key code is worked out once, and what the engine takes for itself (comfort keys,
    // the gamepad, the mute key) acts on that.
    TakeEvent(event);
    int key = KeyCodeOf(event);
    TakeComfortEvent(*this, key);
    TakeSoundEvent(*this, key);
    Internals().input.frameKey = key;
    if (event.type == SDL_QUIT) quit = true;

    keys = KeyStates();
    if (keys[SDLK_LALT] && keys[SDLK_F4]) quit = true;  // only the left Alt counts

    SDL_GetMouseState(&mouse.x, &mouse.y);
    MapToApplication(mouse.x, mouse.y);
    return !quit;
} catch (const std::bad_alloc&) {
    LogLine("Error ending the frame: out of memory!\n");
    return !quit;
}

// The code the last Update worked out. An engine that has taken no key press since it
// was made (its event is empty) gives none.
int Engine::KeyPressed()
{
    return event.type == SDL_KEYDOWN ? Internals().input.frameKey : KeyNone;
}

void Engine::SetFPSLimit(int n)
{
    if (n >= 0) fpsLimit = n;
}
