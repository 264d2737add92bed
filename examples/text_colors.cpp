// SPDX-License-Identifier: Zlib
// Text mode: the window becomes a character screen drawn from a font image cut into
// 16 x 16 glyph cells (40 x 30 characters on 640 x 480). Strings, numbers and
// colours are streamed into the engine like into an output stream; the colour tints
// the whole text in the OpenGL renderer.
#include "example_frames.h"

#include <veltrix/veltrix.h>

Engine engine;  // the engine's log goes to "Log.txt" in the working directory

int main(int argc, char** argv)
{
    engine.SetCaption("Veltrix example: text and colours");
    if (!engine.Init(640, 480, 32, SDL_DOUBLEBUF, Renderer::OpenGL)) return 1;
    if (!engine.TextMode("ascii.png", 16, 16)) return 1;
    engine.SetFPSLimit(25);

    const Color palette[] = {Color(255, 255, 255), Color(255, 120, 80), Color(120, 220, 255)};
    int frame = 0;
    for (FrameBudget budget(argc, argv); budget.Next() && engine.Update(); ++frame) {
        engine.ClearText();  // rebuild the screen every frame
        engine << palette[frame / 25 % 3];
        engine << "\nTEXT MODE\n\nFRAME " << frame << "\nSECONDS " << frame / 25;
        engine << "\n\nA LONG LINE WRAPS AT THE RIGHT EDGE OF THE WINDOW BY ITSELF";
    }
    return 0;
}
