// Until the game's main loop lands this shows that the engine is alive: a window
// whose caption counts the frames per second, closed by its close button or left
// Alt+F4.
#include "game_state.h"

#include <cstdio>

int main()
{
    if (!engine.Init(640, 480, 32, SDL_DOUBLEBUF, Renderer::OpenGL)) return 1;
    engine.VideoMode(640, 480);
    engine.SetFPSLimit(25);
    while (engine.Update()) {
        char caption[64];
        std::snprintf(caption, sizeof caption, "Krummbolt - engine demo, %.1f FPS", FPS);
        if (engine.caption != caption) engine.SetCaption(caption);
    }
    return 0;
}
