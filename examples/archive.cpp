// SPDX-License-Identifier: Zlib
// Resource archives: pack image files into one RF archive, then load a picture from
// the archive by the name it was stored under, in either renderer.
#include "example_frames.h"

#include <veltrix/veltrix.h>

#include <memory>

Engine engine;

int main(int argc, char** argv)
{
    // Start a new archive with the background, then append the font.
    if (!SaveToRF("tlo.png", "pictures.rf", true) || !SaveToRF("font.png", "pictures.rf", false)) return 2;

    engine.SetCaption("Veltrix example: images from an archive");
    if (!engine.Init(640, 480, 32, SDL_DOUBLEBUF, Renderer::OpenGL)) return 1;
    if (!engine.VideoMode(640, 480)) return 1;
    engine.SetFPSLimit(25);

    // A member is named exactly as the file was given to SaveToRF.
    std::unique_ptr<Texture> background(LoadIMG("tlo.png", "pictures.rf"));
    std::unique_ptr<Texture> sheet(LoadIMG("font.png", "pictures.rf"));
    if (!background->IsOk() || !sheet->IsOk()) return 2;

    for (FrameBudget budget(argc, argv); budget.Next() && engine.Update();) {
        Blit(background.get(), 320, 240, 0, 1, 1);
        Blit(sheet.get(), 320, 420, 0, 1, 1);
    }
    return 0;
}
