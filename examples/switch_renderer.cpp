// SPDX-License-Identifier: Zlib
// Switching the renderer at run time: the window is made again with the other
// renderer, every texture is reloaded for it, and the text, its colour, the caption
// and the frame limit carry over. Press R to switch; any texture pointer you hold
// stays valid.
#include "example_frames.h"

#include <veltrix/veltrix.h>

#include <memory>

Engine engine;

int main(int argc, char** argv)
{
    engine.SetCaption("Veltrix example: press R to switch the renderer");
    if (!engine.Init(640, 480, 32, SDL_DOUBLEBUF, Renderer::OpenGL)) return 1;
    if (!engine.TextMode("ascii.png", 16, 16)) return 1;
    engine.SetFPSLimit(25);
    std::unique_ptr<Texture> background(LoadIMG("tlo.png", ""));

    // With a number of frames given, switch by itself every 10 frames.
    const bool automatic = argc > 1;
    int frame = 0;
    for (FrameBudget budget(argc, argv); budget.Next() && engine.Update(); ++frame) {
        int key = engine.KeyPressed();
        if (key == 'r' || key == 'R' || (automatic && frame % 10 == 9)) {
            Renderer other = engine.renderer == Renderer::OpenGL ? Renderer::Software : Renderer::OpenGL;
            if (!engine.ChangeRenderer(other)) return 1;
        }
        Blit(background.get(), 320, 240, 0, 1, 1);
        engine.ClearText();
        engine << "\n " << (engine.renderer == Renderer::OpenGL ? "OPENGL" : "SOFTWARE");
        engine << "\n PRESS R TO SWITCH";
    }
    return 0;
}
