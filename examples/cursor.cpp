// A mouse cursor image: the engine hides the system cursor and draws the image at
// the mouse position every frame. Here the image is an arrow written as pixel art
// into cursor.png at start.
#include "example_frames.h"
#include "png_file.h"

#include <veltrix/veltrix.h>

#include <memory>

Engine engine;

namespace {

// The arrow, centred on the mouse position like every image the engine draws.
void WriteArrow(const char* path)
{
    const char* art[] = {
        "X..........",
        "XX.........",
        "X#X........",
        "X##X.......",
        "X###X......",
        "X####X.....",
        "X#####X....",
        "X######X...",
        "X#######X..",
        "X####XXXXX.",
        "X##X##X....",
        "X#X.X##X...",
        "XX..X##X...",
        "X....X##X..",
        ".....XXXX..",
    };
    RgbaImage arrow(11, 15);
    for (int y = 0; y < arrow.height; ++y) {
        for (int x = 0; x < arrow.width; ++x) {
            if (art[y][x] == 'X') arrow.Set(x, y, 20, 20, 30);
            if (art[y][x] == '#') arrow.Set(x, y, 255, 220, 90);
        }
    }
    WritePng(path, arrow);
}

}  // namespace

int main(int argc, char** argv)
{
    engine.SetCaption("Veltrix example: a mouse cursor image");
    if (!engine.Init(640, 480, 32, SDL_DOUBLEBUF, Renderer::OpenGL)) return 1;
    if (!engine.VideoMode(640, 480)) return 1;
    engine.SetFPSLimit(25);

    WriteArrow("cursor.png");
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
