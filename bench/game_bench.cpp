// SPDX-License-Identifier: Zlib
// One full game turn (rules, the board streamed as text, background and glyphs drawn,
// the frame presented) per renderer, against the floor of the same background and the
// same glyph cells drawn with bare SDL blits (software) or bare immediate-mode GL quads
// (OpenGL) and presented the same way. Figures: CPU time of a turn without a frame
// limit, and CPU use at the game's 25 FPS. Run on an X display (./run bench starts Xvfb).
#include "bench_support.h"
#include "game_bench_support.h"

#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

constexpr int kTurns = 300;
constexpr double kLimitedSeconds = 3.0;
constexpr int kCell = 16;

// CPU microseconds per call of frame, over kTurns calls.
double CpuMicrosPerFrame(const std::function<void()>& frame)
{
    frame();
    double start = bench::ProcessCpuSeconds();
    for (int i = 0; i < kTurns; ++i) frame();
    return (bench::ProcessCpuSeconds() - start) / kTurns * 1e6;
}

// Calls fn(cell, x, y) for every glyph cell of the text as the engine lays it out.
template <typename Fn>
void ForEachGlyph(const std::string& text, int perRow, Fn fn)
{
    int x = 0, y = 0;
    for (char c : text) {
        if (c == '\n') {
            x = 0;
            y += kCell;
            continue;
        }
        int k = static_cast<signed char>(c) - 32;
        if (k >= 0) fn(k % perRow, k / perRow, x, y);
        x += kCell;
    }
}

// A software frame with no limit lasts at least this long, in the engine and so in the
// floor: the data a frame touches (a screen and a background of 1.2 MB each) has to be
// fetched again after every such pause, and a floor without it would not pay for that.
constexpr int kSoftwareFloorMs = 16;

// The floor's presentation, as the engine's: present, clear, wait for the frame limit
// (in software at least kSoftwareFloorMs), poll one event.
void PresentBare(Renderer renderer, int fps)
{
    static Uint32 frameEnd = 0;
    if (renderer == Renderer::Software) {
        SDL_Surface* screen = SDL_GetVideoSurface();
        SDL_Flip(screen);
        SDL_FillRect(screen, nullptr, 0);
    } else {
        SDL_GL_SwapBuffers();
        glClear(GL_COLOR_BUFFER_BIT);
    }
    int period = fps > 0 ? 1000 / fps : renderer == Renderer::Software ? kSoftwareFloorMs : 0;
    int wait = period - static_cast<int>(SDL_GetTicks() - frameEnd);
    if (wait > 0) SDL_Delay(wait);
    frameEnd = SDL_GetTicks();
    SDL_Event event;
    SDL_PollEvent(&event);
}

// The same background and glyphs with bare SDL blits.
void BareSoftwareFrame(Texture* background, const std::string& text, int fps)
{
    SDL_Surface* screen = SDL_GetVideoSurface();
    SDL_BlitSurface(background->surface, nullptr, screen, nullptr);
    SDL_Surface* font = engine.font->surface;
    ForEachGlyph(text, font->w / kCell, [&](int col, int row, int x, int y) {
        SDL_Rect source = {static_cast<Sint16>(col * kCell), static_cast<Sint16>(row * kCell), kCell, kCell};
        SDL_Rect target = {static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
        SDL_BlitSurface(font, &source, screen, &target);
    });
    PresentBare(Renderer::Software, fps);
}

void Quad(float x, float y, float w, float h, float u0, float v0, float u1, float v1)
{
    glTexCoord2f(u0, v0), glVertex2f(x, y);
    glTexCoord2f(u1, v0), glVertex2f(x + w, y);
    glTexCoord2f(u1, v1), glVertex2f(x + w, y + h);
    glTexCoord2f(u0, v1), glVertex2f(x, y + h);
}

// The same background and glyphs as bare immediate-mode quads, blended.
void BareGlFrame(Texture* background, const std::string& text, int fps)
{
    glLoadIdentity();  // in window units, whatever matrix the engine's last draw left
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindTexture(GL_TEXTURE_2D, background->gl_texture);
    glBegin(GL_QUADS);
    Quad(0, 0, 640, 480, 0, 0, 1, 1);
    glEnd();
    Texture* font = engine.font;
    const float du = static_cast<float>(kCell) / font->width, dv = static_cast<float>(kCell) / font->height;
    glBindTexture(GL_TEXTURE_2D, font->gl_texture);
    ForEachGlyph(text, font->width / kCell, [&](int col, int row, int x, int y) {
        glBegin(GL_QUADS);
        Quad(x, y, kCell, kCell, col * du, row * dv, (col + 1) * du, (row + 1) * dv);
        glEnd();
    });
    PresentBare(Renderer::OpenGL, fps);
}

void Report(Renderer renderer, const char* name, Texture* background)
{
    bench::StartLevel();
    auto turn = [&] {
        PlayTurn(background);
        engine.Update();
    };
    engine.SetFPSLimit(0);
    const double turnMicros = CpuMicrosPerFrame(turn);
    const std::string text = engine.text;  // the board of the last turn
    auto bare = [&](int fps) {
        if (renderer == Renderer::Software) BareSoftwareFrame(background, text, fps);
        else BareGlFrame(background, text, fps);
    };
    const double floorMicros = CpuMicrosPerFrame([&] { bare(0); });

    engine.SetFPSLimit(25);
    bench::StartLevel();
    const double turnPercent = bench::CpuPercent(turn, kLimitedSeconds);
    const double floorPercent = bench::CpuPercent([&] { bare(25); }, kLimitedSeconds);

    const std::string prefix = std::string(name) + " game: ";
    bench::ReportTarget(prefix + "one full turn, no limit (CPU)", "us", turnMicros, floorMicros, 1.2);
    if (renderer == Renderer::Software)
        bench::ReportTarget(prefix + "one full turn, no limit (CPU)", "us", turnMicros, std::nullopt, 2000);
    bench::ReportTarget(prefix + "CPU at 25 FPS", "% of a core", turnPercent, floorPercent, 1.2);
}

}  // namespace

int main()
{
    if (!bench::OpenGameWindow()) return 1;
    Texture* background = LoadIMG("tlo.png", "");
    Report(Renderer::Software, "Software", background);
    if (!engine.ChangeRenderer(Renderer::OpenGL)) {
        std::fprintf(stderr, "no OpenGL window\n");
        return 1;
    }
    Report(Renderer::OpenGL, "OpenGL", background);
    return 0;
}
