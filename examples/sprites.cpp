// SPDX-License-Identifier: Zlib
// Video mode: images drawn centred on a point, turned and scaled. In OpenGL a video
// mode maps a logical size onto the window: here 320 x 240 units fill 640 x 480
// pixels. Press S or O to see the same picture in the software or OpenGL renderer.
#include "example_frames.h"

#include <veltrix/veltrix.h>

#include <memory>

Engine engine;

int main(int argc, char** argv)
{
    engine.SetCaption("Veltrix example: sprites (S software, O OpenGL)");
    if (!engine.Init(640, 480, 32, SDL_DOUBLEBUF, Renderer::OpenGL)) return 1;
    if (!engine.VideoMode(320, 240)) return 1;
    engine.SetFPSLimit(25);

    // The background and the font; one 16 x 16 cell of the font is the sprite.
    std::unique_ptr<Texture> background(LoadIMG("tlo.png", ""));
    std::unique_ptr<Texture> sheet(LoadIMG("font.png", ""));
    if (!background->IsOk() || !sheet->IsOk()) return 2;
    const int playerCellX = 12 * 16, playerCellY = 3 * 16;  // glyph 60 of the font

    float angle = 0;
    for (FrameBudget budget(argc, argv); budget.Next() && engine.Update(); angle += 6) {
        int key = engine.KeyPressed();
        if (key == 's' || key == 'S') engine.ChangeRenderer(Renderer::Software);
        if (key == 'o' || key == 'O') engine.ChangeRenderer(Renderer::OpenGL);

        Blit(background.get(), 160, 120, 0, 0.5f, 0.5f);  // half size: 320 x 240 units
        for (int i = 0; i < 4; ++i) {
            float scale = 1 + i;  // 1, 2, 3 and 4 times the cell's size
            Blit(sheet.get(), 40 + i * 75, 120, playerCellX, playerCellY, 16, 16, angle * (i % 2 ? -1 : 1),
                 scale, scale);
        }
    }
    return 0;
}
