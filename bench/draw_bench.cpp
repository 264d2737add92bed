// SPDX-License-Identifier: Zlib
// The time of one Blit in each renderer, beside the same work done with bare calls
// in the same run (SDL_BlitSurface in software mode, one immediate-mode quad per
// image in OpenGL): a 16 x 16 rectangle cut from a sprite sheet, and a whole
// 640 x 480 picture. The target is a ratio within 1.2 of the bare calls. Also the
// rate of turned and scaled software blits, which have no bare counterpart. In
// OpenGL each Blit starts from the identity model-view matrix, while the bare quads
// leave the matrix alone: the figure shows what that costs.
// Run on an X display (./run bench starts Xvfb when there is none). Figures go to
// standard error (the engine's log takes standard output).
#include "bench_support.h"

#include <veltrix/veltrix.h>

#include "png_file.h"

#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

const char* kSheetFile = "draw_bench_sheet.png";
const char* kPictureFile = "draw_bench_picture.png";
const int kCell = 16;

// A picture of w x h pixels with half-transparent stripes, so every blit blends.
bool WritePicture(const char* path, int w, int h)
{
    RgbaImage image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.Set(x, y, x * 3, y * 5, (x ^ y) & 0xFF, (x / 4) % 2 ? 255 : 128);
    return WritePng(path, image);
}

// CPU seconds of the process (all its threads, Mesa's drawing threads too) for count
// draws, with the drawing finished. CPU time, unlike wall time, hardly depends on
// what else the machine is running.
double BatchSeconds(Renderer renderer, int count, const std::function<void(int)>& draw)
{
    double start = bench::ProcessCpuSeconds();
    for (int i = 0; i < count; ++i) draw(i);
    if (renderer == Renderer::OpenGL) glFinish();  // count the drawing, not the queueing
    return bench::ProcessCpuSeconds() - start;
}

struct Comparison {
    double blit;  // Blit calls per second (median)
    double bare;  // bare calls per second (median)
};

// Batches of Blit and of the bare calls taken in turn, so that both meet the same
// load on a shared machine.
Comparison Compare(Renderer renderer, int count, const std::function<void(int)>& blit,
                   const std::function<void(int)>& bare)
{
    std::vector<double> blitRates, bareRates;
    for (int batch = 0; batch < 15; ++batch) {
        blitRates.push_back(count / BatchSeconds(renderer, count, blit));
        bareRates.push_back(count / BatchSeconds(renderer, count, bare));
    }
    return {bench::Percentile(blitRates, 50), bench::Percentile(bareRates, 50)};
}

// A centre on a grid over the window for draw number i.
PointI CentreOf(int i)
{
    return PointI(8 + (i * 16) % 624, 8 + (i / 39 * 16) % 464);
}

// One textured quad with absolute corners: the least OpenGL can do per image.
void BareQuad(float left, float top, float right, float bottom, float s0, float t0, float s1, float t1)
{
    glBegin(GL_QUADS);
    glTexCoord2f(s0, t0);
    glVertex2f(left, top);
    glTexCoord2f(s1, t0);
    glVertex2f(right, top);
    glTexCoord2f(s1, t1);
    glVertex2f(right, bottom);
    glTexCoord2f(s0, t1);
    glVertex2f(left, bottom);
    glEnd();
}

// The time of one Blit against one bare call.
void Report(const char* renderer, const char* what, const Comparison& c)
{
    bench::ReportTarget(std::string(renderer) + " Blit: " + what, "us", 1e6 / c.blit, 1e6 / c.bare, 1.2);
}

