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

#include <cstdio>
#include <cstdlib>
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

// Median microseconds of one run of work, over runs repetitions.
template <typename Work>
double MedianMicros(int runs, Work work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        double start = bench::WallSeconds();
        work();
        times.push_back((bench::WallSeconds() - start) * 1e6);
    }
    return bench::Percentile(times, 50);
}

// Streams count one-byte pieces (a line feed every 35) into a cleared buffer.
double StreamPiecesMicros(Engine& engine, int count)
{
    return MedianMicros(5, [&] {
        engine.ClearText();
        for (int i = 0; i < count; ++i) engine << (i % 35 == 34 ? '\n' : static_cast<char>('a' + i % 26));
    });
}

// The centres at which the buffer's glyphs are drawn, for the bare-blit floor.
std::vector<PointI> GlyphCentres(const std::string& text)
{
    std::vector<PointI> centres;
    int x = kGlyph / 2, y = kGlyph / 2;
    for (char c : text) {
        if (c == '\n') {
            x = kGlyph / 2;
            y += kGlyph;
        } else {
            centres.push_back(PointI(x, y));
            x += kGlyph;
        }
    }
    return centres;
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
    const std::vector<PointI> centres = GlyphCentres(engine.text);
    const int runs = 300;

    double draw = MedianMicros(runs, [&] {
        engine.ShowText(engine.text, 0, engine.textY, 0.0f, 1.0f, 1.0f);
        FinishDrawing(renderer);
    });
    double bare = MedianMicros(runs, [&] {
        for (const PointI& p : centres) Blit(engine.font, p.x, p.y, 16, 16, kGlyph, kGlyph, 0.0f, 1.0f, 1.0f);
        FinishDrawing(renderer);
    });
    std::fprintf(stderr, "%-8s draw one game screen (%zu glyphs): %.1f us; bare glyph blits: %.1f us; "
                 "ratio %.2f (target <= 1.3)\n",
                 name, centres.size(), draw, bare, draw / bare);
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
    double stream = MedianMicros(2000, [&] {
        engine.ClearText();
        pieces = StreamGameScreen(engine);
    });
    std::fprintf(stderr, "stream one game screen (%d pieces): %.2f us (target < 50)\n", pieces, stream);
    double small = StreamPiecesMicros(engine, 10000);
    double large = StreamPiecesMicros(engine, 100000);
    std::fprintf(stderr, "stream 10,000 pieces: %.0f us; 100,000 pieces: %.0f us; ratio %.1f (linear: ~10)\n",
                 small, large, large / small);

    ReportDrawing(engine, Renderer::Software, "Software");
    ReportDrawing(engine, Renderer::OpenGL, "OpenGL");
    return 0;
}
