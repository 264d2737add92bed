// SPDX-License-Identifier: Zlib
// A small engine program for the end-to-end tests, drawn as the game draws: the
// game's background and, in text mode with font.png, the player's glyph on the second
// line, which the right arrow moves one cell on. It opens with the player comforts
// in the renderer named on the command line ("software" or "opengl"); R switches to
// the other renderer and Q ends it. Run it in a folder holding font.png and tlo.png.
#include "keep_libraries.h"

#include <veltrix/veltrix.h>

#include <memory>
#include <string>

Engine engine;

namespace {

constexpr int kWidth = 640, kHeight = 480;
const char* const kPlayerGlyph = "\\";

// The renderer R switches to from renderer.
Renderer OtherRenderer(Renderer renderer)
{
    return renderer == Renderer::OpenGL ? Renderer::Software : Renderer::OpenGL;
}

}  // namespace

int main(int argc, char** argv)
{
    const bool software = argc > 1 && std::string(argv[1]) == "software";
    engine.EnableComforts({});
    engine.SetCaption("Veltrix test window");
    if (!engine.Init(kWidth, kHeight, 32, SDL_DOUBLEBUF, software ? Renderer::Software : Renderer::OpenGL)) return 1;
    if (!engine.TextMode("font.png", 16, 16)) return 1;
    engine.SetFPSLimit(30);
    std::unique_ptr<Texture> background(LoadIMG("tlo.png", ""));
    if (!background) return 1;

    int column = 1;
    while (engine.Update()) {
        const int key = engine.KeyPressed();
        if (key == 'q') break;
        if (key == KeyRight) ++column;
        if (key == 'r') {
            testing_support::KeepLibrariesLoaded();  // the GL driver, which the switch unloads
            if (!engine.ChangeRenderer(OtherRenderer(engine.renderer))) return 1;
        }
        Blit(background.get(), kWidth / 2, kHeight / 2, 0, 1, 1);
        engine.ClearText();
        engine << "\n";
        // One space a call: the text stream makes a run of spaces within a string one.
        for (int x = 0; x < column; ++x) engine << ' ';
        engine << kPlayerGlyph;
    }
    return 0;
}
