// SPDX-License-Identifier: Zlib
// A mouse cursor image: the engine hides the system cursor and draws the image at
// the mouse position every frame, centred on it like every image the engine draws.
// cursor.png, an arrow, is made by the build from cursor.txt.
#include "example_frames.h"

#include <veltrix/veltrix.h>

#include <memory>

Engine engine;

int main(int argc, char** argv)
{
    engine.SetCaption("Veltrix example: a mouse cursor image");
    if (!engine.Init(640, 480, 32, SDL_DOUBLEBUF, Renderer::OpenGL)) return 1;
    if (!engine.VideoMode(640, 480)) return 1;
    engine.SetFPSLimit(25);

    std::unique_ptr<Texture> arrow(LoadIMG("cursor.png", ""));
    std::unique_ptr<Texture> background(LoadIMG("tlo.png", ""));
    if (!arrow->IsOk() || !background->IsOk()) return 2;
    engine.SetCursor(arrow.get());  // the engine does not own it: keep it alive

    for (FrameBudget budget(argc, argv); budget.Next() && engine.Update();) {
        Blit(background.get(), 320, 240, 0, 1, 1);
    }
    engine.SetCursor(nullptr);  // back to the system cursor before the image goes
    return 0;
}