void ReportSoftware(Engine& engine, Texture* sheet, Texture* picture)
{
    const int cells = 20000, wholes = 200;
    auto blitCell = [&](int i) {
        PointI c = CentreOf(i);
        Blit(sheet, c.x, c.y, kCell, kCell, kCell, kCell, 0, 1, 1);
    };
    auto bareCell = [&](int i) {
        PointI c = CentreOf(i);
        SDL_Rect source = {kCell, kCell, kCell, kCell};
        SDL_Rect destination = {static_cast<Sint16>(c.x - kCell / 2), static_cast<Sint16>(c.y - kCell / 2), 0, 0};
        SDL_BlitSurface(sheet->surface, &source, engine.screen, &destination);
    };
    Report("Software", "16 x 16 rectangle", Compare(Renderer::Software, cells, blitCell, bareCell));

    auto blitWhole = [&](int) { Blit(picture, 320, 240, 0, 1, 1); };
    auto bareWhole = [&](int) {
        SDL_Rect destination = {0, 0, 0, 0};
        SDL_BlitSurface(picture->surface, nullptr, engine.screen, &destination);
    };
    Report("Software", "whole 640 x 480 picture", Compare(Renderer::Software, wholes, blitWhole, bareWhole));

    auto turned = [&](int i) {
        PointI c = CentreOf(i);
        Blit(sheet, c.x, c.y, kCell, kCell, kCell, kCell, 30, 2, 2);
    };
    auto quarter = [&](int i) {
        PointI c = CentreOf(i);
        Blit(sheet, c.x, c.y, kCell, kCell, kCell, kCell, 90, 1, 1);
    };
    Comparison c = Compare(Renderer::Software, 1000, turned, quarter);
    std::fprintf(stderr, "%-8s 16 x 16 turned 30 deg and scaled 2: %.0f/s; turned 90 deg: %.0f/s\n", "Software",
                 c.blit, c.bare);
}

void ReportOpenGL(Texture* sheet, Texture* picture)
{
    const int cells = 20000, wholes = 200;
    const float s0 = static_cast<float>(kCell) / sheet->width, s1 = 2.0f * kCell / sheet->width;
    const float t0 = static_cast<float>(kCell) / sheet->height, t1 = 2.0f * kCell / sheet->height;
    auto blitCell = [&](int i) {
        PointI c = CentreOf(i);
        Blit(sheet, c.x, c.y, kCell, kCell, kCell, kCell, 0, 1, 1);
    };
    // The bare quads bind their texture once per batch, behind Blit's back.
    auto bareCell = [&](int i) {
        if (i == 0) {
            glLoadIdentity();
            glBindTexture(GL_TEXTURE_2D, sheet->gl_texture);
            last_used_texture = nullptr;
        }
        PointI c = CentreOf(i);
        BareQuad(c.x - kCell / 2, c.y - kCell / 2, c.x + kCell / 2, c.y + kCell / 2, s0, t0, s1, t1);
    };
    Report("OpenGL", "16 x 16 rectangle", Compare(Renderer::OpenGL, cells, blitCell, bareCell));

    auto blitWhole = [&](int) { Blit(picture, 320, 240, 0, 1, 1); };
    auto bareWhole = [&](int i) {
        if (i == 0) {
            glLoadIdentity();
            glBindTexture(GL_TEXTURE_2D, picture->gl_texture);
            last_used_texture = nullptr;
        }
        BareQuad(0, 0, 640, 480, 0, 0, 1, 1);
    };
    Report("OpenGL", "whole 640 x 480 picture", Compare(Renderer::OpenGL, wholes, blitWhole, bareWhole));
}

}  // namespace

int main()
{
    setenv("SDL_VIDEODRIVER", "x11", 1);
    Engine engine;  // its log goes to Log.txt in the working directory
    if (!WritePicture(kSheetFile, 64, 64) || !WritePicture(kPictureFile, 640, 480)) {
        std::fprintf(stderr, "cannot write the pictures\n");
        return 1;
    }
    if (!engine.Init(640, 480, 32, SDL_DOUBLEBUF, Renderer::Software) || !engine.VideoMode(640, 480)) {
        std::fprintf(stderr, "no software window\n");
        return 1;
    }
    Texture* sheet = LoadIMG(kSheetFile, "");
    Texture* picture = LoadIMG(kPictureFile, "");
    if (!sheet->IsOk() || !picture->IsOk()) {
        std::fprintf(stderr, "cannot load the pictures\n");
        return 1;
    }
    ReportSoftware(engine, sheet, picture);
    if (!engine.ChangeRenderer(Renderer::OpenGL) || !sheet->IsOk() || !picture->IsOk()) {
        std::fprintf(stderr, "no OpenGL window\n");
        return 1;
    }
    ReportOpenGL(sheet, picture);
    delete sheet;
    delete picture;
    return 0;
}
