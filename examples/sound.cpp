// SPDX-License-Identifier: Zlib
// Sound: one call opens audio, sounds load from files (or RF archive members) and play
// without waiting. The player's "m" mutes and unmutes, VELTRIX_AUDIO=0 starts muted,
// and without a sound device the program runs just the same, silently.
#include "example_frames.h"

#include <veltrix/veltrix.h>

#include <memory>

Engine engine;

int main(int argc, char** argv)
{
    engine.SetCaption("Veltrix example: space plays a sound, m mutes");
    if (!engine.Init(640, 480, 32, SDL_DOUBLEBUF, Renderer::OpenGL)) return 1;
    if (!engine.TextMode("ascii.png", 16, 16)) return 1;
    engine.SetFPSLimit(25);
    OpenAudio('m');  // false without a device: every sound call then does nothing
    std::unique_ptr<Sound> burst(LoadSound("burst.wav", ""));

    for (FrameBudget budget(argc, argv); budget.Next() && engine.Update();) {
        const int key = engine.KeyPressed();
        if (key == KeyEscape) break;
        if (key == KeySpace) burst->Play();
        if (key >= '1' && key <= '9') burst->Play((key - '0') / 9.0f);  // quieter
        engine.ClearText();
        engine << "\n SPACE  PLAY A BURST\n 1-9    PLAY IT QUIETER\n M      SOUND "
               << std::string(AudioMuted() ? "OFF" : "ON");
    }
    return 0;
}
