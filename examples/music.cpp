// SPDX-License-Identifier: Zlib
// Music: a piece streamed from an Ogg Vorbis file, looped without a gap, faded in and
// out, paused, at a volume of its own beside the effects'. The player's "m" mutes
// everything, "n" the music alone; without a sound device the program runs just the
// same, silently.
#include "example_frames.h"

#include <veltrix/veltrix.h>

#include <algorithm>
#include <memory>
#include <string>

Engine engine;

int main(int argc, char** argv)
{
    engine.SetCaption("Veltrix example: music, faded in and out");
    if (!engine.Init(640, 480, 32, SDL_DOUBLEBUF, Renderer::OpenGL)) return 1;
    if (!engine.TextMode("ascii.png", 16, 16)) return 1;
    engine.SetFPSLimit(25);
    OpenAudio('m');  // false without a device: every sound and music call then does nothing
    SetMusicKey('n');
    std::unique_ptr<Music> tune(LoadMusic("music1.ogg", ""));
    std::unique_ptr<Sound> burst(LoadSound("burst.wav", ""));
    PlayMusic(tune.get(), true, 1000);  // looped, rising over a second
    int volume = 10;                    // tenths
    bool held = false;

    for (FrameBudget budget(argc, argv); budget.Next() && engine.Update();) {
        const int key = engine.KeyPressed();
        if (key == KeyEscape) break;
        if (key == KeySpace) burst->Play();
        if (key == 'p') PlayMusic(tune.get(), true, 1000);
        if (key == 's') StopMusic(2000);  // fades out over two seconds
        if (key == 'h') PauseMusic(held = !held);
        if (key == '-' || key == '+') volume = std::clamp(volume + (key == '+' ? 1 : -1), 0, 10);
        SetMusicVolume(volume / 10.0f);
        engine.ClearText();
        engine << "\n SPACE  PLAY A BURST OVER THE MUSIC\n P      PLAY THE MUSIC\n S      FADE IT OUT\n"
               << " H      " + std::string(held ? "GO ON" : "PAUSE IT") + "\n"
               << " - +    MUSIC VOLUME " + std::to_string(volume * 10) + "\n N      MUSIC "
               << std::string(MusicMuted() ? "OFF" : "ON") << "\n M      SOUND "
               << std::string(AudioMuted() ? "OFF" : "ON");
    }
    return 0;
}
