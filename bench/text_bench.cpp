// SPDX-License-Identifier: Zlib
// The text screen the game rebuilds every frame: the time to stream it (about 700
// one-byte pieces) and to draw it (one glyph blit per byte), per renderer, beside
// the floor of the same number of bare glyph blits; and whether streaming grows
// linearly with the number of pieces. Run on an X display (./run bench starts
// Xvfb when there is none). Figures go to standard error (the engine's log takes
// standard output).
#include "bench_support.h"

#include <veltrix/veltrix.h>

#include "png_file.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

const int kGlyph = 16;
const char* kFontFile = "text_bench_font.png";

// A 256 x 128 font image with 16 x 16 cells of varied colours.
bool WriteFont()
{
    RgbaImage font(256, 128);
    for (int y = 0; y < font.height; ++y)
        for (int x = 0; x < font.width; ++x) font.Set(x, y, x, y * 2, (x ^ y) & 0xFF);
    return WritePng(kFontFile, font);
}

// One frame of the game's screen, streamed as the game does it: the framed 32 x 16
// board a byte at a time, then the status line as labels and numbers.
int StreamGameScreen(Engine& engine)
{
    int pieces = 0;
    const char pieceCodes[] = "#.:@*+-|";
    for (int row = 0; row < 18; ++row) {
        for (int col = 0; col < 34; ++col, ++pieces) engine << pieceCodes[(row * 7 + col) % 8];
        engine << '\n';
        ++pieces;
    }
    engine << "Punkty: " << 12345 << "   Zycia: " << 3 << "   Poziom: " << 7;
    return pieces + 6;
}

// Wall-clock microseconds of one run of work.
double MicrosOf(const std::function<void()>& work)
{
    double start = bench::WallSeconds();
    work();
    return (bench::WallSeconds() - start) * 1e6;
}

// The fastest of runs repetitions, in microseconds: on a shared machine the least
// disturbed run shows the cost of the work itself.
double BestMicros(int runs, const std::function<void()>& work)
{
    double best = MicrosOf(work);
    for (int i = 1; i < runs; ++i) best = std::min(best, MicrosOf(work));
    return best;
}

// Streams count one-byte pieces (a line feed every 35) into a cleared buffer.
double StreamPiecesMicros(Engine& engine, int count, int runs)
{
    return BestMicros(runs, [&] {
        engine.ClearText();
        for (int i = 0; i < count; ++i) engine << (i % 35 == 34 ? '\n' : static_cast<char>('a' + i % 26));
    });
}

// Where and from which font cell each glyph of the buffer is drawn, for the floor.
struct GlyphBlit {
    int x, y, srcX, srcY;
};

std::vector<GlyphBlit> GlyphBlits(const std::string& text)
{
    std::vector<GlyphBlit> blits;
    int x = kGlyph / 2, y = kGlyph / 2;
    for (char c : text) {
        if (c == '\n') {
            x = kGlyph / 2;
            y += kGlyph;
            continue;
        }
        int cell = static_cast<unsigned char>(c) - 32;  // the buffer holds codes 32 to 127 only
        blits.push_back({x, y, cell % 16 * kGlyph, cell / 16 * kGlyph});
        x += kGlyph;
    }
    return blits;
}

void FinishDrawing(Renderer renderer)
{
    if (renderer == Renderer::OpenGL) glFinish();
}

void ReportDrawing(Engine& engine, Renderer renderer, const char* name)
{
    if (!engine.Init(640, 480, 32, SDL_DOUBLEBUF, renderer) || !engine.TextMode(kFontFile, kGlyph, kGlyph)) {
        std::fprintf(stderr, "%s: no window or font\n", name);
        return;
    }
    engine.ClearText();
    StreamGameScreen(engine);
    const std::vector<GlyphBlit> blits = GlyphBlits(engine.text);

    // Drawing and its floor alternate, so both meet the same load on the machine.
    std::vector<double> draw, bare;
    for (int i = 0; i < 300; ++i) {
        draw.push_back(MicrosOf([&] {
            engine.ShowText(engine.text, 0, engine.textY, 0.0f, 1.0f, 1.0f);
            FinishDrawing(renderer);
        }));
        bare.push_back(MicrosOf([&] {
            for (const GlyphBlit& g : blits)
                Blit(engine.font, g.x, g.y, g.srcX, g.srcY, kGlyph, kGlyph, 0.0f, 1.0f, 1.0f);
            FinishDrawing(renderer);
        }));
    }
    bench::ReportTarget(std::string(name) + " text: draw one game screen (" + std::to_string(blits.size()) +
                            " glyphs, median)",
                        "us", bench::Percentile(draw, 50), bench::Percentile(bare, 50), 1.3);
}

}  // namespace

int main()
{
    setenv("SDL_VIDEODRIVER", "x11", 1);
    Engine engine;  // its log goes to Log.txt in the working directory
    if (!WriteFont()) {
        std::fprintf(stderr, "cannot write %s\n", kFontFile);
        return 1;
    }
    engine.width = 640;  // layout needs only the window and glyph sizes
    engine.height = 480;
    engine.glyphWidth = engine.glyphHeight = kGlyph;

    int pieces = 0;
    double stream = BestMicros(2000, [&] {
        engine.ClearText();
        pieces = StreamGameScreen(engine);
    });
    bench::ReportTarget("text: stream one game screen (" + std::to_string(pieces) + " pieces, best)", "us", stream,
                        std::nullopt, 50);
    double small = StreamPiecesMicros(engine, 10000, 50);
    double large = StreamPiecesMicros(engine, 100000, 10);
    std::fprintf(stderr, "stream 10,000 pieces: best %.0f us; 100,000 pieces: best %.0f us; ratio %.1f "
                 "(linear: ~10)\n",
                 small, large, large / small);

    ReportDrawing(engine, Renderer::Software, "Software");
    ReportDrawing(engine, Renderer::OpenGL, "OpenGL");
    return 0;
}
