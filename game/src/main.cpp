// Until the game's main loop lands this shows that the engine is alive: a window
// with a caption and a counter, closed by its close button or left Alt+F4.
#include "game_state.h"

int main()
{
    engine.SetCaption("Krummbolt - engine demo");
    if (!engine.Init(640, 480, 32, SDL_DOUBLEBUF, Renderer::OpenGL)) return 1;
    engine.VideoMode(640, 480);
    engine.SetFPSLimit(25);
    while (engine.Update()) {
    }
    return 0;
}
