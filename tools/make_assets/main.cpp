// make_assets: builds the game's pictures from their text sources.
//
//     make_assets ASSETS_DIR OUT_DIR
//
// reads ASSETS_DIR/font.txt (pixel art) and ASSETS_DIR/tlo.txt (a painting script)
// and writes OUT_DIR/font.png, OUT_DIR/tlo.png and OUT_DIR/ascii.png (the same
// letters and digits in plain ASCII order, for the engine's examples). Exits 1 with a message naming the
// file and line when a source is malformed, leaving no half-written picture behind.
#include "backdrop.h"
#include "pixel_font.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_assets ASSETS_DIR OUT_DIR\n");
        return 2;
    }
    std::string assets = argv[1], out = argv[2];
    PixelFont font;
    RgbaImage background;
    std::string error;
    if (!ReadPixelFont(assets + "/font.txt", font, error) ||
        !PaintBackdrop(assets + "/tlo.txt", font, background, error)) {
        std::fprintf(stderr, "make_assets: %s\n", error.c_str());
        return 1;
    }
    error = CheckTransparentEdges(font);
    if (!error.empty()) {
        std::fprintf(stderr, "make_assets: font.txt: %s\n", error.c_str());
        return 1;
    }
    RgbaImage ascii = AsciiLayout(font);
    for (const auto& [name, image] : {std::pair{"/font.png", &font.image}, std::pair{"/tlo.png", &background},
                                      std::pair{"/ascii.png", &ascii}}) {
        if (!WritePng(out + name, *image)) {
            std::fprintf(stderr, "make_assets: cannot write %s%s\n", out.c_str(), name);
            return 1;
        }
    }
    return 0;
}
