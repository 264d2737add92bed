// SPDX-License-Identifier: Zlib
// Player comforts: one call gives the window Alt+Enter fullscreen, Alt+Plus and
// Alt+Minus sizes of 1x to 3x (VELTRIX_SCALE=2 starts at twice the size), F12
// screenshots and the first gamepad as keys. The program keeps drawing at 640 x 480
// and gets the mouse in those pixels; the comfort keys never reach it.
#include "example_frames.h"

#include <veltrix/veltrix.h>

Engine engine;

int main(int argc, char** argv)
{
    // The gamepad's A button types a space, Start is Return, Back is Escape; the d-pad
    // and the left stick give the arrows.
    engine.EnableComforts({{0, KeySpace}, {7, KeyReturn}, {6, KeyEscape}});
    engine.SetCaption("Veltrix example: Alt+Enter, Alt+Plus, Alt+Minus, F12");
    if (!engine.Init(640, 480, 32, SDL_DOUBLEBUF, Renderer::OpenGL)) return 1;
    if (!engine.TextMode("ascii.png", 16, 16)) return 1;
    engine.SetFPSLimit(25);

    int lastKey = KeyNone;
    for (FrameBudget budget(argc, argv); budget.Next() && engine.Update();) {
        const int key = engine.KeyPressed();
        if (key == KeyEscape) break;
        if (key != KeyNone) lastKey = key;
        engine.ClearText();
        engine << "\n ALT+ENTER  FULLSCREEN\n ALT+PLUS   LARGER\n ALT+MINUS  SMALLER\n F12        SCREENSHOT";
        engine << "\n\n MOUSE " << engine.mouse.x << " " << engine.mouse.y << "\n LAST KEY " << lastKey;
    }
    return 0;
}
