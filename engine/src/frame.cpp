// The frame loop: presenting and clearing, the frame-rate limit, the timing
// globals, and one input event per frame turned into a small key code.
#include "internal.h"

#include <GL/gl.h>

float FPS = 0;
int FPS_f = 0;
Uint32 FPS_t = 0;
float delta = 0;
Uint32 delta_t = 0;

namespace {

// A software frame with no limit still takes at least this long.
const int kSoftwareFloorMs = 16;

// Milliseconds since the end of the previous frame. SDL's tick count restarts with
// every SDL_Init (a renderer change), so a count below the last frame's end starts
// the measurement afresh instead of wrapping round to a huge value.
Uint32 MillisSinceLastFrame()
{
    Uint32 now = SDL_GetTicks();
    if (now < delta_t) delta_t = now;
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
    if (now < FPS_t) {  // ticks restarted: begin a new measuring period
        FPS_t = now;
        FPS_f = 0;
    }
    FPS_f += 1;
    if (now >= FPS_t + 1000) {
        FPS = FPS_f / ((now - FPS_t) / 1000.0f);
        FPS_f = 0;
        FPS_t = now;
    }
}

}  // namespace

bool Engine::Update()
{
    if (mode == 0) ShowText(text, 0, textY, 0.0f, 1.0f, 1.0f);
    Blit(cursor, mouse.x, mouse.y, 0, 1, 1);

    if (renderer == Renderer::Software) {
        if (screen) {
            PresentFrame(*this);  // SDL_Flip, magnified first when the window is larger
            SDL_Rect whole = {0, 0, static_cast<Uint16>(width), static_cast<Uint16>(height)};
            SDL_FillRect(screen, &whole, 0);
        }
        if (fpsLimit == 0) SleepRestOfFrame(kSoftwareFloorMs);
    } else if (renderer == Renderer::OpenGL) {
        PresentFrame(*this);  // the buffer swap, magnified first when the window is larger
        if (!kFrameShownWhileWaiting) glClear(GL_COLOR_BUFFER_BIT);
        ForgetModelViewMatrix();  // the application may change it before the next frame
    }

    // Without a limit the period is 0, which never sleeps; a browser still gets the
    // page back for a moment, and shows the frame then.
    SleepRestOfFrame(fpsLimit > 0 ? 1000 / fpsLimit : 0);
    if (kFrameShownWhileWaiting && renderer == Renderer::OpenGL) glClear(GL_COLOR_BUFFER_BIT);

    Uint32 elapsed = MillisSinceLastFrame();
    delta = elapsed / 1000.0f;
    delta_t += elapsed;  // the tick count now, as MillisSinceLastFrame read it
    CountFrame();

    // Exactly one event per frame; the rest wait in SDL's queue for later frames.
    TakeEvent(event);
    TakeComfortEvent(*this);
    if (event.type == SDL_QUIT) quit = true;

    keys = KeyStates();
    if (keys[SDLK_LALT] && keys[SDLK_F4]) quit = true;  // only the left Alt counts

    SDL_GetMouseState(&mouse.x, &mouse.y);
    MapToApplication(mouse.x, mouse.y);
    return !quit;
}

int Engine::KeyPressed()
{
    if (event.type != SDL_KEYDOWN) return 0;
    switch (event.key.keysym.sym) {
    case SDLK_UP: return 1;
    case SDLK_DOWN: return 2;
    case SDLK_LEFT: return 3;
    case SDLK_RIGHT: return 4;
    case SDLK_RETURN: return 5;
    case SDLK_BACKSPACE: return 6;
    default: return event.key.keysym.unicode;
    }
}

void Engine::SetFPSLimit(int n)
{
    if (n >= 0) fpsLimit = n;
}
